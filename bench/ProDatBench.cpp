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
#include "platform/db/NewDatabase.h"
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

void fuelle(const QString& path, int kunden, int projekte)
{
    zdb::Database db;
    db.open(path);
    zdb::Transaction tr(db);
    zdb::Query k(tr, "INSERT INTO KNRDATEN (KNR_ID, KNR_NUMMER, KNR_FIRMA) VALUES (?, ?, ?)");
    for (int i = 1; i <= kunden; ++i) {
        k.bind(0, i).bind(1, 1000 + i).bind(2, QString("Kunde %1 AG").arg(i, 5, 10, QChar('0')));
        k.exec();
    }
    zdb::Query p(tr, "INSERT INTO PRODATEN (PRO_ID, PRO_KNRID, PRO_NUMMER, PRO_BEZEICHNUNG, PRO_PSTID, PRO_ZAMID) "
                     "VALUES (?, ?, ?, ?, ?, ?)");
    zdb::Query t(tr, "INSERT INTO TPLDATEN (TPL_ID, TPL_PROID, TPL_NUMMER, TPL_TEXT) VALUES (?, ?, 0, 'Hauptauftrag')");
    zdb::Query d(tr, "INSERT INTO DLKDATEN (DLK_ID, DLK_PROID) VALUES (?, ?)");
    zdb::Query h(tr, "INSERT INTO HWKDATEN (HWK_ID, HWK_PROID) VALUES (?, ?)");
    for (int i = 1; i <= projekte; ++i) {
        // Every customer but a few has projects; one project in four is closed.
        p.bind(0, i).bind(1, 1 + (i * 7) % (kunden - kunden / 20)).bind(2, 100000 + i)
            .bind(3, QString("Projekt %1").arg(i)).bind(4, i % 4 == 0 ? 5 : 2).bind(5, i % 3 == 0 ? 5 : 1);
        p.exec();
        t.bind(0, i).bind(1, i);
        t.exec();
        if (i % 3 == 0) { d.bind(0, i).bind(1, i); d.exec(); }
        if (i % 5 == 0) { h.bind(0, i).bind(1, i); h.exec(); }
    }
    tr.commit();
}

// The rows the tree is made of, read by bare queries.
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
        zdb::Query q(tr, sql);
        for (q.open(); !q.eof(); q.next()) ++*zeilen;
    }
    tr.commit();
    return t.elapsed();
}

}

int main(int argc, char** argv)
{
    BenchApp app(argc, argv);
    const int kunden = argc > 1 ? atoi(argv[1]) : 2000;
    const int projekte = argc > 2 ? atoi(argv[2]) : 10000;
    QTemporaryDir dir;
    try {
        zdb::NewDatabaseOptions o;
        o.connection = dir.filePath("prodat.fdb");
        o.scriptDir = QStringLiteral(ZELTO_SOURCE_DIR "/db");
        o.adminLogin = "admin";
        zdb::createNewDatabase(o);
        fuelle(o.connection, kunden, projekte);
        qint64 zeilen = 0;
        bar(o.connection, &zeilen);   // warms the engine's cache as the program finds it
        const qint64 tBar = bar(o.connection, &zeilen);

        DBBez = o.connection;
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
        std::printf("bare queries of the tree's rows (%lld rows): %lld ms\n", static_cast<long long>(zeilen),
                    static_cast<long long>(tBar));
        std::printf("the window's own queries of the tree: %lld ms\n", static_cast<long long>(tStore));
        std::printf("window opened with its tree: %lld ms\n", static_cast<long long>(tOpen));
        std::printf("filter switched, tree rebuilt: %lld ms\n", static_cast<long long>(tFilter));
        std::printf("ratio (opening / bare queries): %.2f\n", tBar > 0 ? double(tOpen) / double(tBar) : 0.0);
        for (QMdiSubWindow* s : MainForm->Mdi()->subWindowList()) delete s;
        delete MainForm;
        MainForm = nullptr;
        delete DBPro;
        DBPro = nullptr;
        delete DM1;
        DM1 = nullptr;
    } catch (const zdb::Error& e) {
        std::fprintf(stderr, "%s\n", e.message().toUtf8().constData());
        return 1;
    }
    return 0;
}
