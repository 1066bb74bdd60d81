/*
 * Turns one year's cost table into monthly hours and costs for a chosen scope. GkPositionen
 * supplies the overhead rows, and Rechne fills them, so the list handed to Rechne must keep the
 * row for hours without a position at index 0. Rechne lets the database group by week and
 * position, then spreads those groups over the months that Wochenbereiche assigns to the weeks.
 * Titel and Prozent work independently of that run.
 */
#include "timerecording/statistics/ZefStaStore.h"
#include "core/data/DmProDb.h"
#include "core/data/KwFunktionen.h"
#include "platform/db/DbError.h"
#include "core/scope/AswFilStore.h"
#include <QtCore/QHash>

namespace {

const Decimal kNull(0, 2);

// A SUM over nothing but NULLs is NULL itself; taking it as zero keeps the additions in Rechne
// simple.
Decimal dec(const zdb::Value& v) { return v.isNull() ? kNull : v.toDecimal(2); }

// A department's personnel numbers go into the statement as bound values up to this many; a
// larger department is matched through the employee table instead.
constexpr int kMaxPerNrListe = 500;

} // namespace

// `monat` counts from 0 (January) to 11 and is not checked.
Decimal ZefStatistik::GkSumme(int monat) const
{
    Decimal s = kNull;
    for (const ZefStaMonate& z : GkStunden) s += z[size_t(monat)];
    return s;
}

std::vector<ZefStaPosition> ZefStaStore::GkPositionen()
{
    std::vector<ZefStaPosition> l{{"000", "Nicht zugeordnete Position"}};
    // The sort order fixes the row order, and the keys are trimmed here as they are in Rechne,
    // where the two are compared.
    zdb::Query q(m_tr, "SELECT PPO_POS, PPO_BEZEICHNUNG FROM PPODATEN WHERE PPO_PROID = 0 ORDER BY PPO_POS");
    for (q.open(); !q.eof(); q.next()) l.push_back({q.field(0).toString().trimmed(), q.field(1).toString()});
    return l;
}

std::array<ZefStaWochen, 12> ZefStaStore::Wochenbereiche(int jahr)
{
    std::array<ZefStaWochen, 12> w{};
    int vorher = 0;
    for (int m = 1; m <= 12; ++m) {
        int s = m == 1 ? 1 : vorher + 1;
        if (s == 53) s = 1;
        const QDate letzter(jahr, m, QDate(jahr, m, 1).daysInMonth());
        int kwJahr = 0;
        int e = Kw::DatumToKw(letzter, kwJahr);
        // In 2024 November ends in week 48, so December starts at 49; 31 December already lies in
        // week 1, and 1 < 49 makes the end 53.
        if (e < s) e = 53;
        w[size_t(m - 1)] = {s, e};
        vorher = e;
    }
    return w;
}

Decimal ZefStaStore::Prozent(const Decimal& kunden, const Decimal& total)
{
    const qint64 t = total.rescaled(2).units();
    if (t <= 0) return kNull;
    // The factor 10000 is 100 for per cent times 100 for two decimals: 125.50 of 160.00 gives
    // 12550 * 10000 / 16000 = 7843, remainder 12000, rounded up to 78.44.
    const qint64 z = kunden.rescaled(2).units() * 10000;
    qint64 q = z / t;
    const qint64 r = z % t;
    if (2 * (r < 0 ? -r : r) >= t) q += z < 0 ? -1 : 1;
    return Decimal(q, 2);
}

ZefStatistik ZefStatistik::Leer(int jahr, const std::vector<ZefStaPosition>& positionen)
{
    // Rows are sized to the positions even without data, so Rechne's early returns still deliver a
    // complete set of zeros.
    ZefStatistik s;
    s.Jahr = jahr;
    s.Positionen = positionen;
    ZefStaMonate leer;
    leer.fill(kNull);
    s.GkStunden.assign(positionen.size(), leer);
    s.KundenStunden = s.GkKosten = s.KundenKosten = leer;
    return s;
}

