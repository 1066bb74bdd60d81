// zelto-newdb PATH [USER] [--scripts DIR] [--system-login]
// Creates a new database from the SQL scripts with the administrators' group and user 1.
// zelto-newdb --upgrade PATH [--scripts DIR]
// Adds to an existing database what the upgrade steps give every new one (seed rows and indexes it lacks).
#include "platform/db/Database.h"
#include "platform/db/NewDatabase.h"
#include "platform/db/SchemaScript.h"
#include <QtCore/QCoreApplication>
#include <QtCore/QFileInfo>
#include <cstdio>

int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    zdb::NewDatabaseOptions o;
    o.scriptDir = QStringLiteral(ZELTO_DB_SCRIPTS);
    QStringList pos;
    bool upgrade = false;
    const QStringList args = app.arguments().mid(1);
    for (int i = 0; i < args.size(); ++i) {
        if (args[i] == "--scripts" && i + 1 < args.size()) o.scriptDir = args[++i];
        else if (args[i] == "--system-login") o.systemLogin = true;
        else if (args[i] == "--no-forced-writes") o.forcedWrites = false;
        else if (args[i] == "--upgrade") upgrade = true;
        else pos << args[i];
    }
    if (pos.isEmpty() || pos.size() > 2 || (upgrade && pos.size() != 1)) {
        std::fprintf(stderr, "usage: zelto-newdb PATH [USER] [--scripts DIR] [--system-login]\n"
                             "       zelto-newdb --upgrade PATH [--scripts DIR]\n");
        return 2;
    }
    if (upgrade) {
        try {
            zdb::Database db;
            db.open(pos[0]);
            zdb::upgradeFromScripts(db, o.scriptDir);
            db.close();
        } catch (const zdb::Error& e) {
            std::fprintf(stderr, "%s\n", qPrintable(e.message()));
            return 1;
        }
        return 0;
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
