/*
 * Reads and writes the rows of FETDATEN. Reads run queries of their own on DM1->IB1, while changes
 * go through the shared dataset DBMab->IBQFet: the row is fetched or appended, changed in memory,
 * then saved by sichern. Because the dataset outlives the call, a save with any other result than
 * Saved is followed by cancelUpdates, so that the next save finds nothing pending. Callers learn
 * the outcome from the SaveResult or, for a new row, from its key.
 */
#include "timerecording/absences/FetStore.h"
#include "core/data/DmMabDb.h"
#include "core/messages/MessAlgText.h"
#include "platform/MsgBox.h"

namespace {

FetZeile zeile(const zdb::Query& q)
{
    FetZeile z;
    z.id = int(q.field("FET_ID").toInt());
    z.bezeichnung = q.field("FET_BEZEICHNUNG").toString();
    z.tag = int(q.field("FET_TAG").toInt());
    z.monat = int(q.field("FET_MONAT").toInt());
    z.jahr = int(q.field("FET_JAHR").toInt());
    // The fallback is -1 and not 0, because 0 is a national holiday; TypText gives an empty text
    // for -1.
    z.typ = int(q.field("FET_TYP").toInt(-1));
    z.halbtag = q.field("FET_HALBTAG").toBool();
    return z;
}

QString wegText(const QString& name)
{
    // frisch passes an empty name: the row is gone, so there is none to read. A known name is cut
    // to 60 characters.
    if (name.isEmpty()) return "Der Feiertag wurde zwischenzeitlich von einem andern Benutzer gelöscht!";
    return QString("Der Feiertag <%1> wurde zwischenzeitlich von einem andern Benutzer gelöscht!").arg(name.left(60));
}

// The dataset's row of the key, read afresh; false (and the message) when it is gone.
bool frisch(int id)
{
    // Leaves the fetched row as the current one. Aendern and Loeschen depend on this, since they
    // then read and change fields without giving the key again.
    zdb::DataSet& ds = DBMab->IBQFet;
    if (!ds.isOpen()) ds.open();
    if (ds.fetchRow(id)) return true;
    MsgBox::error(wegText(QString()));
    return false;
}

TDM1::SaveResult sichern(const QString& name)
{
    // applyUpdates names no row, so whatever is pending in the dataset is written. The name goes
    // only into the message for a row that is gone.
    zdb::DataSet& ds = DBMab->IBQFet;
    return DM1->RunSave([&ds] { ds.applyUpdates(); }, wegText(name));
}

} // namespace

