/*
 * Changes only the calling thread's signal mask: block() has to run before other threads start,
 * since they inherit it, and ForChildren puts back the mask it found.
 */
#include "platform/TerminationSignals.h"
#include <pthread.h>

namespace TerminationSignals {

sigset_t set()
{
    sigset_t s;
    sigemptyset(&s);
    sigaddset(&s, SIGTERM);
    sigaddset(&s, SIGINT);
    sigaddset(&s, SIGHUP);
    return s;
}

void block()
{
    const sigset_t s = set();
    pthread_sigmask(SIG_BLOCK, &s, nullptr);
}

ForChildren::ForChildren()
{
    const sigset_t s = set();
    pthread_sigmask(SIG_UNBLOCK, &s, &m_old);
}

ForChildren::~ForChildren() { pthread_sigmask(SIG_SETMASK, &m_old, nullptr); }

} // namespace TerminationSignals
