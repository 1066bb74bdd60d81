#pragma once
// Reading and writing rows straight in the database, as set-up or as another workstation does:
// on the program's own transaction (committed retaining, so the program sees it at once) or on an
// attachment of its own (one short transaction per call). And a group that may only read, with
// its user, for the tests of read-only windows.
#include "platform/db/Database.h"
#include <QtCore/QString>
#include <set>
#include <vector>

namespace testdb {

// On a transaction the program holds: execute commits retaining.
zdb::Value wert(zdb::Transaction& tr, const QString& sql, const std::vector<zdb::Value>& p = {});
qint64 anzahl(zdb::Transaction& tr, const QString& sql, const std::vector<zdb::Value>& p = {});
void ausfuehren(zdb::Transaction& tr, const QString& sql, const std::vector<zdb::Value>& p = {});

// On an attachment of its own (another workstation): each call is one committed transaction.
zdb::Value wert(zdb::Database& db, const QString& sql, const std::vector<zdb::Value>& p = {});
qint64 anzahl(zdb::Database& db, const QString& sql, const std::vector<zdb::Value>& p = {});
void ausfuehren(zdb::Database& db, const QString& sql, const std::vector<zdb::Value>& p = {});

// A user group with read rights on the navigation items `lesen` and write rights on `schreiben`
// (rights stored as 'T'/'F').
void gruppe(zdb::Database& db, int segId, const QString& name, const std::set<int>& lesen,
            const std::set<int>& schreiben = {});
// A user with a hashed password (none when empty) in group segId (NULL: none).
void benutzer(zdb::Database& db, int benId, const QString& name, const QString& passwort, const zdb::Value& segId,
              const QString& perNr = {});

// Group 2 "Leser" that may see navigation item `menNr` but change nothing, and its user 5
// "leser" with the password "x". Log in with LoginThroughDialog(form, kLeser, kLeserPasswort).
inline constexpr const char* kLeser = "leser";
inline constexpr const char* kLeserPasswort = "x";
void nurLesenderBenutzer(zdb::Database& db, int menNr);

// The database away for a while, as a server that is stopped (an embedded database): the
// program's attachments ended from `zweiter` and the program's handle `programm` let go (the
// engine in this process would otherwise keep the database open for it and take it back at once),
// `zweiter` closed as well and the file moved aside, so that nobody can attach. zurueck() (or the
// end of the object) moves it back and attaches `zweiter` again; it waits a second first, as the
// program tries to attach at most once a second while the database is away.
class DatenbankWeg {
public:
    DatenbankWeg(zdb::Database& zweiter, const QString& pfad, zdb::Database& programm);
    ~DatenbankWeg();
    DatenbankWeg(const DatenbankWeg&) = delete;
    DatenbankWeg& operator=(const DatenbankWeg&) = delete;
    void zurueck();

private:
    zdb::Database& m_db;
    QString m_pfad;
    bool m_weg = false;
};

}  // namespace testdb
