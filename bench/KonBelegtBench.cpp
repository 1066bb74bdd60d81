// Which companies and contact persons of the address book are in use (by projects as invoice
// addresses, by external costs as suppliers), on a firm's address book, customers and projects:
// the address data module's one query per set, against the bare query of the same view.
//
//   bench_konbelegt [companies]
#include "core/data/DM1.h"
#include "BenchSupport.h"
#include "core/data/DmKonDb.h"
#include "core/forms/FmBldDialog.h"
#include "platform/MsgBox.h"
#include "platform/db/Database.h"
#include "shared/VarGlobal.h"
#include <QtCore/QElapsedTimer>
#include <QtCore/QTemporaryDir>
#include <QtWidgets/QApplication>
#include <cstdio>

int main(int argc, char** argv)
{
    BenchApp app(argc, argv);
    firm::FirmScale umfang;
    if (argc > 1) umfang.companies = atoi(argv[1]);

    QTemporaryDir dir;
    try {
        const QString pfad = BenchFirma(dir, "kon.fdb", firm::Addresses | firm::Customers | firm::Projects, umfang);

        DBBez = pfad;
        CreateFmBldDlg();
        DM1 = new TDM1();
        DBKon = new TDBKon(*DM1);

        // The bare view queries, once to warm the engine's cache as the program finds it.
        auto bar = [](const char* sql) {
            QElapsedTimer t;
            t.start();
            BenchLesen(DM1->IB1, sql);
            DM1->IB1.commitRetaining();
            return BenchMs(t);
        };
        // The floor is the same union the module runs, bare; the views, which probe every row of
        // the address book, are printed beside it for comparison.
        bar(TDBKon::KopBelegtSql);
        bar(TDBKon::KonBelegtSql);
        const double barKop = bar(TDBKon::KopBelegtSql);
        const double barKon = bar(TDBKon::KonBelegtSql);
        const double viewKop = bar("SELECT KOP_ID FROM KOP_BELEGT");
        const double viewKon = bar("SELECT KON_ID FROM KON_BELEGT");

        QElapsedTimer t;
        t.start();
        const bool kopOk = DBKon->LadeDelKop();
        const double tKop = BenchMs(t);
        t.restart();
        const bool konOk = DBKon->LadeDelKon();
        const double tKon = BenchMs(t);

        std::printf("companies %d, contact persons %d; in use: %lld persons, %lld companies\n", umfang.companies,
                    umfang.companies * umfang.personsPerCompany, static_cast<long long>(FmBldDlg->LBKop.size()),
                    static_cast<long long>(FmBldDlg->LBKon.size()));
        BenchFigur("contact persons in use", tKop, barKop, "the same union of the referring columns, bare");
        BenchFigur("companies in use", tKon, barKon, "the same union of the referring columns, bare");
        std::printf("for comparison, the views bare: KOP_BELEGT %.1f ms, KON_BELEGT %.1f ms\n", viewKop, viewKon);
        if (!kopOk || !konOk) std::printf("the in-use sets could not be read\n");
        BenchEnde();
    } catch (const std::exception& e) {
        return BenchFehler(e);
    }
    return 0;
}
