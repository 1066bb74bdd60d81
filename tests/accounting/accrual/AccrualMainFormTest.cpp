// The accrual (item 20), the unbilled services (item 18) and the part-time statement (item 40)
// opened from the navigation bar of the real main window with one click each; under Xvfb with
// ZELTO_SHOT set to a file name, pictures of the three on firm-scale data.
#include "AccrualSupport.h"
#include "FirmFiller.h"
#include "accounting/accrual/AbgDatDialog.h"
#include "accounting/accrual/WiaDatDialog.h"
#include "core/app/MainForm.h"
#include "core/app/NavBar.h"
#include "support/MainWindowSupport.h"
#include "support/WaitSupport.h"
#include "timerecording/parttime/StdAbrDialog.h"
#include <QtWidgets/QComboBox>

namespace {

// The data is dated by the clock, because here the windows open on the real current year. It is
// written in SetUp, before `starte` brings up the main window.
class AccrualMainTest : public AccrualTest {
protected:
    void SetUp() override
    {
        AccrualTest::SetUp();
        projekt(1, 26001, "Schulhaus", 1);
        position(11, 1, "010");
        zahlung(1, "1000.00", QDate::currentDate());
        // Booked at 120, but the unbilled services value the hours at the 100 of ETSDATEN, which
        // is why the first test expects 2'000 and not 2'400.
        kosten(26001, 11, QDate::currentDate().year(), "20.00", "120.00");
    }
    void TearDown() override
    {
        // The main window is stopped before the base class deletes the project object.
        haupt.stop();
        TMainForm::ExecModal = [](QDialog& d) { return d.exec(); };
        AccrualTest::TearDown();
    }
    // `form` is null until this has succeeded, so each test asserts it before using `punkt` or
    // `form`.
    bool starte()
    {
        if (!haupt.start()) return false;
        form = haupt.form;
        form->show();
        return true;
    }
    NavBarItem* punkt(int nr) { return NavItem(*form, nr); }

