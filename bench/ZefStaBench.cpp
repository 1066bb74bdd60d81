// The hours statistics of a year for the whole firm over a year cost table of 1,000,000 rows
// (default; the firm's staff and projects and this year's cost table of the firm-scale filler:
// hours on 8 overhead positions, without a position and on 2,000 customer positions, one row in
// ten expenses), against the bare grouped query
// over the same rows on the same engine. Prints the times of the statistics (all employees, one
// department, one employee), of opening the window, of the bare query, and the ratio.
//
//   bench_zefsta [cost rows [picture.png]]
#include "core/data/DM1.h"
#include "platform/StringGrid.h"
#include "BenchSupport.h"
#include "core/data/DmProDb.h"
#include "core/print/PrintForms.h"
#include "core/print/PrnPrevDialog.h"
#include "platform/print/PrintPreview.h"
#include "platform/db/Database.h"
#include "shared/VarGlobal.h"
#include "timerecording/statistics/ZefStaDialog.h"
#include "timerecording/statistics/ZefStaStore.h"
#include "timerecording/statistics/ZefUbDrucken.h"
#include <QtCore/QElapsedTimer>
#include <QtCore/QTemporaryDir>
#include <QtWidgets/QApplication>
#include <cstdio>
#include <ctime>

namespace {

// The year of the filled cost table.
const int kJahr = QDate::currentDate().year();

// Wall time and the process's processor time (the embedded engine works in this process): on a
// machine busy with other work the processor time shows what the statement itself costs.
struct Messung {
    QElapsedTimer wand;
    std::clock_t cpu0;
    Messung() : cpu0(std::clock()) { wand.start(); }
    qint64 ms() const { return wand.elapsed(); }
    qint64 cpuMs() const { return qint64(std::clock() - cpu0) * 1000 / CLOCKS_PER_SEC; }
};
struct Zeit {
    qint64 ms = 0, cpu = 0;
};
Zeit zeit(const Messung& m) { return {m.ms(), m.cpuMs()}; }

// The floor: the year's hours rows grouped by week and position, every group fetched.
Zeit bareAbfrage(zdb::Transaction& tr, qint64* gruppen)
{
    Messung m;
    *gruppen = BenchLesen(tr, "SELECT JKO_KW, JKO_PPOID, SUM(JKO_STD), SUM(JKO_KOSTEN) FROM J" + QString::number(kJahr) +
                                  "KOSTEN WHERE JKO_SPESEN = 0 GROUP BY JKO_KW, JKO_PPOID");
    return zeit(m);
}

Zeit statistik(int typ, const QString& schluessel, Decimal* stunden)
{
    ZefStaStore store(DM1->IB1);
    const std::vector<ZefStaPosition> pos = store.GkPositionen();
    Messung m;
    const ZefStatistik s = store.Rechne(kJahr, pos, typ, schluessel);
    const Zeit ms = zeit(m);
    Decimal summe(0, 2);
    for (int m = 0; m < 12; ++m) summe += s.GkSumme(m) + s.KundenStunden[size_t(m)];
    *stunden = summe;
    return ms;
}

} // namespace

