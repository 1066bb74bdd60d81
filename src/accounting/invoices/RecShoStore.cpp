/*
 * Reads and writes one invoice in the database: its entry row in ZAPDATEN and its positions in
 * RECDATEN, with defaults taken from the project in PRODATEN. Every statement runs on the
 * transaction handed to the constructor, and nothing here commits, so the caller decides when
 * changes become final. Positions are edited through a data set that RichteEin prepares, while
 * header columns go straight to the table one at a time, each checked against the value read
 * earlier.
 */
#include "accounting/invoices/RecShoStore.h"
#include "core/data/DM1.h"
#include "platform/db/DataSet.h"
#include "platform/db/Database.h"
#include "platform/db/DbError.h"
#include <algorithm>

namespace {
// MAX and SUM over no rows yield NULL, as does an empty column; both count as 0 here.
int zahl(const zdb::Value& v) { return v.isNull() ? 0 : int(v.toInt()); }
}

RecShoStore::RecShoStore(zdb::Transaction& tr) : m_tr(tr) {}

void RecShoStore::RichteEin(zdb::DataSet& ds, int zapId)
{
    // Rows without REC_REI come last, and REC_ID breaks ties so that the order stays stable
    // between loads.
    ds.setSelectSql("SELECT REC_ID, REC_ZAPID, REC_POS, REC_REI, REC_POSTYP, REC_TEXT, REC_ANZAHL, REC_EINHEIT, "
                    "REC_EPREIS, REC_FAKTOR, REC_BETRAG, REC_TAG FROM RECDATEN WHERE REC_ZAPID = :ZAPID "
                    "ORDER BY REC_REI NULLS LAST, REC_POS NULLS LAST, REC_ID");
    ds.setParam("ZAPID", zapId);
    ds.setUpdateTable("RECDATEN", "REC_ID",
                      {"REC_ID", "REC_ZAPID", "REC_POS", "REC_REI", "REC_POSTYP", "REC_TEXT", "REC_ANZAHL", "REC_EINHEIT",
                       "REC_EPREIS", "REC_FAKTOR", "REC_BETRAG", "REC_TAG"});
    // The handler captures the transaction by reference and not the store, so the transaction must
    // live as long as the data set can insert rows.
    zdb::Transaction& tr = m_tr;
    ds.afterInsert = [&tr, zapId](zdb::DataSet& d) {
        d.setField("REC_ID", TDM1::NextId(tr, "RECDATEN", "REC_ID"));
        d.setField("REC_ZAPID", zapId);
    };
}

// Doubles as the list of writable columns: SchreibeKopf puts the name into its SQL text and
// refuses one that is not listed here.
const QStringList& RecShoStore::KopfSpalten()
{
    static const QStringList s{"ZAP_MWSTSATZ", "ZAP_VORLAGE", "ZAP_AVERDATUM", "ZAP_LVERDATUM", "ZAP_RECBEZEICHNUNG",
                               "ZAP_ANZRAHMEN", "ZAP_ANZPOS", "ZAP_TYP", "ZAP_IDATUM"};
    return s;
}

RecShoStore::Kopf RecShoStore::LeseKopf(int zapId)
{
    Kopf k;
    zdb::Query q(m_tr, "SELECT ZAP_PROID, ZAP_RECHNR, ZAP_BETRAG, " + KopfSpalten().join(", ") +
                           " FROM ZAPDATEN WHERE ZAP_ID = ?");
    q.bind(0, zapId);
    // A missing entry gives gefunden false and no values, not an exception.
    if (!q.open()) return k;
    k.gefunden = true;
    for (const QString& s : QStringList{"ZAP_PROID", "ZAP_RECHNR", "ZAP_BETRAG"} + KopfSpalten()) k.werte.insert(s, q.field(s));
    return k;
}

