/*
 * Reads the lists and pick lists for the pages of services and external costs, finds the hourly
 * rate of a service, and moves an external cost to another project. Every statement runs in the
 * transaction handed to the constructor, which the store refers to but does not own, so it must
 * outlive the store. The store opens no transaction of its own; VerschiebeHwk adds a savepoint
 * inside the caller's. The list queries return display texts in a fixed cell order with the key
 * last, and the pages address those cells by index.
 */
#include "projects/orders/ProDlkStore.h"
#include "platform/ValueKind.h"
#include "platform/db/Database.h"
#include "platform/db/Savepoint.h"

namespace {
// Runs a pick list query whose first column is the integer key and whose second is the text;
// further columns would be ignored. The order of the SQL is kept, and no rows give an empty
// vector.
std::vector<ProDlkStore::Eintrag> liste(zdb::Transaction& tr, const QString& sql, const std::vector<zdb::Value>& p = {})
{
    std::vector<ProDlkStore::Eintrag> r;
    zdb::Query q(tr, sql);
    q.bind(p);
    for (q.open(); !q.eof(); q.next()) r.push_back({int(q.field(0).toInt()), q.field(1).toString()});
    return r;
}
// TProDlkFrm::NachLaden turns this text back into a date with ValueKind::parseDate, so the two
// formats must stay compatible.
QString datum(const zdb::Value& v)
{
    return ValueKind::dateText(v.toDate());
}
}

ProDlkStore::ProDlkStore(zdb::Transaction& tr) : m_tr(tr) {}

std::vector<ProDlkStore::Eintrag> ProDlkStore::Mitarbeiter()
{
    return liste(m_tr, "SELECT MAB_ID, MAB_NAME FROM MABDATEN WHERE MAB_AKTIV = '1' ORDER BY MAB_NAME, MAB_ID");
}

std::vector<ProDlkStore::Eintrag> ProDlkStore::DlkStatus()
{
    return liste(m_tr, "SELECT DST_ID, DST_BEZEICHNUNG FROM DSTDATEN ORDER BY DST_ID");
}

std::vector<ProDlkStore::Eintrag> ProDlkStore::HwkStatus()
{
    return liste(m_tr, "SELECT HST_ID, HST_BEZEICHNUNG FROM HSTDATEN ORDER BY HST_ID");
}

std::vector<ProDlkStore::Eintrag> ProDlkStore::Positionen(int proId, bool dienstleistung)
{
    // COALESCE keeps an entry readable when a part is NULL, since joining with NULL would make the
    // whole text NULL: a position without a number reads "; Montage". IS DISTINCT FROM also lets
    // rows with an empty PPO_DLPOS into the list of other positions, which a plain <> would drop.
    // The text put in for %1 is one of two fixed conditions; the project id is bound as a
    // parameter.
    return liste(m_tr,
                 QString("SELECT PPO_ID, COALESCE(PPO_POS, '') || '; ' || COALESCE(PPO_BEZEICHNUNG, '') FROM PPODATEN "
                         "WHERE PPO_PROID = ? AND %1 ORDER BY PPO_POS NULLS LAST, PPO_ID")
                     .arg(dienstleistung ? "PPO_DLPOS = 'T'" : "PPO_DLPOS IS DISTINCT FROM 'T'"),
                 {proId});
}

std::vector<ProDlkStore::Eintrag> ProDlkStore::Lieferanten()
{
    return liste(m_tr, "SELECT KON_ID, COALESCE(KON_FIRMA, '') || '; ' || COALESCE(KON_ORT, '') FROM KONDATEN "
                       "ORDER BY KON_FIRMA NULLS LAST, KON_ORT NULLS LAST, KON_ID");
}

std::vector<QStringList> ProDlkStore::Dienstleistungen(int proId)
{
    std::vector<QStringList> r;
    // The LEFT JOIN keeps services without a status in the list. Undated ones come last, and the
    // key settles the order among equal dates.
    zdb::Query q(m_tr, "SELECT D.DLK_EDATUM, S.DST_BEZEICHNUNG, D.DLK_TEXT, D.DLK_ID FROM DLKDATEN D "
                       "LEFT JOIN DSTDATEN S ON D.DLK_DSTID = S.DST_ID WHERE D.DLK_PROID = ? "
                       "ORDER BY D.DLK_EDATUM NULLS LAST, D.DLK_ID");
    q.bind(0, proId);
    for (q.open(); !q.eof(); q.next())
        r.push_back({datum(q.field(0)), q.field(1).toString(), q.field(2).toString(), q.field(3).toString()});
    return r;
}

