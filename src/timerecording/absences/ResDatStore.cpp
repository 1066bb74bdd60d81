#include "timerecording/absences/ResDatStore.h"
#include "core/data/DmMabDb.h"
#include "core/data/Settings.h"
#include "platform/MsgBox.h"

namespace {

const QString kWeg = "Die Absenz wurde zwischenzeitlich von einem andern Benutzer gelöscht!";

zdb::DataSet& abs() { return DBMab->IBQAbs; }

Absenz ausZeile(const zdb::DataSet& ds, int r)
{
    Absenz a;
    a.id = int(ds.value(r, "ABS_ID").toInt());
    a.mabId = int(ds.value(r, "ABS_MABID").toInt());
    a.typ = int(ds.value(r, "ABS_TYP").toInt());
    a.titel = ds.value(r, "ABS_TITEL").toString();
    a.text = ds.value(r, "ABS_TEXT").toString();
    a.start = ds.value(r, "ABS_START").toDateTime();
    a.ende = ds.value(r, "ABS_ENDE").toDateTime();
    return a;
}

void setzeWenn(zdb::DataSet& ds, const QString& spalte, const zdb::Value& neu)
{
    if (!(ds.field(spalte) == neu)) ds.setField(spalte, neu);
}

// Texts: an empty text and none count the same.
void setzeText(zdb::DataSet& ds, const QString& spalte, const QString& neu)
{
    if (ds.field(spalte).toString() != neu) ds.setField(spalte, neu);
}

TDM1::SaveResult sichern()
{
    zdb::DataSet& ds = abs();
    const TDM1::SaveResult r = DM1->RunSave([&ds] { ds.applyUpdates(); }, kWeg);
    // A refused change is not kept for a later save to write unasked: the planner shows the
    // stored state again and the user repeats the change knowingly.
    if (r != TDM1::SaveResult::Saved) ds.cancelUpdates();
    return r;
}

} // namespace

