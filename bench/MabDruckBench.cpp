// The print of the employee window on a firm of 200 staff with their employment periods and 200
// cost centres: the print dialog's lists as it opens, and the master sheets of every employee
// with the cost-centre list drawn into the preview, each against the bare queries of the same rows.
//
//   bench_mabdruck [runs]
#include "BenchSupport.h"
#include "core/data/DM1.h"
#include "core/forms/FmBldDialog.h"
#include "core/print/PrintForms.h"
#include "core/print/PrnLbDialog.h"
#include "core/print/PrnPrevDialog.h"
#include "platform/print/PrintPreview.h"
#include "timerecording/employees/MabDrucken.h"
#include "timerecording/employees/MabDruckStore.h"
#include "timerecording/employees/PrinterMabDialog.h"
#include <algorithm>
#include <vector>

namespace {

// Takes the vector by value, so the sort leaves the caller's run order alone. It needs at least
// one value, as an empty vector would be read out of bounds. An even count gives the upper of the
// two middle values: of 4 runs, index 2, the third smallest.
double median(std::vector<double> v)
{
    std::sort(v.begin(), v.end());
    return v[v.size() / 2];
}

} // namespace

int main(int argc, char** argv)
{
    BenchApp app(argc, argv);
    // Text that is no number makes atoi return 0, which is raised to 1, so both loops run at least
    // once and median() never gets an empty vector.
    const int laeufe = argc > 1 ? qMax(1, atoi(argv[1])) : 5;
    QTemporaryDir dir;
    try {
        DBBez = BenchFirma(dir, "mabdruck.fdb", firm::Staff);
        PfadDB = dir.path();
        CreateFmBldDlg();
        DM1 = new TDM1();
        zdb::Transaction& tr = DM1->IB1;
        // The numbers run from 1001 to 1200, all four digits long, so sorting them as text or as
        // numbers gives the same order.
        for (int i = 1; i <= 200; ++i)
            zdb::execute(tr, "INSERT INTO KSTDATEN (KST_ID, KST_NUMMER, KST_NAME, KST_LEITER) VALUES (?, ?, ?, ?)",
                         {i, QString::number(1000 + i), QString("Kostenstelle %1").arg(i), QString("Leiter %1").arg(i)});
        tr.commitRetaining();
        CreatePrintForms(nullptr);
        PrnPrevDlg->PP1->setDirectPrint(false);

        // The dialog as the window's print button opens it on the root: both parts chosen.
        std::vector<double> dialog, barDialog;
        for (int i = 0; i < laeufe; ++i) {
            QElapsedTimer t;
            t.start();
            {
                // The inner block destroys the dialog before the clock is read, so closing it
                // counts as well. processEvents() brings the events pending after show() into the
                // measured time.
                TPrinterMabDlg d(nullptr);
                d.show();
                QApplication::processEvents();
            }
            dialog.push_back(BenchMs(t));
            // The queries get a clock of their own in the same round, so each dialog time has a
            // matching bare time.
            t.restart();
            BenchLesen(tr, "SELECT COUNT(*) FROM KSTDATEN");
            BenchLesen(tr, "SELECT G.GRP_ID, G.GRP_NAME FROM GRPDATEN G WHERE EXISTS (SELECT 1 FROM MABDATEN M "
                           "WHERE M.MAB_GRPID = G.GRP_ID) ORDER BY G.GRP_NAME");
            BenchLesen(tr, "SELECT MAB_ID, MAB_NAME FROM MABDATEN WHERE MAB_AKTIV = '1' ORDER BY MAB_NAME");
            barDialog.push_back(BenchMs(t));
        }
        BenchFigur("print dialog opened (median)", median(dialog), median(barDialog),
                   "the cost-centre count, the departments with employees and the active employees by name");

        QStringList alle;
        for (const MabDruckStore::Eintrag& m : MabDruckStore::Mitarbeiter(0, false)) alle << QString::number(m.id);
        // Filled once, before the loop: DruckeOrganisation() takes only two flags, and no run sets
        // the list again.
        PrnLbDlg->LB0 = alle;
        std::vector<double> druck, barDruck;
        int seiten = 0;
        for (int i = 0; i < laeufe; ++i) {
            QElapsedTimer t;
            t.start();
            DruckeOrganisation(true, true);
            druck.push_back(BenchMs(t));
            // Read before clear() empties the preview. Both calls fall between the two timed parts
            // and count in neither.
            seiten = PrnPrevDlg->PP1->totalPages();
            PrnPrevDlg->PP1->clear();
            t.restart();
            // The left joins keep employees who lack one of the lookups; only the department must
            // exist.
            BenchLesen(tr, "SELECT M.*, G.GRP_NAME, S.STS_ANSATZ, Z.ZRF_BEZEICHNUNG, A.ANR_BEZEICHNUNG, V.ZVS_BEZEICHNUNG "
                           "FROM MABDATEN M JOIN GRPDATEN G ON G.GRP_ID = M.MAB_GRPID LEFT JOIN STSDATEN S ON S.STS_ID = M.MAB_STSID "
                           "LEFT JOIN ZRFDATEN Z ON Z.ZRF_ID = M.MAB_ZRFID LEFT JOIN ANRDATEN A ON A.ANR_ID = M.MAB_ANRID "
                           "LEFT JOIN ZVSDATEN V ON V.ZVS_ID = M.MAB_ZVSID ORDER BY G.GRP_NAME, M.MAB_NAME");
            BenchLesen(tr, "SELECT * FROM ANSDATEN ORDER BY ANS_MABID, ANS_SDATUM");
            BenchLesen(tr, "SELECT KST_NUMMER, KST_NAME, KST_LEITER FROM KSTDATEN ORDER BY KST_NUMMER");
            barDruck.push_back(BenchMs(t));
        }
        std::printf("%d employees, %d pages\n", int(alle.size()), seiten);
        BenchFigur("master sheets of every employee and the cost-centre list drawn (median)", median(druck), median(barDruck),
                   "the employees with their department and lookups, all employment periods, all cost centres");
        // With no pages it prints 0.00 instead of dividing by zero; 300 ms over 200 pages would
        // give 1.50.
        std::printf("per page: %.2f ms\n", seiten > 0 ? median(druck) / seiten : 0.0);
        // The forms go before the data module. The temporary folder, declared outside the try
        // block, outlives both.
        FreePrintForms();
        delete DM1;
        DM1 = nullptr;
    } catch (const zdb::Error& e) {
        std::fprintf(stderr, "%s\n", e.message().toUtf8().constData());
        return 1;
    }
    return 0;
}
