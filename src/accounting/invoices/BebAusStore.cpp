/*
 * Computes what a project's positions have cost and which of them can be billed. Positionen reads
 * the positions with rates and ordered amounts, Gebuchte the booked hours and costs, Fremdkosten
 * the external costs; the two list methods join these by position key and keep the order of the
 * keys they are given. The two Kandidaten methods choose those keys from the same sources.
 * Bookings are selected by whole weeks, external costs by day, so the two can cover slightly
 * different spans.
 */
#include "accounting/invoices/BebAusStore.h"
#include "core/data/Surcharge.h"
#include "core/data/DmProDb.h"
#include "core/data/DmZefDb.h"
#include "platform/db/Database.h"
#include <QtCore/QHash>

namespace {
// Null columns, such as those of a LEFT JOIN without a match, count as 0 here and in geld.
int zahl(const zdb::Value& v) { return v.isNull() ? 0 : int(v.toInt()); }
Decimal geld(const zdb::Value& v) { return v.isNull() ? Decimal(0, 2) : v.toDecimal(2); }
const Decimal kNull(0, 2);
}

BebAusStore::BebAusStore(zdb::Transaction& tr) : m_tr(tr) {}

// Table name and condition together form the cache key, so projects and periods do not mix. A
// result is kept as long as the store lives: bookings written after the first call for a key are
// not seen.
QHash<int, BebAusStore::Gebucht> BebAusStore::Gebuchte(int proNr, const QString& bedingung)
{
    const QString tabelle = TDBPro::ProKostenTabelle(QString::number(proNr));
    const QString schluessel = tabelle + " " + bedingung;
    const auto da = m_gebucht.constFind(schluessel);
    if (da != m_gebucht.constEnd()) return *da;
    QHash<int, Gebucht>& m = m_gebucht[schluessel];
    // Expenses rows add to the costs but not to the hours: a row of 8 hours costing 800 and an
    // expenses row with 50 in both columns give 8 hours and 850.
    zdb::Query q(m_tr, "SELECT PKO_PPOID, SUM(CASE WHEN PKO_SPESEN = 0 THEN PKO_STD ELSE 0 END), SUM(PKO_KOSTEN) FROM " +
                           tabelle + " WHERE PKO_PPOID IS NOT NULL AND " + bedingung + " GROUP BY PKO_PPOID");
    for (q.open(); !q.eof(); q.next()) m.insert(zahl(q.field(0)), {geld(q.field(1)), geld(q.field(2))});
    return m;
}

QString BebAusStore::Periode(const QDate& von, const QDate& bis)
{
    int jv = 0, jb = 0;
    const int kv = TDBZef::DatumToKw(von, jv), kb = TDBZef::DatumToKw(bis, jb);
    // Across years the first and last are cut by week and those between count whole: week 50 of
    // year 1 to week 3 of year 3 takes year 1 from week 50, all of year 2 and weeks 1 to 3 of year
    // 3.
    if (jv < jb)
        return QString("((PKO_JAHR = %1 AND PKO_KW >= %2) OR (PKO_JAHR > %1 AND PKO_JAHR < %3) OR "
                       "(PKO_JAHR = %3 AND PKO_KW <= %4))")
            .arg(jv).arg(kv).arg(jb).arg(kb);
    return QString("(PKO_JAHR = %1 AND PKO_KW >= %2 AND PKO_KW <= %3)").arg(jv).arg(kv).arg(kb);
}

// The week of bis counts whole, so a booking later in that same week is included.
QString BebAusStore::BisWoche(const QDate& bis)
{
    int j = 0;
    const int kw = TDBZef::DatumToKw(bis, j);
    return QString("(PKO_JAHR < %1 OR (PKO_JAHR = %1 AND PKO_KW <= %2))").arg(j).arg(kw);
}

// Its callers pass the sum of a position, so rounding happens once per position and not per cost
// entry.
Decimal BebAusStore::MitZuschlag(const Decimal& betrag, int hwSatz)
{
    // To the cent.
    return Surcharge::added(betrag, hwSatz).rescaled(2);
}