namespace FetStore {

QString TypText(int typ)
{
    switch (typ) {
    case 0: return "Nationaler Feiertag";
    case 1: return "Regionaler Feiertag";
    case 2: return "Sonstiger Feiertag";
    default: return {};
    }
}

std::vector<FetZeile> Liste(int jahr)
{
    std::vector<FetZeile> out;
    // FET_JAHR DESC puts the row of the year before the every-year row of the same day: for 2024,
    // a row with 2024 comes before one with 0. Both stay in the list.
    zdb::Query q(DM1->IB1, "SELECT * FROM FETDATEN WHERE FET_JAHR = ? OR FET_JAHR = 0 "
                           "ORDER BY FET_MONAT, FET_TAG, FET_JAHR DESC, FET_ID");
    q.bind(0, jahr);
    for (q.open(); !q.eof(); q.next()) out.push_back(zeile(q));
    return out;
}

FetZeile TagesZeile(const QDate& d)
{
    // The descending year lets the own year win over 0, and among rows of the same year the lowest
    // FET_ID is taken, so duplicates give a stable answer.
    zdb::Query q(DM1->IB1, "SELECT FIRST 1 * FROM FETDATEN WHERE FET_MONAT = ? AND FET_TAG = ? "
                           "AND (FET_JAHR = ? OR FET_JAHR = 0) ORDER BY FET_JAHR DESC, FET_ID");
    q.bind(0, d.month()).bind(1, d.day()).bind(2, d.year());
    return q.open() ? zeile(q) : FetZeile{};
}

std::optional<FetZeile> Zeile(int id)
{
    zdb::Query q(DM1->IB1, "SELECT * FROM FETDATEN WHERE FET_ID = ?");
    q.bind(0, id);
    if (!q.open()) return std::nullopt;
    return zeile(q);
}

bool TagBelegt(int monat, int tag, int jahr, int ohneId)
{
    // The year must match exactly: asked for 2024, an every-year row of the same day does not
    // count, and asked for 0, a row of 2024 does not. Excluding ohneId keeps an edited row from
    // finding itself.
    zdb::Query q(DM1->IB1, "SELECT COUNT(*) FROM FETDATEN WHERE FET_MONAT = ? AND FET_TAG = ? AND FET_JAHR = ? "
                           "AND FET_ID <> ?");
    q.bind(0, monat).bind(1, tag).bind(2, jahr).bind(3, ohneId);
    return q.open() && q.field(0).toInt() > 0;
}

QSet<int> Feiertage(int vonJahr, int bisJahr)
{
    QSet<int> out;
    // The every-year rows are taken whatever the range is. 1 August gives the key 801 as an
    // every-year row and 20240801 as a row of 2024.
    zdb::Query q(DM1->IB1, "SELECT FET_JAHR, FET_MONAT, FET_TAG FROM FETDATEN "
                           "WHERE FET_JAHR = 0 OR FET_JAHR BETWEEN ? AND ?");
    q.bind(0, vonJahr).bind(1, bisJahr);
    for (q.open(); !q.eof(); q.next())
        out.insert(Schluessel(int(q.field(0).toInt()), int(q.field(1).toInt()), int(q.field(2).toInt())));
    return out;
}

bool IstFeiertag(const QSet<int>& tage, const QDate& d)
{
    // Both keys are tried, 20240801 and 801 for 1 August 2024. The set must have been loaded for a
    // range that includes the year of d, or only the every-year holidays are found.
    return tage.contains(Schluessel(d.year(), d.month(), d.day())) || tage.contains(Schluessel(0, d.month(), d.day()));
}

QList<int> TageImMonat(int jahr, int monat)
{
    QList<int> out;
    // DISTINCT, because a day may have both a row of the year and an every-year row but is listed
    // once.
    zdb::Query q(DM1->IB1, "SELECT DISTINCT FET_TAG FROM FETDATEN WHERE FET_MONAT = ? "
                           "AND (FET_JAHR = ? OR FET_JAHR = 0) ORDER BY FET_TAG");
    q.bind(0, monat).bind(1, jahr);
    for (q.open(); !q.eof(); q.next()) out << int(q.field(0).toInt());
    return out;
}

TDM1::SaveResult Aendern(int id, const QString& spalte, const zdb::Value& wert, const std::optional<zdb::Value>& gesehen)
{
    if (!frisch(id)) return TDM1::SaveResult::RowGone;
    zdb::DataSet& ds = DBMab->IBQFet;
    if (gesehen) {
        const zdb::Value jetzt = ds.field(spalte);
        // A missing half-day mark is a whole day; an empty name and none are the same.
        const bool gleich = jetzt == *gesehen || ((jetzt.isNull() || gesehen->isNull()) && jetzt.toString() == gesehen->toString()) ||
                            (spalte == "FET_HALBTAG" && jetzt.toBool() == gesehen->toBool());
        // Nothing has been set in the dataset at this point, so this return needs no
        // cancelUpdates.
        if (!gleich) {
            MsgBox::error(AlgMeldungText(3));
            return TDM1::SaveResult::Failed;
        }
    }
    // Read before setField: when the changed column is the name itself, the message still gives
    // the stored one.
    const QString name = ds.field("FET_BEZEICHNUNG").toString();
    ds.setField(spalte, wert);
    ds.post();
    TDM1::SaveResult r = TDM1::SaveResult::Failed;
    try {
        r = sichern(name);
    } catch (...) {
        // A lost connection: the change stays in the editor only, for the save after reconnecting.
        ds.cancelUpdates();
        throw;
    }
    // Every change here is saved at once: a refused one is not kept for a later save to write
    // unasked. The editor still shows what the user chose, and the next change writes it knowingly.
    if (r != TDM1::SaveResult::Saved) ds.cancelUpdates();
    return r;
}

int Neu(const FetZeile& z)
{
    zdb::DataSet& ds = DBMab->IBQFet;
    if (!ds.isOpen()) ds.open();
    ds.append();
    ds.setField("FET_BEZEICHNUNG", z.bezeichnung);
    ds.setField("FET_TAG", z.tag);
    ds.setField("FET_MONAT", z.monat);
    ds.setField("FET_JAHR", z.jahr);
    ds.setField("FET_TYP", z.typ);
    ds.setField("FET_HALBTAG", z.halbtag);
    ds.post();
    // FET_ID is not set above, so the position is kept and the key read from that row once the
    // save has succeeded.
    const int row = ds.recNo();
    if (sichern(z.bezeichnung) != TDM1::SaveResult::Saved) {
        // Nothing of the failed insert stays behind for a later save to write unasked.
        ds.cancelUpdates();
        return 0;
    }
    return int(ds.value(row, "FET_ID").toInt());
}

TDM1::SaveResult Loeschen(int id)
{
    if (!frisch(id)) return TDM1::SaveResult::RowGone;
    zdb::DataSet& ds = DBMab->IBQFet;
    // Read while the row is not yet marked as deleted; the message needs it if another user
    // deletes the row between the fetch and the save.
    const QString name = ds.field("FET_BEZEICHNUNG").toString();
    ds.markDeleted();
    const TDM1::SaveResult r = sichern(name);
    if (r != TDM1::SaveResult::Saved) ds.cancelUpdates();
    return r;
}

} // namespace FetStore
