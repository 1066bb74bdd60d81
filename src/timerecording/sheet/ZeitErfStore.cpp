/*
 * Stores and reads what a week sheet shows: the week row with its status and totals, the time
 * lines and the day times, held in tables chosen by year. Edits of lines and days run as a unit
 * inside Schreibe, which turns their outcome into an Ergebnis. Such a unit calls PruefeOffen
 * before it changes anything; that locks the week row and rejects a week of status 2 or more. Cell
 * edits also compare the stored value with the one the sheet showed, so another workstation's
 * change is reported and not overwritten.
 */
#include "timerecording/sheet/ZeitErfStore.h"
#include "core/data/DM1.h"
#include "core/data/DmZefDb.h"
#include "core/data/KwFunktionen.h"
#include "core/data/Settings.h"
#include "platform/db/DataSet.h"
#include "platform/db/Database.h"
#include "platform/db/Savepoint.h"
#include "platform/MsgBox.h"
#include "platform/ValueKind.h"

namespace {

// The employee of a number: exactly this spelling before one that differs only in letter case.
const QString kMabNachNr = "SELECT FIRST 1 MAB_ID, MAB_NAME, MAB_PERNR, MAB_ZRFID FROM MABDATEN "
                           "WHERE UPPER(MAB_PERNR) = UPPER(?) %1 "
                           "ORDER BY CASE WHEN MAB_PERNR = ? THEN 0 ELSE 1 END, MAB_ID";

// Reads the row the query stands on, so the query must have been opened and have found one. Fields
// are fetched by name: a statement used with this function has to select all four columns.
ZefMitarbeiter mitarbeiterAus(const zdb::Query& q)
{
    ZefMitarbeiter m;
    m.id = int(q.field("MAB_ID").toInt());
    m.name = q.field("MAB_NAME").toString();
    m.perNr = q.field("MAB_PERNR").toString();
    m.zrfId = int(q.field("MAB_ZRFID").toInt());
    return m;
}

}  // namespace

ZeitErfStore::ZeitErfStore(TDM1& dm, TDBZef& zef) : ZefWochen(dm, zef) {}

// The number is bound twice, once for the filter that ignores case and once for the ordering that
// prefers the exact spelling. The active condition is applied before that preference: if "ab1" is
// inactive and "AB1" is active, asking for "ab1" returns "AB1". No match gives nullopt.
std::optional<ZefMitarbeiter> ZeitErfStore::AktiverMitarbeiter(const QString& perNr)
{
    zdb::Query q(m_dm.IB1, kMabNachNr.arg("AND MAB_AKTIV = '1'"));
    q.bind(0, perNr).bind(1, perNr);
    if (!q.open()) return std::nullopt;
    return mitarbeiterAus(q);
}

// A start value when no number is given: first by name, with the ID deciding between equal names
// so that the choice stays the same from call to call.
std::optional<ZefMitarbeiter> ZeitErfStore::ErsterAktiverMitarbeiter()
{
    zdb::Query q(m_dm.IB1, "SELECT FIRST 1 MAB_ID, MAB_NAME, MAB_PERNR, MAB_ZRFID FROM MABDATEN "
                           "WHERE MAB_AKTIV = '1' ORDER BY MAB_NAME, MAB_ID");
    if (!q.open()) return std::nullopt;
    return mitarbeiterAus(q);
}

// Same search as AktiverMitarbeiter without the condition on MAB_AKTIV, so employees who are no
// longer active are found too.
std::optional<ZefMitarbeiter> ZeitErfStore::Mitarbeiter(const QString& perNr)
{
    zdb::Query q(m_dm.IB1, kMabNachNr.arg(QString()));
    q.bind(0, perNr).bind(1, perNr);
    if (!q.open()) return std::nullopt;
    return mitarbeiterAus(q);
}

// The project with ID 0 carries the internal number. "0" stands in when that row is absent or its
// number is NULL, so the caller always gets a usable text.
QString ZeitErfStore::InterneProNr()
{
    const zdb::Value v = zdb::selectValue(m_dm.IB1, "SELECT PRO_NUMMER FROM PRODATEN WHERE PRO_ID = 0");
    return v.isNull() ? QStringLiteral("0") : v.toString();
}

// Rate per kilometre from setting 25. A row that exists but is empty counts like a missing one,
// and both give 0.70 (70 units at two decimals). SchreibeZelle multiplies the kilometres by this
// rate.
Decimal ZeitErfStore::KmAnsatz()
{
    if (!Settings::rowExists(25) || Settings::isEmpty(25)) return Decimal(70, 2);
    return Settings::toDecimal(25, Decimal(70, 2));
}

bool ZeitErfStore::LueckenlosErfassen() { return Settings::toInt(6, 0) != 0; }

QString ZeitErfStore::BenutzerName(int benId)
{
    return zdb::selectValue(m_dm.IB1, "SELECT BEN_NAME FROM BENDATEN WHERE BEN_ID = ?", {benId}).toString();
}

