// The business figures and the revenue per customer on firm-scale data (5,000 invoices over ten
// years of 10,000 projects of 2,000 customers, their orders and external costs): a year's figures
// computed as the window does, and the ten years' revenue of all customers. Each against the bare
// SQL of the same sums: one statement per figure grouped by month, and one grouped statement for
// the revenue.
//
//   bench_umsdat [runs]
#include "BenchSupport.h"
#include "accounting/figures/FirUmsDialog.h"
#include "accounting/figures/FirUmsStore.h"
#include "accounting/figures/UmsDatDialog.h"
#include "accounting/figures/UmsDatStore.h"
#include <QtCore/QElapsedTimer>
#include <QtCore/QTemporaryDir>
#include <algorithm>
#include <cstdio>

namespace {

// The year's figures by bare statements, grouped by month of the one date each needs.
const char* kJahr[] = {
    "SELECT EXTRACT(MONTH FROM T.TPL_DATUM), SUM(B.BEB_BETRAG) FROM TPLDATEN T JOIN BEBDATEN B ON B.BEB_TPLID = T.TPL_ID "
    "WHERE T.TPL_DATUM >= '%1-01-01' AND T.TPL_DATUM < '%2-01-01' GROUP BY 1",
    "SELECT EXTRACT(MONTH FROM Z.ZAP_IDATUM), SUM(Z.ZAP_BETRAG) FROM ZAPDATEN Z JOIN PRODATEN P ON P.PRO_ID = Z.ZAP_PROID "
    "WHERE P.PRO_ZAMID = 5 AND Z.ZAP_IDATUM >= '%1-01-01' AND Z.ZAP_IDATUM < '%2-01-01' GROUP BY 1",
    "SELECT EXTRACT(MONTH FROM ZAP_IDATUM), SUM(ZAP_BETRAG) FROM ZAPDATEN WHERE ZAP_IDATUM >= '%1-01-01' "
    "AND ZAP_IDATUM < '%2-01-01' GROUP BY 1",
    "SELECT EXTRACT(MONTH FROM ZAP_PDATUM), SUM(ZAP_BETRAG) FROM ZAPDATEN WHERE ZAP_PDATUM >= '%1-01-01' "
    "AND ZAP_PDATUM < '%2-01-01' AND (ZAP_RECHNR IS NULL OR ZAP_RECHNR = '') GROUP BY 1",
    "SELECT EXTRACT(MONTH FROM HWK_DATUM), SUM(HWK_BETRAG) FROM HWKDATEN WHERE HWK_DATUM >= '%1-01-01' "
    "AND HWK_DATUM < '%2-01-01' GROUP BY 1",
    "SELECT EXTRACT(MONTH FROM DATEADD(DAY, COALESCE(P.PRO_ZFRIST, 30), Z.ZAP_IDATUM)), SUM(Z.ZAP_BETRAG) FROM ZAPDATEN Z "
    "JOIN PRODATEN P ON P.PRO_ID = Z.ZAP_PROID WHERE DATEADD(DAY, COALESCE(P.PRO_ZFRIST, 30), Z.ZAP_IDATUM) >= '%1-01-01' "
    "AND DATEADD(DAY, COALESCE(P.PRO_ZFRIST, 30), Z.ZAP_IDATUM) < '%2-01-01' GROUP BY 1",
    "SELECT EXTRACT(MONTH FROM ZAP_ZDATUM), SUM(ZAP_BETRAG) FROM ZAPDATEN WHERE ZAP_ZDATUM >= '%1-01-01' "
    "AND ZAP_ZDATUM < '%2-01-01' GROUP BY 1",
    "SELECT EXTRACT(MONTH FROM G.LGN_DATUM), SUM(L.LOL_MONATSLOHN), SUM(L.LOL_SPESEN), SUM(L.LOL_ABZBPK) FROM LGNDATEN G "
    "JOIN LOLDATEN L ON L.LOL_LGNID = G.LGN_ID WHERE G.LGN_DATUM >= '%1-01-01' AND G.LGN_DATUM < '%2-01-01' GROUP BY 1",
};
// One row per customer and year. %1 is the first year and %2 the year after the last, so the
// half-open range takes in all of 31 December, whatever time of day is stored. The test on
// ZAP_RECHNR also drops rows where it is NULL, since a comparison with NULL is never true.
const char* kUmsatz =
    "SELECT P.PRO_KNRID, EXTRACT(YEAR FROM Z.ZAP_IDATUM), SUM(Z.ZAP_BETRAG) FROM ZAPDATEN Z JOIN PRODATEN P "
    "ON P.PRO_ID = Z.ZAP_PROID WHERE Z.ZAP_IDATUM >= '%1-01-01' AND Z.ZAP_IDATUM < '%2-01-01' AND Z.ZAP_RECHNR <> '' "
    "GROUP BY 1, 2";

}  // namespace

