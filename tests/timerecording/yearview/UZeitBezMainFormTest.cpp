// The yearly time overview opened from the navigation bar of the real main window with one click;
// under Xvfb with ZELTO_SHOT set to a file, a picture of it after a payout.
#include "core/app/NavBar.h"
#include "platform/StringGrid.h"
#include "support/MainWindowSupport.h"
#include "timerecording/sheet/SheetSupport.h"
#include "timerecording/yearview/UZeitBezDialog.h"
#include <QtWidgets/QPushButton>

namespace {

class UZeitBezMainTest : public SheetTest {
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

    MainWindowForTests haupt;
    TMainForm* form = nullptr;
};

TEST_F(UZeitBezMainTest, ItemSeventeenOpensTheOverviewWithOneClick)
{
    ASSERT_TRUE(NavItem(*form, 17)->isEnabled());
    TUZeitBezDlg* d = haupt.open<TUZeitBezDlg>(17);
    ASSERT_NE(d, nullptr);
    EXPECT_EQ(d->CBMab->currentText(), "Amsler Anna");
    ClickNavItem(*form, 17);
    EXPECT_EQ(form->Mdi()->subWindowList().size(), 1);
}

// For a look by eye: run under Xvfb with ZELTO_SHOT set to the file to write (skipped otherwise).
TEST_F(UZeitBezMainTest, ScreenshotAfterAPayout)
{
    const QString datei = qEnvironmentVariable("ZELTO_SHOT");
    if (datei.isEmpty()) GTEST_SKIP() << "ZELTO_SHOT not set";
    for (int i = 3; i <= 12; ++i) ausfuehren("INSERT INTO GRPDATEN (GRP_ID, GRP_NAME) VALUES (?, ?)", {i, QString("Abteilung %1").arg(i)});
    for (int i = 10; i < 207; ++i)
        mitarbeiter(i, QString::number(1000 + i), QString("Mitarbeiter %1").arg(i), 1 + i % 12, 2, QDate(2020, 1, 1));
    zef->CheckZeitErfassTabellen(false, true);
    for (int kw = 1; kw <= 24; ++kw)
        ausfuehren("UPDATE Z25DATEN SET ZEF_ISTSTD = ?, ZEF_STATUS = 3, ZEF_PRUEFER = 'Zaugg Zora', ZEF_PRUEDAT = ? "
                   "WHERE ZEF_PERNR = '100' AND ZEF_KW = ?",
                   {Decimal(4000 + (kw % 5) * 125, 2), QDateTime(QDate(2025, 1, 6).addDays(7 * kw), QTime(9, 30)), kw});
    ausfuehren("UPDATE Z25DATEN SET ZEF_ABZSTD = 6 WHERE ZEF_PERNR = '100' AND ZEF_KW = 10");
    zef->UpdateGlazFerienJahr("100", 2025, 1, false);
    form->setMinimumSize(1560, 960);
    form->resize(1580, 980);
    form->show();
    QCoreApplication::processEvents();
    TUZeitBezDlg* d = haupt.open<TUZeitBezDlg>(17);
    ASSERT_NE(d, nullptr);
    ASSERT_TRUE(SaveWindowShot(*form, d, datei));
}

}  // namespace