// Hours of one working day in the week of the given date, used to express an hour balance in days.
// With 42.50 weekly hours the result is 8.50.
Decimal ZeitErfStore::StundenProTag(const QDate& tag)
{
    const std::optional<Decimal> woche = m_dm.WochenStunden(tag);
    // No weekly hours for the week: a day of 100 hours, so that the balance in days shows at a
    // glance that they are missing (40 hours show as 0.40 days).
    if (!woche) return Decimal(100, 0);
    // Weekly hours / 5 to the hundredth.
    return woche->rescaled(2).dividedBy(Decimal::fromInt(5), 2);
}

// Moves the status from alt to neu only if the row still holds alt and alt is below grenze. With
// grenze 3, for example, a booked week (status 3) matches no row and stays as it is. The caller
// must pass the status it showed, not one read afresh, or a change made elsewhere would go
// unnoticed. True means the change was saved.
bool ZeitErfStore::SetzeStatus(int jahr, qint64 zefId, int alt, int neu, int grenze, const zdb::Value& pruefer,
                               const QDateTime& jetzt)
{
    const QString t = TDBZef::ZefTabelle(jahr);
    const auto r = m_dm.RunSave([&] {
        zdb::Query q(m_dm.IB1);
        // Status 2 is the checked state and records when and by whom. Every other target status
        // clears both fields, so a week that is reopened does not keep the mark of an earlier
        // check.
        if (neu == 2) {
            // The checker's name when the user is known; otherwise the stored name stays.
            q.setSql("UPDATE " + t + " SET ZEF_STATUS = ?, ZEF_PRUEDAT = ?, ZEF_PRUEFER = COALESCE(?, ZEF_PRUEFER) "
                     "WHERE ZEF_ID = ? AND ZEF_STATUS = ? AND ZEF_STATUS < ?");
            q.bind(0, neu).bind(1, jetzt).bind(2, pruefer).bind(3, zefId).bind(4, alt).bind(5, grenze);
        } else {
            q.setSql("UPDATE " + t + " SET ZEF_STATUS = ?, ZEF_PRUEDAT = NULL, ZEF_PRUEFER = NULL "
                     "WHERE ZEF_ID = ? AND ZEF_STATUS = ? AND ZEF_STATUS < ?");
            q.bind(0, neu).bind(1, zefId).bind(2, alt).bind(3, grenze);
        }
        q.exec();
        // Another workstation changed the status (or booked the week) since it was shown.
        if (q.rowsAffected() != 1) throw zdb::Error("Der Wochenstatus wurde zwischenzeitlich geändert.");
    });
    return r == TDM1::SaveResult::Saved;
}

// Works out the closing balances in the statement from the opening values stored in the row, where
// NULL counts as 0. With an opening flextime balance of 10, 42 hours worked, 40 due and 1
// deducted, the new balance is 10 + 2 - 1 = 11. When zaehlt is false the difference of 2 is left
// out and the result is 9; the deduction still applies. Holidays are simply the old balance less
// the days or hours taken.
bool ZeitErfStore::SchreibeSummen(int jahr, qint64 zefId, const Decimal& ist, const Decimal& ferIst, bool zaehlt)
{
    const QString t = TDBZef::ZefTabelle(jahr);
    // Kept apart from the save result because a save can succeed without touching a row, when the
    // week has reached status 2 or is gone. The caller gets false then and must not carry balances
    // forward from it.
    int geschrieben = 0;
    const auto r = m_dm.RunSave([&] {
        zdb::Query q(m_dm.IB1,
                     "UPDATE " + t + " SET ZEF_ISTSTD = ?, ZEF_FERIST = ?, ZEF_FERNEU = COALESCE(ZEF_FERALT, 0) - ?, "
                     "ZEF_GLAZNEU = COALESCE(ZEF_GLAZALT, 0) + CASE WHEN ? = 1 THEN ? - COALESCE(ZEF_SOLLSTD, 0) "
                     "ELSE 0 END - COALESCE(ZEF_ABZSTD, 0) WHERE ZEF_ID = ? AND ZEF_STATUS < 2");
        // Parameters are positional, so ferIst and ist are each bound twice, with the flag for
        // zaehlt between the two uses of ist and its neighbours. A change to the statement needs
        // the same change of order here.
        q.bind(0, ist).bind(1, ferIst).bind(2, ferIst).bind(3, zaehlt ? 1 : 0).bind(4, ist).bind(5, zefId);
        q.exec();
        geschrieben = q.rowsAffected();
    });
    return r == TDM1::SaveResult::Saved && geschrieben == 1;
}

// ---------------------------------------------------------------------------------------------
// Time lines

namespace {
// The week was approved or booked meanwhile (its status now; -1 when its row is gone).
struct WocheZuFehler { int status; };
// The line is gone, or its cell no longer holds what the sheet showed.
struct ZeileFehler { bool weg; };
}

