/*
 * Finds the projects invoiced ahead of their cost in three reads: invoices, hours, external costs.
 * The invoice read alone decides which projects come into question; the other two add cost to
 * these through an index from project id to list position. The filter on the difference comes
 * last, when the costs are complete.
 */
#include "accounting/accrual/AbgDatStore.h"
#include "core/data/DmZefDb.h"
#include "core/data/DM1.h"
#include "core/data/DmProDb.h"
#include "core/data/Settings.h"
#include "platform/DateRange.h"
#include <QtCore/QHash>

namespace {
// SUM is NULL when a group has only NULL amounts; that counts as zero. Four decimals are kept so
// that the sums are not cut to two before they are added.
Decimal betrag(const zdb::Value& v) { return v.isNull() ? Decimal(0, 2) : v.toDecimal(4); }
}

AbgDatStore::AbgDatStore(TDBPro& pro) : m_pro(pro) {}

std::vector<AbgZeile> AbgDatStore::Liste(int jahr, bool nurJahr)
{
    const DateRange j = DateRange::year(jahr);
    const QString wo = TDBPro::AuswahlBedingung({true, true});
    std::vector<AbgZeile> projekte;
    std::vector<TDBPro::ProTabelle> tabellen;
    QHash<int, size_t> index;
    {
        // A project without customer is listed too, with an empty customer.
        QString sql = "SELECT P.PRO_ID, P.PRO_NUMMER, P.PRO_BEZEICHNUNG, K.KNR_FIRMA, SUM(Z.ZAP_BETRAG) FROM ZAPDATEN Z "
                      "JOIN PRODATEN P ON Z.ZAP_PROID = P.PRO_ID LEFT JOIN KNRDATEN K ON P.PRO_KNRID = K.KNR_ID "
                      "WHERE " + wo + " AND Z.ZAP_IDATUM < ?";
        // The values must stand in the order of the question marks: the end first, then the start
        // if the year-only condition is appended. The end is excluded (<) and the start included
        // (>=).
        std::vector<zdb::Value> p{j.To};
        if (nurJahr) {
            sql += " AND Z.ZAP_IDATUM >= ?";
            p.push_back(j.From);
        }
        sql += " GROUP BY P.PRO_ID, P.PRO_NUMMER, P.PRO_BEZEICHNUNG, K.KNR_FIRMA";
        zdb::Query q(m_pro.dm.IB1, sql);
        q.prepare();
        q.bind(p);
        for (q.open(); !q.eof(); q.next()) {
            AbgZeile z;
            z.ProId = int(q.field(0).toInt());
            z.ProNr = q.field(1).toString();
            z.Bezeichnung = q.field(2).toString();
            z.Kunde = q.field(3).toString();
            z.V = betrag(q.field(4));
            z.K = Decimal(0, 4);
            // Before the push_back, because the size is then the position the project is about to
            // get.
            index.insert(z.ProId, projekte.size());
            // A project without a number is not asked for hours; it stays in the list with its
            // external costs only.
            if (!q.field(1).isNull()) tabellen.push_back({z.ProId, q.field(1).toInt()});
            projekte.push_back(z);
        }
    }
    if (projekte.empty()) return {};

    // The hours rows at the rate booked with them, of the year or up to its end.
    m_pro.LeseProKosten(tabellen,
                        QString("SELECT %1, SUM(PKO_STD * PKO_STDSATZ2) FROM %2 WHERE PKO_SPESEN = 0 AND PKO_JAHR ") +
                            (nurJahr ? "= ?" : "<= ?"),
                        {jahr}, [&](const zdb::Query& q) {
                            auto it = index.constFind(int(q.field(0).toInt()));
                            if (it != index.cend()) projekte[*it].K += betrag(q.field(1));
                        });
    // External costs that are paid (status 4).
    {
        QString sql = "SELECT H.HWK_PROID, SUM(H.HWK_BETRAG) FROM HWKDATEN H JOIN PRODATEN P ON H.HWK_PROID = P.PRO_ID "
                      "WHERE " + wo + " AND H.HWK_HSTID = 4 AND H.HWK_DATUM < ?";
        std::vector<zdb::Value> p{j.To};
        if (nurJahr) {
            sql += " AND H.HWK_DATUM >= ?";
            p.push_back(j.From);
        }
        sql += " GROUP BY H.HWK_PROID";
        zdb::Query q(m_pro.dm.IB1, sql);
        q.prepare();
        q.bind(p);
        for (q.open(); !q.eof(); q.next()) {
            auto it = index.constFind(int(q.field(0).toInt()));
            // Costs of a project without an invoice in the period find no index entry and are
            // dropped.
            if (it != index.cend()) projekte[*it].K += betrag(q.field(1));
        }
    }
    // Strictly greater: 5000.00 invoiced against 3200.50 cost is listed with 1799.50, equal sums
    // are not.
    std::vector<AbgZeile> liste;
    for (const AbgZeile& z : projekte)
        if (z.Abgrenzung() > Decimal(0, 2)) liste.push_back(z);
    return liste;
}

QList<int> AbgDatStore::Jahre(int heute)
{
    const QString t = Settings::text(60).trimmed();
    bool ok = false;
    int erstes = t.isEmpty() ? 2016 : t.toInt(&ok);
    if (!t.isEmpty() && (!ok || erstes < TDBZef::ErstesJahr)) erstes = heute;
    if (erstes > heute) erstes = heute;
    // The first year is at most heute here, so the list has at least one entry and ends with
    // heute: a setting of 2021 in 2024 gives 2021 to 2024.
    QList<int> l;
    for (int y = erstes; y <= heute; ++y) l << y;
    return l;
}
