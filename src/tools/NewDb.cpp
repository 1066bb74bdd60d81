// zelto-newdb PATH [USER] [--scripts DIR] [--system-login]
// Creates a new database from the SQL scripts with the administrators' group and user 1.
#include "platform/db/Database.h"
#include "platform/db/NewDatabase.h"
#include <QtCore/QCoreApplication>
#include <QtCore/QFileInfo>
#include <cstdio>

int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    zdb::NewDatabaseOptions o;
    o.scriptDir = QStringLiteral(ZELTO_DB_SCRIPTS);
    QStringList pos;
    const QStringList args = app.arguments().mid(1);
    for (int i = 0; i < args.size(); ++i) {
        if (args[i] == "--scripts" && i + 1 < args.size()) o.scriptDir = args[++i];
        else if (args[i] == "--system-login") o.systemLogin = true;
        else if (args[i] == "--no-forced-writes") o.forcedWrites = false;
        else pos << args[i];
    }
    if (pos.isEmpty() || pos.size() > 2) {
        std::fprintf(stderr, "usage: zelto-newdb PATH [USER] [--scripts DIR] [--system-login]\n");
        return 2;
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
