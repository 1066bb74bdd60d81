// A picture of the payroll window on firm-scale data (200 staff, ten years of monthly runs), for
// a look by eye: run under Xvfb with ZELTO_SHOT set to the picture's file (skipped otherwise).
// ZELTO_SHOT_RUN names a second picture: the run in check, generated anew.
#include "LonDatWindowSupport.h"
#include "PayrollSupport.h"
#include "FirmFiller.h"
#include "accounting/payroll/LonDatDialog.h"
#include "core/app/NavBar.h"
#include "core/data/DmMabDb.h"
#include "core/data/DmZefDb.h"
#include "core/forms/FmBldDialog.h"
#include "platform/Clock.h"
#include "platform/MsgBox.h"
#include "shared/VarGlobal.h"
#include "support/MainWindowSupport.h"
#include "support/TreeSupport.h"
#include <QtCore/QElapsedTimer>
#include <QtTest/QTest>
#include <QtWidgets/QPushButton>

TEST_F(PayrollTest, ScreenshotOfThePayrollWindowOnFirmScaleData)
{
    const QString datei = qEnvironmentVariable("ZELTO_SHOT");
    if (datei.isEmpty()) GTEST_SKIP() << "ZELTO_SHOT not set";
    firm::FirmFiller(tdb->path()).fill(firm::Staff | firm::Payroll);
    dm->IBQSys.open();
    CreateFmBldDlg();
    DBMab = new TDBMab(*dm);
    DBZef = new TDBZef(*dm);
    MainWindowForTests haupt;
    ASSERT_TRUE(haupt.start());
    haupt.form->setMinimumSize(1560, 960);
    haupt.form->show();
    QCoreApplication::processEvents();
    Men[33].MenRw = true;
    QElapsedTimer t;
    t.start();
    auto* d = haupt.open<TLonDatDlg>(33);
    ASSERT_NE(d, nullptr);
    ShowForClicks(d);
    d->FormActivate();
    std::printf("payroll window open in %lld ms\n", static_cast<long long>(t.elapsed()));
    QTreeWidgetItem* n = d->FindNode(TLonDatDlg::KLohndaten, 6);
    ASSERT_NE(n, nullptr);
    for (QTreeWidgetItem* p = n->parent(); p; p = p->parent()) p->setExpanded(true);
    ASSERT_TRUE(ClickNode(d->TV1, n));
    LetItSettle();
    EXPECT_TRUE(haupt.form->grab().save(datei));

    const QString lauf = qEnvironmentVariable("ZELTO_SHOT_RUN");
    if (!lauf.isEmpty()) {
        QTreeWidgetItem* r = d->FindNode(TLonDatDlg::KLaufOffen);
        ASSERT_NE(r, nullptr);
        ASSERT_TRUE(ClickNode(d->TV1, r));
        MsgBox::queueAnswer(MsgBox::mrYes);
        QTest::mouseClick(d->findChild<QPushButton*>("BtnRuecksetzen"), Qt::LeftButton);
        t.restart();
        QTest::mouseClick(d->findChild<QPushButton*>("BtnGenerieren"), Qt::LeftButton);
        std::printf("run generated in %lld ms\n", static_cast<long long>(t.elapsed()));
        LetItSettle();
        EXPECT_TRUE(haupt.form->grab().save(lauf));
    }
    haupt.stop();
    delete DBZef;
    DBZef = nullptr;
    delete DBMab;
    DBMab = nullptr;
}

// The wage page of an employee without birth date, for a look by eye: run under Xvfb with
// ZELTO_SHOT_GEBURT set to the picture's file (skipped otherwise).
TEST_F(LonDatTest, ScreenshotOfTheWagePageOfAnEmployeeWithoutBirthDate)
{
    const QString datei = qEnvironmentVariable("ZELTO_SHOT_GEBURT");
    if (datei.isEmpty()) GTEST_SKIP() << "ZELTO_SHOT_GEBURT not set";
    mitarbeiter(4, "Dora Muster", 1, QDate());
    lohn(4, {{"MONATSLOHN", "5000"}, {"ZUL1T", "Funktionszulage"}, {"ZUL1", "200"}, {"ZUL1A", "1"}, {"PSPESEN", "300"},
             {"ABZPKTG", "0.500"}, {"ABZPNBU", "1.250"}, {"ABZBPK", "250"}});
    form->setMinimumSize(1560, 960);
    TLonDatDlg* d = oeffne();
    ASSERT_NE(d, nullptr);
    form->setGeometry(0, 0, 1600, 1000);
    LetItSettle();
    waehle(d, d->FindNode(TLonDatDlg::KLohndaten, 4));
    LetItSettle();
    EXPECT_TRUE(SaveWindowShot(*form, d, datei));
    schliesse(d);
}
