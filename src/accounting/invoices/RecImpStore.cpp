/*
 * Runs the three queries of the text import on the caller's transaction and copies the rows into
 * plain lists. The transaction is held by reference and must outlive the store.
 */
#include "accounting/invoices/RecImpStore.h"
#include "accounting/DueDate.h"
#include "platform/db/Database.h"

namespace {
// A null number becomes 0.
int zahl(const zdb::Value& v) { return v.isNull() ? 0 : int(v.toInt()); }
}

RecImpStore::RecImpStore(zdb::Transaction& tr) : m_tr(tr) {}

std::vector<RecImpStore::Eintrag> RecImpStore::Projekte()
{
    std::vector<Eintrag> l;
    // The inner join leaves out projects without a customer row. Customers without a company name
    // come last.
    zdb::Query q(m_tr, "SELECT P.PRO_ID, P.PRO_NUMMER, K.KNR_FIRMA, P.PRO_BEZEICHNUNG FROM PRODATEN P "
                       "JOIN KNRDATEN K ON P.PRO_KNRID = K.KNR_ID WHERE P.PRO_NUMMER IS NOT NULL "
                       "ORDER BY K.KNR_FIRMA NULLS LAST, P.PRO_NUMMER, P.PRO_ID");
    for (q.open(); !q.eof(); q.next())
        l.push_back({zahl(q.field(0)), q.field(1).toString() + " " + q.field(2).toString() + "/" + q.field(3).toString()});
    return l;
}

std::vector<RecImpStore::Eintrag> RecImpStore::Rechnungen(int proId)
{
    std::vector<Eintrag> l;
    zdb::Query q(m_tr, "SELECT ZAP_ID, ZAP_RECHNR, ZAP_TEXT FROM ZAPDATEN WHERE ZAP_PROID = ? AND " +
                           DueDate::hasInvoiceNumberSql() + " ORDER BY ZAP_RECHNR, ZAP_ID");
    q.bind(0, proId);
    for (q.open(); !q.eof(); q.next()) l.push_back({zahl(q.field(0)), q.field(1).toString() + " " + q.field(2).toString()});
    return l;
}

std::vector<RecImpStore::Text> RecImpStore::Texte(int zapId)
{
    std::vector<Text> l;
    // REC_ID as the second key keeps positions with the same number in a fixed order.
    zdb::Query q(m_tr, "SELECT REC_ID, REC_POSTYP, REC_TEXT FROM RECDATEN WHERE REC_ZAPID = ? "
                       "ORDER BY REC_POS NULLS LAST, REC_ID");
    q.bind(0, zapId);
    for (q.open(); !q.eof(); q.next()) l.push_back({zahl(q.field(0)), zahl(q.field(1)), q.field(2).toString()});
    return l;
}
