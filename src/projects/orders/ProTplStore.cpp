/*
 * Runs all its SQL on the transaction handed to the constructor and neither commits nor rolls back
 * that transaction, so a caller can join several calls into one unit. The readers copy their rows
 * into plain vectors, while the amounts of an order come through a dataset that is only configured
 * here. The writing steps that belong together run inside a savepoint, and a return or exception
 * before release() takes back that step alone.
 */
#include "projects/orders/ProTplStore.h"
#include "core/data/DM1.h"
#include "platform/db/Database.h"
#include "platform/db/DbError.h"
#include "platform/db/Savepoint.h"
#include "platform/db/DataSet.h"
#include <algorithm>

ProTplStore::ProTplStore(zdb::Transaction& tr) : m_tr(tr) {}

std::vector<ProTplStore::Auftrag> ProTplStore::Auftraege(int proId)
{
    std::vector<Auftrag> r;
    // Orders without a date go to the end, and TPL_ID settles ties, so the list has the same order
    // at each load.
    zdb::Query q(m_tr, "SELECT TPL_ID, TPL_NUMMER, TPL_TEXT, TPL_DATUM FROM TPLDATEN WHERE TPL_PROID = ? "
                       "ORDER BY TPL_DATUM NULLS LAST, TPL_NUMMER NULLS LAST, TPL_ID");
    q.bind(0, proId);
    for (q.open(); !q.eof(); q.next())
        r.push_back({int(q.field(0).toInt()), int(q.field(1).toInt()), q.field(2).toString(), q.field(3).toDate()});
    return r;
}

int ProTplStore::AnzahlAuftraege(int proId)
{
    return int(zdb::selectValue(m_tr, "SELECT COUNT(TPL_ID) FROM TPLDATEN WHERE TPL_PROID = ?", {proId}).toInt());
}

int ProTplStore::Abrechnungsart(int proId)
{
    return int(zdb::selectValue(m_tr, "SELECT PRO_ZAMID FROM PRODATEN WHERE PRO_ID = ?", {proId}).toInt(0));
}

std::vector<ProTplStore::Position> ProTplStore::Positionen(int proId)
{
    std::vector<Position> r;
    zdb::Query q(m_tr, "SELECT PPO_ID, PPO_POS, PPO_BEZEICHNUNG FROM PPODATEN WHERE PPO_PROID = ? "
                       "ORDER BY PPO_POS NULLS LAST, PPO_ID");
    q.bind(0, proId);
    // A position reading "3" with the name "Dach" gets the title "[3] Dach".
    for (q.open(); !q.eof(); q.next())
        r.push_back({int(q.field(0).toInt()), "[" + q.field(1).toString() + "] " + q.field(2).toString()});
    return r;
}

void ProTplStore::RichteBetraegeEin(zdb::DataSet& ds, int tplId)
{
    ds.setSelectSql("SELECT BEB_ID, BEB_TPLID, BEB_PPOID, BEB_BETRAG, BEB_KOSTEN FROM BEBDATEN "
                    "WHERE BEB_TPLID = :TPLID ORDER BY BEB_ID");
    ds.setParam("TPLID", tplId);
    ds.setUpdateTable("BEBDATEN", "BEB_ID", {"BEB_ID", "BEB_TPLID", "BEB_PPOID", "BEB_BETRAG", "BEB_KOSTEN"});
    // The handler captures the transaction by reference and the order's key by value, not this
    // store: the transaction must outlive the dataset, the store need not.
    zdb::Transaction& tr = m_tr;
    ds.afterInsert = [&tr, tplId](zdb::DataSet& d) {
        d.setField("BEB_ID", TDM1::NextId(tr, "BEBDATEN", "BEB_ID"));
        d.setField("BEB_TPLID", tplId);
    };
}