// Writes only if the column still holds alt, so a change made elsewhere in the meantime is not
// overwritten. IS NOT DISTINCT FROM is needed because a plain = would never match when the old
// value is NULL.
void RecShoStore::SchreibeKopf(int zapId, const QString& spalte, const zdb::Value& alt, const zdb::Value& neu)
{
    if (!KopfSpalten().contains(spalte)) throw zdb::Error("Unbekannte Spalte " + spalte);
    const int n = zdb::execute(m_tr, "UPDATE ZAPDATEN SET " + spalte + " = ? WHERE ZAP_ID = ? AND " + spalte +
                                         " IS NOT DISTINCT FROM ?",
                               {neu, zapId, alt});
    if (n > 0) return;
    // No row was updated: either the entry is gone or its value differs from alt. Only the first
    // case carries the RowMissing code.
    if (zahl(zdb::selectValue(m_tr, "SELECT COUNT(*) FROM ZAPDATEN WHERE ZAP_ID = ?", {zapId})) == 0)
        throw zdb::Error("Der Zahlungsplaneintrag ist nicht mehr vorhanden.", {zdb::Error::RowMissing});
    throw zdb::Error("Die Rechnungsdaten wurden zwischenzeitlich geändert.");
}

QDate RecShoStore::PeriodenStart(int proId, int zapId, int zapTyp)
{
    zdb::Query q(m_tr, "SELECT PRO_DATVERTRAG FROM PRODATEN WHERE PRO_ID = ?");
    q.bind(0, proId);
    const bool projekt = q.open();
    const QDate vertrag = projekt ? q.field(0).toDate() : QDate();
    q.close();
    // Type 1 starts at the contract date whatever other entries were billed; the fixed dates step
    // in when the project or its contract date is missing.
    if (zapTyp == 1) {
        if (!projekt) return QDate(1999, 1, 1);
        return vertrag.isValid() ? vertrag : QDate(1998, 1, 1);
    }
    const zdb::Value letztes = zdb::selectValue(
        m_tr, "SELECT MAX(ZAP_LVERDATUM) FROM ZAPDATEN WHERE ZAP_PROID = ? AND ZAP_ID <> ?", {proId, zapId});
    // Continues the day after the latest period end among the project's other entries: an end of
    // 14 April gives 15 April.
    if (!letztes.isNull()) return letztes.toDate().addDays(1);
    if (!projekt) return QDate(1992, 1, 1);
    return vertrag.isValid() ? vertrag : QDate(1991, 1, 1);
}

// Returns the Sunday that ends the week before heute. Wednesday 15 May 2024 goes back to 8 May,
// day 3 of its week, and adding 4 gives 12 May; Sunday 19 May also gives 12 May.
QDate RecShoStore::PeriodenEnde(const QDate& heute)
{
    const QDate d = heute.addDays(-7);
    return d.addDays(7 - d.dayOfWeek());
}

int RecShoStore::AbrechnungsArt(int proId)
{
    return zahl(zdb::selectValue(m_tr, "SELECT PRO_ZAMID FROM PRODATEN WHERE PRO_ID = ?", {proId}));
}

std::vector<std::pair<int, QString>> RecShoStore::Typen()
{
    std::vector<std::pair<int, QString>> t;
    zdb::Query q(m_tr, "SELECT RET_ID, RET_BEZEICHNUNG FROM RETDATEN ORDER BY RET_ID");
    for (q.open(); !q.eof(); q.next()) t.emplace_back(zahl(q.field(0)), q.field(1).toString());
    return t;
}

int RecShoStore::MaxPos(int zapId)
{
    return zahl(zdb::selectValue(m_tr, "SELECT MAX(REC_POS) FROM RECDATEN WHERE REC_ZAPID = ?", {zapId}));
}

int RecShoStore::MaxRei(int zapId)
{
    return zahl(zdb::selectValue(m_tr, "SELECT MAX(REC_REI) FROM RECDATEN WHERE REC_ZAPID = ?", {zapId}));
}