std::vector<BebAusStore::Position> BebAusStore::Positionen(int proId)
{
    std::vector<Position> l;
    // The ordered amounts are summed in a subquery, so several BEBDATEN rows do not repeat a
    // position. The LEFT JOINs keep positions that lack a rate or an order.
    zdb::Query q(m_tr, "SELECT O.PPO_ID, O.PPO_POS, O.PPO_BEZEICHNUNG, O.PPO_DLPOS, O.PPO_HWSATZ, S.STS_ANSATZ, "
                       "E.ETS_ANSATZ, B.MAX_BETRAG, B.ANZAHL FROM PPODATEN O "
                       "LEFT JOIN STSDATEN S ON S.STS_ID = O.PPO_STSID LEFT JOIN ETSDATEN E ON E.ETS_ID = O.PPO_ETSID "
                       "LEFT JOIN (SELECT BEB_PPOID, SUM(BEB_BETRAG) AS MAX_BETRAG, COUNT(*) AS ANZAHL FROM BEBDATEN "
                       "GROUP BY BEB_PPOID) B ON B.BEB_PPOID = O.PPO_ID "
                       "WHERE O.PPO_PROID = ? ORDER BY O.PPO_POS NULLS LAST, O.PPO_ID");
    q.bind(0, proId);
    for (q.open(); !q.eof(); q.next()) {
        Position p;
        p.ppoId = zahl(q.field(0));
        p.pos = q.field(1).toString();
        p.text = q.field(2).toString();
        p.dl = q.field(3).toString().trimmed() == "T";
        p.hwSatz = zahl(q.field(4));
        const zdb::Value ets = q.field(6), sts = q.field(5);
        // Tells a missing rate from a rate of 0, since satz is 0 in both cases. With ETS_ANSATZ
        // null and STS_ANSATZ 95, satz is 95 and hatSatz true.
        p.hatSatz = !ets.isNull() || !sts.isNull();
        p.satz = !ets.isNull() ? geld(ets) : geld(sts);
        // Counts rows, not money: a position whose ordered amounts sum to 0 is still ordered.
        p.bestellt = zahl(q.field(8)) > 0;
        p.max = geld(q.field(7));
        l.push_back(p);
    }
    return l;
}

QHash<int, Decimal> BebAusStore::Fremdkosten(int proId, const QDate& von, const QDate& bis)
{
    QHash<int, Decimal> m;
    // The condition on von comes last in the text, so bis is parameter 1 and von, when present,
    // parameter 2.
    zdb::Query q(m_tr, QString("SELECT HWK_PPOID, SUM(HWK_BETRAG) FROM HWKDATEN WHERE HWK_PROID = ? AND HWK_HSTID = 4 "
                               "AND HWK_PPOID IS NOT NULL AND HWK_DATUM <= ?%1 GROUP BY HWK_PPOID")
                           .arg(von.isValid() ? " AND HWK_DATUM >= ?" : ""));
    q.bind(0, proId);
    q.bind(1, bis);
    if (von.isValid()) q.bind(2, von);
    for (q.open(); !q.eof(); q.next()) m.insert(zahl(q.field(0)), geld(q.field(1)));
    return m;
}

std::vector<BebAusStore::Fortschritt> BebAusStore::FortschrittListe(int proNr, int proId, const QDate& bis,
                                                                    const QList<int>& keys)
{
    const QHash<int, Gebucht> stunden = Gebuchte(proNr, BisWoche(bis));
    const QHash<int, Decimal> fremd = Fremdkosten(proId, QDate(), bis);
    QHash<int, Position> positionen;
    for (const Position& p : Positionen(proId))
        if (p.bestellt) positionen.insert(p.ppoId, p);

    std::vector<Fortschritt> l;
    for (int key : keys) {
        const auto it = positionen.constFind(key);
        if (it == positionen.constEnd()) continue;   // gone meanwhile, or nothing ordered
        const Position& p = *it;
        Fortschritt f;
        f.ppoId = p.ppoId;
        f.pos = p.pos;
        f.text = p.text;
        f.dl = p.dl;
        f.max = p.max;
        if (p.dl) {
            const auto h = stunden.constFind(key);
            // Hourly progress is booked hours times the billing rate; the booked costs are not
            // used. 12.50 hours at 96 give 1200.00, which is 60.00 % of 2000 ordered. With
            // expenses rows alone the hours are 0 and the cell stays empty.
            if (h == stunden.constEnd() || h->stunden.isZero()) f.ohneKosten = true;
            else f.kosten = (h->stunden * p.satz).rescaled(2);
        } else {
            f.kosten = MitZuschlag(fremd.value(key, kNull), p.hwSatz);
        }
        if (f.kosten > kNull && f.max > kNull) f.prozent = (f.kosten * Decimal::fromInt(100, 0)).dividedBy(f.max, 2);
        f.ganzeProzent = GanzeProzent(f.kosten, f.max);
        l.push_back(f);
    }
    return l;
}