    MainWindowForTests haupt;
    TMainForm* form = nullptr;
};

TEST_F(AccrualMainTest, OneClickOpensEachOfTheThreeWindows)
{
    ASSERT_TRUE(starte());
    for (int nr : {18, 20, 40}) {
        SCOPED_TRACE(nr);
        ASSERT_NE(punkt(nr), nullptr);
        EXPECT_TRUE(punkt(nr)->isEnabled());
    }
    TWiaDatDlg* wia = haupt.open<TWiaDatDlg>(18);
    ASSERT_NE(wia, nullptr);
    LetItSettle();
    // The list is still loading after the window has opened; taking the first row before the end
    // could hit an empty list.
    ASSERT_TRUE(WaitUntil([wia] { return !wia->Laedt(); }));
    // BE 20 h x 100 = 2'000 against 1'000 invoiced: listed.
    EXPECT_EQ(zeilen(wia->Sg1, {TWiaDatDlg::CProNr, TWiaDatDlg::CDelta}).first(), "26001|" + geld("-1'000.00"));
    TAbgDatDlg* abg = haupt.open<TAbgDatDlg>(20);
    ASSERT_NE(abg, nullptr);
    LetItSettle();
    EXPECT_EQ(abg->CB0->currentText(), QString::number(QDate::currentDate().year()));
    ClickNavItem(*form, 20);   // a second click shows the open window
    // Two windows, for items 18 and 20: the second click on 20 must not have added a third.
    EXPECT_EQ(form->Mdi()->subWindowList().size(), 2);

    // Proves that the hook ran; without it a click that opens nothing would pass.
    bool gezeigt = false;
    // Item 40 opens a modal dialog, whose own event loop would block the test. The hook takes the
    // place of exec and must be set before the click.
    TMainForm::ExecModal = [&](QDialog& dlg) {
        auto* d = qobject_cast<TStdAbrDlg*>(&dlg);
        EXPECT_NE(d, nullptr);
        if (!d) return 0;
        d->show();
        LetItSettle();
        gezeigt = true;
        EXPECT_TRUE(d->windowTitle().startsWith("Stundenabrechnung vom "));
        d->reject();
        return 0;
    };
    ClickNavItem(*form, 40);
    EXPECT_TRUE(gezeigt);
}

// "Datei > Beenden" of either list closes it with its frame; the other stays open.
TEST_F(AccrualMainTest, BeendenClosesTheListAndItsFrame)
{
    ASSERT_TRUE(starte());
    ASSERT_NE(haupt.open<TWiaDatDlg>(18), nullptr);
    ASSERT_NE(haupt.open<TAbgDatDlg>(20), nullptr);
    LetItSettle();
    ASSERT_EQ(form->Mdi()->subWindowList().size(), 2);
    TAbgDatDlg* abg = haupt.offen<TAbgDatDlg>();
    ASSERT_NE(abg, nullptr);
    abg->MnuBeenden->trigger();
    LetItSettle();
    // Looked up afresh, as the old pointer must not be used once the window has been closed.
    EXPECT_EQ(haupt.offen<TAbgDatDlg>(), nullptr);
    ASSERT_EQ(form->Mdi()->subWindowList().size(), 1);
    TWiaDatDlg* wia = haupt.offen<TWiaDatDlg>();
    ASSERT_NE(wia, nullptr);
    // Closing the second list shows that the first one left it in working order.
    wia->MnuBeenden->trigger();
    LetItSettle();
    EXPECT_EQ(haupt.offen<TWiaDatDlg>(), nullptr);
    EXPECT_TRUE(form->Mdi()->subWindowList().isEmpty());
}

TEST_F(AccrualMainTest, PicturesOnFirmScaleData)
{
    const QString datei = qEnvironmentVariable("ZELTO_SHOT");
    if (datei.isEmpty()) GTEST_SKIP() << "ZELTO_SHOT not set";
    ausfuehren("DELETE FROM ZAPDATEN");
    ausfuehren("DELETE FROM PPODATEN");
    // The fixture's rows make way for the firm's data; the internal project with the id 0 stays.
    ausfuehren("DELETE FROM PRODATEN WHERE PRO_ID > 0");
    ausfuehren("DELETE FROM KNRDATEN");
    firm::FirmScale s;
    s.yearCostRows = 200000;
    firm::FirmFiller(tdb->path(), s)
        .fill(firm::Staff | firm::Customers | firm::Projects | firm::Invoices | firm::EffortCosts | firm::YearCosts);
    dm->IB1.commitRetaining();
    // Started only after the filling, so the windows open on the finished data.
    ASSERT_TRUE(starte());
    form->setMinimumSize(1600, 900);
    TAbgDatDlg* abg = haupt.open<TAbgDatDlg>(20);
    ASSERT_NE(abg, nullptr);
    // Turns off the option for the year only, so the picture shows the accrual over all earlier
    // data.
    abg->MnuJahr->trigger();
    // The suffix goes in by replacing ".png", so shot.png becomes shot-abg.png. The file name has
    // to contain ".png", or the three pictures would share one name.
    ASSERT_TRUE(SaveWindowShot(*form, abg, QString(datei).replace(".png", "-abg.png")));
    TWiaDatDlg* wia = haupt.open<TWiaDatDlg>(18);
    ASSERT_NE(wia, nullptr);
    // Without the wait the picture could show a list that is still loading.
    ASSERT_TRUE(WaitUntil([wia] { return !wia->Laedt(); }));
    ASSERT_TRUE(SaveWindowShot(*form, wia, QString(datei).replace(".png", "-wia.png")));
    TMainForm::ExecModal = [&](QDialog& dlg) {
        // A cast to a reference throws if another dialog appears, so the wrong window is never
        // saved as the picture.
        auto& d = dynamic_cast<TStdAbrDlg&>(dlg);
        d.show();
        LetItSettle();
        EXPECT_TRUE(d.grab().save(QString(datei).replace(".png", "-stdabr.png")));
        d.reject();
        return 0;
    };
    ClickNavItem(*form, 40);
}

}  // namespace
