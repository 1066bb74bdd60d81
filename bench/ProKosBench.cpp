// The cost structure page of a project with many positions and booked cost rows (default 100
// positions, 100,000 cost rows, one in ten expenses, with ordered amounts, planned services and
// external costs), against bare queries that read the same rows on the same engine. Prints the
// time of the figures, of filling the page, of the bare queries and the ratio; and the time the
// monthly snapshot takes to read the same project's expected cost.
//
//   bench_prokos [cost rows] [positions]
#include "core/data/DM1.h"
#include "BenchDatabase.h"
#include "core/data/DmProDb.h"
#include "platform/MsgBox.h"
#include "platform/StringGrid.h"
#include "platform/db/Database.h"
#include "projects/figures/ProKosFrame.h"
#include "projects/figures/ProKosStore.h"
#include "projects/figures/VspCheckStore.h"
#include "shared/VarGlobal.h"
#include <QtCore/QElapsedTimer>
#include <QtCore/QTemporaryDir>
#include <QtWidgets/QApplication>
#include <cstdio>

namespace {

const int kProNr = 4000;

void fuelle(zdb::Database& db, int zeilen, int positionen)
{
    zdb::Transaction tr(db);
    zdb::execute(tr, "INSERT INTO ETSDATEN (ETS_ID, ETS_NAME, ETS_ANSATZ) VALUES (1, 'Extern', 160)");
    zdb::execute(tr, "INSERT INTO PRODATEN (PRO_ID, PRO_NUMMER, PRO_BEZEICHNUNG, PRO_PSTID, PRO_ZAMID) VALUES (1, ?, 'Gross', 2, 1)",
                 {kProNr});
    zdb::execute(tr, "INSERT INTO TPLDATEN (TPL_ID, TPL_PROID, TPL_NUMMER) VALUES (1, 1, 1)");
    zdb::execute(tr, "INSERT INTO TPLDATEN (TPL_ID, TPL_PROID, TPL_NUMMER) VALUES (2, 1, 2)");
    zdb::Query pos(tr, "INSERT INTO PPODATEN (PPO_ID, PPO_PROID, PPO_POS, PPO_BEZEICHNUNG, PPO_DLPOS, PPO_ETSID, PPO_HWSATZ) "
                       "VALUES (?, 1, ?, ?, ?, 1, 12)");
    zdb::Query beb(tr, "INSERT INTO BEBDATEN (BEB_ID, BEB_TPLID, BEB_PPOID, BEB_BETRAG) VALUES (?, ?, ?, 12500)");
    zdb::Query dlk(tr, "INSERT INTO DLKDATEN (DLK_ID, DLK_PROID, DLK_PPOID, DLK_DSTID, DLK_STUNDEN, DLK_BETRAG) "
                       "VALUES (?, 1, ?, ?, 8, 760)");
    zdb::Query hwk(tr, "INSERT INTO HWKDATEN (HWK_ID, HWK_PROID, HWK_PPOID, HWK_HSTID, HWK_BETRAG) VALUES (?, 1, ?, ?, 420)");
    int beb_id = 0, dlk_id = 0, hwk_id = 0;
    for (int i = 1; i <= positionen; ++i) {
        const bool dl = i % 4 != 0;
        pos.bind(0, i).bind(1, QString("%1").arg(i, 3, 10, QChar('0'))).bind(2, QString("Position %1").arg(i)).bind(3, dl ? "T" : "F");
        pos.exec();
        for (int t = 1; t <= 2; ++t) {
            beb.bind(0, ++beb_id).bind(1, t).bind(2, i);
            beb.exec();
        }
        for (int k = 0; k < 10; ++k) {
            if (dl) {
                dlk.bind(0, ++dlk_id).bind(1, i).bind(2, 1 + k % 3);
                dlk.exec();
            } else {
                hwk.bind(0, ++hwk_id).bind(1, i).bind(2, 1 + k % 4);
                hwk.exec();
            }
        }
    }
    tr.commit();
    zdb::Transaction t2(db);
    zdb::Query k(t2, "INSERT INTO P" + QString::number(kProNr) + "KOSTEN (PKO_ID, PKO_PERNR, PKO_JAHR, PKO_KW, PKO_ZPOID, "
                     "PKO_PPOID, PKO_AZEIT, PKO_STD, PKO_STDSATZ1, PKO_STDSATZ2, PKO_SPESEN, PKO_KOSTEN) "
                     "VALUES (?, ?, ?, ?, ?, ?, 1, ?, 95, 160, ?, ?)");
    for (int i = 1; i <= zeilen; ++i) {
        const bool spesen = i % 10 == 0;
        int ppo = 1 + i % positionen;
        if (ppo % 4 == 0) ppo = ppo > 1 ? ppo - 1 : 1;   // hours only on service positions
        k.bind(0, i).bind(1, QString::number(1000 + i % 100)).bind(2, 2020 + i % 6).bind(3, 1 + i % 52).bind(4, i);
        k.bind(5, ppo).bind(6, Decimal(spesen ? 1 : 825, 2)).bind(7, spesen ? 1 : 0).bind(8, Decimal(spesen ? 3500 : 78375, 2));
        k.exec();
    }
    t2.commit();
}

// Every row the figures are made from, fetched field by field.
qint64 bareAbfragen(zdb::Transaction& tr, qint64* gelesen)
{
    QElapsedTimer t;
    t.start();
    qint64 n = 0;
    auto lies = [&](const QString& sql) {
        zdb::Query q(tr, sql);
        for (q.open(); !q.eof(); q.next()) {
            for (int i = 0; i < q.fieldCount(); ++i) (void)q.field(i);
            ++n;
        }
    };
    lies("SELECT O.PPO_ID, O.PPO_POS, O.PPO_DLPOS, O.PPO_BEZEICHNUNG, O.PPO_HWSATZ, E.ETS_ANSATZ FROM PPODATEN O "
         "LEFT JOIN ETSDATEN E ON E.ETS_ID = O.PPO_ETSID WHERE O.PPO_PROID = 1");
    lies("SELECT B.BEB_PPOID, B.BEB_BETRAG FROM BEBDATEN B JOIN PPODATEN O ON O.PPO_ID = B.BEB_PPOID WHERE O.PPO_PROID = 1");
    lies("SELECT PKO_PPOID, PKO_KOSTEN, PKO_STD FROM P" + QString::number(kProNr) + "KOSTEN WHERE PKO_SPESEN = 0");
    lies("SELECT HWK_PPOID, HWK_HSTID, HWK_BETRAG FROM HWKDATEN WHERE HWK_PROID = 1");
    lies("SELECT DLK_PPOID, DLK_DSTID, DLK_BETRAG, DLK_STUNDEN FROM DLKDATEN WHERE DLK_PROID = 1");
    *gelesen = n;
    return t.elapsed();
}

} // namespace

