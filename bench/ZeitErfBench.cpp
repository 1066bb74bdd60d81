// The week sheet on a firm's data (the firm filler: 200 employees in 12 departments, 10 years of
// week rows with four lines a week on 1,000 released positions of 10,000 projects). Measures opening the sheet and paging one week
// forward against the bare queries that read the same rows (week row, lines with position and
// project, holidays, employee). Prints the times and their ratios.
//
//   bench_zeiterf [runs]
#include "BenchSupport.h"
#include "FirmFiller.h"
#include "core/data/DM1.h"
#include "core/data/DmZefDb.h"
#include "core/data/KwFunktionen.h"
#include "platform/db/Database.h"
#include "shared/VarGlobal.h"
#include "timerecording/sheet/ZeitErfDialog.h"
#include <QtCore/QElapsedTimer>
#include <algorithm>
#include <cstdio>

namespace {

// Staff of the filler: personnel numbers from firm::kFirstPerNr; every tenth has left.
QString perNr(int i) { return QString::number(firm::kFirstPerNr + i - 1); }
// 37 shares no factor with 200, so the numbers spread over the staff and the step repeats only
// after 200 runs. A multiple of ten moves on to the next number: r = 0 gives 1, r = 3 gives 112,
// and r = 7 gives 60, hence 61.
int aktiver(int r) { const int i = 1 + (r * 37) % 200; return i % 10 == 0 ? i + 1 : i; }

// Takes a copy, so sorting leaves the caller's times in run order. With an even count the upper of
// the two middle values counts: of 1, 2, 3, 4 it is 3.
double median(std::vector<double> v)
{
    std::sort(v.begin(), v.end());
    return v.empty() ? 0 : v[v.size() / 2];
}

// The rows one load of the sheet reads, by bare statements.
void bar(zdb::Transaction& tr, int jahr, int kw, const QString& nr)
{
    // The year is part of the table name and cannot be a parameter, so the statement text is built
    // per year while employee and week are bound.
    zdb::Query w(tr, "SELECT * FROM " + TDBZef::ZefTabelle(jahr) + " WHERE ZEF_PERNR = ? AND ZEF_KW = ?");
    w.bind(0, nr).bind(1, kw);
    // Each column is fetched, not only the cursor moved, so the bare time includes access to the
    // values.
    for (w.open(); !w.eof(); w.next()) for (int i = 0; i < w.fieldCount(); ++i) (void)w.field(i);
    zdb::Query z(tr, "SELECT Z.*, P.PPO_POS, P.PPO_BEZEICHNUNG, P.PPO_DLPOS, R.PRO_ID, R.PRO_NUMMER, R.PRO_BEZEICHNUNG "
                     "FROM " + TDBZef::ZpoTabelle(jahr) + " Z LEFT JOIN PPODATEN P ON Z.ZPO_PPOID = P.PPO_ID "
                     "LEFT JOIN PRODATEN R ON P.PPO_PROID = R.PRO_ID WHERE Z.ZPO_PERNR = ? AND Z.ZPO_KW = ?");
    z.bind(0, nr).bind(1, kw);
    for (z.open(); !z.eof(); z.next()) for (int i = 0; i < z.fieldCount(); ++i) (void)z.field(i);
    zdb::Query f(tr, "SELECT FET_JAHR, FET_MONAT, FET_TAG FROM FETDATEN WHERE FET_JAHR IN (0, ?)");
    f.bind(0, jahr);
    for (f.open(); !f.eof(); f.next()) (void)f.field(0);
    zdb::Query m(tr, "SELECT MAB_ID, MAB_NAME, MAB_ZRFID, MAB_STARTZEF, MAB_EINTRITT FROM MABDATEN WHERE MAB_PERNR = ?");
    m.bind(0, nr);
    for (m.open(); !m.eof(); m.next()) (void)m.field(0);
}

}  // namespace

