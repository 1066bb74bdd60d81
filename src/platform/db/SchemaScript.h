#pragma once
// Builds a database from the project's SQL scripts (db/*.sql), without any outside tool.
#include <QtCore/QString>
#include <QtCore/QStringList>

namespace zdb {

class Database;

// Splits a script into statements: ";" ends a statement unless "SET TERM" changed the
// terminator; quotes and comments are respected. SET TERM, COMMIT and SET SQL DIALECT/NAMES
// lines are consumed here and not returned.
QStringList splitSqlScript(const QString& script);

// Runs every statement of a script, each committed on its own so that later statements see it.
void runSqlScript(Database& db, const QString& script, const QString& fileName = {});

// Creates the database at `connection` and runs all "*.sql" files of `scriptDir` in name order,
// then the upgrade steps.
void createDatabaseFromScripts(Database& db, const QString& connection, const QString& scriptDir,
                               bool forcedWrites = true);

// Runs the upgrade steps ("upgrade/*.sql" of `scriptDir`, in name order) on an attached database:
// each adds what an older database lacks and leaves what is there. The number of steps run.
int upgradeFromScripts(Database& db, const QString& scriptDir);

} // namespace zdb
