#include "projects/chart/ProGraphStore.h"
#include "core/data/Surcharge.h"
#include "core/data/DmProDb.h"
#include "core/data/DmZefDb.h"
#include "platform/db/Database.h"
#include <algorithm>

namespace {

// Parts of a month are kept to ten-thousandths, as the surcharge of external costs is.
constexpr int kStellen = 4;

Decimal dezimal(const zdb::Value& v, int scale = 2) { return v.isNull() ? Decimal(0, scale) : v.toDecimal(scale); }

// x / n, rounded half away from zero to ten-thousandths.
Decimal geteilt(const Decimal& x, int n) { return x.rescaled(kStellen).dividedBy(Decimal::fromInt(n), kStellen); }

int monatsNummer(const QDate& d) { return d.year() * 12 + d.month() - 1; }

// The span of the table: it only ever widens.
struct Spanne {
    QDate von, bis;
    void erweitern(const QDate& d)
    {
        if (!d.isValid()) return;
        if (d < von) von = d;
        if (d > bis) bis = d;
    }
};

struct Woche {
    QDate ende;
    Decimal kosten{0, 2};
    Decimal wert{0, kStellen};
};

struct Plan {
    QDate von, bis;
    bool erledigt = false;
    Decimal betrag{0, 2};
    Decimal wert{0, kStellen};
};

struct Extern {
    QDate datum;
    Decimal betrag{0, 2};
    bool mitSatz = false;
    int satz = 0;
};

struct Buchung {
    QDate datum;
    Decimal betrag{0, 2};
};

} // namespace

ProGraphStore::ProGraphStore(zdb::Transaction& tr) : m_tr(tr) {}

ProGraphProjekt ProGraphStore::Projekt(int proId)
{
    ProGraphProjekt p;
    zdb::Query q(m_tr, "SELECT P.PRO_NUMMER, P.PRO_BEZEICHNUNG, P.PRO_ZAMID, P.PRO_DATVERTRAG, P.PRO_DATPROENDE, "
                       "K.KNR_FIRMA FROM PRODATEN P LEFT JOIN KNRDATEN K ON K.KNR_ID = P.PRO_KNRID WHERE P.PRO_ID = ?");
    q.bind(0, proId);
    if (!q.open()) return p;
    p.Gefunden = true;
    p.Nummer = q.field("PRO_NUMMER").toString();
    p.Bezeichnung = q.field("PRO_BEZEICHNUNG").toString();
    p.Firma = q.field("KNR_FIRMA").toString();
    p.NachAufwand = q.field("PRO_ZAMID").toInt(0) == 5;
    p.DatVertrag = q.field("PRO_DATVERTRAG").toDate();
    p.DatProEnde = q.field("PRO_DATPROENDE").toDate();
    return p;
}

namespace {

// One line per month of the span, each source on its month: the booked weeks, the rest of each
// planned service spread from the latest booked week on, external costs, orders and invoiced
// payments; order intake, costs and payments run up from month to month.
std::vector<ProGraphMonat> VerteileAufMonate(const Spanne& s, bool aufwand, const QDate& stichtag,
                                             const std::vector<Woche>& wochen, const std::vector<Plan>& plaene,
                                             const std::vector<Extern>& externe, const std::vector<Buchung>& auftraege,
                                             const std::vector<Buchung>& zahlungen)
{
    const int erster = monatsNummer(s.von);
    const int anzahl = monatsNummer(s.bis) - erster + 1;
    std::vector<ProGraphMonat> t(size_t(std::max(anzahl, 0)));
    for (int i = 0; i < anzahl; ++i) {
        t[size_t(i)].Jahr = (erster + i) / 12;
        t[size_t(i)].Monat = (erster + i) % 12 + 1;
    }
    auto zeile = [&](const QDate& d) -> ProGraphMonat* {
        if (!d.isValid()) return nullptr;
        const int i = monatsNummer(d) - erster;
        return (i >= 0 && i < anzahl) ? &t[size_t(i)] : nullptr;
    };

    for (const Woche& w : wochen)
        if (ProGraphMonat* m = zeile(w.ende)) {
            m->Dienstleistungen += w.kosten;
            if (aufwand) m->Bestelleingang += w.wert;
        }

    for (const Plan& p : plaene) {
        // A service without both dates has no months to be spread over.
        if (p.erledigt || !p.von.isValid() || !p.bis.isValid()) continue;
        QDate von = p.von, bis = p.bis;
        if (bis < von) std::swap(von, bis);
        // What is booked up to the latest booked week is in the costs already: the rest of the
        // plan falls on the months from then on.
        if (stichtag.isValid()) {
            if (von < stichtag) von = stichtag;
            if (bis < stichtag) bis = stichtag;
        }
        const int n = monatsNummer(bis) - monatsNummer(von) + 1;
        const Decimal teil = geteilt(p.betrag, n);
        const Decimal wertTeil = geteilt(p.wert, n);
        // The last month takes what rounding left over, so that the months add up to the plan.
        Decimal restBetrag = p.betrag, restWert = p.wert;
        const QDate start(von.year(), von.month(), 15);
        for (int i = 0; i < n; ++i) {
            const bool letzter = i == n - 1;
            const Decimal b = letzter ? restBetrag : teil;
            const Decimal w = letzter ? restWert : wertTeil;
            restBetrag -= teil;
            restWert -= wertTeil;
            if (ProGraphMonat* m = zeile(start.addMonths(i))) {
                m->Dienstleistungen += b;
                if (aufwand) m->Bestelleingang += w;
            }
        }
    }

    for (const Extern& e : externe)
        if (ProGraphMonat* m = zeile(e.datum)) {
            m->Hardware += e.betrag;
            if (aufwand && e.mitSatz) m->Bestelleingang += Surcharge::asShareOfPrice(e.betrag, e.satz);
        }

    for (const Buchung& b : auftraege)
        if (ProGraphMonat* m = zeile(b.datum)) m->Bestelleingang += b.betrag;

    for (const Buchung& b : zahlungen)
        if (ProGraphMonat* m = zeile(b.datum)) m->Anzahlungen += b.betrag;

    Decimal be(0, 2), kos(0, 2), anz(0, 2);
    for (ProGraphMonat& m : t) {
        be += m.Bestelleingang;
        kos += m.Dienstleistungen + m.Hardware;
        anz += m.Anzahlungen;
        m.Bestelleingang = be;
        m.Gesamtkosten = kos;
        m.Anzahlungen = anz;
    }
    return t;
}

}  // namespace

