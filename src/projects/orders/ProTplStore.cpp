#include "projects/orders/ProTplStore.h"
#include "platform/db/Database.h"
#include "platform/db/DbError.h"
#include "platform/db/Savepoint.h"
#include <QtCore/QHash>

namespace {
int naechsteId(zdb::Transaction& tr, const char* tabelle, const char* schluessel)
{
    return int(zdb::selectValue(tr, QString("SELECT MAX(%1) FROM %2").arg(schluessel, tabelle)).toInt(0)) + 1;
}
Decimal geld(const zdb::Value& v) { return v.isNull() ? Decimal(0, 2) : v.toDecimal(2); }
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

std::vector<ProTplStore::Betrag> ProTplStore::Betraege(int proId, int tplId)
{
    std::vector<Betrag> r;
    zdb::Query q(m_tr, "SELECT P.PPO_ID, P.PPO_POS, P.PPO_BEZEICHNUNG, B.BEB_BETRAG, B.BEB_KOSTEN FROM PPODATEN P "
                       "LEFT JOIN BEBDATEN B ON B.BEB_PPOID = P.PPO_ID AND B.BEB_TPLID = ? "
                       "WHERE P.PPO_PROID = ? ORDER BY P.PPO_POS NULLS LAST, P.PPO_ID");
    q.bind(0, tplId).bind(1, proId);
    for (q.open(); !q.eof(); q.next())
        r.push_back({int(q.field(0).toInt()), "[" + q.field(1).toString() + "] " + q.field(2).toString(),
                     geld(q.field(3)), geld(q.field(4))});
    return r;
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
        einheit.commit();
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
    einheit.commit();
    return Ergebnis::Ok;
}

void ProTplStore::BebSpeichern(int tplId, std::vector<Zeile>& zeilen)
{
    // The order row is locked for the time of the unit: two workstations saving the amounts of
    // one order write one after the other, never both from the same stale state.
    if (zdb::execute(m_tr, "UPDATE TPLDATEN SET TPL_ID = TPL_ID WHERE TPL_ID = ?", {tplId}) == 0)
        throw zdb::Error("order gone", {zdb::Error::RowMissing});
    struct Gespeichert { Decimal betrag, kosten; };
    QHash<int, Gespeichert> gespeichert;
    {
        zdb::Query q(m_tr, "SELECT BEB_PPOID, BEB_BETRAG, BEB_KOSTEN FROM BEBDATEN WHERE BEB_TPLID = ? ORDER BY BEB_ID");
        q.bind(0, tplId);
        for (q.open(); !q.eof(); q.next())
            if (!gespeichert.contains(int(q.field(0).toInt())))
                gespeichert.insert(int(q.field(0).toInt()), {geld(q.field(1)), geld(q.field(2))});
    }
    bool konflikt = false;
    for (Zeile& z : zeilen) {
        const Gespeichert g = gespeichert.value(z.ppoId, {Decimal(0, 2), Decimal(0, 2)});
        const bool betragGeaendert = z.betrag != z.betragAlt, kostenGeaendert = z.kosten != z.kostenAlt;
        if ((betragGeaendert && g.betrag != z.betragAlt) || (kostenGeaendert && g.kosten != z.kostenAlt))
            konflikt = true;
    }
    if (konflikt) {
        for (Zeile& z : zeilen) {
            const Gespeichert g = gespeichert.value(z.ppoId, {Decimal(0, 2), Decimal(0, 2)});
            if (z.betrag == z.betragAlt) z.betrag = g.betrag;
            if (z.kosten == z.kostenAlt) z.kosten = g.kosten;
            z.betragAlt = g.betrag;
            z.kostenAlt = g.kosten;
        }
        throw zdb::Error("amounts changed meanwhile", {335544345L});   // lock conflict
    }
    zdb::execute(m_tr, "DELETE FROM BEBDATEN WHERE BEB_TPLID = ?", {tplId});
    int id = naechsteId(m_tr, "BEBDATEN", "BEB_ID");
    for (Zeile& z : zeilen) {
        const Gespeichert g = gespeichert.value(z.ppoId, {Decimal(0, 2), Decimal(0, 2)});
        const Decimal betrag = z.betrag != z.betragAlt ? z.betrag : g.betrag;
        const Decimal kosten = z.kosten != z.kostenAlt ? z.kosten : g.kosten;
        // A position deleted meanwhile gets no row.
        const QString sql = "INSERT INTO BEBDATEN (BEB_ID, BEB_TPLID, BEB_PPOID, BEB_BETRAG, BEB_KOSTEN) "
                            "SELECT ?, ?, PPO_ID, ?, ? FROM PPODATEN WHERE PPO_ID = ?";
        int n = 0;
        try {
            n = zdb::execute(m_tr, sql, {id, tplId, betrag, kosten, z.ppoId});
        } catch (const zdb::Error& e) {
            if (!e.isKeyViolation()) throw;
            // Another workstation took the key meanwhile: once more with a fresh one.
            id = naechsteId(m_tr, "BEBDATEN", "BEB_ID");
            n = zdb::execute(m_tr, sql, {id, tplId, betrag, kosten, z.ppoId});
        }
        if (n > 0) ++id;
        z.betrag = z.betragAlt = betrag;
        z.kosten = z.kostenAlt = kosten;
    }
}
