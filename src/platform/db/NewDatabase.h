#pragma once
// Creates a complete database for the system: the schema from the scripts, group 1 (the
// administrators, every right) and user 1 whose password is the hash of its login name.
#include <QtCore/QString>

namespace zdb {
class Database;

struct NewDatabaseOptions {
    QString connection;        // file path or host:path
    QString scriptDir;         // folder with the *.sql files
    QString adminLogin;        // login name of user 1 (empty: the operating-system account name)
    bool systemLogin = false;  // turn setting 4 on (log in with the account name)
    bool forcedWrites = true;  // off only for scratch databases (tests)
};

void createNewDatabase(const NewDatabaseOptions& options);
// Adds group 1 and user 1 to an attached database built from the scripts.
void addAdministrator(Database& db, const QString& login);
// The login name of the operating-system account that runs this process.
QString systemAccountName();
}
