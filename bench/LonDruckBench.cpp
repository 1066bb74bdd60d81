// The payslips of a run of 200 employees drawn into the preview, against the bare read of the
// same rows (payslips with run, employee, salutation and department) by one statement.
//
//   bench_londruck [runs]
#include "BenchSupport.h"
#include "accounting/payroll/LonDrucken.h"
#include "core/data/DM1.h"
#include "core/forms/FmBldDialog.h"
#include "core/print/PrintForms.h"
#include "core/print/PrnPrevDialog.h"
#include "platform/print/PrintPreview.h"
#include <algorithm>
#include <vector>

namespace {

double median(std::vector<double> v)
{
    std::sort(v.begin(), v.end());
    return v[v.size() / 2];
}

} // namespace

int main(int argc, char** argv)
{
    BenchApp app(argc, argv);
    const int laeufe = argc > 1 ? qMax(1, atoi(argv[1])) : 5;
    QTemporaryDir dir;
    try {
        DBBez = BenchFirma(dir, "londruck.fdb", firm::Staff);
        PfadDB = dir.path();
        CreateFmBldDlg();
        DM1 = new TDM1();
        zdb::Transaction& tr = DM1->IB1;
        // One run with a payslip for every employee, as a generation writes it.
        zdb::execute(tr, "INSERT INTO LGNDATEN (LGN_ID, LGN_BEZEICHNUNG, LGN_DATUM, LGN_STATUS) "
                         "VALUES (1, 'Monatslauf', '2025-03-31 14:30', 1)");
        zdb::execute(tr, "INSERT INTO LOLDATEN (LOL_ID, LOL_LGNID, LOL_MABID, LOL_MONATSLOHNT, LOL_MONATSLOHN, "
                         "LOL_ZUL1T, LOL_ZUL1, LOL_ZUL1A, LOL_PSPESEN, LOL_KZULAGEN, LOL_BRUTTOLOHN, LOL_SPESEN, "
                         "LOL_ANSAHV, LOL_ANSALV, LOL_ANSKTG, LOL_ANSNBU, LOL_ABZPAHV, LOL_ABZBAHV, LOL_ABZPALV, "
                         "LOL_ABZBALV, LOL_ABZPKTG, LOL_ABZBKTG, LOL_ABZPNBU, LOL_ABZBNBU, LOL_ABZBPK, LOL_ABZUEGE, "
                         "LOL_NETTOLOHN, LOL_BEMERKUNG, LOL_FERIENSALDO, LOL_FERIENSALDODATUM) "
                         "SELECT MAB_ID, 1, MAB_ID, 'Monatslohn', 6000, 'Funktionszulage', 200, 1, 300, 215, 6715, 87.43, "
                         "6500, 6500, 6500, 6500, 5.3, 344.5, 1.1, 71.5, 0.5, 32.5, 1.25, 81.25, 250, 779.75, 6022.70, "
                         "'Bemerkung zur Abrechnung', 12.5, '2025-03-30' FROM MABDATEN");
        tr.commitRetaining();
        CreatePrintForms(nullptr);
        PrnPrevDlg->PP1->setDirectPrint(false);

        std::vector<double> druck, bar;
        int seiten = 0;
        for (int i = 0; i < laeufe; ++i) {
            QElapsedTimer t;
            t.start();
            DruckeLohnabrechnungen(1, 0);
            druck.push_back(BenchMs(t));
            seiten = PrnPrevDlg->PP1->totalPages();
            PrnPrevDlg->PP1->clear();
            t.restart();
            BenchLesen(tr, "SELECT L.*, G.LGN_BEZEICHNUNG, G.LGN_DATUM, M.*, A.ANR_BEZEICHNUNG, R.GRP_NAME "
                           "FROM LOLDATEN L JOIN LGNDATEN G ON G.LGN_ID = L.LOL_LGNID "
                           "LEFT JOIN MABDATEN M ON M.MAB_ID = L.LOL_MABID LEFT JOIN ANRDATEN A ON A.ANR_ID = M.MAB_ANRID "
                           "LEFT JOIN GRPDATEN R ON R.GRP_ID = M.MAB_GRPID WHERE L.LOL_LGNID = 1 ORDER BY M.MAB_NAME");
            bar.push_back(BenchMs(t));
        }
        std::printf("%d payslips drawn\n", seiten);
        BenchFigur("payslips of a run of 200 drawn into the preview (median)", median(druck), median(bar),
                   "the run's payslips with run, employee, salutation and department in one statement");
        std::printf("under 5 s: %s\n", median(druck) < 5000.0 ? "ja" : "NEIN");
        FreePrintForms();
        delete DM1;
        DM1 = nullptr;
    } catch (const zdb::Error& e) {
        std::fprintf(stderr, "%s\n", e.message().toUtf8().constData());
        return 1;
    }
    return 0;
}
