#pragma once
// The database user that the workstations log in as on a Firebird server: not the server's
// administrator, with the rights the program needs and no more — reading and writing the tables,
// reading the views, running the procedures, using the sequences, and creating tables (the
// generated yearly and project tables, which it then owns).
#include <QtCore/QString>

namespace zdb {
class Database;

// A user name the server takes as it stands: a letter, then letters, digits or "_", at most 31.
bool validProgramUserName(const QString& name);
// Creates the user on the server, or gives an existing one the new password. The attachment must
// be the administrator's. The password travels only inside the statement, never into a message.
void createProgramUser(Database& adminDb, const QString& user, const QString& password);
// Grants the user the program's rights on everything the database holds now, generated tables
// included (made by another user before); tables the user creates later are its own.
void grantProgramRights(Database& adminDb, const QString& user);
// The workstations' database users of this database: those granted the program's rights before
// (they may write the users' table, which every version has), neither the server's administrator
// nor the owner of the tables nor the account asking. Empty on a database of one machine.
QStringList programUsers(Database& adminDb);
}