// Throws WocheZuFehler when the week may not be edited. That type is local to this source and is
// no zdb::Error, so a call belongs inside Schreibe or, as in OrdneZeilen, in a block that catches
// it. The lock lasts as long as the surrounding transaction, which is what keeps the later
// statements of the unit valid.
void ZeitErfStore::PruefeOffen(const QString& zefTabelle, qint64 zefId)
{
    // Read with a lock of the row, so that a status change elsewhere waits for this save or fails it.
    zdb::Query q(m_dm.IB1, "SELECT ZEF_STATUS FROM " + zefTabelle + " WHERE ZEF_ID = ? WITH LOCK");
    q.bind(0, zefId);
    if (!q.open()) throw WocheZuFehler{-1};
    if (q.field(0).toInt() >= 2) throw WocheZuFehler{int(q.field(0).toInt())};
}

// Text for the status carried by WocheZuFehler. The last message covers -1, the value PruefeOffen
// uses when the week row is not found.
QString ZeitErfStore::WocheZuText(int status)
{
    if (status == 3)
        return "Die Woche wurde zwischenzeitlich verbucht (Status \"Verrechnet\") und kann nicht mehr geändert "
               "werden. Die Eingabe wurde nicht gespeichert.";
    if (status == 2)
        return "Die Woche wurde zwischenzeitlich geprüft (Status \"Geprüft\") und kann nicht mehr geändert werden. "
               "Die Eingabe wurde nicht gespeichert.";
    return "Die Wochendaten sind nicht mehr vorhanden. Die Eingabe wurde nicht gespeichert.";
}

// Runs work as one save and reports how it ended. Work signals failure by throwing; a normal
// return, even an early one that changed nothing, counts as Geschrieben. A closed week is caught
// inside the save, so RunSave sees an ordinary end while the unreleased savepoint drops the
// changes. A line error is thrown on as zdb::Error, so that RunSave treats it as a failed save.
ZeitErfStore::Ergebnis ZeitErfStore::Schreibe(const std::function<void()>& work)
{
    Ergebnis e = Ergebnis::Geschrieben;
    int status = -1;
    const auto r = m_dm.RunSave([&] {
        // A week approved or booked meanwhile is no conflict with another's edit: nothing of the
        // unit stays, and the user is told why (not X-3).
        zdb::Savepoint teil(m_dm.IB1);
        try {
            work();
            teil.release();
        } catch (const WocheZuFehler& f) {
            e = Ergebnis::WocheZu;
            status = f.status;
        } catch (const ZeileFehler& f) {
            // The result is set before the throw, because the zdb::Error that leaves here no
            // longer tells this method which of the two cases it was.
            e = f.weg ? Ergebnis::Weg : Ergebnis::Geaendert;
            if (f.weg) throw zdb::Error("Die Zeile ist nicht mehr da.", {zdb::Error::RowMissing});
            throw zdb::Error("Die Zeile wurde zwischenzeitlich geändert.");
        }
    }, "Die Zeile wurde zwischenzeitlich von einem andern Benutzer gelöscht!");
    // Other failures, such as a database conflict, leave e at its start value. Without this line
    // the caller would take a save that failed for a written one.
    if (r != TDM1::SaveResult::Saved && e == Ergebnis::Geschrieben) e = Ergebnis::Geaendert;
    // Shown after RunSave has returned, so the message does not wait for the user in the middle of
    // the save.
    if (e == Ergebnis::WocheZu) MsgBox::error(WocheZuText(status));
    return e;
}

// First free position at or after ab. With 3, 4 and 6 taken, a search from 3 gives 5. The result
// holds only while the week row is locked, so PruefeOffen has to come before it in the same unit.
int ZeitErfStore::FreiePosition(const QString& zpoTabelle, const QString& perNr, int kw, int ab)
{
    // Positions below ab need not be read, since the search only moves upwards.
    QSet<int> belegt;
    zdb::Query q(m_dm.IB1, "SELECT ZPO_POS FROM " + zpoTabelle + " WHERE ZPO_PERNR = ? AND ZPO_KW = ? AND ZPO_POS >= ?");
    q.bind(0, perNr).bind(1, kw).bind(2, ab);
    for (q.open(); !q.eof(); q.next()) belegt.insert(int(q.field(0).toInt()));
    int pos = std::max(0, ab);
    while (belegt.contains(pos)) ++pos;
    return pos;
}

// Adds a line for a chosen project position, with the factor at 100, no hours yet and the text cut
// to 60 characters. The outputs neueId and neuePos are filled inside the unit, before it is
// committed; they are valid only if the result is Geschrieben. The caller must place the line at
// neuePos, which can differ from the pos it asked for.
ZeitErfStore::Ergebnis ZeitErfStore::NeueZeile(int jahr, qint64 zefId, const QString& perNr, int kw, int pos, int ppoId,
                                                const QString& text, qint64* neueId, int* neuePos)
{
    const QString zt = TDBZef::ZefTabelle(jahr), pt = TDBZef::ZpoTabelle(jahr);
    return Schreibe([&] {
        // The week row is locked first: every change of the week's lines takes that lock, so the
        // position found free here stays free until this unit is committed. Another workstation
        // may have put a line where this sheet still showed an empty row: the new one takes the
        // next free position.
        PruefeOffen(zt, zefId);
        pos = FreiePosition(pt, perNr, kw, pos);
        if (neuePos) *neuePos = pos;
        const qint64 id = m_dm.NextId(pt, "ZPO_ID");
        zdb::execute(m_dm.IB1, "INSERT INTO " + pt + " (ZPO_ID, ZPO_POS, ZPO_PERNR, ZPO_KW, ZPO_PPOID, "
                     "ZPO_BEZEICHNUNG, ZPO_AZEIT) VALUES (?, ?, ?, ?, ?, ?, 100)",
                     {id, pos, perNr, kw, ppoId, text.left(60)});
        if (neueId) *neueId = id;
    });
}

