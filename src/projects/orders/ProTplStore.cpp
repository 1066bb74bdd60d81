#include "projects/orders/ProTplStore.h"
#include "platform/db/Database.h"
#include "platform/db/DbError.h"
#include "platform/db/Savepoint.h"
#include "platform/db/DataSet.h"
#include <algorithm>

namespace {
int naechsteId(zdb::Transaction& tr, const char* tabelle, const char* schluessel)
{
    return int(zdb::selectValue(tr, QString("SELECT MAX(%1) FROM %2").arg(schluessel, tabelle)).toInt(0)) + 1;
}
}

ProTplStore::ProTplStore(zdb::Transaction& tr) : m_tr(tr) {}

std::vector<ProTplStore::Auftrag> ProTplStore::Auftraege(int proId)
{
    std::vector<Auftrag> r;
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
    zdb::Transaction& tr = m_tr;
    // Above the stored keys and above those of the rows not saved yet: one save adds several.
    const auto naechste = [&tr](const zdb::DataSet& d) {
        qint64 max = zdb::selectValue(tr, "SELECT MAX(BEB_ID) FROM BEBDATEN").toInt(0);
        for (int r = 0; r < d.rowCount(); ++r) max = std::max(max, d.value(r, "BEB_ID").toInt(0));
        return zdb::Value(int(max + 1));
    };
    ds.afterInsert = [naechste, tplId](zdb::DataSet& d) {
        d.setField("BEB_ID", naechste(d));
        d.setField("BEB_TPLID", tplId);
    };
    // Another workstation took the key: the save tries once more with a fresh one.
    ds.newKey = [naechste](zdb::DataSet& d) { return naechste(d); };
}

int ProTplStore::NeuerAuftrag(int proId, const QString& text, const QDate& datum)
{
    for (int versuch = 0;; ++versuch) {
        zdb::Savepoint einheit(m_tr);
        const int id = naechsteId(m_tr, "TPLDATEN", "TPL_ID");
        try {
            // The running number is taken in the same statement that writes the row.
            zdb::execute(m_tr,
                         "INSERT INTO TPLDATEN (TPL_ID, TPL_PROID, TPL_NUMMER, TPL_TEXT, TPL_DATUM) "
                         "SELECT ?, ?, COALESCE(MAX(TPL_NUMMER), 0) + 1, ?, ? FROM TPLDATEN WHERE TPL_PROID = ?",
                         {id, proId, text, datum, proId});
        } catch (const zdb::Error& e) {
            // Another workstation took the key: once more with a fresh one.
            if (e.isKeyViolation() && versuch == 0) continue;
            throw;
        }
        einheit.release();
        return id;
    }
}

ProTplStore::Ergebnis ProTplStore::LoescheAuftrag(int tplId)
{
    zdb::Savepoint einheit(m_tr);
    const zdb::Value pro = zdb::selectValue(m_tr, "SELECT TPL_PROID FROM TPLDATEN WHERE TPL_ID = ?", {tplId});
    if (pro.isNull()) return Ergebnis::Fehlt;
    // Tested here, when the order is deleted: a project keeps at least one order.
    if (AnzahlAuftraege(int(pro.toInt())) < 2) return Ergebnis::Letzter;
    zdb::execute(m_tr, "DELETE FROM BEBDATEN WHERE BEB_TPLID = ?", {tplId});
    if (zdb::execute(m_tr, "DELETE FROM TPLDATEN WHERE TPL_ID = ?", {tplId}) == 0) return Ergebnis::Fehlt;
    einheit.release();
    return Ergebnis::Ok;
}

void ProTplStore::SperreAuftrag(int tplId)
{
    if (zdb::execute(m_tr, "UPDATE TPLDATEN SET TPL_ID = TPL_ID WHERE TPL_ID = ?", {tplId}) == 0)
        throw zdb::Error("order gone", {zdb::Error::RowMissing});
}

void ProTplStore::FehlendeBetraege(int tplId, int proId)
{
    // Keys in one statement, counted up from the highest; another workstation that takes one
    // meanwhile makes it try once more.
    const QString sql =
        "INSERT INTO BEBDATEN (BEB_ID, BEB_TPLID, BEB_PPOID, BEB_BETRAG, BEB_KOSTEN) "
        "SELECT (SELECT COALESCE(MAX(BEB_ID), 0) FROM BEBDATEN) + ROW_NUMBER() OVER (ORDER BY P.PPO_ID), ?, P.PPO_ID, 0, 0 "
        "FROM PPODATEN P WHERE P.PPO_PROID = ? "
        "AND NOT EXISTS (SELECT 1 FROM BEBDATEN B WHERE B.BEB_TPLID = ? AND B.BEB_PPOID = P.PPO_ID)";
    for (int versuch = 0;; ++versuch) {
        try {
            zdb::Savepoint schritt(m_tr);
            zdb::execute(m_tr, sql, {tplId, proId, tplId});
            schritt.release();
            return;
        } catch (const zdb::Error& e) {
            if (!e.isKeyViolation() || versuch > 0) throw;
        }
    }
}
