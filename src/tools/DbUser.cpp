// zelto-dbuser CONNECTION USER
// Creates (or gives a new password to) the database user that the workstations log in as, and
// grants it the program's rights on the database. Runs as the server's administrator (ISC_USER /
// ISC_PASSWORD); the user's password comes from ZELTO_DB_PASSWORD, never from the command line,
// which every user of the machine can read. Without ZELTO_DB_PASSWORD only the rights are granted
// again (after tables were added by another user).
#include "platform/db/Database.h"
#include "platform/db/ProgramUser.h"
#include <QtCore/QCoreApplication>
#include <cstdio>

int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    const QStringList args = app.arguments().mid(1);
    if (args.size() != 2) {
        std::fprintf(stderr, "usage: ZELTO_DB_PASSWORD=... zelto-dbuser CONNECTION USER\n");
        return 2;
    }
    const QString user = args[1];
    if (!zdb::validProgramUserName(user)) {
        std::fprintf(stderr, "invalid user name (a letter, then letters, digits or _, at most 31; not SYSDBA)\n");
        return 2;
    }
    const QString password = qEnvironmentVariable("ZELTO_DB_PASSWORD");
    try {
        zdb::Database db;
        db.open(args[0]);
        if (!password.isEmpty()) zdb::createProgramUser(db, user, password);
        zdb::grantProgramRights(db, user);
        db.close();
    } catch (const zdb::Error& e) {
        std::fprintf(stderr, "%s\n", qPrintable(e.message()));
        return 1;
    }
    return 0;
}
