/*
 * Builds a ready-to-use database in a fixed order: settle the administrator's login, run the
 * scripts, insert group and user, switch the optional setting, detach. The rows need the tables of
 * the scripts, and each stage commits its own transaction on the one attachment.
 */
#include "platform/db/NewDatabase.h"
#include "platform/PasswordHash.h"
#include "platform/db/Database.h"
#include "platform/db/SchemaScript.h"
#include <pwd.h>
#include <unistd.h>

namespace zdb {

QString systemAccountName()
{
    // From the password database, not from the environment, which anyone can set.
    long size = sysconf(_SC_GETPW_R_SIZE_MAX);
    // sysconf gives -1 when the system names no limit; 16384 bytes are used then.
    std::vector<char> buf(size_t(size > 0 ? size : 16384));
    struct passwd pw;
    struct passwd* res = nullptr;
    // An account without an entry also returns 0, but with res null. The strings of pw lie in buf,
    // so the name is converted while buf still lives.
    if (getpwuid_r(getuid(), &pw, buf.data(), buf.size(), &res) == 0 && res && res->pw_name)
        return QString::fromLocal8Bit(res->pw_name);
    return {};
}

void addAdministrator(Database& db, const QString& login)
{
    Transaction tr(db);
    QStringList cols{"SEG_ID", "SEG_IDOLD", "SEG_NAME"}, vals{"1", "1", "'Administratoren'"};
    // Adds 60 column pairs, SEG_MR1 and SEG_MB1 to SEG_MR60 and SEG_MB60: with the first three,
    // 123 columns matched by 123 values.
    for (int i = 1; i <= 60; ++i) {
        cols << QString("SEG_MR%1").arg(i) << QString("SEG_MB%1").arg(i);
        vals << "'T'" << "'T'";
    }
    execute(tr, "INSERT INTO SEGDATEN (" + cols.join(",") + ") VALUES (" + vals.join(",") + ")");
    // The login is bound, so an apostrophe in it needs no escaping. The user points to group 1
    // inserted above, and one commit covers both rows.
    execute(tr, "INSERT INTO BENDATEN (BEN_ID, BEN_IDOLD, BEN_NAME, BEN_PASSWORT, BEN_SEGID, BEN_PERNR) "
                "VALUES (1, 1, ?, ?, 1, NULL)",
            {login, PasswordHash::hash(login)});
    tr.commit();
}

void createNewDatabase(const NewDatabaseOptions& o)
{
    QString login = o.adminLogin.isEmpty() ? systemAccountName() : o.adminLogin;
    // Checked before anything is created, so a missing name leaves no half-built database behind.
    if (login.isEmpty()) throw Error("Kein Benutzername für den Administrator.");
    Database db;
    createDatabaseFromScripts(db, o.connection, o.scriptDir, o.forcedWrites);
    addAdministrator(db, login);
    // The block ends the transaction object before db.close(); none may outlive its attachment.
    if (o.systemLogin) {
        Transaction tr(db);
        execute(tr, "UPDATE SYSDATEN SET SYS_PARWERT = '1' WHERE SYS_ID = 4");
        tr.commit();
    }
    db.close();
}

}