// A typ of 0 or less sums all positions of the entry.
Decimal RecShoStore::Summe(int zapId, int typ)
{
    const zdb::Value v =
        typ > 0 ? zdb::selectValue(m_tr, "SELECT SUM(REC_BETRAG) FROM RECDATEN WHERE REC_ZAPID = ? AND REC_POSTYP = ?",
                                   {zapId, typ})
                : zdb::selectValue(m_tr, "SELECT SUM(REC_BETRAG) FROM RECDATEN WHERE REC_ZAPID = ?", {zapId});
    return v.isNull() ? Decimal(0, 2) : v.toDecimal(2);
}

std::vector<RecShoStore::Rechnung> RecShoStore::FruehereRechnungen(int proId, int zapId, const QDate& vor,
                                                                    const QSet<int>& ohne)
{
    std::vector<Rechnung> l;
    // The strict comparison leaves out entries dated on vor itself and those without a date.
    zdb::Query q(m_tr, "SELECT ZAP_ID, ZAP_IDATUM, ZAP_TEXT, ZAP_RECBEZEICHNUNG, ZAP_BETRAG FROM ZAPDATEN "
                       "WHERE ZAP_PROID = ? AND ZAP_ID <> ? AND ZAP_IDATUM < ? ORDER BY ZAP_IDATUM, ZAP_ID");
    q.bind(0, proId);
    q.bind(1, zapId);
    q.bind(2, vor);
    for (q.open(); !q.eof(); q.next()) {
        const int id = zahl(q.field(0));
        if (ohne.contains(id)) continue;
        l.push_back({id, q.field(1).toDate(), q.field(2).toString(), q.field(3).toString(),
                     q.field(4).isNull() ? Decimal(0, 2) : q.field(4).toDecimal(2)});
    }
    return l;
}

RecShoStore::Rechnung RecShoStore::LeseRechnung(int zapId)
{
    Rechnung r;
    zdb::Query q(m_tr, "SELECT ZAP_ID, ZAP_IDATUM, ZAP_TEXT, ZAP_RECBEZEICHNUNG, ZAP_BETRAG FROM ZAPDATEN WHERE ZAP_ID = ?");
    q.bind(0, zapId);
    if (!q.open()) return r;
    r = {zahl(q.field(0)), q.field(1).toDate(), q.field(2).toString(), q.field(3).toString(),
         q.field(4).isNull() ? Decimal(0, 2) : q.field(4).toDecimal(2)};
    return r;
}

// Renumbers REC_REI from 0 and leaves REC_POS alone. Missing numbers rank lowest: for keys 1, 2, 3
// with positions 10, NULL, 20, ascending gives 2, 1, 3 and descending 3, 1, 2. Equal positions
// keep ascending key order both ways.
std::vector<int> RecShoStore::Sortiere(int zapId, bool aufsteigend)
{
    std::vector<int> keys;
    zdb::Query q(m_tr, QString("SELECT REC_ID FROM RECDATEN WHERE REC_ZAPID = ? ORDER BY REC_POS %1, REC_ID")
                           .arg(aufsteigend ? "ASC NULLS FIRST" : "DESC NULLS LAST"));
    q.bind(0, zapId);
    for (q.open(); !q.eof(); q.next()) keys.push_back(zahl(q.field(0)));
    q.close();
    for (size_t i = 0; i < keys.size(); ++i)
        zdb::execute(m_tr, "UPDATE RECDATEN SET REC_REI = ? WHERE REC_ID = ?", {int(i), keys[i]});
    return keys;
}

Decimal RecShoStore::FaktorBeiAnlage(int posTyp, int zapTyp)
{
    // Tested first, so type 5 stays negative even when zapTyp is 1.
    if (posTyp == 5) return Decimal::parse("-1.0000");
    // Makes the quantity a percentage of the price: 30 at 5000.00 gives 1500.00.
    if (posTyp == 4 || zapTyp == 1) return Decimal::parse("0.0100");
    return Decimal::parse("1.0000");
}

Decimal RecShoStore::Betrag(const Decimal& anzahl, const Decimal& preis, const Decimal& faktor)
{
    // Rescaled once, after both multiplications, so intermediate results are not cut to two
    // places.
    return (anzahl * preis * faktor).rescaled(2);
}
