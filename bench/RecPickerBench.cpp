// The billing-position pickers of the invoice editor on the large project (100 positions with
// ordered amounts and external costs, 200,000 booked rows over three years): the progress
// picker up to today and the effort picker over the last quarter, each with the editor's choice
// of candidates, against the bare SQL a careful programmer would write for the same figures.
//
//   bench_recpicker [costRows]
#include "BenchSupport.h"
#include "accounting/invoices/BebAusDialog.h"
#include "accounting/invoices/BebAusStore.h"
#include "accounting/invoices/BebIstDialog.h"
#include "core/data/DM1.h"
#include "core/data/DmProDb.h"
#include "core/data/DmZefDb.h"
#include "platform/StringGrid.h"
#include "platform/ValueKind.h"
#include "platform/db/Database.h"
#include "shared/VarGlobal.h"
#include <QtCore/QElapsedTimer>
#include <QtCore/QTemporaryDir>
#include <QtWidgets/QApplication>
#include <cstdio>

namespace {

const int kProId = firm::kLargeProjectId;

// The grouped figures by hand: the booked rows per position in one grouped read, the positions
// with their rates and ordered sums, the external costs per position.
double barerPicker(zdb::Transaction& tr, const QString& kosten, const QString& woche, const QString& hwk)
{
    // The clock also covers building the SQL text and the commit at the end. The conditions woche
    // and hwk are spliced in as finished SQL, and the caller must make both describe the same
    // period.
    QElapsedTimer t;
    t.start();
    const QString pro = QString::number(kProId);
    // Hours count only for rows with PKO_SPESEN = 0, while costs count for every row: an expense
    // row adds 0 hours but its full cost. No project condition is needed, as the table name itself
    // is derived from the project number.
    BenchLesen(tr, "SELECT PKO_PPOID, SUM(IIF(PKO_SPESEN = 0, PKO_STD, 0)), SUM(PKO_KOSTEN) FROM " + kosten + " WHERE " +
                       woche + " GROUP BY PKO_PPOID");
    // The left joins keep positions that have no rate. The ordered sum is a subquery rather than a
    // further join, so several order rows cannot multiply a position; without any order it is
    // NULL.
    BenchLesen(tr, "SELECT O.PPO_ID, O.PPO_POS, O.PPO_BEZEICHNUNG, O.PPO_DLPOS, O.PPO_HWSATZ, S.STS_ANSATZ, E.ETS_ANSATZ, "
                   "(SELECT SUM(B.BEB_BETRAG) FROM BEBDATEN B WHERE B.BEB_PPOID = O.PPO_ID) FROM PPODATEN O "
                   "LEFT JOIN STSDATEN S ON S.STS_ID = O.PPO_STSID LEFT JOIN ETSDATEN E ON E.ETS_ID = O.PPO_ETSID "
                   "WHERE O.PPO_PROID = " + pro + " ORDER BY O.PPO_POS");
    BenchLesen(tr, "SELECT HWK_PPOID, SUM(HWK_BETRAG) FROM HWKDATEN WHERE HWK_PROID = " + pro + " AND HWK_HSTID = 4 AND " +
                       hwk + " GROUP BY HWK_PPOID");
    tr.commitRetaining();
    return BenchMs(t);
}

// The quotes are part of the result, so it can be put straight into a condition as an ISO date
// literal.
QString datum(const QDate& d) { return "'" + d.toString("yyyy-MM-dd") + "'"; }

} // namespace

