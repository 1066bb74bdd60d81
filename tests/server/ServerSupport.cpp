/*
 * Switches the test program between a local database and a real Firebird server, and between two
 * logins on it. The login is process-wide state in ISC_USER and ISC_PASSWORD: administrator work
 * swaps it in briefly, while preparing a database leaves the program user's login set for later
 * attachments. Calling available() comes first, since it registers the server and the prepare
 * callback with TestDatabase. Starting and stopping the server goes through a shell script.
 */
#include "ServerSupport.h"
#include "platform/db/ProgramUser.h"
#include "support/TestDatabase.h"
#include <QtCore/QDir>
#include <QtCore/QProcess>
#include <QtCore/QRandomGenerator>

namespace servertest {

namespace {
// Empty until the first prepare() has created the user; later databases reuse it and only grant
// rights.
QString g_programPassword;

// Runs f with the administrator's login in the environment, where the client library takes it.
template <typename F> auto asAdministrator(F f)
{
    const QByteArray user = qgetenv("ISC_USER"), password = qgetenv("ISC_PASSWORD");
    qputenv("ISC_USER", qgetenv("ZELTO_TEST_SERVER_ADMIN"));
    qputenv("ISC_PASSWORD", qgetenv("ZELTO_TEST_SERVER_PASSWORD"));
    // The destructor puts the former login back after f has returned or thrown.
    struct Restore {
        QByteArray u, p;
        ~Restore() { qputenv("ISC_USER", u); qputenv("ISC_PASSWORD", p); }
    } restore{user, password};
    return f();
}

// Each new database: the workstations' user gets the program's rights on it, as in an office.
void prepare(const QString& connection)
{
    asAdministrator([&] {
        zdb::Database db;
        db.open(connection);
        if (g_programPassword.isEmpty()) {
            QString pw;
            for (int i = 0; i < 20; ++i) pw += QChar('a' + QRandomGenerator::global()->bounded(26));
            zdb::createProgramUser(db, programUser(), pw);
            g_programPassword = pw;
        }
        zdb::grantProgramRights(db, programUser());
        db.close();
        return 0;
    });
    // Must follow asAdministrator, whose restore would otherwise overwrite this login.
    qputenv("ISC_USER", programUser().toUtf8());
    qputenv("ISC_PASSWORD", g_programPassword.toUtf8());
}

}

bool available()
{
    if (qEnvironmentVariable("ZELTO_TEST_SERVER").isEmpty()) return false;
    // From the first test on, every TestDatabase of this program goes to the server.
    static const bool placed = [] {
        // Runs once per process, and only when ZELTO_TEST_SERVER is set.
        TestDatabase::placeOnServer({host(), qEnvironmentVariable("ZELTO_TEST_SERVER_DIR"), prepare});
        return true;
    }();
    return placed;
}
QString host() { return qEnvironmentVariable("ZELTO_TEST_SERVER"); }
QString programUser() { return "ZELTO_TEST"; }

std::unique_ptr<zdb::Database> attachAsAdministrator(const QString& connection)
{
    return asAdministrator([&] {
        auto db = std::make_unique<zdb::Database>();
        db->open(connection);
        return db;
    });
}

namespace {
bool serverScript(const char* command)
{
    QProcess p;
    p.setProcessChannelMode(QProcess::ForwardedErrorChannel);
    p.setStandardOutputFile(QProcess::nullDevice());
    p.start("bash", {QStringLiteral(ZELTO_SOURCE_DIR) + "/scripts/test-server.sh", command,
                     qEnvironmentVariable("ZELTO_TEST_SERVER_HOME")});
    // A script that fails to start, crashes, exceeds 60 seconds or exits non-zero yields false.
    return p.waitForFinished(60000) && p.exitStatus() == QProcess::NormalExit && p.exitCode() == 0;
}
}

bool restartServer() { return serverScript("restart"); }
bool stopServer() { return serverScript("stop"); }
bool startServer() { return serverScript("start"); }

}
