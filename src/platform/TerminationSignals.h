#pragma once
// SIGTERM, SIGINT and SIGHUP of ZeltoMain: blocked in every thread, so that none lands in a
// thread of the database client (whose engine then cannot close its database any more); the
// program takes them with sigwait in a thread of its own. Programs started from ZeltoMain get
// them unblocked again.
#include <signal.h>

namespace TerminationSignals {

sigset_t set();
// Blocks the three signals in the calling thread and in every thread it starts from now on.
void block();

// Unblocks the three signals in the calling thread for its lifetime, so that a program started
// meanwhile (a viewer, the help program) can be ended by them as usual.
class ForChildren {
public:
    ForChildren();
    ~ForChildren();
    ForChildren(const ForChildren&) = delete;
    ForChildren& operator=(const ForChildren&) = delete;
private:
    sigset_t m_old;
};

} // namespace TerminationSignals