std::vector<QStringList> ProDlkStore::ExterneKosten(int proId)
{
    std::vector<QStringList> r;
    // Same shape as the services, with the amount as an extra cell before the key.
    zdb::Query q(m_tr, "SELECT H.HWK_DATUM, S.HST_BEZEICHNUNG, H.HWK_TEXT, H.HWK_BETRAG, H.HWK_ID FROM HWKDATEN H "
                       "LEFT JOIN HSTDATEN S ON H.HWK_HSTID = S.HST_ID WHERE H.HWK_PROID = ? "
                       "ORDER BY H.HWK_DATUM NULLS LAST, H.HWK_ID");
    q.bind(0, proId);
    // The amount is passed on as a plain decimal text, not in currency format, because
    // TProHwkFrm::Zeilen parses it again to build the sum. A NULL amount becomes an empty cell,
    // which stays out of that sum.
    for (q.open(); !q.eof(); q.next())
        r.push_back({datum(q.field(0)), q.field(1).toString(), q.field(2).toString(),
                     q.field(3).isNull() ? QString() : q.field(3).toDecimal(2).toString(), q.field(4).toString()});
    return r;
}

// The choice falls on the rate's key, not on its value: NULLIF turns a position key of 0 into
// NULL, and COALESCE then takes the employee's key. A position whose key is set but leads to no
// rate therefore gives 0, without trying the employee.
Decimal ProDlkStore::Ansatz(int ppoId, int mabId)
{
    // The position's rate unless it has none (empty or 0), then the employee's.
    const zdb::Value v = zdb::selectValue(
        m_tr,
        "SELECT S.STS_ANSATZ FROM STSDATEN S WHERE S.STS_ID = COALESCE("
        "(SELECT NULLIF(P.PPO_STSID, 0) FROM PPODATEN P WHERE P.PPO_ID = ?), "
        "(SELECT M.MAB_STSID FROM MABDATEN M WHERE M.MAB_ID = ?))",
        {ppoId, mabId});
    return v.isNull() ? Decimal(0, 2) : v.toDecimal(2);
}

std::vector<ProDlkStore::Ziel> ProDlkStore::Zielprojekte()
{
    std::vector<Ziel> r;
    // EXISTS lists a project once however many matching positions it has. The inner join leaves
    // out projects without a customer row, and a NULL status fails the comparison with 5.
    zdb::Query q(m_tr, "SELECT P.PRO_ID, K.KNR_FIRMA, P.PRO_NUMMER, P.PRO_BEZEICHNUNG FROM PRODATEN P "
                       "JOIN KNRDATEN K ON P.PRO_KNRID = K.KNR_ID "
                       "WHERE P.PRO_PSTID < 5 AND EXISTS (SELECT 1 FROM PPODATEN O "
                       "WHERE O.PPO_PROID = P.PRO_ID AND O.PPO_DLPOS = 'F') "
                       "ORDER BY K.KNR_FIRMA NULLS LAST, P.PRO_NUMMER NULLS LAST");
    for (q.open(); !q.eof(); q.next())
        r.push_back({int(q.field(0).toInt()), q.field(1).toString(), int(q.field(2).toInt()), q.field(3).toString()});
    return r;
}

std::vector<ProDlkStore::Eintrag> ProDlkStore::Zielpositionen(int proId)
{
    // Applies the same PPO_DLPOS = 'F' condition that VerschiebeHwk checks again, so a position
    // offered here is refused there only if it changed in between.
    return liste(m_tr, "SELECT PPO_ID, COALESCE(PPO_POS, '') || ' | ' || COALESCE(PPO_BEZEICHNUNG, '') FROM PPODATEN "
                       "WHERE PPO_PROID = ? AND PPO_DLPOS = 'F' ORDER BY PPO_POS NULLS LAST, PPO_BEZEICHNUNG NULLS LAST",
                 {proId});
}

// Checks target project, target position and entry in that order and reports the first that fails.
// Only the path that gets through all three releases the savepoint.
ProDlkStore::Verschieben ProDlkStore::VerschiebeHwk(int hwkId, int vonProId, int zielProId, int zielPpoId)
{
    zdb::Savepoint einheit(m_tr);
    // The target project's row is held for the unit: it cannot be closed while the entry moves.
    if (zdb::execute(m_tr, "UPDATE PRODATEN SET PRO_ID = PRO_ID WHERE PRO_ID = ? AND PRO_PSTID < 5", {zielProId}) == 0)
        return Verschieben::ProjektZu;
    // Ties the position to the target project, so a pair of ids that do not belong together is
    // refused.
    if (zdb::selectValue(m_tr, "SELECT COUNT(*) FROM PPODATEN WHERE PPO_ID = ? AND PPO_PROID = ? AND PPO_DLPOS = 'F'",
                         {zielPpoId, zielProId})
            .toInt()
        == 0)
        return Verschieben::PositionFehlt;
    // The source project is part of the condition: an entry that was deleted, or already moved
    // elsewhere by another user, matches no row and gives EintragFehlt instead of being moved a
    // second time. Project and position change in one statement, so they never disagree.
    if (zdb::execute(m_tr, "UPDATE HWKDATEN SET HWK_PROID = ?, HWK_PPOID = ? WHERE HWK_ID = ? AND HWK_PROID = ?",
                     {zielProId, zielPpoId, hwkId, vonProId})
        == 0)
        return Verschieben::EintragFehlt;
    einheit.release();
    return Verschieben::Ok;
}
