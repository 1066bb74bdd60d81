// The yearly time overview and the week reports on a firm's data (the firm filler: 200 employees,
// 10 years of week rows, four time lines a week). Measures opening the overview against the bare
// query of its week rows, and the monthly statement of all 200 employees (every project of
// their lines) against the bare queries that read the same lines. Prints the times and ratios.
//
//   bench_uzeitbez [runs]
//
// ZELTO_SHOT=file.png: pictures for a look by eye on the firm's data, after the figures: the last
// statement's first page (file.png), the year overview of the first employee with checked weeks
// (file-uebersicht.png), its print dialog and the first page of its year list, and the week and
// monthly print dialogs of the sheet for that employee (file-<name>.png).
#include "BenchSupport.h"
#include "FirmFiller.h"
#include "core/data/DM1.h"
#include "core/data/DmZefDb.h"
#include "core/data/KwFunktionen.h"
#include "core/print/PrintForms.h"
#include "core/print/PrnLbDialog.h"
#include "core/print/PrnPrevDialog.h"
#include "platform/db/Database.h"
#include "platform/print/PrintPreview.h"
#include "shared/VarGlobal.h"
#include "timerecording/reports/PrinterZefDialog.h"
#include "timerecording/reports/PrinterZefMDialog.h"
#include "timerecording/reports/ZefDrucken.h"
#include "timerecording/yearview/UZefDrucken.h"
#include "timerecording/yearview/PrinterUZefDialog.h"
#include "timerecording/yearview/UZeitBezDialog.h"
#include <QtCore/QElapsedTimer>
#include <QtWidgets/QComboBox>
#include <QtGui/QImage>
#include <QtGui/QPainter>
#include <algorithm>
#include <cstdio>

namespace {

QString perNr(int i) { return QString::number(firm::kFirstPerNr + i - 1); }

double median(std::vector<double> v)
{
    std::sort(v.begin(), v.end());
    return v.empty() ? 0 : v[v.size() / 2];
}

}  // namespace

