/*
 * Read-only queries about the projects an employee has booked time on. Projekte first collects
 * project numbers from the yearly line tables, then filters the list of active projects by them.
 * The other two methods each look up a single row.
 */
#include "timerecording/reports/ZefDruckStore.h"
#include "core/data/DM1.h"
#include "core/data/DmZefDb.h"
#include "core/data/KwFunktionen.h"
#include "platform/db/Database.h"
#include "shared/VarGlobal.h"
#include <QtCore/QSet>

ZefDruckStore::ZefDruckStore(TDM1& dm, TDBZef& zef) : m_dm(dm), m_zef(zef) {}

// Matching is by number, not by key: if several active PRODATEN rows share a booked number, each
// of them is returned. The second query supplies the order, so the unordered set does no harm.
std::vector<ZefDruckProjekt> ZefDruckStore::Projekte(const QString& perNr, int jahrVon, int kwVon, int jahrBis, int kwBis)
{
    // The project numbers of the employee's lines, year by year: one statement per year's table.
    QSet<QString> nummern;
    for (int j = std::max(jahrVon, ZefStartJahr); j <= std::min(jahrBis, ZefEndJahr); ++j) {
        const QString t = TDBZef::ZpoTabelle(j);
        if (!m_zef.TabelleExistiert(t)) continue;
        // Only the first and last year are cut. Week 50 of one year to week 3 of the next reads 50
        // to 53, then 1 to 3; 53 covers the longest possible year.
        const int von = j == jahrVon ? kwVon : 1;
        const int bis = j == jahrBis ? kwBis : 53;
        zdb::Query q(m_dm.IB1, "SELECT DISTINCT R.PRO_NUMMER FROM " + t + " Z JOIN PPODATEN P ON Z.ZPO_PPOID = P.PPO_ID "
                               "JOIN PRODATEN R ON P.PPO_PROID = R.PRO_ID WHERE Z.ZPO_PERNR = ? AND Z.ZPO_KW BETWEEN ? AND ?");
        q.bind(0, perNr).bind(1, von).bind(2, bis);
        for (q.open(); !q.eof(); q.next()) nummern.insert(q.field(0).toString());
    }
    std::vector<ZefDruckProjekt> l;
    if (nummern.isEmpty()) return l;
    zdb::Query q(m_dm.IB1, "SELECT R.PRO_ID, R.PRO_NUMMER, R.PRO_BEZEICHNUNG, K.KNR_FIRMA FROM PRODATEN R "
                           "LEFT JOIN KNRDATEN K ON R.PRO_KNRID = K.KNR_ID WHERE R.PRO_PSTID < 5 "
                           "ORDER BY R.PRO_NUMMER, K.KNR_FIRMA NULLS LAST");
    for (q.open(); !q.eof(); q.next()) {
        const QString nr = q.field(1).toString();
        if (nummern.contains(nr)) l.push_back({q.field(0).toInt(), nr, q.field(2).toString(), q.field(3).toString()});
    }
    return l;
}

ZefDruckProjekt ZefDruckStore::Projekt(qint64 proId)
{
    ZefDruckProjekt p;
    zdb::Query q(m_dm.IB1, "SELECT R.PRO_ID, R.PRO_NUMMER, R.PRO_BEZEICHNUNG, K.KNR_FIRMA FROM PRODATEN R "
                           "LEFT JOIN KNRDATEN K ON R.PRO_KNRID = K.KNR_ID WHERE R.PRO_ID = ?");
    q.bind(0, proId);
    // An unknown key leaves the default: id 0 and empty texts.
    if (q.open()) p = {q.field(0).toInt(), q.field(1).toString(), q.field(2).toString(), q.field(3).toString()};
    return p;
}

bool ZefDruckStore::Tageszeiten(const QString& perNr)
{
    zdb::Query q(m_dm.IB1, "SELECT FIRST 1 MAB_ZRFID FROM MABDATEN WHERE MAB_PERNR = ?");
    q.bind(0, perNr);
    // An employee without a MABDATEN row counts as keeping no day times.
    return q.open() && q.field(0).toInt() == 3;
}