int main(int argc, char** argv)
{
    BenchApp app(argc, argv);
    const int zeilen = argc > 1 ? atoi(argv[1]) : 1000000;

    QTemporaryDir dir;
    try {
        firm::FirmScale umfang;
        umfang.yearCostRows = zeilen;
        const QString pfad = BenchFirma(dir, "zefsta.fdb", firm::Staff | firm::Projects | firm::YearCosts, umfang);
        DBBez = pfad;
        DM1 = new TDM1();
        DBPro = new TDBPro(*DM1);
        CreatePrintForms(nullptr);
        // The number formats of a workstation of the firm.
        MFormat = QLocale(QLocale::German, QLocale::Switzerland);
        AktMenNr = 23;
        Men[23].MenRw = true;

        qint64 gruppen = 0;
        const Zeit tKalt = bareAbfrage(DM1->IB1, &gruppen);   // reads the table into the cache once
        const Zeit tBar = bareAbfrage(DM1->IB1, &gruppen);
        Decimal h;
        const Zeit tAlle = statistik(0, {}, &h);
        const Decimal alle = h;
        const Zeit tAbteilung = statistik(1, "3", &h);
        const Decimal abteilung = h;
        const Zeit tEiner = statistik(2, QString::number(firm::kFirstPerNr + 4), &h);
        const Decimal einer = h;

        // The window as the user sees it: painted at once, the figures filled in when they arrive
        // from the window's own attachment.
        Messung m;
        auto* fenster = new TZefStaDlg(nullptr);
        fenster->resize(1500, 800);
        fenster->show();
        BenchBisGemalt(fenster->Sg1->viewport());
        const Zeit tSichtbar = zeit(m);
        const bool warLeer = fenster->Laedt();
        BenchWarten([fenster] { return fenster->Laedt(); });
        const Zeit tFenster = zeit(m);
        // Closing while the figures are on their way: the read is cancelled in the engine.
        fenster->Rechne();
        Messung z;
        delete fenster;
        const Zeit tSchliessen = zeit(z);
        fenster = new TZefStaDlg(nullptr);
        fenster->resize(1500, 800);
        fenster->show();
        BenchWarten([fenster] { return fenster->Laedt(); });
        // With a file name as second argument: a picture of the window on these rows.
        if (argc > 2) {
            fenster->Filter = {1, "3"};
            fenster->Rechne();
            BenchWarten([fenster] { return fenster->Laedt(); });
            QApplication::processEvents();
            fenster->grab().save(QString::fromLocal8Bit(argv[2]));
            fenster->ZeigeGraphik(true);
            QApplication::processEvents();
            fenster->grab().save(QString::fromLocal8Bit(argv[2]).replace(".png", "-graphik.png"));
            // And the table as printed, into a PDF beside the pictures.
            PrnPrevDlg->PP1->setDirectPrint(false);
            DruckeStatistikTabelle(fenster->Caption(), fenster->AnzGkPos(), *fenster->Sg1);
            PrnPrevDlg->PP1->saveAsPdf(QString::fromLocal8Bit(argv[2]).replace(".png", ".pdf"));
            DruckeStatistikGraphik(*fenster);
            PrnPrevDlg->PP1->saveAsPdf(QString::fromLocal8Bit(argv[2]).replace(".png", "-graphik.pdf"));
        }
        delete fenster;

        auto zeile = [](const char* was, const Zeit& z, const QString& dazu = {}) {
            std::printf("%-58s %6lld ms (processor %6lld ms)%s\n", was, static_cast<long long>(z.ms),
                        static_cast<long long>(z.cpu), qPrintable(dazu));
        };
        std::printf("cost rows %d, groups of the bare query %lld\n", zeilen, static_cast<long long>(gruppen));
        zeile("bare grouped query, first read:", tKalt);
        zeile("bare grouped query:", tBar);
        zeile("statistics, all employees:", tAlle, "  " + alle.toString() + " hours");
        zeile("statistics, one department:", tAbteilung, "  " + abteilung.toString() + " hours");
        zeile("statistics, one employee:", tEiner, "  " + einer.toString() + " hours");
        zeile("window painted (figures on their way):", tSichtbar, warLeer ? "" : "  (the figures were there already)");
        zeile("window with its figures in grid and chart:", tFenster);
        zeile("window closed while its figures were read:", tSchliessen);
        auto quote = [](qint64 a, qint64 b) { return b > 0 ? double(a) / double(b) : 0.0; };
        std::printf("ratio statistics (all) / bare query: %.2f (processor %.2f)\n", quote(tAlle.ms, tBar.ms),
                    quote(tAlle.cpu, tBar.cpu));
        std::printf("ratio window with figures / bare query: %.2f (processor %.2f); goal 1.2\n", quote(tFenster.ms, tBar.ms),
                    quote(tFenster.cpu, tBar.cpu));
        FreePrintForms();
        BenchEnde();
    } catch (const std::exception& e) {
        return BenchFehler(e);
    }
    return 0;
}
