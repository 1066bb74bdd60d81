/*
 * Computes a project's cost structure in two stages. Kostenstruktur first gathers booked hours,
 * external costs and planned services into three hashes keyed by position, then walks the
 * positions once and looks each one up, so amounts filed under no position are left out. Service
 * positions draw on hours and planned services, the others on external costs alone. The queries
 * run on the caller's transaction, while a missing cost table is created through DBPro.
 */
#include "projects/figures/ProKosStore.h"
#include "core/data/Surcharge.h"
#include "core/data/DmProDb.h"
#include "platform/db/Database.h"
#include <QtCore/QHash>
#include <algorithm>

namespace {

// SUM yields null when it has no amount to add, so null counts as 0.00 here.
Decimal dezimal(const zdb::Value& v) { return v.isNull() ? Decimal(0, 2) : v.toDecimal(2); }

bool istDl(const zdb::Value& v)
{
    const QString s = v.toString().trimmed().toUpper();
    return s == "T" || s == "1" || s == "Y" || s == "J";
}


struct Gebucht {
    Decimal kosten{0, 2}, stunden{0, 2};
};
// The flags come from row counts, not from amounts: a group of rows whose amounts add up to zero
// is still present and, when billing by effort, still takes part in the billable value.
struct Extern {
    bool angefallenDa = false;
    Decimal angefallen{0, 2};
    bool offenDa = false;
    Decimal offen{0, 2};
};
struct Geplant {
    Decimal betrag{0, 2}, stunden{0, 2};
};

} // namespace

ProKosStore::ProKosStore(zdb::Transaction& tr) : m_tr(tr) {}

Decimal ProKosStore::Prozent(const Decimal& bestellungen, const Decimal& marge)
{
    // Tested first, so that a margin of 0 without orders gives 0 and not 100. Otherwise a margin
    // of 50 on 200 gives 25.00, and -50 on 200 gives -25.00.
    if (bestellungen.isZero()) return Decimal(0, 2);
    if (marge.isZero()) return Decimal::fromInt(100, 2);
    return (marge * Decimal::fromInt(100)).dividedBy(bestellungen, 2);
}