ZefStatistik ZefStaStore::Rechne(int jahr, const std::vector<ZefStaPosition>& positionen, int maTyp,
                                 const QString& schluessel)
{
    ZefStatistik s = ZefStatistik::Leer(jahr, positionen);

    const QString tabelle = TDBPro::JahrKostenTabelle(QString::number(jahr));
    // The table name becomes part of the statement text, so a missing table must be caught before
    // the query is opened.
    if (!zdb::relationExists(m_tr, tabelle)) {
        s.TabelleFehlt = true;
        return s;
    }

    // The scope, as bound values.
    QString bedingung;
    std::vector<zdb::Value> werte;
    if (maTyp == 1) {
        const qint64 grp = AswFilStore::AbteilungKey(schluessel);
        if (grp < 0) return s;
        std::vector<zdb::Value> perNr;
        zdb::Query q(m_tr, "SELECT DISTINCT MAB_PERNR FROM MABDATEN WHERE MAB_GRPID = ? AND MAB_PERNR IS NOT NULL");
        q.bind(0, grp);
        // Reads at most one number beyond the limit: 500 entries still use the list, a 501st only
        // signals that the department is too large for it.
        for (q.open(); !q.eof() && int(perNr.size()) <= kMaxPerNrListe; q.next()) perNr.push_back(q.field(0));
        q.close();
        if (perNr.empty()) return s;
        if (int(perNr.size()) <= kMaxPerNrListe) {
            // The personnel numbers lead the statement to the index of the cost table.
            QStringList fragen;
            for (size_t i = 0; i < perNr.size(); ++i) fragen << "?";
            bedingung = " AND JKO_PERNR IN (" + fragen.join(',') + ")";
            werte = perNr;
        } else {
            // EXISTS, unlike a join, counts a cost row once even if the employee table holds the
            // number several times.
            bedingung = " AND EXISTS (SELECT 1 FROM MABDATEN M WHERE M.MAB_PERNR = JKO_PERNR AND M.MAB_GRPID = ?)";
            werte.push_back(grp);
        }
    } else if (maTyp == 2) {
        if (schluessel.isEmpty()) return s;
        bedingung = " AND JKO_PERNR = ?";
        werte.push_back(schluessel);
    }

    // Month of each week of the year.
    std::array<int, 54> monatDerWoche;
    // Indexed directly by week 1 to 53; -1 marks a week that belongs to no month.
    monatDerWoche.fill(-1);
    const std::array<ZefStaWochen, 12> wochen = Wochenbereiche(jahr);
    for (int m = 0; m < 12; ++m)
        for (int kw = wochen[size_t(m)].Von; kw <= wochen[size_t(m)].Bis && kw <= 53; ++kw) monatDerWoche[size_t(kw)] = m;

    QHash<QString, int> zeileDerPos;
    // Starts at 1 because row 0 is filled only from groups without a position.
    for (int i = 1; i < int(positionen.size()); ++i) zeileDerPos.insert(positionen[size_t(i)].Pos, i);

    // One pass over the year's hours rows, grouped by week and position; the positions' kinds
    // are joined to the few groups only.
    zdb::Query q(m_tr, "SELECT G.KW, G.PPOID, P.PPO_PROID, P.PPO_POS, G.STD, G.KOSTEN FROM "
                       "(SELECT JKO_KW AS KW, JKO_PPOID AS PPOID, SUM(JKO_STD) AS STD, SUM(JKO_KOSTEN) AS KOSTEN FROM " +
                           tabelle + " WHERE JKO_SPESEN = 0" + bedingung +
                           " GROUP BY JKO_KW, JKO_PPOID) G LEFT JOIN PPODATEN P ON P.PPO_ID = G.PPOID");
    q.bind(werte);
    ZefStaMonate ohneStd, ohneKosten;
    ohneStd.fill(kNull);
    ohneKosten.fill(kNull);
    for (q.open(); !q.eof(); q.next()) {
        const int kw = int(q.field(0).toInt());
        const int m = kw >= 1 && kw <= 53 ? monatDerWoche[size_t(kw)] : -1;
        if (m < 0) continue;
        const size_t mi = size_t(m);
        const Decimal std = dec(q.field(4)), kosten = dec(q.field(5));
        // Must be tested before the joined project key, which is NULL in this case too.
        if (q.field(1).isNull()) {
            ohneStd[mi] += std;
            ohneKosten[mi] += kosten;
        } else if (q.field(2).isNull()) {
            continue;   // a position that no longer exists counts nowhere
        } else if (q.field(2).toInt() == 0) {
            const int z = zeileDerPos.value(q.field(3).toString().trimmed(), -1);
            // Skips the costs together with the hours, so both cover the same positions.
            if (z < 0) continue;
            s.GkStunden[size_t(z)][mi] += std;
            s.GkKosten[mi] += kosten;
        } else {
            s.KundenStunden[mi] += std;
            s.KundenKosten[mi] += kosten;
        }
    }
    for (size_t m = 0; m < 12; ++m)
        if (ohneStd[m] > kNull && !s.GkStunden.empty()) {
            s.GkStunden[0][m] = ohneStd[m];
            s.GkKosten[m] += ohneKosten[m];
        }
    return s;
}

QString ZefStaStore::Titel(int maTyp, const QString& schluessel)
{
    QString t = "Statistik Zeiterfassung";
    AswFilStore namen(m_tr);
    if (maTyp == 1) {
        // A key without a match and an empty name both end as "*unbekannt".
        const QString n = namen.AbteilungName(schluessel).value_or(QString());
        t += " Mitarbeitergruppe " + (n.isEmpty() ? QString("*unbekannt") : n);
    } else if (maTyp == 2) {
        const QString n = namen.MitarbeiterName(schluessel).value_or(QString());
        t += " Mitarbeiter " + (n.isEmpty() ? QString("*unbekannt") : n);
    } else {
        t += " alle Mitarbeiter";
    }
    return t;
}
