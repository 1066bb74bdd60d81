// The cost structure page of the firm's large project (default 100 positions, 200,000 cost rows,
// one in ten expenses, with ordered amounts, planned services and external costs), against the
// page's inputs summed by bare SQL on the same engine. Prints the time of the figures, of filling
// the page, of the floor and the ratio.
//
//   bench_prokos [cost rows] [positions]
#include "core/data/DM1.h"
#include "BenchSupport.h"
#include "core/data/DmProDb.h"
#include "platform/MsgBox.h"
#include "platform/StringGrid.h"
#include "platform/db/Database.h"
#include "projects/figures/ProKosFrame.h"
#include "projects/figures/ProKosStore.h"
#include "shared/VarGlobal.h"
#include <QtCore/QElapsedTimer>
#include <QtCore/QTemporaryDir>
#include <QtWidgets/QApplication>
#include <cstdio>

namespace {

const int kProNr = firm::kLargeProjectNr;
const int kProId = firm::kLargeProjectId;

// The page's five inputs, summed per position by the engine: what a careful programmer would
// ask for to fill the same page.
qint64 bareSummen(zdb::Transaction& tr, qint64* gelesen)
{
    QElapsedTimer t;
    t.start();
    const QString pro = QString::number(kProId);
    qint64 n = 0;
    n += BenchLesen(tr, "SELECT O.PPO_ID, O.PPO_POS, O.PPO_DLPOS, O.PPO_BEZEICHNUNG, O.PPO_HWSATZ, E.ETS_ANSATZ FROM PPODATEN O "
                        "LEFT JOIN ETSDATEN E ON E.ETS_ID = O.PPO_ETSID WHERE O.PPO_PROID = " + pro);
    n += BenchLesen(tr, "SELECT B.BEB_PPOID, SUM(B.BEB_BETRAG) FROM BEBDATEN B JOIN PPODATEN O ON O.PPO_ID = B.BEB_PPOID "
                        "WHERE O.PPO_PROID = " + pro + " GROUP BY B.BEB_PPOID");
    n += BenchLesen(tr, "SELECT PKO_PPOID, SUM(PKO_KOSTEN), SUM(PKO_STD) FROM P" + QString::number(kProNr) +
                        "KOSTEN WHERE PKO_SPESEN = 0 GROUP BY PKO_PPOID");
    n += BenchLesen(tr, "SELECT HWK_PPOID, HWK_HSTID, SUM(HWK_BETRAG) FROM HWKDATEN WHERE HWK_PROID = " + pro +
                        " GROUP BY HWK_PPOID, HWK_HSTID");
    n += BenchLesen(tr, "SELECT DLK_PPOID, DLK_DSTID, SUM(DLK_BETRAG), SUM(DLK_STUNDEN) FROM DLKDATEN WHERE DLK_PROID = " +
                        pro + " GROUP BY DLK_PPOID, DLK_DSTID");
    tr.commitRetaining();
    *gelesen = n;
    return t.elapsed();
}

} // namespace

int main(int argc, char** argv)
{
    BenchApp app(argc, argv);
    firm::FirmScale umfang;
    if (argc > 1) umfang.costRows = atoi(argv[1]);
    if (argc > 2) umfang.costPositions = std::max(1, atoi(argv[2]));
    const int zeilen = umfang.costRows, positionen = umfang.costPositions;

    QTemporaryDir dir;
    try {
        DBBez = BenchFirma(dir, "prokos.fdb", firm::Staff | firm::Costs, umfang);
        DM1 = new TDM1();
        DBPro = new TDBPro(*DM1);
        // The stores read through DM1's transaction: they end in this block, before the data modules.
        {
            qint64 gelesen = 0;
            bareSummen(DM1->IB1, &gelesen);   // warms the engine's cache as the program finds it
            const qint64 tBar = bareSummen(DM1->IB1, &gelesen);

            QElapsedTimer t;
            t.start();
            ProKosStore store(DM1->IB1);
            const ProKosZahlen z = store.Kostenstruktur(kProNr, kProId);
            const qint64 tStore = t.elapsed();

            auto* frame = new TProKosFrm();
            frame->InitFrame();
            frame->resize(1200, 700);
            frame->show();
            QApplication::processEvents();
            t.restart();
            frame->LadeKostenUebersicht(kProNr, kProId);
            QApplication::processEvents();
            const qint64 tLeer = t.elapsed();
            BenchWarten([frame] { return frame->Laedt(); });
            QApplication::processEvents();
            const qint64 tSeite = t.elapsed();
            const int zeilenSeite = frame->SgKos->rowCount();
            delete frame;

            std::printf("cost rows %d, positions %d, rows of the summed queries %lld, page rows %d\n", zeilen, positionen,
                        static_cast<long long>(gelesen), zeilenSeite);
            std::printf("figures computed: %lld ms (sum of orders %s, margin %s)\n", static_cast<long long>(tStore),
                        z.Summe.Bestellungen.toString(2).toUtf8().constData(), z.Summe.Marge.toString(2).toUtf8().constData());
            std::printf("page usable, figures on their way: %lld ms\n", static_cast<long long>(tLeer));
            BenchFigur("page filled (figures read on the page's own attachment, grid)", double(tSeite), double(tBar),
                       "the page's five inputs (positions with rates; ordered amounts, booked costs and hours, external "
                       "costs, planned services) summed per position in SQL");
        }
        BenchEnde();
    } catch (const std::exception& e) {
        BenchEnde();
        return BenchFehler(e);
    }
    return 0;
}