// Separates lines that share a position, which the grid could not show in one row. It has its own
// savepoint and does not go through Schreibe, so a closed week or a lock held elsewhere brings no
// message. True means that at least one line was moved and the lines must be read again; false
// covers an orderly week as well as one that could not be changed.
bool ZeitErfStore::OrdneZeilen(int jahr, qint64 zefId, const QString& perNr, int kw)
{
    const QString zt = TDBZef::ZefTabelle(jahr), pt = TDBZef::ZpoTabelle(jahr);
    bool geordnet = false;
    try {
        zdb::Savepoint unit(m_dm.IB1);
        PruefeOffen(zt, zefId);
        struct Z { qint64 id; int pos; };
        std::vector<Z> zeilen;
        zdb::Query q(m_dm.IB1, "SELECT ZPO_ID, ZPO_POS FROM " + pt + " WHERE ZPO_PERNR = ? AND ZPO_KW = ? "
                               "ORDER BY ZPO_POS, ZPO_ID");
        q.bind(0, perNr).bind(1, kw);
        for (q.open(); !q.eof(); q.next()) zeilen.push_back({q.field(0).toInt(), int(q.field(1).toInt())});
        // All lines are collected and the query is closed before the first update, so the loop
        // below does not read a table it is changing.
        q.close();
        // Holds every position in use at the start, also those of lines not yet visited. A moved
        // line therefore skips them and does not push a later line away: lines at 0, 1, 1, 2 end
        // at 0, 1, 3, 2.
        QSet<int> belegt;
        for (const Z& z : zeilen) belegt.insert(z.pos);
        QSet<int> vergeben;
        for (const Z& z : zeilen) {
            // The check is against vergeben, since a line's own position is in belegt from the
            // start. Of several lines at one place the lowest ID comes first and stays. A negative
            // position is never kept; its line goes to the first free place from 0.
            if (!vergeben.contains(z.pos) && z.pos >= 0) {
                vergeben.insert(z.pos);
                continue;
            }
            // The older line keeps the place; this one takes the first free one after it.
            int pos = std::max(0, z.pos);
            while (belegt.contains(pos) || vergeben.contains(pos)) ++pos;
            vergeben.insert(pos);
            belegt.insert(pos);
            zdb::execute(m_dm.IB1, "UPDATE " + pt + " SET ZPO_POS = ? WHERE ZPO_ID = ?", {pos, z.id});
            geordnet = true;
        }
        unit.commit();
    } catch (const WocheZuFehler&) {
        return false;
    } catch (const zdb::Error& e) {
        // Another workstation holds the week just now: the sheet shows the lines apart and tries
        // again when it reads the week the next time.
        if (!e.isConflict()) throw;
        return false;
    }
    return geordnet;
}

// Gives an existing line another project position and text. The comparison with altePpoId uses IS
// NOT DISTINCT FROM, because a plain equals sign would never match a line whose position is NULL.
ZeitErfStore::Ergebnis ZeitErfStore::SetzePosition(int jahr, qint64 zefId, qint64 zpoId, const zdb::Value& altePpoId,
                                                    int ppoId, const QString& text)
{
    const QString zt = TDBZef::ZefTabelle(jahr), pt = TDBZef::ZpoTabelle(jahr);
    return Schreibe([&] {
        PruefeOffen(zt, zefId);
        const int n = zdb::execute(m_dm.IB1, "UPDATE " + pt + " SET ZPO_PPOID = ?, ZPO_BEZEICHNUNG = ? "
                                   "WHERE ZPO_ID = ? AND ZPO_PPOID IS NOT DISTINCT FROM ?",
                                   {ppoId, text.left(60), zpoId, altePpoId});
        // No row matched. A count of 0 means the line was deleted (Weg); otherwise it still exists
        // but holds another position than the sheet showed (Geaendert).
        if (n != 1) throw ZeileFehler{zdb::selectValue(m_dm.IB1, "SELECT COUNT(*) FROM " + pt + " WHERE ZPO_ID = ?", {zpoId}).toInt() == 0};
    });
}

