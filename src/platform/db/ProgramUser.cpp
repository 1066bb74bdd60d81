/*
 * Manages server accounts and their rights by building SQL text from names and running it on the
 * administrator's attachment. User names pass checkedUser before they enter a statement, and
 * object names read from the system tables pass quotedName. The account must exist on the server
 * before its rights are of use; programUsers then finds accounts by the insert right that
 * grantProgramRights gave them.
 */
#include "platform/db/ProgramUser.h"
#include "platform/db/Database.h"
#include <QtCore/QRegularExpression>

namespace zdb {

bool validProgramUserName(const QString& name)
{
    // One letter plus up to 30 more characters makes the limit of 31. SYSDBA is refused in any
    // case of letters.
    static const QRegularExpression re("^[A-Za-z][A-Za-z0-9_]{0,30}$");
    return re.match(name).hasMatch() && name.toUpper() != "SYSDBA";
}

namespace {
// The name goes into statements without quotes, which the server folds to upper case; the
// upper-case result is therefore the spelling it stores. A refused name is cut to 40 characters in
// the message.
QString checkedUser(const QString& user)
{
    if (!validProgramUserName(user))
        throw Error("Ungültiger Datenbankbenutzer: <" + user.left(40) + "> (Buchstabe, dann Buchstaben, Ziffern oder _; nicht SYSDBA)");
    return user.toUpper();
}

// Object names are taken exactly as stored, so mixed case or blanks survive. An inner quote is
// doubled: A"B becomes "A""B".
QString quotedName(const QString& name)
{
    QString n = name;
    return '"' + n.replace('"', "\"\"") + '"';
}

// Reads the first column of a query within the caller's transaction. System name columns can come
// padded with blanks, which would become part of a quoted name if not trimmed.
QStringList names(Transaction& tr, const QString& sql)
{
    QStringList out;
    Query q(tr, sql);
    for (q.open(); !q.eof(); q.next()) out << q.field(0).toString().trimmed();
    q.close();
    return out;
}
}

void createProgramUser(Database& adminDb, const QString& user, const QString& password)
{
    const QString u = checkedUser(user);
    if (password.isEmpty()) throw Error("Kein Passwort für den Datenbankbenutzer " + u + ".");
    if (password.contains(QChar(0))) throw Error("Das Passwort enthält ein ungültiges Zeichen.");
    // The PASSWORD clause takes a literal, not a parameter, so apostrophes are doubled: a'b is
    // written 'a''b'.
    QString literal = password;
    literal.replace('\'', "''");
    try {
        adminDb.executeImmediate("CREATE OR ALTER USER " + u + " PASSWORD '" + literal + "' USING PLUGIN Srp");
    } catch (const Error& e) {
        // The engine's text names the statement's object, never its password; still, say it plainly.
        throw Error("Der Datenbankbenutzer " + u + " konnte nicht angelegt werden: " + e.message(), e.codes());
    }
}

QStringList programUsers(Database& adminDb)
{
    Transaction tr(adminDb);
    // DISTINCT is needed because one user can hold the same right from several grantors. The join
    // supplies the table's owner, who is left out.
    QStringList users = names(tr, "SELECT DISTINCT P.RDB$USER FROM RDB$USER_PRIVILEGES P "
                                  "JOIN RDB$RELATIONS R ON R.RDB$RELATION_NAME = P.RDB$RELATION_NAME "
                                  "WHERE P.RDB$RELATION_NAME = 'BENDATEN' AND P.RDB$PRIVILEGE = 'I' AND P.RDB$USER_TYPE = 8 "
                                  "AND P.RDB$USER <> 'SYSDBA' AND P.RDB$USER <> R.RDB$OWNER_NAME AND P.RDB$USER <> CURRENT_USER "
                                  "ORDER BY 1");
    tr.commit();
    // Drops names that checkedUser would refuse, such as one with a blank, so each name returned
    // can be handed to grantProgramRights.
    users.removeIf([](const QString& u) { return !validProgramUserName(u); });
    return users;
}

void grantProgramRights(Database& adminDb, const QString& user)
{
    const QString u = checkedUser(user);
    Transaction tr(adminDb);
    // A view is a relation with a stored definition in RDB$VIEW_BLR; a null there marks a table.
    // COALESCE counts a missing system flag as a user object.
    const QStringList tables = names(tr, "SELECT RDB$RELATION_NAME FROM RDB$RELATIONS "
                                         "WHERE COALESCE(RDB$SYSTEM_FLAG, 0) = 0 AND RDB$VIEW_BLR IS NULL ORDER BY 1");
    const QStringList views = names(tr, "SELECT RDB$RELATION_NAME FROM RDB$RELATIONS "
                                        "WHERE COALESCE(RDB$SYSTEM_FLAG, 0) = 0 AND RDB$VIEW_BLR IS NOT NULL ORDER BY 1");
    const QStringList procedures = names(tr, "SELECT RDB$PROCEDURE_NAME FROM RDB$PROCEDURES "
                                             "WHERE COALESCE(RDB$SYSTEM_FLAG, 0) = 0 ORDER BY 1");
    const QStringList sequences = names(tr, "SELECT RDB$GENERATOR_NAME FROM RDB$GENERATORS "
                                            "WHERE COALESCE(RDB$SYSTEM_FLAG, 0) = 0 ORDER BY 1");
    tr.commit();

    QStringList grants;
    // Only objects listed above are covered, so tables another user makes later need a new call.
    for (const QString& t : tables) grants << "GRANT SELECT, INSERT, UPDATE, DELETE ON TABLE " + quotedName(t) + " TO USER " + u;
    for (const QString& v : views) grants << "GRANT SELECT ON " + quotedName(v) + " TO USER " + u;
    for (const QString& p : procedures) grants << "GRANT EXECUTE ON PROCEDURE " + quotedName(p) + " TO USER " + u;
    for (const QString& s : sequences) grants << "GRANT USAGE ON SEQUENCE " + quotedName(s) + " TO USER " + u;
    // The generated yearly and project tables are made at run time, each year's tables with
    // the sequence of their keys.
    grants << "GRANT CREATE TABLE TO USER " + u;
    grants << "GRANT CREATE SEQUENCE TO USER " + u;

    // One transaction for all grants: a failing one throws before the commit is reached.
    Transaction ddl(adminDb);
    for (const QString& g : grants) execute(ddl, g);
    ddl.commit();
}

}