ProKosZahlen ProKosStore::Kostenstruktur(int ProNr, int ProId, bool anlegen)
{
    ProKosZahlen z;
    z.Summe.Text = "Summe exkl. Mwst.";

    const QString tabelle = TDBPro::ProKostenTabelle(QString::number(ProNr));
    bool tabelleDa = zdb::relationExists(m_tr, tabelle);
    // Without anlegen or without DBPro a missing table stays missing, and the booked hours below
    // count as none.
    if (!tabelleDa && anlegen && DBPro) {
        DBPro->CheckProKosten(QString::number(ProNr));
        tabelleDa = true;
    }

    const bool nachAufwand =
        zdb::selectValue(m_tr, "SELECT PRO_ZAMID FROM PRODATEN WHERE PRO_ID = ?", {ProId}).toInt(0) == 5;

    // Booked hours per position; expense rows are no cost of this page.
    QHash<qint64, Gebucht> gebucht;
    if (tabelleDa) {
        // A table name cannot be a bound parameter, so it is joined into the text;
        // ProKostenTabelle made it from the project number.
        zdb::Query q(m_tr, "SELECT PKO_PPOID, SUM(PKO_KOSTEN), SUM(PKO_STD) FROM " + tabelle +
                               " WHERE PKO_SPESEN = 0 GROUP BY PKO_PPOID");
        for (q.open(); !q.eof(); q.next())
            if (!q.field(0).isNull()) gebucht.insert(q.field(0).toInt(), {dezimal(q.field(1)), dezimal(q.field(2))});
    }

    // External costs per position: status 4 incurred, every other status (or none) still open.
    QHash<qint64, Extern> extern_;
    {
        // IS DISTINCT FROM also matches a null status, which a plain <> would drop from both sums.
        zdb::Query q(m_tr, "SELECT HWK_PPOID, "
                           "SUM(CASE WHEN HWK_HSTID = 4 THEN HWK_BETRAG END), "
                           "COUNT(CASE WHEN HWK_HSTID = 4 THEN 1 END), "
                           "SUM(CASE WHEN HWK_HSTID IS DISTINCT FROM 4 THEN HWK_BETRAG END), "
                           "COUNT(CASE WHEN HWK_HSTID IS DISTINCT FROM 4 THEN 1 END) "
                           "FROM HWKDATEN WHERE HWK_PROID = ? GROUP BY HWK_PPOID");
        q.bind(0, ProId);
        for (q.open(); !q.eof(); q.next()) {
            if (q.field(0).isNull()) continue;
            Extern e;
            e.angefallen = dezimal(q.field(1));
            e.angefallenDa = q.field(2).toInt() > 0;
            e.offen = dezimal(q.field(3));
            e.offenDa = q.field(4).toInt() > 0;
            extern_.insert(q.field(0).toInt(), e);
        }
    }

    // Planned services that are not done yet.
    QHash<qint64, Geplant> geplant;
    {
        zdb::Query q(m_tr, "SELECT DLK_PPOID, SUM(DLK_BETRAG), SUM(DLK_STUNDEN) FROM DLKDATEN "
                           "WHERE DLK_PROID = ? AND DLK_DSTID IS DISTINCT FROM 3 GROUP BY DLK_PPOID");
        q.bind(0, ProId);
        for (q.open(); !q.eof(); q.next())
            if (!q.field(0).isNull()) geplant.insert(q.field(0).toInt(), {dezimal(q.field(1)), dezimal(q.field(2))});
    }

    // The positions with their ordered amounts (all orders), numbered ones in order; a position
    // without a number is left out and ends nothing.
    zdb::Query q(m_tr, "SELECT O.PPO_ID, O.PPO_POS, O.PPO_DLPOS, O.PPO_BEZEICHNUNG, O.PPO_HWSATZ, E.ETS_ANSATZ, "
                       "(SELECT SUM(B.BEB_BETRAG) FROM BEBDATEN B WHERE B.BEB_PPOID = O.PPO_ID) AS BESTELLT "
                       "FROM PPODATEN O LEFT JOIN ETSDATEN E ON E.ETS_ID = O.PPO_ETSID "
                       "WHERE O.PPO_PROID = ? ORDER BY O.PPO_POS NULLS LAST, O.PPO_ID");
    q.bind(0, ProId);
    for (q.open(); !q.eof(); q.next()) {
        const QString pos = q.field("PPO_POS").toString();
        if (pos.trimmed().isEmpty()) continue;
        const qint64 id = q.field("PPO_ID").toInt();
        // Null when the LEFT JOIN finds no rate for the position; its hours are then valued at
        // 0.00.
        const Decimal ansatz = dezimal(q.field("ETS_ANSATZ"));
        const qint64 zuschlag = q.field("PPO_HWSATZ").toInt(0);
        ProKosZeile l;
        l.Text = "[" + pos + "] " + q.field("PPO_BEZEICHNUNG").toString();
        l.Bestellungen = dezimal(q.field("BESTELLT"));
        if (istDl(q.field("PPO_DLPOS"))) {
            if (auto it = gebucht.constFind(id); it != gebucht.constEnd()) {
                l.Istkosten = it->kosten;
                // Booked hours replace the ordered amount and planned ones are added to it below:
                // 10 booked hours at 120.00 give 1200.00, and 5 planned hours raise that to
                // 1800.00.
                if (nachAufwand) l.Bestellungen = it->stunden * ansatz;
            }
            if (auto it = geplant.constFind(id); it != geplant.constEnd()) {
                l.Offen = it->betrag;
                if (nachAufwand) l.Bestellungen += it->stunden * ansatz;
            }
        } else if (auto it = extern_.constFind(id); it != extern_.constEnd()) {
            if (it->angefallenDa) {
                l.Istkosten = it->angefallen;
                if (nachAufwand) l.Bestellungen = Surcharge::added(it->angefallen.rescaled(2), int(zuschlag));
            }
            if (it->offenDa) {
                l.Offen = it->offen;
                if (nachAufwand) l.Bestellungen += Surcharge::added(it->offen.rescaled(2), int(zuschlag));
            }
        }
        // Total, margin and percentage build on each other in this order, and the sums must be
        // taken before the line is moved into the list.
        l.Gesamt = l.Istkosten + l.Offen;
        l.Marge = l.Bestellungen - l.Gesamt;
        l.Prozent = Prozent(l.Bestellungen, l.Marge);
        z.Summe.Bestellungen += l.Bestellungen;
        z.Summe.Istkosten += l.Istkosten;
        z.Summe.Offen += l.Offen;
        z.Summe.Gesamt += l.Gesamt;
        z.Summe.Marge += l.Marge;
        z.Positionen.push_back(std::move(l));
    }
    // Worked out from the totals, because percentages of single positions cannot be added: a
    // margin of 50 on 100 and one of 30 on 300 are 50 % and 10 %, but together 80 on 400, which is
    // 20.00.
    z.Summe.Prozent = Prozent(z.Summe.Bestellungen, z.Summe.Marge);
    return z;
}