// Columns a user may type into. The sums and the car expenses are missing because SchreibeZelle
// derives them, and project position and factor have their own methods. Column names cannot be
// bound as parameters, so this list decides what may be put into the statement text.
bool ZeitErfStore::IstZellSpalte(const QString& spalte)
{
    static const QStringList erlaubt{"ZPO_TMO", "ZPO_TDI", "ZPO_TMI", "ZPO_TDO", "ZPO_TFR", "ZPO_TSA", "ZPO_TSO",
                                     "ZPO_BEZEICHNUNG", "ZPO_SPKM", "ZPO_SPBAHN", "ZPO_SPESSEN", "ZPO_SPREP"};
    return erlaubt.contains(spalte);
}

// Writes one cell and then the sums of its line; the caller must have the unit open. The sums need
// a second statement, since the expressions of an UPDATE see the row as it was before that UPDATE.
// An expense sum of 0 is stored as NULL, while an hour sum of 0 stays 0.
void ZeitErfStore::SchreibeZelle(const QString& zt, const QString& pt, qint64 zefId, const Zelle& z,
                                 const Decimal& kmAnsatz)
{
    // The column name goes into the statement only from the fixed list above.
    if (!IstZellSpalte(z.spalte)) throw zdb::Error("Unbekannte Spalte: " + z.spalte);
    QString extra;
    // The order must follow the question marks: new value, car expenses if the cell is the
    // kilometres, line ID, old value, week ID.
    std::vector<zdb::Value> p{z.neu};
    if (z.spalte == "ZPO_SPKM") {
        // Car expenses: kilometres x rate; none for no kilometres.
        zdb::Value auto_;
        // 120 km at 0.70 give 84.00. For empty, zero or negative kilometres auto_ stays NULL, and
        // writing it removes the amount of an earlier entry.
        if (!z.neu.isNull() && z.neu.toDecimal(2).units() > 0) auto_ = (z.neu.toDecimal(2) * kmAnsatz).rescaled(2);
        extra = ", ZPO_SPAUTO = ?";
        p.push_back(auto_);
    }
    p.push_back(z.zpoId);
    p.push_back(z.alt);
    p.push_back(zefId);
    // The week must still be open when the line is written, not only when it was shown.
    const int n = zdb::execute(m_dm.IB1, "UPDATE " + pt + " SET " + z.spalte + " = ?" + extra +
                               " WHERE ZPO_ID = ? AND " + z.spalte + " IS NOT DISTINCT FROM ? AND EXISTS "
                               "(SELECT 1 FROM " + zt + " W WHERE W.ZEF_ID = ? AND W.ZEF_STATUS < 2)", p);
    // The update can miss for three reasons. PruefeOffen throws if the week is closed or gone; if
    // it returns, the count tells a deleted line from one whose cell was changed.
    if (n != 1) {
        PruefeOffen(zt, zefId);
        throw ZeileFehler{zdb::selectValue(m_dm.IB1, "SELECT COUNT(*) FROM " + pt + " WHERE ZPO_ID = ?", {z.zpoId}).toInt() == 0};
    }
    // The sums of the line from what it holds now.
    zdb::execute(m_dm.IB1, "UPDATE " + pt + " SET "
                 "ZPO_TSUMME = COALESCE(ZPO_TMO, 0) + COALESCE(ZPO_TDI, 0) + COALESCE(ZPO_TMI, 0) + COALESCE(ZPO_TDO, 0) "
                 "+ COALESCE(ZPO_TFR, 0) + COALESCE(ZPO_TSA, 0) + COALESCE(ZPO_TSO, 0), "
                 "ZPO_SPSUMME = NULLIF(COALESCE(ZPO_SPAUTO, 0) + COALESCE(ZPO_SPBAHN, 0) + COALESCE(ZPO_SPESSEN, 0) "
                 "+ COALESCE(ZPO_SPREP, 0), 0) WHERE ZPO_ID = ?", {z.zpoId});
}

// A single cell as a unit of its own. Cells that must be saved together belong in one call of
// SetzeZellen.
ZeitErfStore::Ergebnis ZeitErfStore::SetzeZelle(int jahr, qint64 zefId, qint64 zpoId, const QString& spalte,
                                                 const zdb::Value& alt, const zdb::Value& neu, const Decimal& kmAnsatz)
{
    return SetzeZellen(jahr, zefId, {Zelle{zpoId, spalte, alt, neu}}, kmAnsatz);
}

// Writes all cells or none: the first that fails undoes those before it. Cells are written in the
// given order, so if one cell appears twice, the old value of the second entry must be the new
// value of the first. An empty list still checks that the week is open.
ZeitErfStore::Ergebnis ZeitErfStore::SetzeZellen(int jahr, qint64 zefId, const std::vector<Zelle>& zellen,
                                                  const Decimal& kmAnsatz)
{
    // Checked before the save starts, so an unknown column reaches the caller as an exception and
    // not as an Ergebnis.
    for (const Zelle& z : zellen)
        if (!IstZellSpalte(z.spalte)) throw zdb::Error("Unbekannte Spalte: " + z.spalte);
    const QString zt = TDBZef::ZefTabelle(jahr), pt = TDBZef::ZpoTabelle(jahr);
    return Schreibe([&] {
        PruefeOffen(zt, zefId);
        for (const Zelle& z : zellen) SchreibeZelle(zt, pt, zefId, z, kmAnsatz);
    });
}