// Not capped at 100: costs of 3000 against 2000 ordered give 150.
int BebAusStore::GanzeProzent(const Decimal& kosten, const Decimal& max)
{
    // From the exact quotient, rounded once: 42.496 % bills 42 %, although it shows as 42.50.
    if (!(kosten > kNull && max > kNull)) return 0;
    return int((kosten * Decimal::fromInt(100, 0)).dividedBy(max, 0).toInt());
}

// Weighted by amount, not the mean of the rows: 1000 of 1000 and 0 of 3000 give 25.00. Both sums
// are set even when the result is false.
bool BebAusStore::GesamtProzent(const std::vector<Fortschritt>& l, Decimal& max, Decimal& kosten, Decimal& prozent)
{
    max = kNull;
    kosten = kNull;
    for (const Fortschritt& f : l) {
        max += f.max;
        kosten += f.kosten;
    }
    prozent = kNull;
    if (!(max > kNull && kosten > kNull)) return false;
    prozent = (kosten * Decimal::fromInt(100, 0)).dividedBy(max, 2);
    return true;
}

std::vector<BebAusStore::Aufwand> BebAusStore::AufwandListe(int proNr, int proId, const QDate& von, const QDate& bis,
                                                            const QList<int>& keys)
{
    const QHash<int, Gebucht> periode = Gebuchte(proNr, Periode(von, bis));
    const QHash<int, Decimal> fremd = Fremdkosten(proId, von, bis);
    QHash<int, Position> positionen;
    // Unlike the progress list, this one also takes positions without an order.
    for (const Position& p : Positionen(proId)) positionen.insert(p.ppoId, p);

    std::vector<Aufwand> l;
    for (int key : keys) {
        const auto it = positionen.constFind(key);
        if (it == positionen.constEnd()) continue;
        const Position& p = *it;
        Aufwand a;
        a.ppoId = p.ppoId;
        a.pos = p.pos;
        a.text = p.text;
        a.dl = p.dl;
        if (!Gelistet(p, periode, fremd)) continue;
        if (p.dl) {
            // The hours exclude expenses rows while the costs include them, so a position with
            // expenses alone shows quantity 0 beside its costs.
            const Gebucht g = periode.value(key);
            a.anzahl = g.stunden;
            a.preis = p.satz;
            a.ohnePreis = !p.hatSatz;
            a.kosten = g.kosten;
        } else {
            const Decimal v = MitZuschlag(fremd.value(key, kNull), p.hwSatz);
            // External costs are billed as one unit, so price and cost are the same amount.
            a.anzahl = Decimal::fromInt(1, 2);
            a.preis = v;
            a.kosten = v;
        }
        l.push_back(a);
    }
    return l;
}

QList<int> BebAusStore::FortschrittKandidaten(int proId, const QSet<int>& ohne)
{
    QList<int> k;
    for (const Position& p : Positionen(proId))
        if (p.bestellt && !ohne.contains(p.ppoId)) k << p.ppoId;
    return k;
}

QList<int> BebAusStore::AufwandKandidaten(int proNr, int proId, const QDate& von, const QDate& bis, const QSet<int>& ohne)
{
    // The same condition text as in AufwandListe, so a shared store answers the later list from
    // memory.
    const QHash<int, Gebucht> periode = Gebuchte(proNr, Periode(von, bis));
    const QHash<int, Decimal> fremd = Fremdkosten(proId, von, bis);
    QList<int> k;
    for (const Position& p : Positionen(proId))
        if (!ohne.contains(p.ppoId) && Angeboten(p, periode, fremd)) k << p.ppoId;
    return k;
}

bool BebAusStore::Angeboten(const Position& p, const QHash<int, Gebucht>& periode, const QHash<int, Decimal>& fremd)
{
    // Any booked row counts, an expenses row alone too: the invoice bills what the position cost
    // in the period. The external costs only speak for a position without booked rows.
    const auto g = periode.constFind(p.ppoId);
    // Booked rows decide alone once there are any: if their costs sum to 0, external costs of 500
    // do not get the position offered.
    if (g != periode.constEnd()) return g->kosten > kNull;
    return fremd.value(p.ppoId, kNull) > kNull;
}

// Narrower than Angeboten for positions that are not hourly: booked costs alone get one offered,
// but without external costs it is not listed. Negative sums count as not 0.
bool BebAusStore::Gelistet(const Position& p, const QHash<int, Gebucht>& periode, const QHash<int, Decimal>& fremd)
{
    if (p.dl) {
        const auto g = periode.constFind(p.ppoId);
        return g != periode.constEnd() && (!g->stunden.isZero() || !g->kosten.isZero());
    }
    return !MitZuschlag(fremd.value(p.ppoId, kNull), p.hwSatz).isZero();
}