namespace ResDatStore {

QStringList Abteilungen()
{
    QStringList out;
    zdb::Query q(DM1->IB1, "SELECT G.GRP_NAME FROM GRPDATEN G WHERE EXISTS "
                           "(SELECT 1 FROM MABDATEN M WHERE M.MAB_GRPID = G.GRP_ID) ORDER BY G.GRP_NAME");
    for (q.open(); !q.eof(); q.next())
        if (!out.contains(q.field(0).toString())) out << q.field(0).toString();
    return out;
}

std::vector<ResMitarbeiter> Mitarbeiter(const QString& abteilung)
{
    std::vector<ResMitarbeiter> out;
    zdb::Query q(DM1->IB1);
    if (abteilung == kAlleAbteilungen) {
        q.setSql("SELECT MAB_ID, MAB_NAME FROM MABDATEN WHERE MAB_AKTIV = '1' ORDER BY MAB_NAME, MAB_ID");
    } else {
        q.setSql("SELECT M.MAB_ID, M.MAB_NAME FROM MABDATEN M JOIN GRPDATEN G ON G.GRP_ID = M.MAB_GRPID "
                 "WHERE M.MAB_AKTIV = '1' AND G.GRP_NAME = ? ORDER BY M.MAB_NAME, M.MAB_ID");
        q.bind(0, abteilung);
    }
    for (q.open(); !q.eof(); q.next()) out.push_back({int(q.field(0).toInt()), q.field(1).toString()});
    return out;
}

std::array<QColor, 21> Farben()
{
    std::array<QColor, 21> f;
    f.fill(QColor(Qt::black));
    zdb::Query q(DM1->IB1, "SELECT ABT_ID, ABT_FARBE FROM ABTDATEN WHERE ABT_ID BETWEEN 0 AND 20");
    for (q.open(); !q.eof(); q.next())
        f[size_t(q.field(0).toInt())] = Settings::colorFromStored(q.field(1).toInt());
    return f;
}

QColor Farbe(const std::array<QColor, 21>& farben, int typ)
{
    return typ >= 0 && typ <= 20 ? farben[size_t(typ)] : QColor(0x80, 0x80, 0x80);
}

QColor FeiertagsFarbe()
{
    zdb::Query q(DM1->IB1, "SELECT ABT_FARBE FROM ABTDATEN WHERE ABT_ID = 5");
    if (q.open() && !q.field(0).isNull()) return Settings::colorFromStored(q.field(0).toInt());
    return Settings::colorFromStored(16711680);
}

std::vector<std::pair<int, QString>> Typen()
{
    std::vector<std::pair<int, QString>> out;
    zdb::Query q(DM1->IB1, "SELECT ABT_ID, ABT_BEZEICHNUNG FROM ABTDATEN WHERE ABT_ID < 11 ORDER BY ABT_ID");
    for (q.open(); !q.eof(); q.next()) out.emplace_back(int(q.field(0).toInt()), q.field(1).toString());
    return out;
}

void LadeMonat(int jahr, int monat)
{
    zdb::DataSet& ds = abs();
    const QDate erster(jahr, monat, 1);
    // Every absence that touches the month: begins before its end and ends on or after its start.
    // An absence without an end counts on its start day. Two parts, so that each finds its rows
    // by its indexes; no order, which would make the engine walk the start index through all the
    // years before the month (the planner places the bars by their days itself).
    ds.setSelectSql("SELECT * FROM ABSDATEN WHERE ABS_START < :BIS AND ABS_ENDE >= :VON "
                    "UNION ALL SELECT * FROM ABSDATEN WHERE ABS_ENDE IS NULL AND ABS_START >= :VON "
                    "AND ABS_START < :BIS");
    ds.setParam("VON", QDateTime(erster, QTime(0, 0)));
    ds.setParam("BIS", QDateTime(erster.addMonths(1), QTime(0, 0)));
    ds.open();
}

std::vector<Absenz> Absenzen()
{
    std::vector<Absenz> out;
    const zdb::DataSet& ds = abs();
    if (!ds.isOpen()) return out;
    out.reserve(size_t(ds.rowCount()));
    for (int r = 0; r < ds.rowCount(); ++r) out.push_back(ausZeile(ds, r));
    return out;
}

QString Pruefen(const Absenz& a)
{
    if (!a.start.isValid() || !a.ende.isValid()) return "Bitte geben Sie Beginn und Ende der Absenz an.";
    if (a.ende < a.start) return "Das Ende der Absenz liegt vor ihrem Beginn. Die Absenz wurde nicht gespeichert.";
    return {};
}

TDM1::SaveResult Neu(const Absenz& a, int* id)
{
    zdb::DataSet& ds = abs();
    if (!ds.isOpen()) LadeMonat(a.start.date().year(), a.start.date().month());
    ds.append();
    ds.setField("ABS_MABID", a.mabId);
    ds.setField("ABS_TYP", a.typ);
    ds.setField("ABS_TITEL", a.titel);
    ds.setField("ABS_TEXT", a.text);
    ds.setField("ABS_START", a.start);
    ds.setField("ABS_ENDE", a.ende);
    ds.post();
    const int row = ds.recNo();
    const TDM1::SaveResult r = sichern();
    if (r == TDM1::SaveResult::Saved && id) *id = int(ds.value(row, "ABS_ID").toInt());
    return r;
}

TDM1::SaveResult Aendern(const Absenz& a)
{
    zdb::DataSet& ds = abs();
    if (!ds.isOpen() || !ds.locate("ABS_ID", a.id)) {
        // Not among the rows read: read it by its key (gone: the message).
        if (!ds.isOpen() || !ds.fetchRow(a.id)) {
            MsgBox::error(kWeg);
            return TDM1::SaveResult::RowGone;
        }
    }
    setzeWenn(ds, "ABS_TYP", zdb::Value(a.typ));
    setzeText(ds, "ABS_TITEL", a.titel);
    setzeText(ds, "ABS_TEXT", a.text);
    setzeWenn(ds, "ABS_START", zdb::Value(a.start));
    setzeWenn(ds, "ABS_ENDE", zdb::Value(a.ende));
    if (ds.state() == zdb::DataSet::State::Browse) return TDM1::SaveResult::Saved;   // nothing changed
    ds.post();
    return sichern();
}

TDM1::SaveResult Loeschen(int id)
{
    zdb::DataSet& ds = abs();
    if (!ds.isOpen() || !ds.locate("ABS_ID", id)) {
        MsgBox::error(kWeg);
        return TDM1::SaveResult::RowGone;
    }
    ds.markDeleted();
    return sichern();
}

} // namespace ResDatStore