int main(int argc, char** argv)
{
    BenchApp app(argc, argv);
    const int laeufe = argc > 1 ? std::max(1, atoi(argv[1])) : 9;
    QTemporaryDir dir;
    try {
        const QString pfad =
            BenchFirma(dir, "firma.fdb", firm::Staff | firm::Weeks | firm::Customers | firm::Projects | firm::TimeLines);
        DBBez = pfad;
        DM1 = new TDM1();
        DBZef = new TDBZef(*DM1);
        DBZef->CheckZeitErfassTabellen(true, true);
        MFormat = QLocale(QLocale::German, QLocale::Switzerland);
        AktMenNr = 17;
        Men[17].MenRw = Men[17].MenRo = true;
        QElapsedTimer t;
        const int jahr = DBZef->Jetzt().date().year();

        std::vector<double> oeffnen, barOeffnen;
        for (int r = 0; r < laeufe; ++r) {
            t.restart();
            auto* f = new TUZeitBezDlg(nullptr);
            f->resize(1300, 800);
            f->show();
            QApplication::processEvents();
            oeffnen.push_back(t.nsecsElapsed() / 1e6);
            delete f;
            t.restart();
            BenchLesen(DM1->IB1, "SELECT MAB_ID, MAB_NAME, MAB_PERNR FROM MABDATEN WHERE MAB_AKTIV = '1' ORDER BY MAB_NAME");
            BenchLesen(DM1->IB1, "SELECT * FROM " + TDBZef::ZefTabelle(jahr) + " WHERE ZEF_PERNR = '" + perNr(1) +
                                     "' ORDER BY ZEF_KW");
            BenchLesen(DM1->IB1, "SELECT * FROM WOCDATEN");
            barOeffnen.push_back(t.nsecsElapsed() / 1e6);
        }
        const double o = median(oeffnen), bo = median(barOeffnen);
        std::printf("open the year overview (median of %d): %.1f ms; bare queries of its rows: %.2f ms; ratio %.1f\n",
                    laeufe, o, bo, bo > 0 ? o / bo : 0.0);

        // The previous month for every employee, every project of the firm chosen.
        CreatePrintForms(nullptr);
        PrnPrevDlg->PP1->setDirectPrint(false);
        const QDate heute = DBZef->Jetzt().date();
        const QDate von(heute.addMonths(-1).year(), heute.addMonths(-1).month(), 1);
        const QDate bis = von.addDays(von.daysInMonth() - 1);
        int sJahr = 0, eJahr = 0;
        const int sKw = Kw::DatumToKw(von, sJahr), eKw = Kw::DatumToKw(bis, eJahr);
        QStringList alle;
        {
            zdb::Query q(DM1->IB1, "SELECT PRO_ID FROM PRODATEN");
            for (q.open(); !q.eof(); q.next()) alle << q.field(0).toString();
        }
        PrnLbDlg->LB0 = alle;
        t.restart();
        int seiten = 0;
        for (int i = 1; i <= 200; ++i) {
            DruckeZeiterfassungPeriode(sJahr, eJahr, sKw, eKw, von, bis, perNr(i), "Mitarbeiter " + perNr(i));
            seiten += PrnPrevDlg->PP1->totalPages();
        }
        const double bericht = t.nsecsElapsed() / 1e6;
        // The floor: per employee its row and the holidays, per year of the range its lines with
        // position and project, its week rows and its day times.
        t.restart();
        for (int i = 1; i <= 200; ++i) {
            BenchLesen(DM1->IB1, "SELECT MAB_ZRFID FROM MABDATEN WHERE MAB_PERNR = '" + perNr(i) + "'");
            BenchLesen(DM1->IB1, "SELECT FET_JAHR, FET_MONAT, FET_TAG FROM FETDATEN WHERE FET_JAHR = 0 OR FET_JAHR BETWEEN " +
                                     QString::number(sJahr) + " AND " + QString::number(eJahr));
            for (int j = sJahr; j <= eJahr; ++j) {
                const int a = j == sJahr ? sKw : 1, e = j == eJahr ? eKw : Kw::AnzahlWochen(j);
                const QString kws = QString::number(a) + " AND " + QString::number(e);
                BenchLesen(DM1->IB1, "SELECT Z.*, P.PPO_POS, P.PPO_BEZEICHNUNG, R.PRO_ID, R.PRO_NUMMER, R.PRO_BEZEICHNUNG FROM " +
                                         TDBZef::ZpoTabelle(j) + " Z JOIN PPODATEN P ON Z.ZPO_PPOID = P.PPO_ID JOIN PRODATEN R "
                                         "ON P.PPO_PROID = R.PRO_ID WHERE Z.ZPO_PERNR = '" + perNr(i) + "' AND Z.ZPO_KW BETWEEN " + kws);
                BenchLesen(DM1->IB1, "SELECT * FROM " + TDBZef::ZefTabelle(j) + " WHERE ZEF_PERNR = '" + perNr(i) +
                                         "' AND ZEF_KW BETWEEN " + kws);
                BenchLesen(DM1->IB1, "SELECT * FROM " + TDBZef::GlzTabelle(j) + " WHERE GLZ_PERNR = '" + perNr(i) +
                                         "' AND GLZ_DATUM BETWEEN '" + Kw::StartDatum(j, a).toString(Qt::ISODate) + "' AND '" +
                                         Kw::StartDatum(j, e).addDays(6).toString(Qt::ISODate) + "'");
            }
        }
        const double barBericht = t.nsecsElapsed() / 1e6;
        std::printf("monthly statements of 200 employees (%d pages): %.0f ms; bare queries of their rows: %.0f ms; ratio %.1f; "
                    "target < 5000 ms %s\n",
                    seiten, bericht, barBericht, barBericht > 0 ? bericht / barBericht : 0.0, bericht < 5000 ? "met" : "MISSED");
        // For a look by eye: ZELTO_SHOT names a file for the first page of the last statement.
        const QString bild = qEnvironmentVariable("ZELTO_SHOT");
        auto ersteSeite = [](const QString& datei) {
            if (PrnPrevDlg->PP1->totalPages() == 0) return;
            QImage seite(1485, 1050, QImage::Format_RGB32);
            seite.fill(Qt::white);
            QPainter p(&seite);
            PrnPrevDlg->PP1->renderPage(p, 1, 0.5);
            p.end();
            seite.save(datei);
        };
        if (!bild.isEmpty()) {
            ersteSeite(bild);
            const QString stamm = bild.endsWith(".png") ? bild.chopped(4) : bild;
            auto zeigen = [](QWidget& w) {
                w.show();
                for (int k = 0; k < 5; ++k) QApplication::processEvents();
            };
            // This year's handed-in weeks checked, as the office leaves them.
            const QString pn = perNr(1);
            zdb::execute(DM1->IB1, "UPDATE " + TDBZef::ZefTabelle(jahr) + " SET ZEF_PRUEFER = 'Zaugg Zora', "
                                   "ZEF_PRUEDAT = CAST('" + QString::number(jahr) + "-01-05 17:45:09' AS TIMESTAMP) + ZEF_KW * 7 "
                                   "WHERE ZEF_STATUS = 2");
            auto* f = new TUZeitBezDlg(nullptr);
            f->resize(1300, 800);
            zeigen(*f);
            f->grab().save(stamm + "-uebersicht.png");
            {
                TPrinterUZefDlg d(nullptr);
                d.Jahr = jahr;
                d.PerNr = f->CBMabPerNr->currentText();
                d.Name = f->CBMab->currentText();
                d.ATage = true;
                d.adjustSize();
                zeigen(d);
                d.grab().save(stamm + "-jahresdialog.png");
            }
            DruckeJahresliste(jahr, f->CBMab->currentText(), f->CBMabPerNr->currentText(), true);
            ersteSeite(stamm + "-jahresliste.png");
            delete f;
            int kwJahr = 0;
            const int kw = Kw::DatumToKw(heute.addDays(-7), kwJahr);
            // The week and the month dialog, each for last week of the same employee.
            const auto dialogBild = [&](auto& d, const QString& datei) {
                d.KW = kw;
                d.Jahr = kwJahr;
                d.PerNr = pn;
                d.Name = "Mitarbeiter " + pn;
                d.adjustSize();
                zeigen(d);
                d.grab().save(stamm + datei);
            };
            {
                TPrinterZefDlg d(nullptr);
                dialogBild(d, "-wochendialog.png");
            }
            {
                TPrinterZefMDlg d(nullptr);
                dialogBild(d, "-monatsdialog.png");
            }
        }
        PrnPrevDlg->PP1->clear();
        FreePrintForms();
        BenchEnde();
    } catch (const std::exception& e) {
        return BenchFehler(e);
    }
    return 0;
}