int ProTplStore::NeuerAuftrag(int proId, const QString& text, const QDate& datum)
{
    zdb::Savepoint einheit(m_tr);
    // MAX without GROUP BY yields one row even for a project without orders, so the insert still
    // happens and the number becomes 1. With the numbers 1, 2 and 5 the new order gets 6; gaps are
    // not filled.
    const int id = TDM1::NextId(m_tr, "TPLDATEN", "TPL_ID");
    // The running number is taken in the same statement that writes the row.
    zdb::execute(m_tr,
                 "INSERT INTO TPLDATEN (TPL_ID, TPL_PROID, TPL_NUMMER, TPL_TEXT, TPL_DATUM) "
                 "SELECT ?, ?, COALESCE(MAX(TPL_NUMMER), 0) + 1, ?, ? FROM TPLDATEN WHERE TPL_PROID = ?",
                 {id, proId, text, datum, proId});
    einheit.release();
    return id;
}

ProTplStore::Ergebnis ProTplStore::LoescheAuftrag(int tplId)
{
    zdb::Savepoint einheit(m_tr);
    const zdb::Value pro = zdb::selectValue(m_tr, "SELECT TPL_PROID FROM TPLDATEN WHERE TPL_ID = ?", {tplId});
    if (pro.isNull()) return Ergebnis::Fehlt;
    // Tested here, when the order is deleted: a project keeps at least one order.
    if (AnzahlAuftraege(int(pro.toInt())) < 2) return Ergebnis::Letzter;
    // The amounts go first. If the order row then turns out to be gone, the return without
    // release() brings them back.
    zdb::execute(m_tr, "DELETE FROM BEBDATEN WHERE BEB_TPLID = ?", {tplId});
    if (zdb::execute(m_tr, "DELETE FROM TPLDATEN WHERE TPL_ID = ?", {tplId}) == 0) return Ergebnis::Fehlt;
    einheit.release();
    return Ergebnis::Ok;
}

void ProTplStore::SperreAuftrag(int tplId)
{
    // Setting the key to itself changes no value, but the write keeps the row for this
    // transaction, and its row count tells whether the order still exists.
    if (zdb::execute(m_tr, "UPDATE TPLDATEN SET TPL_ID = TPL_ID WHERE TPL_ID = ?", {tplId}) == 0)
        throw zdb::Error("order gone", {zdb::Error::RowMissing});
}

void ProTplStore::FehlendeBetraege(int tplId, int proId)
{
    // The missing positions counted first, their keys taken as one block, then written in one
    // statement, each its key from the block.
    const QString fehlt = "FROM PPODATEN P WHERE P.PPO_PROID = ? "
                          "AND NOT EXISTS (SELECT 1 FROM BEBDATEN B WHERE B.BEB_TPLID = ? AND B.BEB_PPOID = P.PPO_ID)";
    zdb::Savepoint schritt(m_tr);
    const int anzahl = int(zdb::selectValue(m_tr, "SELECT COUNT(*) " + fehlt, {proId, tplId}).toInt());
    if (anzahl > 0) {
        // With three positions missing and 41 as the first key, the row numbers 1 to 3 give the
        // keys 41, 42 and 43. FIRST and ROW_NUMBER must follow the same order by PPO_ID, or the
        // rows kept could carry numbers beyond the block.
        const int erster = TDM1::NextId(m_tr, "BEBDATEN", "BEB_ID", anzahl);
        // A position added meanwhile elsewhere is left for the next time: the block holds no more keys.
        zdb::execute(m_tr,
                     "INSERT INTO BEBDATEN (BEB_ID, BEB_TPLID, BEB_PPOID, BEB_BETRAG, BEB_KOSTEN) "
                     "SELECT FIRST " + QString::number(anzahl) +
                         " CAST(? AS INTEGER) - 1 + ROW_NUMBER() OVER (ORDER BY P.PPO_ID), ?, P.PPO_ID, 0, 0 " + fehlt +
                         " ORDER BY P.PPO_ID",
                     {erster, tplId, proId, tplId});
    }
    schritt.release();
}
