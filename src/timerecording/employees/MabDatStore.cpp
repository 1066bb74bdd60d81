/*
 * Reads and checks employee data through two connections of DM1: lists, counts and look-ups run on
 * IB1, while MAB_BELEGTE and MAB_DAT_TST are read on IBP, whose transaction is committed right
 * afterwards. The state kept between calls is the dataset of employment periods and the employee
 * it was last opened for; LadeAnstellungen sets both, so it has to run before the dataset is used.
 * Lists come back as copies that no longer depend on an open query.
 */
#include "timerecording/employees/MabDatStore.h"
#include "core/data/DM1.h"
#include "platform/db/Database.h"
#include <algorithm>

MabDatStore::MabDatStore() : m_ans(DM1->IB1, "IBQAnsMab")
{
    m_ans.setSelectSql("SELECT ANS_ID, ANS_MABID, ANS_PROZENT, ANS_SDATUM, ANS_EDATUM FROM ANSDATEN "
                       "WHERE ANS_MABID = :MABID ORDER BY ANS_SDATUM NULLS LAST, ANS_ID");
    m_ans.setUpdateTable("ANSDATEN", "ANS_ID", {"ANS_ID", "ANS_EDATUM", "ANS_MABID", "ANS_PROZENT", "ANS_SDATUM"});
    m_ans.afterInsert = [](zdb::DataSet& d) { d.setField("ANS_ID", DM1->NextId("ANSDATEN", "ANS_ID")); };
}

std::vector<MabDatStore::Abteilung> MabDatStore::Abteilungen()
{
    std::vector<Abteilung> r;
    zdb::Query q(DM1->IB1, "SELECT GRP_ID, GRP_NAME FROM GRPDATEN ORDER BY GRP_NAME, GRP_ID");
    for (q.open(); !q.eof(); q.next())
        r.push_back({int(q.field("GRP_ID").toInt()), q.field("GRP_NAME").toString()});
    return r;
}

std::vector<MabDatStore::Mitarbeiter> MabDatStore::AlleMitarbeiter()
{
    std::vector<Mitarbeiter> r;
    zdb::Query q(DM1->IB1, "SELECT MAB_ID, MAB_GRPID, MAB_NAME, MAB_AKTIV, MAB_AUSTRITT FROM MABDATEN ORDER BY MAB_NAME, MAB_ID");
    // MAB_AKTIV counts as active unless it reads "0" after trimming, so an empty flag is active
    // too; a missing department becomes -1.
    for (q.open(); !q.eof(); q.next())
        r.push_back({int(q.field("MAB_ID").toInt()), int(q.field("MAB_GRPID").toInt(-1)), q.field("MAB_NAME").toString(),
                     q.field("MAB_AKTIV").toString().trimmed() != "0", q.field("MAB_AUSTRITT").toDate()});
    return r;
}

QSet<int> MabDatStore::BelegteMitarbeiter(const QList<int>& ids)
{
    QSet<int> r;
    if (ids.isEmpty()) return r;
    const QSet<int> gefragt(ids.begin(), ids.end());
    // One pass over all ids in use, filtered in memory against the ones asked for, instead of one
    // test per employee: asked {3, 7} and reported 7, 9 gives {7}.
    zdb::Query q(DM1->IBP, "SELECT ID FROM MAB_BELEGTE");
    for (q.open(); !q.eof(); q.next()) {
        const int id = int(q.field(0).toInt());
        if (gefragt.contains(id)) r.insert(id);
    }
    // Closed before the commit, since the open result belongs to the transaction that the commit
    // ends.
    q.close();
    if (DM1->IBP.inTransaction()) DM1->IBP.commit();
    return r;
}

int MabDatStore::MitarbeiterDerAbteilung(int grpId)
{
    return int(zdb::selectValue(DM1->IB1, "SELECT COUNT(*) FROM MABDATEN WHERE MAB_GRPID = ?", {grpId}).toInt());
}

bool MabDatStore::MitarbeiterFrei(int mabId) { return DM1->DelTest("MAB_DEL_TST", mabId, &DM1->IB1); }

bool MabDatStore::KostenstelleFrei(int kstId) { return DM1->DelTest("KST_DEL_TST", kstId, &DM1->IB1); }

int MabDatStore::DatTest(int mabId, const QString& name, const QString& perNr)
{
    int err = int(zdb::selectValue(DM1->IBP, "SELECT ERR FROM MAB_DAT_TST(?, ?, ?)", {mabId, name, perNr}).toInt());
    if (DM1->IBP.inTransaction()) DM1->IBP.commit();
    // The procedure's verdict goes first; the window's own checks run only when it reported 0 and
    // never replace an error of its own.
    if (err == 0) {
        if (name.trimmed().isEmpty()) err = 1;
        if (perNr.trimmed().isEmpty()) err = 2;
    }
    return err;
}

bool MabDatStore::GrpNameFrei(int grpId, const QString& name) { return DM1->NamTest("GRP_NAM_TST", grpId, name); }

void MabDatStore::LadeAnstellungen(int mabId)
{
    m_ansMabId = mabId;
    m_ans.setParam("MABID", mabId);
    m_ans.open();
}

QString MabDatStore::PerNr(int mabId, const QString& weg)
{
    zdb::Query q(DM1->IB1, "SELECT MAB_PERNR FROM MABDATEN WHERE MAB_ID = ?");
    q.bind(0, mabId);
    // The fallback stands for a missing row only; a row with an empty number returns that empty
    // text.
    return q.open() ? q.field(0).toString() : weg;
}

QSet<int> MabDatStore::BelegteKostenstellen(const QList<int>& ids)
{
    QSet<int> r;
    for (int id : ids)
        if (!DM1->DelTest("KST_DEL_TST", id)) r.insert(id);
    return r;
}

QList<int> MabDatStore::Jahre(const QDate& von, const QDate& bis, int first, int last)
{
    QList<int> r;
    // An invalid date leaves the bound at first or last. From May 2019 with no end, within 2020 to
    // 2022, gives 2020, 2021, 2022; a period wholly outside makes a greater than b and the list
    // empty.
    const int a = std::max(first, von.isValid() ? von.year() : first);
    const int b = std::min(last, bis.isValid() ? bis.year() : last);
    for (int j = a; j <= b; ++j) r << j;
    return r;
}