// The factor runs in a circle: 100, 125, 150, 200 and back to 100. A value outside these steps,
// such as 175, also goes to 100.
int ZeitErfStore::FaktorNach(int alt)
{
    switch (alt) {
    case 100: return 125;
    case 125: return 150;
    case 150: return 200;
    default: return 100;
    }
}

// Moves the factor on from the value the sheet showed; an empty factor counts as 100, so its next
// step is 125. If the sheet shows 125 and another workstation has already set 150, nothing matches
// and the result is Geaendert, so two clicks do not add up to a jump nobody saw.
ZeitErfStore::Ergebnis ZeitErfStore::NaechsterFaktor(int jahr, qint64 zefId, qint64 zpoId, int alt)
{
    const QString zt = TDBZef::ZefTabelle(jahr), pt = TDBZef::ZpoTabelle(jahr);
    return Schreibe([&] {
        PruefeOffen(zt, zefId);
        const int n = zdb::execute(m_dm.IB1, "UPDATE " + pt + " SET ZPO_AZEIT = ? WHERE ZPO_ID = ? AND "
                                   "COALESCE(ZPO_AZEIT, 100) = ?", {FaktorNach(alt), zpoId, alt});
        if (n != 1) throw ZeileFehler{zdb::selectValue(m_dm.IB1, "SELECT COUNT(*) FROM " + pt + " WHERE ZPO_ID = ?", {zpoId}).toInt() == 0};
    });
}

// Deletes a line and moves the later ones up by one: with lines at 0, 1, 2 and 3, deleting the one
// at 1 leaves 0, 1 and 2. Empty rows elsewhere in the week are kept as they are.
ZeitErfStore::Ergebnis ZeitErfStore::LoescheZeile(int jahr, qint64 zefId, qint64 zpoId, const QString& perNr, int kw)
{
    const QString zt = TDBZef::ZefTabelle(jahr), pt = TDBZef::ZpoTabelle(jahr);
    return Schreibe([&] {
        PruefeOffen(zt, zefId);
        // Read from the table and before the delete, because the line may have been moved since it
        // was shown and its position is needed for closing the gap.
        const zdb::Value pos = zdb::selectValue(m_dm.IB1, "SELECT ZPO_POS FROM " + pt + " WHERE ZPO_ID = ?", {zpoId});
        if (pos.isNull()) throw ZeileFehler{true};
        zdb::execute(m_dm.IB1, "DELETE FROM " + pt + " WHERE ZPO_ID = ?", {zpoId});
        zdb::execute(m_dm.IB1, "UPDATE " + pt + " SET ZPO_POS = ZPO_POS - 1 WHERE ZPO_PERNR = ? AND ZPO_KW = ? AND ZPO_POS > ?",
                     {perNr, kw, pos});
    });
}

// Inserts no record. An empty row on the sheet is just a position without a line, so it is enough
// to move the lines from pos on down: 0, 1, 2 with pos 1 become 0, 2, 3. If no line follows,
// nothing is changed and the result is still Geschrieben.
ZeitErfStore::Ergebnis ZeitErfStore::FuegeZeileEin(int jahr, qint64 zefId, const QString& perNr, int kw, int pos)
{
    const QString zt = TDBZef::ZefTabelle(jahr), pt = TDBZef::ZpoTabelle(jahr);
    return Schreibe([&] {
        PruefeOffen(zt, zefId);
        zdb::execute(m_dm.IB1, "UPDATE " + pt + " SET ZPO_POS = ZPO_POS + 1 WHERE ZPO_PERNR = ? AND ZPO_KW = ? AND ZPO_POS >= ?",
                     {perNr, kw, pos});
    });
}

// Counterpart of FuegeZeileEin: lines at 0, 2, 3 become 0, 1, 2 when the empty row 1 is removed.
// The position must really be empty, or the next line would be moved onto the one standing there.
ZeitErfStore::Ergebnis ZeitErfStore::EntferneLeereZeile(int jahr, qint64 zefId, const QString& perNr, int kw, int pos)
{
    const QString zt = TDBZef::ZefTabelle(jahr), pt = TDBZef::ZpoTabelle(jahr);
    return Schreibe([&] {
        PruefeOffen(zt, zefId);
        // A line that another workstation put there meanwhile stays.
        if (zdb::selectValue(m_dm.IB1, "SELECT COUNT(*) FROM " + pt + " WHERE ZPO_PERNR = ? AND ZPO_KW = ? AND ZPO_POS = ?",
                             {perNr, kw, pos}).toInt() > 0)
            throw ZeileFehler{false};
        zdb::execute(m_dm.IB1, "UPDATE " + pt + " SET ZPO_POS = ZPO_POS - 1 WHERE ZPO_PERNR = ? AND ZPO_KW = ? AND ZPO_POS > ?",
                     {perNr, kw, pos});
    });
}

