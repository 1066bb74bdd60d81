#include "support/DbHelpers.h"
#include "platform/PasswordHash.h"
#include "shared/VarGlobal.h"
#include <QtCore/QStringList>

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
    ausfuehren(db, "INSERT INTO BENDATEN (BEN_ID, BEN_NAME, BEN_PASSWORT, BEN_SEGID, BEN_PERNR) VALUES (?, ?, ?, ?, ?)",
               {benId, name, passwort.isEmpty() ? zdb::Value() : zdb::Value(PasswordHash::hash(passwort)), segId,
                perNr.isEmpty() ? zdb::Value() : zdb::Value(perNr)});
}

void nurLesenderBenutzer(zdb::Database& db, int menNr)
{
    gruppe(db, 2, "Leser", {menNr});
    benutzer(db, 5, kLeser, kLeserPasswort, 2);
}

}  // namespace testdb