std::vector<ProGraphMonat> ProGraphStore::LadeVerlauf(int proId)
{
    const ProGraphProjekt pro = Projekt(proId);
    const bool aufwand = pro.NachAufwand;
    const QDate heute = Jetzt().date();
    Spanne s{heute, heute};

    // Booked costs, summed per calendar week in one statement. The billable value of hours
    // counts only for positions of this project whose external rate exists.
    std::vector<Woche> wochen;
    QDate stichtag;   // end of the latest booked week
    bool nummerOk = false;
    const qint64 nummer = pro.Nummer.toLongLong(&nummerOk);
    if (pro.Gefunden && nummerOk && nummer > 0 && nummer <= 2147483647) {
        const QString tabelle = TDBPro::ProKostenTabelle(QString::number(nummer));
        if (zdb::relationExists(m_tr, tabelle)) {
            zdb::Query q(m_tr, "SELECT K.PKO_JAHR, K.PKO_KW, SUM(K.PKO_KOSTEN), "
                               "SUM(CASE WHEN COALESCE(K.PKO_SPESEN, 0) = 0 THEN K.PKO_STD * E.ETS_ANSATZ END) "
                               "FROM " + tabelle + " K "
                               "LEFT JOIN PPODATEN O ON O.PPO_ID = K.PKO_PPOID AND O.PPO_PROID = ? "
                               "LEFT JOIN ETSDATEN E ON E.ETS_ID = O.PPO_ETSID "
                               "GROUP BY K.PKO_JAHR, K.PKO_KW ORDER BY K.PKO_JAHR, K.PKO_KW");
            q.bind(0, proId);
            for (q.open(); !q.eof(); q.next()) {
                if (q.field(0).isNull() || q.field(1).isNull()) continue;
                Woche w;
                w.ende = TDBZef::KwEndDatum(int(q.field(0).toInt()), int(q.field(1).toInt()));
                if (!w.ende.isValid()) continue;
                w.kosten = dezimal(q.field(2));
                w.wert = dezimal(q.field(3), kStellen);
                wochen.push_back(w);
            }
        }
    }
    for (const Woche& w : wochen) {
        s.erweitern(w.ende);
        if (!stichtag.isValid() || w.ende > stichtag) stichtag = w.ende;
    }

    // Planned services with the billable value of their hours.
    std::vector<Plan> plaene;
    {
        zdb::Query q(m_tr, "SELECT D.DLK_SDATUM, D.DLK_EDATUM, D.DLK_DSTID, D.DLK_BETRAG, D.DLK_STUNDEN * E.ETS_ANSATZ "
                           "FROM DLKDATEN D "
                           "LEFT JOIN PPODATEN O ON O.PPO_ID = D.DLK_PPOID AND O.PPO_PROID = D.DLK_PROID "
                           "LEFT JOIN ETSDATEN E ON E.ETS_ID = O.PPO_ETSID "
                           "WHERE D.DLK_PROID = ?");
        q.bind(0, proId);
        QDate minStart, maxEnde;
        for (q.open(); !q.eof(); q.next()) {
            Plan p;
            p.von = q.field(0).toDate();
            p.bis = q.field(1).toDate();
            p.erledigt = q.field(2).toInt(0) == 3;
            p.betrag = dezimal(q.field(3));
            p.wert = aufwand ? dezimal(q.field(4), kStellen) : Decimal(0, kStellen);
            if (p.von.isValid() && (!minStart.isValid() || p.von < minStart)) minStart = p.von;
            if (p.bis.isValid() && (!maxEnde.isValid() || p.bis > maxEnde)) maxEnde = p.bis;
            // A service entered with its dates the wrong way round still lies wholly in the table.
            if (p.von.isValid() && p.bis.isValid()) {
                s.erweitern(p.von);
                s.erweitern(p.bis);
            }
            plaene.push_back(p);
        }
        if (minStart.isValid() && maxEnde.isValid()) {
            s.erweitern(minStart);
            s.erweitern(maxEnde);
        }
    }

    // External costs, whatever their status, with the surcharge rate of their position.
    std::vector<Extern> externe;
    {
        zdb::Query q(m_tr, "SELECT H.HWK_DATUM, H.HWK_BETRAG, O.PPO_HWSATZ FROM HWKDATEN H "
                           "LEFT JOIN PPODATEN O ON O.PPO_ID = H.HWK_PPOID AND O.PPO_PROID = H.HWK_PROID "
                           "WHERE H.HWK_PROID = ?");
        q.bind(0, proId);
        for (q.open(); !q.eof(); q.next()) {
            Extern e;
            e.datum = q.field(0).toDate();
            e.betrag = dezimal(q.field(1));
            e.mitSatz = !q.field(2).isNull();
            e.satz = int(q.field(2).toInt(0));
            externe.push_back(e);
        }
    }
    {
        QDate a, b;
        for (const Extern& e : externe) {
            if (!e.datum.isValid()) continue;
            if (!a.isValid() || e.datum < a) a = e.datum;
            if (!b.isValid() || e.datum > b) b = e.datum;
        }
        s.erweitern(a);
        s.erweitern(b);
    }

    // Orders with the sum of their ordered amounts; they count only for a fixed-price project.
    std::vector<Buchung> auftraege;
    if (!aufwand) {
        zdb::Query q(m_tr, "SELECT T.TPL_DATUM, (SELECT SUM(B.BEB_BETRAG) FROM BEBDATEN B WHERE B.BEB_TPLID = T.TPL_ID) "
                           "FROM TPLDATEN T WHERE T.TPL_PROID = ?");
        q.bind(0, proId);
        for (q.open(); !q.eof(); q.next()) auftraege.push_back({q.field(0).toDate(), dezimal(q.field(1))});
        QDate a, b;
        for (const Buchung& t : auftraege) {
            if (!t.datum.isValid()) continue;
            if (!a.isValid() || t.datum < a) a = t.datum;
            if (!b.isValid() || t.datum > b) b = t.datum;
        }
        s.erweitern(a);
        s.erweitern(b);
    }

    // Invoiced payment-plan entries: only those with an actual date.
    std::vector<Buchung> zahlungen;
    {
        zdb::Query q(m_tr, "SELECT ZAP_IDATUM, ZAP_BETRAG FROM ZAPDATEN WHERE ZAP_PROID = ? AND ZAP_IDATUM IS NOT NULL");
        q.bind(0, proId);
        for (q.open(); !q.eof(); q.next()) {
            zahlungen.push_back({q.field(0).toDate(), dezimal(q.field(1))});
            s.erweitern(zahlungen.back().datum);
        }
    }

    s.erweitern(pro.DatVertrag);
    s.erweitern(pro.DatProEnde);

    return VerteileAufMonate(s, aufwand, stichtag, wochen, plaene, externe, auftraege, zahlungen);
}

int ProGraphStore::SucheMonatsZeile(const std::vector<ProGraphMonat>& tabelle, const QDate& datum)
{
    for (size_t i = 0; i < tabelle.size(); ++i)
        if (tabelle[i].Jahr == datum.year() && tabelle[i].Monat == datum.month()) return int(i);
    return -1;
}

ProGraphStore::Fenster ProGraphStore::StartFenster(int zeilen, int aktuell)
{
    Fenster f;
    f.AnzahlMonate = 8;
    if (zeilen < 8) {
        f.AnzahlMonate = std::max(zeilen, 0);
        f.ErsterMonat = 0;
        return f;
    }
    f.ErsterMonat = aktuell > 4 ? aktuell - 4 : 0;
    while (f.ErsterMonat + 7 > zeilen - 1) --f.ErsterMonat;
    if (f.ErsterMonat < 0) f.ErsterMonat = 0;
    return f;
}

QString ProGraphStore::Allgemein(const Decimal& d)
{
    QString s = d.toString();
    if (s.contains('.')) {
        while (s.endsWith('0')) s.chop(1);
        if (s.endsWith('.')) s.chop(1);
    }
    if (s == "-0") s = "0";
    return s;
}
