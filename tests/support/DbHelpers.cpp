/*
 * Runs single statements for tests, either on a transaction the caller holds and which stays
 * usable, or on a connection where each call commits a transaction of its own. The group and user
 * rows are written the second way. DatenbankWeg takes the database file away and brings it back.
 */
#include "support/DbHelpers.h"
#include "platform/PasswordHash.h"
#include "shared/VarGlobal.h"
#include <QtCore/QFile>
#include <QtCore/QStringList>
#include <QtCore/QThread>

namespace testdb {

zdb::Value wert(zdb::Transaction& tr, const QString& sql, const std::vector<zdb::Value>& p)
{
    return zdb::selectValue(tr, sql, p);
}

qint64 anzahl(zdb::Transaction& tr, const QString& sql, const std::vector<zdb::Value>& p)
{
    return wert(tr, sql, p).toInt();
}

void ausfuehren(zdb::Transaction& tr, const QString& sql, const std::vector<zdb::Value>& p)
{
    zdb::execute(tr, sql, p);
    tr.commitRetaining();
}

zdb::Value wert(zdb::Database& db, const QString& sql, const std::vector<zdb::Value>& p)
{
    zdb::Transaction tr(db);
    zdb::Value v = zdb::selectValue(tr, sql, p);
    tr.commit();
    return v;
}

qint64 anzahl(zdb::Database& db, const QString& sql, const std::vector<zdb::Value>& p)
{
    return wert(db, sql, p).toInt();
}

void ausfuehren(zdb::Database& db, const QString& sql, const std::vector<zdb::Value>& p)
{
    zdb::Transaction tr(db);
    zdb::execute(tr, sql, p);
    tr.commit();
}

void gruppe(zdb::Database& db, int segId, const QString& name, const std::set<int>& lesen, const std::set<int>& schreiben)
{
    QStringList spalten{"SEG_ID", "SEG_NAME"}, werte{"?", "?"};
    std::vector<zdb::Value> p{segId, name};
    // Columns, placeholders and parameters must grow in step: each item adds its read right, then
    // its write right. An item found only in lesen gets 'T', 'F'.
    for (int i = 1; i <= MaxMen; ++i) {
        spalten << QString("SEG_MR%1").arg(i) << QString("SEG_MB%1").arg(i);
        werte << "?" << "?";
        p.emplace_back(lesen.count(i) ? "T" : "F");
        p.emplace_back(schreiben.count(i) ? "T" : "F");
    }
    ausfuehren(db, "INSERT INTO SEGDATEN (" + spalten.join(",") + ") VALUES (" + werte.join(",") + ")", p);
}

void benutzer(zdb::Database& db, int benId, const QString& name, const QString& passwort, const zdb::Value& segId,
              const QString& perNr)
{
    // An empty password is stored as NULL, not as the hash of an empty text.
    ausfuehren(db, "INSERT INTO BENDATEN (BEN_ID, BEN_NAME, BEN_PASSWORT, BEN_SEGID, BEN_PERNR) VALUES (?, ?, ?, ?, ?)",
               {benId, name, passwort.isEmpty() ? zdb::Value() : zdb::Value(PasswordHash::hash(passwort)), segId,
                perNr.isEmpty() ? zdb::Value() : zdb::Value(perNr)});
}

void nurLesenderBenutzer(zdb::Database& db, int menNr)
{
    gruppe(db, 2, "Leser", {menNr});
    benutzer(db, 5, kLeser, kLeserPasswort, 2);
}


DatenbankWeg::DatenbankWeg(zdb::Database& zweiter, const QString& pfad, zdb::Database& programm) : m_db(zweiter), m_pfad(pfad)
{
    {
        zdb::Transaction tr(m_db);
        // Firebird ends a connection whose row is deleted here. Its own is left out because it
        // still has to commit.
        zdb::execute(tr, "DELETE FROM MON$ATTACHMENTS WHERE MON$ATTACHMENT_ID <> CURRENT_CONNECTION AND MON$SYSTEM_FLAG = 0");
        tr.commit();
    }
    // The program's connection may already have been ended above, so an error on closing it is
    // ignored.
    try {
        programm.close();
    } catch (...) {
    }
    m_db.close();
    // If the rename fails, m_weg stays false and zurueck only opens the connection again.
    m_weg = QFile::rename(m_pfad, m_pfad + ".weg");
}

DatenbankWeg::~DatenbankWeg()
{
    try {
        zurueck();
    } catch (...) {
    }
}

void DatenbankWeg::zurueck()
{
    if (!m_weg) {
        if (!m_db.isOpen()) m_db.open(m_pfad);
        return;
    }
    // Cleared before the open: if that throws, the destructor's call tries only the open again and
    // not the rename.
    m_weg = false;
    QFile::rename(m_pfad + ".weg", m_pfad);
    m_db.open(m_pfad);
    QThread::msleep(1100);
}

}  // namespace testdb
