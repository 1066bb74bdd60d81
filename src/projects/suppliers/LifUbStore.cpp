/*
 * Reads the external cost entries of a period in one joined query and turns each row into a
 * LifUbEintrag, with the supplier and customer names already put together for display.
 */
#include "projects/suppliers/LifUbStore.h"
#include "platform/db/Database.h"

LifUbStore::LifUbStore(zdb::Transaction& tr) : m_tr(tr) {}

std::vector<LifUbEintrag> LifUbStore::Eintraege(const QDate& von, const QDate& bis)
{
    std::vector<LifUbEintrag> l;
    // The inner joins drop an entry whose project, customer or supplier is missing. HWK_ID as the
    // last sort key keeps entries that are equal in the other keys in a fixed order.
    zdb::Query q(m_tr, "SELECT H.HWK_ID, H.HWK_DATUM, H.HWK_TEXT, H.HWK_BETRAG, P.PRO_NUMMER, P.PRO_BEZEICHNUNG, "
                       "K.KNR_FIRMA, K.KNR_ZUSATZ, C.KON_FIRMA, C.KON_ZUSATZ, C.KON_PLZ, C.KON_ORT "
                       "FROM HWKDATEN H "
                       "JOIN PRODATEN P ON P.PRO_ID = H.HWK_PROID "
                       "JOIN KNRDATEN K ON K.KNR_ID = P.PRO_KNRID "
                       "JOIN KONDATEN C ON C.KON_ID = H.HWK_KONID "
                       "WHERE H.HWK_DATUM BETWEEN ? AND ? "
                       "ORDER BY C.KON_FIRMA NULLS LAST, C.KON_ZUSATZ NULLS LAST, C.KON_PLZ NULLS LAST, "
                       "P.PRO_NUMMER NULLS LAST, H.HWK_DATUM, H.HWK_ID");
    // BETWEEN includes both dates; it finds nothing when von is later than bis and skips entries
    // without a date.
    q.bind(0, von);
    q.bind(1, bis);
    for (q.open(); !q.eof(); q.next()) {
        LifUbEintrag e;
        e.HwkId = int(q.field("HWK_ID").toInt());
        e.Lieferant = q.field("KON_FIRMA").toString() + " " + q.field("KON_ZUSATZ").toString() + " " +
                      q.field("KON_PLZ").toString() + " " + q.field("KON_ORT").toString();
        e.ProNummer = q.field("PRO_NUMMER").toString();
        e.Kunde = q.field("KNR_FIRMA").toString() + " " + q.field("KNR_ZUSATZ").toString();
        e.Bezeichnung = q.field("PRO_BEZEICHNUNG").toString();
        e.Datum = q.field("HWK_DATUM").toDate();
        e.Text = q.field("HWK_TEXT").toString();
        // A NULL amount becomes zero with two decimals, so the entry still appears.
        e.Betrag = q.field("HWK_BETRAG").isNull() ? Decimal(0, 2) : q.field("HWK_BETRAG").toDecimal(2);
        l.push_back(std::move(e));
    }
    return l;
}
