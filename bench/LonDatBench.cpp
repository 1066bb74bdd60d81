// Opening the payroll window on a firm (200 staff in their departments, ten years of monthly
// payroll runs with their payslips): the program started and logged in as ZeltoMain does, then
// the window's first opening after the start and later openings, each timed from the click until
// the window is painted with its tree, beside the rows' floor: the bare queries of the tree's
// rows and of the wage rows and runs the window shows (reading, no window). Goal: under 300 ms.
//
//   bench_londat [DATABASE.fdb]      (a copy is used; without one a firm is filled)
#include "BenchProgramm.h"
#include "platform/db/Database.h"
#include <QtCore/QElapsedTimer>
#include <QtCore/QTemporaryDir>
#include <QtWidgets/QTreeWidget>
#include <cstdio>

namespace {

// The rows of the tree and of the window's wage rows and runs, read by bare queries with every
// field fetched, on an attachment of its own.
double bar(const QString& pfad, qint64* zeilen)
{
    return BenchBarLesen(pfad, {"SELECT G.GRP_ID, G.GRP_NAME, M.MAB_ID, M.MAB_NAME FROM GRPDATEN G "
                                "LEFT JOIN MABDATEN M ON M.MAB_GRPID = G.GRP_ID ORDER BY G.GRP_NAME, M.MAB_NAME",
                                "SELECT L.LOL_ID, L.LOL_MABID, G.LGN_BEZEICHNUNG FROM LOLDATEN L "
                                "JOIN LGNDATEN G ON G.LGN_ID = L.LOL_LGNID WHERE G.LGN_STATUS = 2 ORDER BY G.LGN_DATUM",
                                "SELECT L.LOL_ID, L.LOL_LGNID, M.MAB_NAME FROM LOLDATEN L "
                                "JOIN LGNDATEN G ON G.LGN_ID + 0 = L.LOL_LGNID JOIN MABDATEN M ON M.MAB_ID = L.LOL_MABID "
                                "WHERE G.LGN_STATUS = 1 ORDER BY M.MAB_NAME",
                                "SELECT * FROM LONDATEN", "SELECT * FROM LGNDATEN"}, zeilen);
}

int knoten(QWidget* w)
{
    auto* tv = w ? w->findChild<QTreeWidget*>("TV1") : nullptr;
    int n = 0;
    if (tv)
        for (QTreeWidgetItemIterator it(tv); *it; ++it) ++n;
    return n;
}

}

int main(int argc, char** argv)
{
    QTemporaryDir dir;
    BenchProgrammApp app(argc, argv, dir);
    TStartUp start;
    try {
        const QString pfad = argc > 1 ? BenchKopie(dir, QString::fromLocal8Bit(argv[1]), "londat.fdb")
                                      : BenchFirma(dir, "londat.fdb", firm::Staff | firm::Weeks | firm::Payroll);
        qint64 zeilen = 0;
        bar(pfad, &zeilen);   // the engine's cache as the program finds it
        const double tBar = BenchBesteVon(3, [&] { return bar(pfad, &zeilen); });

        const double gestartet = BenchProgrammStarten(start, dir, pfad);
        std::printf("the program started and logged in: %.0f ms\n", gestartet);
        QWidget* w = nullptr;
        QElapsedTimer t;
        t.start();
        const double erste = BenchKlick(33, "TV1", &w);
        const int n = knoten(w);
        // The payslips of completed runs follow once the window is visible.
        int voll = n;
        while (voll == n && t.elapsed() < 10000) {
            QCoreApplication::processEvents(QEventLoop::AllEvents, 20);
            voll = knoten(w);
        }
        const double komplett = BenchMs(t);
        BenchAlleSchliessen();
        const double spaeter = BenchBesteVon(3, [] {
            const double ms = BenchKlick(33, "TV1");
            BenchAlleSchliessen();
            return ms;
        });
        std::printf("payroll window: %d tree nodes painted, %d with the payslips added after the painting, complete after "
                    "%.1f ms\n", n, voll, komplett);
        BenchOeffnungen("payroll window", erste, spaeter, tBar,
                        qPrintable(QString("the rows' floor (reading, no window): the bare queries of the tree's departments, "
                                           "employees, payslips and runs and of the wage rows and runs (%1 rows), every field "
                                           "fetched, best of 3")
                                       .arg(zeilen)));
    } catch (const std::exception& e) {
        return BenchFehler(e);
    }
    return 0;
}
