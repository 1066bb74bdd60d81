// Opening the project window on a firm's data (2,000 customers, 10,000 projects with orders,
// planned services and external costs): the window with its tree and the filter switched once,
// against the bare queries that read the same rows on the same engine. Prints both and the ratio.
//
//   bench_prodat [customers] [projects]
#include "core/app/MainForm.h"
#include "BenchSupport.h"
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
qint64 bar(const QString& path, qint64* zeilen)
{
    zdb::Database db;
    db.open(path);
    QElapsedTimer t;
    t.start();
    zdb::Transaction tr(db);
    *zeilen = 0;
    for (const char* sql : {"SELECT PRO_ID, PRO_NUMMER, PRO_BEZEICHNUNG, PRO_KNRID, PRO_ZAMID, PRO_PSTID FROM PRODATEN "
                            "WHERE PRO_PSTID < 5 ORDER BY PRO_NUMMER",
                            "SELECT TPL_PROID, COUNT(*) FROM TPLDATEN GROUP BY TPL_PROID",
                            "SELECT DLK_PROID, COUNT(*) FROM DLKDATEN GROUP BY DLK_PROID",
                            "SELECT HWK_PROID, COUNT(*) FROM HWKDATEN GROUP BY HWK_PROID",
                            "SELECT KNR_ID, KNR_FIRMA FROM KNRDATEN ORDER BY KNR_FIRMA"}) {
        *zeilen += BenchLesen(tr, sql);
    }
    tr.commit();
    return t.elapsed();
}

}

int main(int argc, char** argv)
{
    BenchApp app(argc, argv);
    firm::FirmScale umfang;
    if (argc > 1) umfang.customers = atoi(argv[1]);
    if (argc > 2) umfang.projects = atoi(argv[2]);
    const int kunden = umfang.customers, projekte = umfang.projects;
    QTemporaryDir dir;
    try {
        const QString pfad = BenchFirma(dir, "prodat.fdb", firm::Customers | firm::Projects, umfang);
        qint64 zeilen = 0;
        bar(pfad, &zeilen);   // warms the engine's cache as the program finds it
        const qint64 tBar = bar(pfad, &zeilen);

        DBBez = pfad;
        PfadDB = dir.path();
        DM1 = new TDM1();
        DBPro = new TDBPro(*DM1);
        MainForm = new TMainForm();
        TMainForm::RegisterZeltoForms();
        AktBenId = 1;
        AktSegId = 1;
        for (auto& m : Men) m.MenRw = m.MenRo = true;
        QElapsedTimer t;
        t.start();
        {
            ProDatStore store(DM1->IB1);
            store.LadeBaum(true);
        }
        const qint64 tStore = t.elapsed();
        t.restart();
        MainForm->LadeForm(10);
        TProDatDlg* d = nullptr;
        for (QMdiSubWindow* s : MainForm->Mdi()->subWindowList())
            if (auto* w = qobject_cast<TProDatDlg*>(s->widget())) d = w;
        if (!d) throw zdb::Error("Das Projektfenster wurde nicht geöffnet.");
        d->FormActivate();
        const qint64 tOpen = t.elapsed();
        t.restart();
        d->BtnOAuftraege->trigger();
        const qint64 tFilter = t.elapsed();
        int knoten = 0;
        for (QTreeWidgetItemIterator it(d->TV1); *it; ++it) ++knoten;

        std::printf("customers %d, projects %d, tree nodes after the filter %d\n", kunden, projekte, knoten);
        std::printf("the window's own queries of the tree: %lld ms\n", static_cast<long long>(tStore));
        std::printf("filter switched, tree rebuilt: %lld ms\n", static_cast<long long>(tFilter));
        BenchFigur("window opened with its tree", double(tOpen), double(tBar),
                   qPrintable(QString("the bare queries of the tree's rows (open projects, orders, planned services, "
                                      "external costs, customers; %1 rows), every field fetched").arg(zeilen)));
        BenchEnde();
    } catch (const std::exception& e) {
        return BenchFehler(e);
    }
    return 0;
}