// Copies project position and text of the week before; hours and expenses are not taken over and
// the factor starts at 100. Existing lines stay, and copies move to free places: with 0 and 1
// taken, old lines at 0, 1 and 2 land at 2, 3 and 4. Calling it again adds the lines again. A
// return of 0 can mean nothing to copy or a failed save, which only ergebnis tells apart.
int ZeitErfStore::VorwocheUebernehmen(int jahr, qint64 zefId, const QString& perNr, int kw, Ergebnis* ergebnis)
{
    int kopiert = 0;
    const QString zt = TDBZef::ZefTabelle(jahr), pt = TDBZef::ZpoTabelle(jahr);
    const Ergebnis e = Schreibe([&] {
        // Reset inside the unit, so the count covers just this run of it.
        kopiert = 0;
        // The week before week 1 lies in another year's table and is not looked up. Nothing is
        // locked here, and the result is Geschrieben with 0 lines.
        if (kw <= 1) return;
        PruefeOffen(zt, zefId);
        QSet<int> belegt;
        zdb::Query b(m_dm.IB1, "SELECT ZPO_POS FROM " + pt + " WHERE ZPO_PERNR = ? AND ZPO_KW = ?");
        b.bind(0, perNr).bind(1, kw);
        for (b.open(); !b.eof(); b.next()) belegt.insert(int(b.field(0).toInt()));
        struct Alt { int pos; zdb::Value ppo; zdb::Value text; };
        std::vector<Alt> alte;
        zdb::Query a(m_dm.IB1, "SELECT ZPO_POS, ZPO_PPOID, ZPO_BEZEICHNUNG FROM " + pt +
                               " WHERE ZPO_PERNR = ? AND ZPO_KW = ? ORDER BY ZPO_POS, ZPO_ID");
        a.bind(0, perNr).bind(1, kw - 1);
        for (a.open(); !a.eof(); a.next()) alte.push_back({int(a.field(0).toInt()), a.field(1), a.field(2)});
        if (alte.empty()) return;
        // Reserves as many consecutive IDs as there are lines; the loop counts up from the first
        // one.
        qint64 id = m_dm.NextId(pt, "ZPO_ID", int(alte.size()));
        zdb::Query ins(m_dm.IB1, "INSERT INTO " + pt + " (ZPO_ID, ZPO_POS, ZPO_PERNR, ZPO_KW, ZPO_PPOID, ZPO_BEZEICHNUNG, "
                                 "ZPO_AZEIT) VALUES (?, ?, ?, ?, ?, ?, 100)");
        ins.prepare();
        for (const Alt& l : alte) {
            int pos = std::max(0, l.pos);
            while (belegt.contains(pos)) ++pos;
            belegt.insert(pos);
            ins.bind(0, id++).bind(1, pos).bind(2, perNr).bind(3, kw).bind(4, l.ppo).bind(5, l.text);
            ins.exec();
            ++kopiert;
        }
    });
    if (ergebnis) *ergebnis = e;
    return e == Ergebnis::Geschrieben ? kopiert : 0;
}

// ---------------------------------------------------------------------------------------------
// Day times

QTime ZeitErfStore::TagesSumme(const QTime& start, const QTime& mittag, const QTime& ende, const QTime& plus,
                               const QTime& minus)
{
    using V = ValueKind;
    // Noon is a length of time to subtract, not a time of day. Start 08:00, noon 00:45, end 17:15
    // and plus 00:10 give 1035 - 45 - 480 + 10 = 520 minutes, or 08:40.
    const int s = V::minutesOf(ende) - V::minutesOf(mittag) - V::minutesOf(start) + V::minutesOf(plus) - V::minutesOf(minus);
    // A QTime cannot be negative, so an end before the start gives 00:00. At the upper end it
    // cannot hold 24:00 either, which is why the sum is capped at 23:59.
    if (s <= 0) return QTime(0, 0);
    return QTime(std::min(s, 24 * 60 - 1) / 60, std::min(s, 24 * 60 - 1) % 60);
}

