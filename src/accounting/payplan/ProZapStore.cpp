/*
 * Reads and changes payment-plan rows through the transaction given at construction. RichteEin
 * only equips a caller's dataset, which then numbers its own new rows; the other methods run their
 * statements at once. No method here commits, so that stays with the caller.
 */
#include "accounting/payplan/ProZapStore.h"
#include "core/data/DM1.h"
#include "platform/db/DataSet.h"
#include "platform/db/Database.h"
#include <algorithm>

namespace {
int zahl(const zdb::Value& v) { return v.isNull() ? 0 : int(v.toInt()); }
}

ProZapStore::ProZapStore(zdb::Transaction& tr) : m_tr(tr) {}

void ProZapStore::RichteEin(zdb::DataSet& ds, int proId)
{
    ds.setSelectSql("SELECT ZAP_ID, ZAP_PROID, ZAP_PDATUM, ZAP_IDATUM, ZAP_ZDATUM, ZAP_BETRAG, ZAP_TEXT, ZAP_RECHNR, "
                    "ZAP_TYP FROM ZAPDATEN WHERE ZAP_PROID = :PROID ORDER BY ZAP_PDATUM NULLS LAST, ZAP_ID");
    ds.setParam("PROID", proId);
    // The payment date is shown but never written here: payment entry owns it.
    ds.setUpdateTable("ZAPDATEN", "ZAP_ID",
                      {"ZAP_ID", "ZAP_PROID", "ZAP_PDATUM", "ZAP_IDATUM", "ZAP_BETRAG", "ZAP_TEXT", "ZAP_RECHNR", "ZAP_TYP"});
    // The hook captures the transaction and not this store, so the dataset may outlive the store
    // but not the transaction.
    zdb::Transaction& tr = m_tr;
    ds.afterInsert = [&tr, proId](zdb::DataSet& d) {
        d.setField("ZAP_ID", TDM1::NextId(tr, "ZAPDATEN", "ZAP_ID"));
        d.setField("ZAP_PROID", proId);
    };
}

ProZapStore::Projekt ProZapStore::LeseProjekt(int proId)
{
    Projekt p;
    zdb::Query q(m_tr, "SELECT PRO_RECKONID, PRO_RECKOPID, PRO_ZFRIST, PRO_ZAMID FROM PRODATEN WHERE PRO_ID = ?");
    q.bind(0, proId);
    if (!q.open()) return p;
    p.gefunden = true;
    p.rechAdresse = !q.field("PRO_RECKONID").isNull() || !q.field("PRO_RECKOPID").isNull();
    // An empty term becomes 0 in zfrist, so this flag alone tells "due at once" from "no term".
    p.zfristGesetzt = !q.field("PRO_ZFRIST").isNull();
    p.zfrist = zahl(q.field("PRO_ZFRIST"));
    p.zamId = zahl(q.field("PRO_ZAMID"));
    return p;
}

bool ProZapStore::NummerVergeben(const QString& nr, int ausserZapId)
{
    if (nr.trimmed().isEmpty()) return false;
    return zahl(zdb::selectValue(m_tr, "SELECT COUNT(*) FROM ZAPDATEN WHERE ZAP_RECHNR = ? AND ZAP_ID <> ?",
                                 {nr, ausserZapId})) > 0;
}

bool ProZapStore::Loesche(int zapId)
{
    // The return value speaks of the entry alone: with the entry already gone it is false, even if
    // leftover positions were deleted here.
    zdb::execute(m_tr, "DELETE FROM RECDATEN WHERE REC_ZAPID = ?", {zapId});
    return zdb::execute(m_tr, "DELETE FROM ZAPDATEN WHERE ZAP_ID = ?", {zapId}) > 0;
}
