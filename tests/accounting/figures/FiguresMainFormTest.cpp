// The business figures and the revenue per customer opened from the navigation bar of the real
// main window with one click; under Xvfb with ZELTO_SHOT_UMS (and ZELTO_SHOT_FIRUMS) set to file
// names, pictures of both windows on firm-scale data.
#include "FiguresSupport.h"
#include "FirmFiller.h"
#include "accounting/figures/FirUmsDialog.h"
#include "accounting/figures/UmsDatDialog.h"
#include "core/app/NavBar.h"
#include "support/MainWindowSupport.h"
#include <QtWidgets/QLabel>

namespace {

// Opens the figures windows through the main window by their menu numbers, 16 for the business
// figures and 9 for the revenue per customer. The first test works on the fixture's small firm,
// the second clears it and fills in a large one for pictures. Each test starts haupt itself, and
// TearDown stops it.
class FiguresMainTest : public FiguresTest {
protected:
    void TearDown() override
    {
        // Stopped before the base TearDown, which deletes the TDBPro behind DBPro.
        haupt.stop();
        FiguresTest::TearDown();
    }
    MainWindowForTests haupt;
};

TEST_F(FiguresMainTest, OneClickOnEachItemOpensItsWindowOnce)
{
    ASSERT_TRUE(haupt.start());
    TMainForm* form = haupt.form;
    form->show();
    QDir(PfadDB).mkpath("GKDaten");
    ASSERT_TRUE(mappe().schreibe(PfadDB + "/GKDaten/J2025.xlsx"));
    auto* d = haupt.open<TUmsDatDlg>(16);
    ASSERT_NE(d, nullptr);
    EXPECT_EQ(d->Caption(), "Geschäftseckdaten 2025 / alle Kunden /  alle Mitarbeiter");
    // The fixture's amounts add up to this: payslip 6'000 + 200 + 100 + 300 + 87.43 - 250.00 -
    // 344.50 = 6'092.93, workbook 500 + 120 + 1'500 + 80 + 60 = 2'260.00.
    EXPECT_EQ(d->Sg1->cell(TUmsDatDlg::CJan, TUmsDatDlg::ZSk), geld("8'352.93"));
    EXPECT_EQ(haupt.open<TUmsDatDlg>(16), d);   // a second click shows the open window
    EXPECT_EQ(form->Mdi()->subWindowList().size(), 1);

    auto* f = haupt.open<TFirUmsDlg>(9);
    ASSERT_NE(f, nullptr);
    EXPECT_EQ(f->Sg1->cell(0, 1), "Alpha AG");
    EXPECT_EQ(form->Mdi()->subWindowList().size(), 2);
}

TEST_F(FiguresMainTest, ScreenshotsOnFirmScaleData)
{
    const QString datei = qEnvironmentVariable("ZELTO_SHOT_UMS");
    // Skips before anything is deleted or filled.
    if (datei.isEmpty()) GTEST_SKIP() << "ZELTO_SHOT_UMS not set";
    // Referring tables come before those they point to, such as BEBDATEN before TPLDATEN and
    // PRODATEN before KNRDATEN.
    for (const char* t : {"LOLDATEN", "LGNDATEN", "BEBDATEN", "TPLDATEN", "HWKDATEN", "ZAPDATEN", "PPODATEN", "PRODATEN",
                          "KNRDATEN", "MABDATEN", "GRPDATEN"})
        ausfuehren(QString("DELETE FROM ") + t);
    // The filler is given the database's path, not this connection, so the deletions must be
    // committed for it to see them.
    dm->IB1.commit();
    // Back to the real clock, to match the workbook below, which is named after the current year.
    UmsDatStore::Jetzt = [] { return QDateTime::currentDateTime(); };
    firm::FirmFiller(tdb->path()).fill(firm::Staff | firm::Customers | firm::Projects | firm::Invoices);
    ASSERT_TRUE(haupt.start());
    TMainForm* form = haupt.form;
    form->show();
    form->setMinimumSize(1600, 950);
    form->resize(1600, 950);
    const int jahr = QDate::currentDate().year();
    QDir(PfadDB).mkpath("GKDaten");
    ASSERT_TRUE(XlsxMappe()
                    .blatt("Summe")
                    .zahl("D4", "12500").zahl("D11", "800").zahl("D16", "9500").zahl("D17", "450").zahl("D18", "380")
                    .text("F11", "offen")
                    .schreibe(PfadDB + "/GKDaten/J" + QString::number(jahr) + ".xlsx"));
    auto* d = haupt.open<TUmsDatDlg>(16);
    ASSERT_NE(d, nullptr);
    d->OeffneAlle(true);
    ASSERT_TRUE(SaveWindowShot(*form, d, datei));
    const QString kunden = qEnvironmentVariable("ZELTO_SHOT_FIRUMS");
    // Without the second file name the test ends here as passed, with one picture.
    if (kunden.isEmpty()) return;
    auto* f = haupt.open<TFirUmsDlg>(9);
    ASSERT_NE(f, nullptr);
    ASSERT_TRUE(SaveWindowShot(*form, f, kunden));
}

}  // namespace