// Stores one time of a day and recomputes the day's sum in the same unit. The row is created with
// the first entry. Clearing a time later leaves the row in place; LoescheTag removes it.
ZeitErfStore::Ergebnis ZeitErfStore::SetzeTageszeit(int jahr, qint64 zefId, const QString& perNr, int kw,
                                                     const QDate& datum, const QString& spalte, const QTime& alt,
                                                     const QTime& neu)
{
    static const QStringList erlaubt{"GLZ_START", "GLZ_MITTAG", "GLZ_ENDE", "GLZ_KPLUS", "GLZ_KMINUS"};
    if (!erlaubt.contains(spalte)) throw zdb::Error("Unbekannte Spalte: " + spalte);
    const QString zt = TDBZef::ZefTabelle(jahr), gt = TDBZef::GlzTabelle(jahr);
    m_zef.CheckGlazFil(QString::number(jahr));
    return Schreibe([&] {
        PruefeOffen(zt, zefId);
        // If a day has several rows, the lowest ID is the one edited. OeffneTage sorts by the same
        // ID within a day, so it is also the first one read for the sheet.
        const zdb::Value id = zdb::selectValue(m_dm.IB1, "SELECT FIRST 1 GLZ_ID FROM " + gt +
                                               " WHERE GLZ_PERNR = ? AND GLZ_DATUM = ? ORDER BY GLZ_ID", {perNr, datum});
        qint64 glzId = 0;
        if (id.isNull()) {
            // The day's first entry; the sheet showed it empty.
            if (alt.isValid()) throw ZeileFehler{true};
            glzId = m_dm.NextId(gt, "GLZ_ID");
            zdb::execute(m_dm.IB1, "INSERT INTO " + gt + " (GLZ_ID, GLZ_PERNR, GLZ_KW, GLZ_DATUM, " + spalte +
                         ") VALUES (?, ?, ?, ?, ?)", {glzId, perNr, kw, datum, neu});
        } else {
            glzId = id.toInt();
            const int n = zdb::execute(m_dm.IB1, "UPDATE " + gt + " SET " + spalte + " = ? WHERE GLZ_ID = ? AND " + spalte +
                                       " IS NOT DISTINCT FROM ?", {neu, glzId, alt});
            // The row was found just above, so a miss means that the time differs from what the
            // sheet showed, not that the day is gone.
            if (n != 1) throw ZeileFehler{false};
        }
        // All five times are read back, because another workstation may have changed the others
        // since the sheet was filled. A sum from the displayed values could then disagree with the
        // row.
        zdb::Query q(m_dm.IB1, "SELECT GLZ_START, GLZ_MITTAG, GLZ_ENDE, GLZ_KPLUS, GLZ_KMINUS FROM " + gt + " WHERE GLZ_ID = ?");
        q.bind(0, glzId);
        q.open();
        const QTime summe = TagesSumme(q.field(0).toTime(), q.field(1).toTime(), q.field(2).toTime(), q.field(3).toTime(),
                                       q.field(4).toTime());
        q.close();
        zdb::execute(m_dm.IB1, "UPDATE " + gt + " SET GLZ_SUMME = ? WHERE GLZ_ID = ?", {summe, glzId});
    });
}

// Removes one day by its row ID. Days are placed by date and not by position, so unlike
// LoescheZeile nothing has to be moved up.
ZeitErfStore::Ergebnis ZeitErfStore::LoescheTag(int jahr, qint64 zefId, qint64 glzId)
{
    const QString zt = TDBZef::ZefTabelle(jahr), gt = TDBZef::GlzTabelle(jahr);
    return Schreibe([&] {
        PruefeOffen(zt, zefId);
        if (zdb::execute(m_dm.IB1, "DELETE FROM " + gt + " WHERE GLZ_ID = ?", {glzId}) != 1) throw ZeileFehler{true};
    });
}

// Loads the seven days from the week's first day on, by date and not by the stored week number.
// The data set is closed first, so if the year has no table yet it stays closed and does not keep
// the previous week's rows.
void ZeitErfStore::OeffneTage(zdb::DataSet& ds, int jahr, int kw, const QString& perNr)
{
    ds.close();
    const QString t = TDBZef::GlzTabelle(jahr);
    if (!m_zef.TabelleExistiert(t)) return;
    const QDate montag = Kw::StartDatum(jahr, kw);
    ds.setSelectSql("SELECT * FROM " + t + " WHERE GLZ_PERNR = :PERNR AND GLZ_DATUM BETWEEN :VON AND :BIS "
                    "ORDER BY GLZ_DATUM, GLZ_ID");
    ds.setParam("PERNR", perNr);
    ds.setParam("VON", montag);
    ds.setParam("BIS", montag.addDays(6));
    // GLZ_SUMME is not among the columns listed, as SetzeTageszeit works it out from the five
    // times.
    ds.setUpdateTable(t, "GLZ_ID", {"GLZ_ID", "GLZ_START", "GLZ_MITTAG", "GLZ_ENDE", "GLZ_KPLUS", "GLZ_KMINUS"});
    ds.open();
}

// Gives one entry per stored row, not per weekday: rows for Monday and Wednesday make two entries,
// the second being Wednesday. Callers have to go by datum and not by index. A closed data set
// gives an empty list.
std::vector<ZefTag> ZeitErfStore::TageAus(const zdb::DataSet& ds)
{
    std::vector<ZefTag> tage;
    for (int i = 0; ds.isOpen() && i < ds.rowCount(); ++i) {
        ZefTag d;
        d.id = ds.value(i, "GLZ_ID").toInt();
        d.datum = ds.value(i, "GLZ_DATUM").toDate();
        d.start = ds.value(i, "GLZ_START").toTime();
        d.mittag = ds.value(i, "GLZ_MITTAG").toTime();
        d.ende = ds.value(i, "GLZ_ENDE").toTime();
        d.kplus = ds.value(i, "GLZ_KPLUS").toTime();
        d.kminus = ds.value(i, "GLZ_KMINUS").toTime();
        d.summe = ds.value(i, "GLZ_SUMME").toTime();
        tage.push_back(d);
    }
    return tage;
}