int main(int argc, char** argv)
{
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    MsgBox::setScripted(true);
    ResetVarGlobal();
    const int zeilen = argc > 1 ? atoi(argv[1]) : 100000;
    const int positionen = argc > 2 ? std::max(1, atoi(argv[2])) : 100;

    QTemporaryDir dir;
    try {
        DBBez = BenchDatenbank(dir, "prokos.fdb");
        DM1 = new TDM1();
        DBPro = new TDBPro(*DM1);
        DBPro->CheckProKosten(QString::number(kProNr));
        fuelle(DM1->DBProf, zeilen, positionen);

        qint64 gelesen = 0;
        const qint64 tBar = bareAbfragen(DM1->IB1, &gelesen);

        QElapsedTimer t;
        t.start();
        ProKosStore store(DM1->IB1);
        const ProKosZahlen z = store.Kostenstruktur(kProNr, 1);
        const qint64 tStore = t.elapsed();

        auto* frame = new TProKosFrm();
        frame->InitFrame();
        frame->resize(1200, 700);
        frame->show();
        QApplication::processEvents();
        t.restart();
        frame->LadeKostenUebersicht(kProNr, 1);
        QApplication::processEvents();
        const qint64 tSeite = t.elapsed();
        const int zeilenSeite = frame->SgKos->rowCount();
        delete frame;

        t.restart();
        VspCheckStore vsp(DM1->IB1);
        const Decimal kosten = vsp.Kosten(1, kProNr);
        const qint64 tVsp = t.elapsed();

        std::printf("cost rows %d, positions %d, rows read by the bare queries %lld, page rows %d\n", zeilen, positionen,
                    static_cast<long long>(gelesen), zeilenSeite);
        std::printf("figures computed: %lld ms (sum of orders %s, margin %s)\n", static_cast<long long>(tStore),
                    z.Summe.Bestellungen.toString(2).toUtf8().constData(), z.Summe.Marge.toString(2).toUtf8().constData());
        std::printf("page filled (figures and grid): %lld ms\n", static_cast<long long>(tSeite));
        std::printf("bare queries: %lld ms\n", static_cast<long long>(tBar));
        std::printf("ratio page / bare queries: %.2f\n", tBar > 0 ? double(tSeite) / double(tBar) : 0.0);
        std::printf("monthly snapshot, expected cost of the project: %lld ms (%s)\n", static_cast<long long>(tVsp),
                    kosten.toString(2).toUtf8().constData());
        delete DBPro;
        delete DM1;
    } catch (const zdb::Error& e) {
        std::fprintf(stderr, "%s\n", e.message().toUtf8().constData());
        return 1;
    }
    return 0;
}
