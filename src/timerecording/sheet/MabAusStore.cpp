/*
 * Reads the employees and their departments in one query and returns them as plain records.
 */
#include "timerecording/sheet/MabAusStore.h"
#include "core/data/DM1.h"

namespace MabAusStore {

std::vector<MabAuswahl> Liste(bool nurAktive, bool nurMitZef)
{
    // A bound 0 makes its condition true for each row and so switches that filter off. The inner
    // join leaves out employees whose department has no record.
    zdb::Query q(DM1->IB1, "SELECT M.MAB_ID, M.MAB_NAME, M.MAB_PERNR, G.GRP_NAME FROM MABDATEN M "
                           "JOIN GRPDATEN G ON M.MAB_GRPID = G.GRP_ID "
                           "WHERE (? = 0 OR M.MAB_AKTIV = '1') AND (? = 0 OR M.MAB_ZRFID > 1) "
                           "ORDER BY M.MAB_NAME, M.MAB_ID");
    q.bind(0, nurAktive ? 1 : 0).bind(1, nurMitZef ? 1 : 0);
    std::vector<MabAuswahl> out;
    for (q.open(); !q.eof(); q.next())
        out.push_back({int(q.field("MAB_ID").toInt()), q.field("MAB_NAME").toString(),
                       q.field("MAB_PERNR").toString(), q.field("GRP_NAME").toString()});
    return out;
}

} // namespace MabAusStore
