#include "SheetSupport.h"
#include "core/app/NavBar.h"
#include "support/MainWindowSupport.h"

namespace {

// The week sheet opened from the navigation bar of the main window, logged in as admin.
class ZefMainFormTest : public SheetTest {
protected:
    void SetUp() override
    {
        SheetTest::SetUp();
        ASSERT_TRUE(haupt.start());
        form = haupt.form;
    }
    void TearDown() override
    {
        haupt.stop();
        SheetTest::TearDown();
    }
    bool frei(int nr) const { return NavItem(*form, nr)->isEnabled(); }

    MainWindowForTests haupt;
    TMainForm* form = nullptr;
};

TEST_F(ZefMainFormTest, OnlyTheItemOfTheOpenModeStaysEnabled)
{
    for (int nr : {12, 22, 19}) EXPECT_TRUE(frei(nr)) << nr;
    TZeitErfDlg* d = haupt.open<TZeitErfDlg>(19);
    ASSERT_NE(d, nullptr);
    EXPECT_EQ(ZefModus, 2);
    EXPECT_TRUE(d->Caption().startsWith("Prüfen derZeiterfassung von "));
    form->Timer4Timer();
    EXPECT_FALSE(frei(12));
    EXPECT_FALSE(frei(22));
    EXPECT_TRUE(frei(19));
    // A second click shows the open window, no second one.
    ClickNavItem(*form, 19);
    EXPECT_EQ(form->Mdi()->subWindowList().size(), 1);

    d->parentWidget()->close();
    QApplication::processEvents();
    form->Timer4Timer();
    EXPECT_EQ(ZefModus, -1);
    for (int nr : {12, 22, 19}) EXPECT_TRUE(frei(nr)) << nr;
}

// A picture of the sheet in checking mode with a week handed in, for a look by eye: run under
// Xvfb with ZELTO_SHOT set to the file to write (skipped otherwise).
TEST_F(ZefMainFormTest, ScreenshotOfTheCheckingModeWithAWeekInCheck)
{
    const QString datei = qEnvironmentVariable("ZELTO_SHOT");
    if (datei.isEmpty()) GTEST_SKIP() << "ZELTO_SHOT not set";
    // A firm of 200 with their week rows; Amsler's week 25 handed in.
    for (int i = 3; i <= 12; ++i) ausfuehren("INSERT INTO GRPDATEN (GRP_ID, GRP_NAME) VALUES (?, ?)", {i, QString("Abteilung %1").arg(i)});
    for (int i = 10; i < 207; ++i)
        mitarbeiter(i, QString::number(1000 + i), QString("Mitarbeiter %1").arg(i), 1 + i % 12, 2, QDate(2020, 1, 1));
    zef->CheckZeitErfassTabellen(false, true);
    for (int p = 10; p < 20; ++p) position(p, 5, QString("%1").arg(p * 10, 3, 10, QChar('0')), QString("Teilauftrag %1").arg(p), "T");
    zeile(1, "100", 25, 0, 3, {"4", "6", "3.5", "8", "2"}, "12.50");
    zeile(2, "100", 25, 1, 10, {"2", "2", "4.5"});
    zeile(3, "100", 25, 2, 11, {"2", nullptr, nullptr, nullptr, "6"});
    zeile(4, "100", 25, 4, 1, {nullptr, nullptr, nullptr, nullptr, "0.5"});
    ausfuehren("UPDATE Z25DATEN SET ZEF_STATUS = 1 WHERE ZEF_PERNR = '100' AND ZEF_KW = 25");
    ausfuehren("INSERT INTO FETDATEN (FET_ID, FET_BEZEICHNUNG, FET_TAG, FET_MONAT, FET_JAHR) VALUES (1, 'Fronleichnam', 19, 6, 2025)");
    ausfuehren("UPDATE P25DATEN SET ZPO_BEZEICHNUNG = 'Vorprojekt Statik' WHERE ZPO_ID = 1");
    ausfuehren("UPDATE P25DATEN SET ZPO_BEZEICHNUNG = 'Sitzung Bauherr' WHERE ZPO_ID = 2");
    ausfuehren("UPDATE P25DATEN SET ZPO_BEZEICHNUNG = 'Pläne Untergeschoss', ZPO_AZEIT = 125 WHERE ZPO_ID = 3");
    ausfuehren("UPDATE P25DATEN SET ZPO_BEZEICHNUNG = 'Administration' WHERE ZPO_ID = 4");
    form->setMinimumSize(1560, 960);
    form->resize(1580, 980);
    form->show();
    QCoreApplication::processEvents();
    TZeitErfDlg* d = haupt.open<TZeitErfDlg>(19);
    ASSERT_NE(d, nullptr);
    ASSERT_TRUE(SaveWindowShot(*form, d, datei));
    EXPECT_EQ(d->findChild<QComboBox*>("CbStatus")->currentText(), "In Prüfung");
}

}  // namespace
