// zelto-newdb PATH [USER] [--scripts DIR] [--system-login]
// Creates a new database from the SQL scripts with the administrators' group and user 1.
// zelto-newdb --upgrade PATH [--scripts DIR] [--no-grant]
// Adds to an existing database what the upgrade steps give every new one (seed rows and indexes it lacks).
// On a server it then grants the workstations' database users the rights on what it added; exit
// status 3 when it found none or could not grant (the database is upgraded all the same).
#include "platform/db/Database.h"
#include "platform/db/EngineCache.h"
#include "platform/db/NewDatabase.h"
#include "platform/db/ProgramUser.h"
#include "platform/db/SchemaScript.h"
#include <QtCore/QCoreApplication>
#include <QtCore/QFileInfo>
#include <cstdio>

namespace {
int grantToProgramUsers(zdb::Database& db)
{
    const QStringList users = zdb::programUsers(db);
    if (users.isEmpty()) {
        std::fprintf(stderr, "No database user of the workstations found on this database. Run scripts/server.sh "
                             "on the server (as root, with --user NAME as when the office was set up) to grant "
                             "the workstations the rights of this version.\n");
        return 3;
    }
    int rc = 0;
    for (const QString& u : users) {
        try {
            zdb::grantProgramRights(db, u);
            std::printf("Rights of this version granted to the database user %s\n", qPrintable(u));
        } catch (const zdb::Error& e) {
            std::fprintf(stderr, "The rights of the database user %s could not be granted (%s). Run scripts/server.sh "
                                 "--user %s on the server (as root).\n",
                         qPrintable(u), qPrintable(e.message()), qPrintable(u));
            rc = 3;
        }
    }
    return rc;
}
}

int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    zdb::NewDatabaseOptions o;
    o.scriptDir = QStringLiteral(ZELTO_DB_SCRIPTS);
    QStringList pos;
    bool upgrade = false;
    bool grant = true;   // scripts/server.sh grants on its own after the upgrade
    const QStringList args = app.arguments().mid(1);
    for (int i = 0; i < args.size(); ++i) {
        if (args[i] == "--scripts" && i + 1 < args.size()) o.scriptDir = args[++i];
        else if (args[i] == "--system-login") o.systemLogin = true;
        else if (args[i] == "--no-forced-writes") o.forcedWrites = false;
        else if (args[i] == "--upgrade") upgrade = true;
        else if (args[i] == "--no-grant") grant = false;
        else pos << args[i];
    }
    if (pos.isEmpty() || pos.size() > 2 || (upgrade && pos.size() != 1)) {
        std::fprintf(stderr, "usage: zelto-newdb PATH [USER] [--scripts DIR] [--system-login]\n"
                             "       zelto-newdb --upgrade PATH [--scripts DIR] [--no-grant]\n");
        return 2;
    }
    if (upgrade) {
        try {
            zdb::Database db;
            db.open(pos[0]);
            zdb::upgradeFromScripts(db, o.scriptDir);
            int rc = 0;
            // On a server the workstations' database user needs the rights on what this version
            // added (the key sequences, new tables): without them every new row is refused.
            if (grant && !zdb::isEmbeddedConnection(pos[0])) rc = grantToProgramUsers(db);
            db.close();
            return rc;
        } catch (const zdb::Error& e) {
            std::fprintf(stderr, "%s\n", qPrintable(e.message()));
            return 1;
        }
    }
    o.connection = pos[0];
    if (pos.size() > 1) o.adminLogin = pos[1];
    if (!o.connection.contains(':') && QFileInfo::exists(o.connection)) {
        std::fprintf(stderr, "%s exists already\n", qPrintable(o.connection));
        return 1;
    }
    try {
        zdb::createNewDatabase(o);
    } catch (const zdb::Error& e) {
        std::fprintf(stderr, "%s\n", qPrintable(e.message()));
        return 1;
    }
    return 0;
}
