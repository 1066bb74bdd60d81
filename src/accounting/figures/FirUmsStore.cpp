/*
 * Computes revenue per customer over ten years in two passes. A grouped query fills a hash from
 * customer id to ten yearly sums; the customer table, read in firm order, then picks its rows out
 * of that hash, which has no order of its own. Both statements run in the caller's transaction.
 */
#include "accounting/figures/FirUmsStore.h"
#include "accounting/DueDate.h"
#include "platform/DateRange.h"
#include "platform/db/Database.h"
#include <QtCore/QHash>

std::vector<FirUmsZeile> FirUmsStore::Rechne(int letztesJahr)
{
    // Both ends count: 2025 gives 2016, so index 0 is 2016 and index 9 is 2025.
    const int erstes = letztesJahr - 9;
    QHash<qint64, std::array<Decimal, 10>> umsatz;
    {
        zdb::Query q(m_tr, "SELECT P.PRO_KNRID, EXTRACT(YEAR FROM Z.ZAP_IDATUM), SUM(Z.ZAP_BETRAG) "
                           "FROM ZAPDATEN Z JOIN PRODATEN P ON P.PRO_ID = Z.ZAP_PROID "
                           "WHERE Z.ZAP_IDATUM >= ? AND Z.ZAP_IDATUM < ? AND " + DueDate::hasInvoiceNumberSql("Z.ZAP_RECHNR") +
                           " AND P.PRO_KNRID IS NOT NULL GROUP BY 1, 2");
        q.bind(0, DateRange::year(erstes).From);
        q.bind(1, DateRange::year(letztesJahr).To);
        for (q.open(); !q.eof(); q.next()) {
            const int j = int(q.field(1).toInt()) - erstes;
            // The index must fit the array of ten; a group whose amounts are all NULL sums to NULL
            // and adds nothing.
            if (j < 0 || j > 9 || q.field(2).isNull()) continue;
            auto it = umsatz.find(q.field(0).toInt());
            if (it == umsatz.end()) {
                std::array<Decimal, 10> leer;
                leer.fill(Decimal(0, 2));
                it = umsatz.insert(q.field(0).toInt(), leer);
            }
            (*it)[size_t(j)] += q.field(2).toDecimal(2);
        }
    }
    std::vector<FirUmsZeile> l;
    if (umsatz.isEmpty()) return l;
    zdb::Query k(m_tr, "SELECT KNR_ID, KNR_FIRMA, KNR_NUMMER FROM KNRDATEN ORDER BY KNR_FIRMA NULLS LAST, KNR_ID");
    for (k.open(); !k.eof(); k.next()) {
        const auto it = umsatz.constFind(k.field(0).toInt());
        // No entry means that no invoice of this customer was counted in the ten years.
        if (it == umsatz.constEnd()) continue;
        FirUmsZeile z;
        z.KnrId = int(k.field(0).toInt());
        z.Firma = k.field(1).isNull() ? QString() : k.field(1).toString();
        z.Nummer = k.field(2).isNull() ? QString() : k.field(2).toString();
        z.Jahre = *it;
        for (const Decimal& d : z.Jahre) z.Summe += d;
        // A customer whose years add up to nothing is left out, as one without revenue.
        if (z.Summe.isZero()) continue;
        l.push_back(std::move(z));
    }
    return l;
}
