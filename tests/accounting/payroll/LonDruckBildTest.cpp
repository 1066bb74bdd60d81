// Pictures of the payroll print dialogs and of their first pages on firm-scale staff (200
// employees, a run of payslips for each), for a look by eye: run under Xvfb with ZELTO_SHOT set to
// a folder (skipped otherwise). Writes one PNG per dialog, one per first page and the payslips as
// PDF ("lohnabrechnungen.pdf").
#include "FirmFiller.h"
#include "PayPrintSupport.h"
#include "accounting/payroll/LonDrucken.h"
#include "accounting/payroll/PrinterAhvDialog.h"
#include "accounting/payroll/PrinterLLiDialog.h"
#include "accounting/payroll/PrinterLonDialog.h"
#include "accounting/payroll/PrinterLuwDialog.h"
#include <QtCore/QCoreApplication>
#include <QtCore/QDir>
#include <QtGui/QImage>
#include <QtGui/QPainter>

namespace {

// Fills a database with firm-scale staff and two runs, then saves what the dialogs and prints show
// as image files. SetUp prepares the data, bild() saves a widget and seite() saves one page of
// whatever was printed last, so each seite() call has to come before the next print. All files go
// to the folder held in ordner, which also tells TearDown whether SetUp ran in full.
class LonDruckBild : public PayPrintTest {
protected:
    void SetUp() override
    {
        ordner = qEnvironmentVariable("ZELTO_SHOT");
        // The skip returns from SetUp here, before the base fixture is set up.
        if (ordner.isEmpty()) GTEST_SKIP() << "ZELTO_SHOT not set";
        PayPrintTest::SetUp();
        // The base fixture's own rows go first, so that the ids used below are free and only the
        // filler's staff is listed.
        sql("DELETE FROM LOLDATEN");
        sql("DELETE FROM LGNDATEN");
        sql("DELETE FROM MABDATEN");
        sql("DELETE FROM GRPDATEN");
        firm::FirmFiller(tdb->path()).fill(firm::Staff);
        lauf(1, "Monatslauf März", QDateTime(QDate(2025, 3, 31), QTime(14, 30)), 1);
        lauf(2, "Monatslauf Februar", QDateTime(QDate(2025, 2, 28), QTime(14, 30)), 2);
        // One payslip per employee and run, with LOL_ID = run * 1000 + MAB_ID: employee 7 gets
        // 1007 and 2007. This stays unique only while the employee ids span less than 1000.
        for (int lgn : {1, 2})
            sql(QString("INSERT INTO LOLDATEN (LOL_ID, LOL_LGNID, LOL_MABID, LOL_MONATSLOHNT, LOL_MONATSLOHN, LOL_ZUL1T, "
                        "LOL_ZUL1, LOL_ZUL1A, LOL_PSPESEN, LOL_KZULAGEN, LOL_BRUTTOLOHN, LOL_SPESEN, LOL_ANSAHV, "
                        "LOL_ANSALV, LOL_ANSKTG, LOL_ANSNBU, LOL_ABZPAHV, LOL_ABZBAHV, LOL_ABZPALV, LOL_ABZBALV, "
                        "LOL_ABZPKTG, LOL_ABZBKTG, LOL_ABZPNBU, LOL_ABZBNBU, LOL_ABZBPK, LOL_ABZ1T, LOL_ABZ1, "
                        "LOL_ABZUEGE, LOL_NETTOLOHN, LOL_BEMERKUNG, LOL_FERIENSALDO, LOL_FERIENSALDODATUM) "
                        "SELECT MAB_ID + %1, %2, MAB_ID, 'Monatslohn', 6000, 'Funktionszulage', 200, 1, 300, 215, "
                        "6815, 87.43, 6500, 6500, 6500, 6500, 5.3, 344.5, 1.1, 71.5, 0.5, 32.5, 1.25, 81.25, 250, "
                        "'Parkplatz', 50, 829.75, 6072.70, 'Ab April gilt der neue Ansatz der Krankentaggeldversicherung.', "
                        "-2, '2025-03-30' FROM MABDATEN")
                    .arg(lgn * 1000)
                    .arg(lgn));
        setting(60, "2019");
        setting(50, "1");
    }
    void TearDown() override
    {
        // GoogleTest calls TearDown even after a skip in SetUp; the base must not tear down what
        // it never set up.
        if (!ordner.isEmpty()) PayPrintTest::TearDown();
    }
    void bild(QWidget& w, const QString& name)
    {
        w.show();
        // Several rounds, because handling layout and paint events can post further ones.
        for (int k = 0; k < 10; ++k) QCoreApplication::processEvents();
        EXPECT_TRUE(w.grab().save(QDir(ordner).filePath(name)));
    }
    void seite(const QString& name, int nr = 1)
    {
        const bool quer = pp().orientation() == QPageLayout::Landscape;
        // Half of 2100 x 2970 page units, matching the 0.5 passed to renderPage; a new QImage is
        // uninitialised, hence the white fill.
        QImage im(quer ? 1485 : 1050, quer ? 1050 : 1485, QImage::Format_RGB32);
        im.fill(Qt::white);
        QPainter p(&im);
        pp().renderPage(p, nr, 0.5);
        p.end();
        EXPECT_TRUE(im.save(QDir(ordner).filePath(name)));
    }
    QString ordner;
};

TEST_F(LonDruckBild, TheDialogsAndTheirFirstPages)
{
    const int mabId = int(testdb::wert(*db, "SELECT MIN(MAB_ID) FROM MABDATEN").toInt());
    {
        TPrinterLonDlg d(nullptr);
        d.Typ = 1;
        d.LgnId = 1;
        bild(d, "lon-dialog.png");
    }
    {
        TPrinterLonDlg d(nullptr);
        d.Typ = 2;
        d.LgnId = 2;
        // Matches the id given to this employee's payslip of run 2 in SetUp.
        d.LolId = 2000 + mabId;
        bild(d, "lon-dialog-einzeln.png");
    }
    {
        TPrinterLLiDlg d(nullptr);
        d.MabId = mabId;
        bild(d, "lli-dialog.png");
    }
    {
        TPrinterLuwDlg d(nullptr);
        d.LgnId = 2;
        bild(d, "luw-dialog.png");
    }
    {
        TPrinterAhvDlg d(nullptr);
        bild(d, "ahv-dialog.png");
    }
    DruckeLohnabrechnungen(1, 0);
    // One page for each of the 200 payslips.
    EXPECT_EQ(pp().totalPages(), 200);
    seite("lohnabrechnung.png");
    EXPECT_TRUE(pp().saveAsPdf(QDir(ordner).filePath("lohnabrechnungen.pdf")));
    DruckeUeberweisungsliste(2);
    seite("ueberweisungsliste.png");
    seite("ueberweisungsliste-ende.png", pp().totalPages());
    // Set before the report is printed; seite() then takes its image size from the resulting
    // orientation.
    pp().setPrintableAreaOverride(QRect(QPoint(50, 40), QPoint(2920, 2050)));   // landscape
    DruckeJahreslohnmeldung(2025);
    seite("jahreslohnmeldung.png");
}

}  // namespace
