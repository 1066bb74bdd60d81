// Opening the project window on a firm's data (2,000 customers, 10,000 projects with orders,
// planned services and external costs): the program started and logged in as ZeltoMain does,
// then the time from the click until the window with its tree is painted, on the first opening
// after the start and on later ones, and the filter switched once, beside the bare queries that
// read the tree's rows on the same engine (the rows' floor: reading, no window). Prints each with
// the ratio; goal: painted under 300 ms, the first opening too.
//
//   bench_prodat [customers] [projects]
//   bench_prodat DATABASE.fdb      (a copy of an existing firm's database, e.g. /work/firm/firm.fdb)
#include "core/app/MainForm.h"
#include "BenchProgramm.h"
#include "core/data/DM1.h"
#include "core/data/DmProDb.h"
#include "platform/MsgBox.h"
#include "platform/db/Database.h"
#include "projects/window/ProDatDialog.h"
#include "projects/window/ProDatStore.h"
#include "shared/VarGlobal.h"
#include <QtCore/QElapsedTimer>
#include <QtCore/QTemporaryDir>
#include <QtGui/QAction>
#include <QtWidgets/QApplication>
#include <QtWidgets/QMdiArea>
#include <QtWidgets/QMdiSubWindow>
#include <QtWidgets/QTreeWidget>
#include <cstdio>

namespace {

// The rows the tree is made of, read by bare queries with every field fetched.
double bar(const QString& path, qint64* zeilen)
{
    return BenchBarLesen(path, {"SELECT PRO_ID, PRO_NUMMER, PRO_BEZEICHNUNG, PRO_KNRID, PRO_ZAMID, PRO_PSTID FROM PRODATEN "
                                "WHERE PRO_PSTID < 5 ORDER BY PRO_NUMMER",
                                "SELECT PKON_PROID, COUNT(*) FROM PKONDATEN GROUP BY PKON_PROID",
                                "SELECT TPL_PROID, COUNT(*) FROM TPLDATEN GROUP BY TPL_PROID",
                                "SELECT DLK_PROID, COUNT(*) FROM DLKDATEN GROUP BY DLK_PROID",
                                "SELECT HWK_PROID, COUNT(*) FROM HWKDATEN GROUP BY HWK_PROID",
                                "SELECT KNR_ID, KNR_FIRMA FROM KNRDATEN ORDER BY KNR_FIRMA"}, zeilen);
}

}

int main(int argc, char** argv)
{
    QTemporaryDir dir;
    BenchProgrammApp app(argc, argv, dir);
    TStartUp start;
    firm::FirmScale umfang;
    const QString quelle = argc > 1 && QString(argv[1]).endsWith(".fdb", Qt::CaseInsensitive) ? QString(argv[1]) : QString();
    if (argc > 1 && quelle.isEmpty()) umfang.customers = atoi(argv[1]);
    if (argc > 2) umfang.projects = atoi(argv[2]);
    try {
        const QString pfad = quelle.isEmpty() ? BenchFirma(dir, "prodat.fdb", firm::Customers | firm::Projects, umfang)
                                              : BenchKopie(dir, quelle, "prodat.fdb");
        qint64 zeilen = 0;
        bar(pfad, &zeilen);   // warms the engine's cache as the program finds it
        const double tBar = BenchBesteVon(3, [&] { return bar(pfad, &zeilen); });

        const double gestartet = BenchProgrammStarten(start, dir, pfad);
        std::printf("the program started and logged in: %.0f ms\n", gestartet);
        QWidget* w = nullptr;
        const double erste = BenchKlick(10, "TV1", &w);
        auto* d = qobject_cast<TProDatDlg*>(w);
        if (!d) throw zdb::Error("Das Projektfenster wurde nicht geöffnet.");
        int knotenOffen = 0;
        for (QTreeWidgetItemIterator it(d->TV1); *it; ++it) ++knotenOffen;
        BenchAlleSchliessen();
        const double spaeter = BenchBesteVon(3, [] {
            const double ms = BenchKlick(10, "TV1");
            BenchAlleSchliessen();
            return ms;
        });

        const int kunden = int(zdb::selectValue(DM1->IB1, "SELECT COUNT(*) FROM KNRDATEN").toInt());
        const int projekte = int(zdb::selectValue(DM1->IB1, "SELECT COUNT(*) FROM PRODATEN WHERE PRO_ID <> 0").toInt());
        QElapsedTimer t;
        t.start();
        {
            ProDatStore store(DM1->IB1);
            store.LadeBaum(true);
        }
        const qint64 tStore = t.elapsed();
        BenchKlick(10, "TV1", &w);
        d = qobject_cast<TProDatDlg*>(w);
        t.restart();
        d->BtnOAuftraege->trigger();
        const qint64 tFilter = t.elapsed();
        int knoten = 0;
        for (QTreeWidgetItemIterator it(d->TV1); *it; ++it) ++knoten;
        BenchAlleSchliessen();

        std::printf("customers %d, projects %d; tree nodes built: %d at the opening, %d after the filter\n", kunden,
                    projekte, knotenOffen, knoten);
        std::printf("the window's own queries of the tree: %lld ms\n", static_cast<long long>(tStore));
        std::printf("filter switched, tree rebuilt: %lld ms\n", static_cast<long long>(tFilter));
        BenchOeffnungen("project window", erste, spaeter, tBar,
                        qPrintable(QString("the rows' floor (reading, no window): the bare queries of the tree's rows (open "
                                           "projects, project addresses, orders, planned services, external costs, "
                                           "customers; %1 rows), every field fetched, best of 3").arg(zeilen)));
    } catch (const std::exception& e) {
        return BenchFehler(e);
    }
    return 0;
}