int main(int argc, char** argv)
{
    BenchApp app(argc, argv);
    firm::FirmScale umfang;
    // Fewer than 1000 rows are raised to 1000, which also catches an argument that is not a
    // number, as atoi returns 0 for it.
    if (argc > 1) umfang.costRows = std::max(1000, atoi(argv[1]));

    QTemporaryDir dir;
    try {
        DBBez = BenchFirma(dir, "recpicker.fdb", firm::Customers | firm::Costs, umfang);
        DM1 = new TDM1();
        DBPro = new TDBPro(*DM1);
        const QString proNr = QString::number(firm::kLargeProjectNr);
        const QString kosten = TDBPro::ProKostenTabelle(proNr);
        std::printf("booked rows %lld, positions %lld\n",
                    static_cast<long long>(zdb::selectValue(DM1->IB1, "SELECT COUNT(*) FROM " + kosten).toInt()),
                    static_cast<long long>(zdb::selectValue(DM1->IB1, "SELECT COUNT(*) FROM PPODATEN WHERE PPO_PROID = ?",
                                                            {kProId}).toInt()));
        const QDate heute = QDate::currentDate();
        // Qt counts Monday as 1 and Sunday as 7, so this is the last Sunday before today: 3 days
        // back on a Wednesday, 7 days back on a Sunday. The current week is left out.
        const QDate bis = heute.addDays(-heute.dayOfWeek());
        // Goes back 90 days and then to the Monday of that week. As bis is a Sunday and 90 is 12
        // weeks and 6 days, the day reached is already a Monday and the correction is 0; von to
        // bis inclusive is 91 days, 13 whole weeks.
        const QDate von = bis.addDays(-90).addDays(1 - bis.addDays(-90).dayOfWeek());
        // Declared outside the two blocks, so it outlives both dialogs that are given its address.
        QWidget editor;
        editor.resize(1200, 800);
        editor.show();

        // ---- progress: every position up to today's week
        {
            barerPicker(DM1->IB1, kosten, BebAusStore::BisWoche(bis), "HWK_DATUM <= " + datum(bis));   // warm the cache
            // Only the second pass counts; it repeats the first with identical conditions, so the
            // floor is taken on a warm cache.
            const double boden = barerPicker(DM1->IB1, kosten, BebAusStore::BisWoche(bis), "HWK_DATUM <= " + datum(bis));
            QElapsedTimer t;
            t.start();
            // Store and dialog are created after the clock starts, so their construction is
            // measured too. The store comes first because the dialog keeps a pointer to it, and
            // locals are destroyed in reverse order.
            BebAusStore store(DM1->IB1);
            TBebAusDlg d(&editor);
            d.Kandidaten = store.FortschrittKandidaten(kProId, {});
            d.ProNr = proNr;
            d.ProId = kProId;
            d.Store = &store;
            d.Datum = bis;
            d.show();
            // Lets the pending events of show() run, painting among them, before the time is
            // taken; otherwise the figure would stop short of the painted window.
            QApplication::processEvents();
            const double ms = BenchMs(t);
            std::printf("progress picker rows %d\n", d.SgBeb->rowCount() - 1);
            BenchFigur("progress picker (candidates, list, painted)", ms, boden,
                       "booked hours per position up to the week, positions with rates and ordered sums, external costs");
        }
        // ---- effort: the last quarter
        {
            const QString periode = BebAusStore::Periode(von, bis);
            // BETWEEN includes both ends, so external costs dated on the Monday or on the closing
            // Sunday belong to the period.
            const QString hwk = "HWK_DATUM BETWEEN " + datum(von) + " AND " + datum(bis);
            barerPicker(DM1->IB1, kosten, periode, hwk);
            const double boden = barerPicker(DM1->IB1, kosten, periode, hwk);
            QElapsedTimer t;
            t.start();
            BebAusStore store(DM1->IB1);
            TBebIstDlg d(&editor);
            // The same von and bis go into the candidates here, into the dialog below and into the
            // floor's conditions above; if one is changed alone, the ratio compares different
            // periods.
            d.Kandidaten = store.AufwandKandidaten(firm::kLargeProjectNr, kProId, von, bis, {});
            d.ProNr = proNr;
            d.ProId = kProId;
            d.Store = &store;
            d.VonDatum = von;
            d.BisDatum = bis;
            d.show();
            QApplication::processEvents();
            // One single opening, not an average over runs, so the figure varies more than a
            // repeated measurement would.
            const double ms = BenchMs(t);
            std::printf("effort picker rows %d (%s to %s)\n", d.SgBeb->rowCount() - 1, qPrintable(ValueKind::dateText(von)),
                        qPrintable(ValueKind::dateText(bis)));
            BenchFigur("effort picker (candidates, list, painted)", ms, boden,
                       "booked hours and costs per position in the period, positions with rates, external costs in it");
        }
        // DBPro was built on *DM1 and therefore goes first; the stores using DM1's transaction
        // have already ended with their blocks.
        delete DBPro;
        delete DM1;
    } catch (const zdb::Error& e) {
        // The message goes to stderr and the exit code is 1, which keeps a failed run apart from
        // the figures on stdout.
        std::fprintf(stderr, "%s\n", e.message().toUtf8().constData());
        return 1;
    }
    return 0;
}
