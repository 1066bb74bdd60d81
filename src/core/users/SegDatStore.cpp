/*
 * Runs the read-only queries of the users window on SEGDATEN and BENDATEN through the transaction
 * given to the constructor, without starting or ending it. The lists share one reader that takes
 * column 0 as the id and column 1 as the name, so their statements must select in this order.
 */
#include "core/users/SegDatStore.h"
#include "core/data/DM1.h"
#include "platform/db/Database.h"

namespace {
constexpr int kNameLaenge = 60;   // width of SEG_NAME
}

QList<SegDatStore::Eintrag> SegDatStore::liste(const QString& sql) const
{
    QList<Eintrag> out;
    zdb::Query q(m_tr, sql);
    for (q.open(); !q.eof(); q.next()) out.append({int(q.field(0).toInt()), q.field(1).toString()});
    return out;
}

QList<SegDatStore::Eintrag> SegDatStore::Gruppen() const
{
    return liste("SELECT SEG_ID, SEG_NAME FROM SEGDATEN WHERE SEG_ID > 1 ORDER BY SEG_NAME, SEG_ID");
}

QList<SegDatStore::Eintrag> SegDatStore::Benutzer() const
{
    return liste("SELECT BEN_ID, BEN_NAME FROM BENDATEN WHERE BEN_ID > 1 ORDER BY BEN_NAME, BEN_ID");
}

QList<SegDatStore::Eintrag> SegDatStore::GruppenAuswahl() const
{
    return liste("SELECT SEG_ID, SEG_NAME FROM SEGDATEN ORDER BY SEG_NAME, SEG_ID");
}

// Users whose BEN_SEGID is null are left out, so the counts can add up to less than the number of
// users.
QHash<int, int> SegDatStore::GruppenBelegung() const
{
    QHash<int, int> anzahl;
    zdb::Query q(m_tr, "SELECT BEN_SEGID, COUNT(*) FROM BENDATEN WHERE BEN_SEGID IS NOT NULL GROUP BY BEN_SEGID");
    for (q.open(); !q.eof(); q.next()) anzahl.insert(int(q.field(0).toInt()), int(q.field(1).toInt()));
    return anzahl;
}

std::optional<QHash<QString, zdb::Value>> SegDatStore::GruppenZeile(int segId) const
{
    return TDM1::GruppenZeile(m_tr, segId);
}

bool SegDatStore::GruppenNameVorhanden(const QString& name) const
{
    return zdb::selectValue(m_tr, "SELECT COUNT(*) FROM SEGDATEN WHERE UPPER(SEG_NAME) = UPPER(?)", {name}).toInt() > 0;
}

// The name is cut to 60 characters before the check, so the name tested is the one returned. The
// number stands in front and survives the cut: with "Kopie 1 von Planer" taken, the result is
// "Kopie 2 von Planer".
QString SegDatStore::KopieName(const QString& quellName) const
{
    for (int i = 1;; ++i) {
        const QString name = QString("Kopie %1 von %2").arg(i).arg(quellName).left(kNameLaenge);
        if (!GruppenNameVorhanden(name)) return name;
    }
}

int SegDatStore::AnzahlGruppen() const
{
    return int(zdb::selectValue(m_tr, "SELECT COUNT(*) FROM SEGDATEN WHERE SEG_ID > 1").toInt());
}

int SegDatStore::AnzahlBenutzer() const
{
    return int(zdb::selectValue(m_tr, "SELECT COUNT(*) FROM BENDATEN WHERE BEN_ID > 1").toInt());
}
