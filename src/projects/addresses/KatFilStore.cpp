/*
 * Runs the category dialog's SQL on the caller's transaction: Kategorien and Zuordnungen fill its
 * grid, and Schreibe takes back the differences.
 */
#include "projects/addresses/KatFilStore.h"
#include "core/data/DM1.h"
#include "platform/db/Database.h"
#include "platform/db/DbError.h"

QList<KatFilStore::Kategorie> KatFilStore::Kategorien()
{
    QList<Kategorie> r;
    // The left join keeps categories without persons, and COUNT over KAS_ID skips their null,
    // giving 0. The rows come in no set order; the dialog sorts them by name.
    zdb::Query q(m_tr, "SELECT K.KAT_ID, K.KAT_NAME, COUNT(S.KAS_ID) FROM KATDATEN K "
                       "LEFT JOIN KASDATEN S ON S.KAS_KATID = K.KAT_ID WHERE K.KAT_ID > 0 "
                       "GROUP BY K.KAT_ID, K.KAT_NAME");
    for (q.open(); !q.eof(); q.next())
        r.push_back({int(q.field(0).toInt()), q.field(1).toString(), int(q.field(2).toInt())});
    return r;
}

QHash<int, int> KatFilStore::Zuordnungen(int kopId)
{
    QHash<int, int> r;
    zdb::Query q(m_tr, "SELECT KAS_KATID, KAS_ID FROM KASDATEN WHERE KAS_KOPID = ?");
    q.bind(0, kopId);
    for (q.open(); !q.eof(); q.next()) r.insert(int(q.field(0).toInt()), int(q.field(1).toInt()));
    return r;
}

QHash<int, int> KatFilStore::Schreibe(int kopId, const QList<Aenderung>& aenderungen)
{
    QHash<int, int> neu;
    for (const Aenderung& a : aenderungen) {
        if (!a.an) {
            zdb::execute(m_tr, "DELETE FROM KASDATEN WHERE KAS_ID = ?", {a.kasId});
            continue;
        }
        // The key is drawn before the insert so it can be returned. Only inserts enter the result:
        // adding category 5 and removing 8 returns an entry for 5 alone.
        const int id = TDM1::NextId(m_tr, "KASDATEN", "KAS_ID");
        zdb::execute(m_tr, "INSERT INTO KASDATEN (KAS_ID, KAS_KOPID, KAS_KATID) VALUES (?, ?, ?)", {id, kopId, a.katId});
        neu.insert(a.katId, id);
    }
    return neu;
}
