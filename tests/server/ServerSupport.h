#pragma once
// The Firebird server of the server tests: scripts/test.sh starts one of its own on the loopback
// address (scripts/test-server.sh) and names it in ZELTO_TEST_SERVER. Every database of this test
// program then lies on that server, and every workstation logs in as a database user that is not
// the server's administrator, with the rights that scripts/server.sh grants an office. Without a
// server the tests say so and are skipped.
#include "platform/db/Database.h"
#include <gtest/gtest.h>

namespace servertest {
bool available();
// The server's "host/port".
QString host();
// The database user of the workstations (its password is in ISC_PASSWORD of this process).
QString programUser();
// An attachment of the server's administrator.
std::unique_ptr<zdb::Database> attachAsAdministrator(const QString& connection);
// Stops the server and starts it again on the same port (a server going down under the
// workstations); true when it listens again.
bool restartServer();
// Stops the server and leaves it down (a server away for a while); startServer brings it back
// on the same port. True when done.
bool stopServer();
bool startServer();
}

#define REQUIRE_SERVER()                                                                                        \
    do {                                                                                                        \
        if (!servertest::available())                                                                           \
            GTEST_SKIP() << "no Firebird server for the server tests: scripts/test.sh starts one where it can"; \
    } while (0)

namespace servertest {
// A window fixture of another area, on the server; skipped without one.
template <typename Base> class OnServer : public Base {
protected:
    void SetUp() override
    {
        REQUIRE_SERVER();
        Base::SetUp();
        m_up = true;
    }
    void TearDown() override
    {
        if (m_up) Base::TearDown();
    }
    bool m_up = false;
};
}
