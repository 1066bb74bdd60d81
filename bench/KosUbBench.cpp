// Opening the project cost overview on the firm's large project (default 200,000 cost rows: hours
// of 100 employees over the last three years with their time lines, one row in ten expenses, and
// external costs), against the bare queries that read the same rows on the same engine. Prints
// the time of the overview's computation, of opening the window, of the bare queries and the ratio.
//
//   bench_kosub [cost rows]
#include "core/data/DM1.h"
#include "BenchSupport.h"
#include "core/data/DmProDb.h"
#include "core/data/DmZefDb.h"
#include "core/print/PrintForms.h"
#include "platform/LineFile.h"
#include "platform/MsgBox.h"
#include "platform/db/Database.h"
#include "projects/costs/KosUbDialog.h"
#include "projects/costs/KosUbStore.h"
#include "shared/VarGlobal.h"
#include <QtCore/QDir>
#include <QtCore/QElapsedTimer>
#include <QtCore/QTemporaryDir>
#include <QtWidgets/QApplication>
#include <cstdio>

namespace {

const int kProNr = firm::kLargeProjectNr;
QList<int> kJahre;   // the years of the cost rows

// The rows the overview needs, read by bare statements: every field of every row fetched.
qint64 bareAbfragen(zdb::Transaction& tr, qint64* gelesen)
{
    const QString kosten = "P" + QString::number(kProNr) + "KOSTEN";
    QElapsedTimer t;
    t.start();
    qint64 n = 0;
    auto lies = [&](const QString& sql) { n += BenchLesen(tr, sql); };
    lies("SELECT PKO_ID, PKO_PERNR, PKO_JAHR, PKO_KW, PKO_PPOID, PKO_AZEIT, PKO_KOSTEN FROM " + kosten + " WHERE PKO_SPESEN <> 0");
    for (int j : kJahre)
        lies("SELECT K.PKO_ID, K.PKO_PERNR, K.PKO_KW, K.PKO_PPOID, K.PKO_AZEIT, K.PKO_STDSATZ1, Z.ZPO_BEZEICHNUNG, "
             "Z.ZPO_TMO, Z.ZPO_TDI, Z.ZPO_TMI, Z.ZPO_TDO, Z.ZPO_TFR, Z.ZPO_TSA, Z.ZPO_TSO FROM " + kosten + " K JOIN " +
             TDBZef::ZpoTabelle(j) + " Z ON Z.ZPO_ID = K.PKO_ZPOID WHERE K.PKO_JAHR = " + QString::number(j) +
             " AND K.PKO_SPESEN = 0");
    lies("SELECT HWK_PPOID, HWK_DATUM, HWK_TEXT, HWK_BETRAG FROM HWKDATEN WHERE HWK_PROID = " + QString::number(firm::kLargeProjectId) +
         " AND HWK_HSTID = 4");
    *gelesen = n;
    return t.elapsed();
}

} // namespace

int main(int argc, char** argv)
{
    BenchApp app(argc, argv);
    firm::FirmScale umfang;
    if (argc > 1) umfang.costRows = atoi(argv[1]);
    const int zeilen = umfang.costRows;
    const int bis = QDate::currentDate().year();
    for (int j = bis - umfang.costYears + 1; j <= bis; ++j) kJahre << j;

    QTemporaryDir dir;
    try {
        const QString pfad = BenchFirma(dir, "kosub.fdb", firm::Staff | firm::Costs, umfang);
        DBBez = pfad;
        DM1 = new TDM1();
        DBPro = new TDBPro(*DM1);
        DBZef = new TDBZef(*DM1);
        DBZef->CheckZeitErfassTabellen(true, false);
        CreatePrintForms(nullptr);

        PfadDB = dir.path();
        AktPwPerNr = "1";
        QDir().mkpath(PfadDB + "/Profiles");
        LineFile::write(PfadDB + "/Profiles/1KosFilter.Ini",
                        {"StartDatum = 01.01." + QString::number(kJahre.first()), "EndDatum = 31.12." + QString::number(bis),
                         "AktProId = " + QString::number(firm::kLargeProjectId)});

        qint64 gelesen = 0;
        bareAbfragen(DM1->IB1, &gelesen);   // warms the engine's cache as the program finds it
        const qint64 tBar = bareAbfragen(DM1->IB1, &gelesen);

        KosUbStore store(DM1->IB1);
        KosFilter f;
        store.LadeFilter(f);
        QElapsedTimer t;
        t.start();
        const KosUebersicht u = store.ZeigeKosten(f);
        const qint64 tStore = t.elapsed();

        t.restart();
        auto* fenster = new TKosUbDlg(nullptr);
        fenster->show();
        QApplication::processEvents();
        const qint64 tFenster = t.elapsed();
        const size_t angezeigt = fenster->Zeilen().size();
        delete fenster;

        std::printf("cost rows %d, rows read by the bare queries %lld, overview lines %zu (window %zu)\n", zeilen,
                    static_cast<long long>(gelesen), u.Zeilen.size(), angezeigt);
        std::printf("overview computed: %lld ms\n", static_cast<long long>(tStore));
        std::printf("window opened (filter files, overview, grid): %lld ms\n", static_cast<long long>(tFenster));
        BenchFigur("window opened", double(tFenster), double(tBar),
                   "the bare queries of the overview's rows (expenses, hours joined with their time lines per year, "
                   "external costs), every field of every row fetched");
        FreePrintForms();
        BenchEnde();
    } catch (const std::exception& e) {
        return BenchFehler(e);
    }
    return 0;
}