// One database and one data module serve all runs. The first loop times the sheet and then its
// bare queries for the same employee, the second does so for the carry-forward, and the medians
// are printed only once both are through.
int main(int argc, char** argv)
{
    BenchApp app(argc, argv);
    // Text that is not a number gives 0 from atoi and is raised to 1, so each list of times has at
    // least one entry. The default of 9 is odd, which gives the median a true middle.
    const int laeufe = argc > 1 ? std::max(1, atoi(argv[1])) : 9;
    QTemporaryDir dir;
    try {
        const QString pfad =
            BenchFirma(dir, "firma.fdb", firm::Staff | firm::Weeks | firm::Customers | firm::Projects | firm::TimeLines);
        const QDate heute = QDate::currentDate();
        DBBez = pfad;
        DM1 = new TDM1();
        // Built on *DM1, so DM1 has to exist first.
        DBZef = new TDBZef(*DM1);
        DBZef->CheckZeitErfassTabellen(true, true);   // as at start: the year range
        QElapsedTimer t;

        AktMenNr = 12;
        Men[12].MenRw = Men[12].MenRo = true;
        MFormat = QLocale(QLocale::German, QLocale::Switzerland);
        std::vector<double> oeffnen, blaettern, barOeffnen, barBlaettern;
        for (int r = 0; r < laeufe; ++r) {
            // The dialog's constructor is given no employee; the number goes through this global,
            // set before the dialog is created, and the bare queries below use the same one.
            AktPwPerNr = perNr(aktiver(r));
            ZefModus = 0;
            t.restart();
            auto* f = new TZeitErfDlg(nullptr);
            const double tNeu = BenchMs(t);
            f->resize(1300, 800);
            f->show();
            // Printed while the timer runs, so opening times taken with this variable set include
            // the output.
            if (qEnvironmentVariableIsSet("ZELTO_BENCH_DETAIL")) std::printf("  created %.1f ms, shown %.1f ms\n", tNeu, BenchMs(t));
            // Delivers the pending paint and posted events inside the timed span, so opening
            // counts up to the displayed sheet and not just to the return of show().
            QApplication::processEvents();
            oeffnen.push_back(t.nsecsElapsed() / 1e6);
            // Going to week 10 is not timed. The click then pages to week 11, the week that the
            // second bare read below asks for; both lie well inside the year, so no change of year
            // table comes into it.
            f->GeheZu(heute.year(), 10);
            t.restart();
            f->BtnRechtsClick();
            blaettern.push_back(t.nsecsElapsed() / 1e6);
            f->close();
            // Events left over from closing are handled here, outside the timed spans, and do not
            // burden the next figure.
            QApplication::processEvents();

            int jahr = 0;
            // Fills jahr with the year that goes with the week, so the table is chosen by the week
            // and not by heute.year().
            const int kw = Kw::DatumToKw(heute, jahr);
            t.restart();
            bar(DM1->IB1, jahr, kw, AktPwPerNr);
            barOeffnen.push_back(t.nsecsElapsed() / 1e6);
            t.restart();
            bar(DM1->IB1, heute.year(), 11, AktPwPerNr);
            barBlaettern.push_back(t.nsecsElapsed() / 1e6);
        }
        // The carry-forward over a year against the bare reading and updating of the same rows.
        std::vector<double> tragen, barTragen;
        const int jahrV = heute.year() - 1;
        for (int r = 0; r < laeufe; ++r) {
            // The offset starts this loop at another employee than the first one: run 0 takes
            // number 112 instead of 1.
            const QString nr = perNr(aktiver(r + 3));
            t.restart();
            DBZef->UpdateGlazFerienJahr(nr, jahrV, 1, false);
            tragen.push_back(t.nsecsElapsed() / 1e6);
            t.restart();
            {
                const QString zt = TDBZef::ZefTabelle(jahrV);
                // The rows are read to the end before the first update, so no cursor is open on
                // the table while it is being changed.
                std::vector<std::pair<qint64, Decimal>> zeilen;
                // The order by week matters, because each row's new balance is the next row's old
                // one.
                zdb::Query q(DM1->IB1, "SELECT ZEF_ID, ZEF_ISTSTD, ZEF_SOLLSTD FROM " + zt + " WHERE ZEF_PERNR = ? ORDER BY ZEF_KW");
                q.bind(0, nr);
                for (q.open(); !q.eof(); q.next()) zeilen.push_back({q.field(0).toInt(), q.field(1).toDecimal(2) - q.field(2).toDecimal(2)});
                zdb::Query u(DM1->IB1, "UPDATE " + zt + " SET ZEF_GLAZALT = ?, ZEF_GLAZNEU = ?, ZEF_FERALT = ?, ZEF_FERNEU = ? WHERE ZEF_ID = ?");
                // Prepared once and bound anew per row, so the parsing of the statement is paid a
                // single time.
                u.prepare();
                Decimal s(0, 2);
                for (const auto& z : zeilen) {
                    // Differences of +2.00 and -1.50 give the first row 0.00 and 2.00, the second
                    // 2.00 and 0.50. The two ZEF_FER columns just get zero: this side stands for
                    // the amount of reading and writing, not for the result.
                    const Decimal alt = s;
                    s += z.second;
                    u.bind(0, alt).bind(1, s).bind(2, Decimal(0, 2)).bind(3, Decimal(0, 2)).bind(4, z.first);
                    u.exec();
                }
                // The commit belongs to the measured time. Retaining keeps the transaction open,
                // so IB1 goes straight on into the next run.
                DM1->IB1.commitRetaining();
            }
            barTragen.push_back(t.nsecsElapsed() / 1e6);
        }
        // A bare median of 0 prints a ratio of 0.0 instead of dividing by zero; the ratios below
        // do the same.
        const double tr = median(tragen), btr = median(barTragen);
        std::printf("carry-forward over a year (median): %.1f ms; bare read and updates: %.1f ms; ratio %.2f\n", tr, btr,
                    btr > 0 ? tr / btr : 0.0);

        const double o = median(oeffnen), b = median(blaettern), bo = median(barOeffnen), bb = median(barBlaettern);
        std::printf("open the sheet (median of %d): %.1f ms; bare queries of its rows: %.2f ms; ratio %.1f\n", laeufe, o,
                    bo, bo > 0 ? o / bo : 0.0);
        std::printf("page one week forward: %.1f ms; bare queries of its rows: %.2f ms; ratio %.1f\n", b, bb,
                    bb > 0 ? b / bb : 0.0);
        BenchEnde();
    } catch (const std::exception& e) {
        // A std::exception from the setup or a run skips the printing, and this value becomes the
        // exit code.
        return BenchFehler(e);
    }
    return 0;
}
