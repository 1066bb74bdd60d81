// The hours statistics opened from the navigation bar of the real main window with one click;
// under Xvfb with ZELTO_SHOT set to a file, a picture of the window in table and chart mode.
#include "StatistikFixture.h"
#include "core/app/MainForm.h"
#include "core/app/NavBar.h"
#include "platform/StringGrid.h"
#include "support/MainWindowSupport.h"
#include <QtCore/QPointer>
#include <QtGui/QAction>
#include <QtTest/QTest>
#include <QtWidgets/QToolBar>

namespace {

class ZefStaMainTest : public StatistikTest {
protected:
    void SetUp() override
    {
        StatistikTest::SetUp();
        ASSERT_TRUE(haupt.start());
        form = haupt.form;
    }
    void TearDown() override
    {
        haupt.stop();
        StatistikTest::TearDown();
    }
    TZefStaDlg* offen() const { return haupt.offen<TZefStaDlg>(); }

    MainWindowForTests haupt;
    TMainForm* form = nullptr;
};

TEST_F(ZefStaMainTest, OneClickOnAuslastungsstatistikOpensTheWindowOnce)
{
    form->show();
    TZefStaDlg* d = haupt.open<TZefStaDlg>(23);
    ASSERT_NE(d, nullptr);
    ASSERT_TRUE(WaitUntil([d] { return !d->Laedt(); }));
    EXPECT_EQ(d->windowTitle(), "Statistik Zeiterfassung alle Mitarbeiter");
    EXPECT_EQ(d->Sg1->cell(14, 12).trimmed(), "123.50");
    ClickNavItem(*form, 23);   // a second click shows the open window
    EXPECT_EQ(form->Mdi()->subWindowList().size(), 1);

    const QString datei = qEnvironmentVariable("ZELTO_SHOT");
    if (datei.isEmpty()) return;
    form->setMinimumSize(1600, 900);
    ASSERT_TRUE(SaveWindowShot(*form, d, datei));
    QTest::mouseClick(d->ToolBar1->widgetForAction(d->BtnGraphik), Qt::LeftButton);
    LetItSettle();
    ASSERT_TRUE(form->grab().save(QString(datei).replace(".png", "-graphik.png")));
}

TEST_F(ZefStaMainTest, TheWindowClosedWhileItsFiguresAreReadGoesAtOnce)
{
    form->show();
    TZefStaDlg* d = haupt.open<TZefStaDlg>(23);
    ASSERT_NE(d, nullptr);
    ASSERT_TRUE(d->Laedt());
    QPointer<QWidget> sub(d->parentWidget());
    ASSERT_TRUE(sub->close());
    ASSERT_TRUE(WaitUntil([&] { return sub.isNull(); }));
    EXPECT_EQ(offen(), nullptr);
    // And again, to the end this time.
    d = haupt.open<TZefStaDlg>(23);
    ASSERT_NE(d, nullptr);
    ASSERT_TRUE(WaitUntil([d] { return !d->Laedt(); }));
    EXPECT_EQ(d->Sg1->cell(14, 12).trimmed(), "123.50");
}

} // namespace