// Each floor is measured before the store and the window it is compared with, all on the one
// database filled at the start. The floors and the store runs end with commitRetaining inside the
// measured time, so both sides of those ratios carry that cost.
int main(int argc, char** argv)
{
    BenchApp app(argc, argv);
    // Without an argument there are 5 runs; text that is no number gives 0 from atoi and is raised
    // to 1.
    const int runs = argc > 1 ? std::max(1, atoi(argv[1])) : 5;
    // Declared outside the try block, so the directory with the database still exists while the
    // handler below runs.
    QTemporaryDir dir;
    try {
        // TDM1 takes no path, so the global is set before it is built; TDBPro in turn needs the
        // finished DM1.
        DBBez = BenchFirma(dir, "umsdat.fdb", firm::Staff | firm::Customers | firm::Projects | firm::Invoices);
        DM1 = new TDM1();
        DBPro = new TDBPro(*DM1);
        PfadDB = dir.path();
        AktMenNr = 16;
        Men[16].MenRw = true;
        Men[9].MenRw = true;
        const int jahr = QDate::currentDate().year();

        const double floorJahr = BenchBesteVon(runs, [&] {
            QElapsedTimer t;
            t.start();
            // The first arg fills every %1 and the second every %2: for 2025 the dates run from
            // 2025-01-01 up to, but not including, 2026-01-01.
            for (const char* s : kJahr) BenchLesen(DM1->IB1, QString(s).arg(jahr).arg(jahr + 1));
            DM1->IB1.commitRetaining();
            return BenchMs(t);
        });
        const double rechnen = BenchBesteVon(runs, [&] {
            QElapsedTimer t;
            t.start();
            UmsDatStore(DM1->IB1).Rechne(jahr, {});
            DM1->IB1.commitRetaining();
            return BenchMs(t);
        });
        // The clock covers building, showing and the first round of events; it is read before
        // close, so closing and destroying the window do not count.
        const double fenster = BenchBesteVon(runs, [] {
            QElapsedTimer t;
            t.start();
            TUmsDatDlg w;
            w.resize(1400, 900);
            w.show();
            QApplication::processEvents();
            const double ms = BenchMs(t);
            w.close();
            return ms;
        });
        // Kept outside the lambda so that the count of the last run is still there for the
        // printout.
        qint64 zeilen = 0;
        const double floorUmsatz = BenchBesteVon(runs, [&] {
            QElapsedTimer t;
            t.start();
            // Ten calendar years including the current one: for 2025 the range is 2016-01-01 up
            // to, but not including, 2026-01-01.
            zeilen = BenchLesen(DM1->IB1, QString(kUmsatz).arg(jahr - 9).arg(jahr + 1));
            // The grouped statement yields only customer ids, and only of customers with invoices
            // in the range; names and the remaining customers need this second read.
            BenchLesen(DM1->IB1, "SELECT KNR_ID, KNR_FIRMA, KNR_NUMMER FROM KNRDATEN ORDER BY KNR_FIRMA");
            DM1->IB1.commitRetaining();
            return BenchMs(t);
        });
        std::size_t kunden = 0;
        const double umsatz = BenchBesteVon(runs, [&] {
            QElapsedTimer t;
            t.start();
            // The result is a temporary, so freeing it falls into the measured time as well.
            kunden = FirUmsStore(DM1->IB1).Rechne(jahr).size();
            DM1->IB1.commitRetaining();
            return BenchMs(t);
        });
        const double umsatzFenster = BenchBesteVon(runs, [] {
            QElapsedTimer t;
            t.start();
            TFirUmsDlg w;
            w.resize(1500, 900);
            w.show();
            QApplication::processEvents();
            const double ms = BenchMs(t);
            w.close();
            return ms;
        });
        // The two counts differ in kind: a customer with invoices in three of the ten years adds
        // three sums to the first.
        std::printf("customer-year sums %lld, customers listed %zu\n", static_cast<long long>(zeilen), kunden);
        // Computing and window share one floor, so the gap between their two lines shows what the
        // window adds.
        BenchFigur("a year's business figures computed", rechnen, floorJahr, "eight statements grouped by month");
        BenchFigur("business figures window opens", fenster, floorJahr, "eight statements grouped by month");
        BenchFigur("revenue of all customers over ten years", umsatz, floorUmsatz, "one grouped statement and the customers");
        BenchFigur("revenue per customer window opens", umsatzFenster, floorUmsatz, "one grouped statement and the customers");
        BenchEnde();
        return 0;
    } catch (const std::exception& e) {
        BenchEnde();
        return BenchFehler(e);
    }
}
