// The payroll window's print command with the real print dialogs: on a run in check "Vorschau"
// of all its payslips completes it as "Drucken" does and the window moves it under "Erledigt";
// on a completed run the transfer list's dialog opens and prints.
#include "FirmFiller.h"
#include "PayPrintSupport.h"
#include "accounting/payroll/LonDatDialog.h"
#include "accounting/payroll/LonDruck.h"
#include "accounting/payroll/LonDruckDialoge.h"
#include "accounting/payroll/PrinterLonDialog.h"
#include "accounting/payroll/PrinterLuwDialog.h"
#include "core/app/MainForm.h"
#include "core/app/NavBar.h"
#include "core/data/DmMabDb.h"
#include "core/data/DmZefDb.h"
#include "core/forms/FmBldDialog.h"
#include "platform/Clock.h"
#include "support/MainWindowSupport.h"
#include "support/TreeSupport.h"
#include <QtCore/QDir>
#include <QtCore/QFileInfo>
#include <QtCore/QTemporaryDir>
#include <QtTest/QTest>
#include <QtWidgets/QPushButton>
#include <QtWidgets/QRadioButton>
#include <QtWidgets/QToolBar>
#include <QtWidgets/QToolButton>

namespace {

class LonDruckFenster : public PayPrintTest {
protected:
    LonDruckFenster() { mitDruckFormen = false; }
    void SetUp() override
    {
        PayPrintTest::SetUp();
        m_uhr = Clock::scale();
        Clock::setScale(0);
        CreateFmBldDlg();
        DBMab = new TDBMab(*dm);
        DBZef = new TDBZef(*dm);
        AutoSichern = false;
        // As the program registers it at start (other tests of this program put in their own).
        LonDruck::Dialog = ZeigeLonDruckDialog;
        ASSERT_TRUE(haupt.start());
        PrinterSystem::printer().setOutputFileName(tmp.filePath("druck.pdf"));
        MsgBox::clearShown();
    }
    void TearDown() override
    {
        haupt.stop();
        delete DBZef;
        DBZef = nullptr;
        delete DBMab;
        DBMab = nullptr;
        Clock::setScale(m_uhr);
        PayPrintTest::TearDown();
    }
    TLonDatDlg* oeffne()
    {
        TMainForm* form = haupt.form;
        form->resize(1500, 1000);
        form->show();
        QCoreApplication::processEvents();
        Men[33].MenRw = true;
        auto* d = haupt.open<TLonDatDlg>(33);
        if (!d) return nullptr;
        ShowForClicks(d);
        d->FormActivate();
        QCoreApplication::processEvents();
        return d;
    }
    // Selects the node and clicks the print button; `drive` works the dialog that comes.
    template <class D>
    void drucke(TLonDatDlg* d, QTreeWidgetItem* n, const std::function<void(D&)>& drive)
    {
        ASSERT_NE(n, nullptr);
        for (QTreeWidgetItem* p = n->parent(); p; p = p->parent()) p->setExpanded(true);
        ASSERT_TRUE(ClickNode(d->TV1, n));
        bool gezeigt = false;
        TMainForm::ExecModal = [&](QDialog& dlg) {
            auto* p = qobject_cast<D*>(&dlg);
            EXPECT_NE(p, nullptr);
            if (!p) return 0;
            gezeigt = true;
            p->show();
            drive(*p);
            return p->result();
        };
        auto* b = qobject_cast<QToolButton*>(d->findChild<QToolBar*>("ToolBar1")->widgetForAction(d->findChild<QAction*>("BtnDrucken")));
        ASSERT_NE(b, nullptr);
        ASSERT_TRUE(b->isEnabled());
        QTest::mouseClick(b, Qt::LeftButton);
        EXPECT_TRUE(gezeigt);
    }

    MainWindowForTests haupt;
    QTemporaryDir tmp;
    double m_uhr = 1;
};

TEST_F(LonDruckFenster, ARunPreviewedWithAlleIsCompletedAndItsTransferListPrints)
{
    TLonDatDlg* d = oeffne();
    ASSERT_NE(d, nullptr);
    QTreeWidgetItem* lauf = d->FindNode(TLonDatDlg::KLaufOffen, 1);
    drucke<TPrinterLonDlg>(d, lauf, [](TPrinterLonDlg& p) {
        EXPECT_EQ(p.LgnId, 1);
        EXPECT_EQ(p.Typ, 1);
        EXPECT_TRUE(p.RB1->isChecked());
        QTest::mouseClick(p.BtnVorschau, Qt::LeftButton);
        PrnPrevDlg->reject();
    });
    EXPECT_EQ(status(1), 2);
    EXPECT_EQ(TLonDatDlg::NodeKind(lauf), TLonDatDlg::KLaufErledigt);
    EXPECT_EQ(lauf->parent(), d->FindNode(TLonDatDlg::KErledigt));
    EXPECT_EQ(lauf->text(0), "März 2025");
    for (int mab : {1, 2}) {
        QTreeWidgetItem* aus = d->FindNode(TLonDatDlg::KAuszahlungen, mab);
        ASSERT_NE(aus, nullptr);
        ASSERT_EQ(aus->childCount(), 1);
        EXPECT_EQ(aus->child(0)->text(0), "März 2025");
    }

    // The completed run prints its transfer list: both net wages on paper.
    drucke<TPrinterLuwDlg>(d, lauf, [](TPrinterLuwDlg& p) {
        EXPECT_EQ(p.RB1->text(), "  März 2025 / Auszahlung: 31.03.2025 drucken");
        QTest::mouseClick(p.BtnDrucken, Qt::LeftButton);
    });
    EXPECT_EQ(PrnPrevDlg->PP1->finishedPages(), 1);
    EXPECT_NE(finde("Lohnüberweisungsliste"), nullptr);
    EXPECT_NE(finde(geld("6072.70")), nullptr);
    EXPECT_NE(finde(geld("1179.00")), nullptr);
    EXPECT_GT(QFileInfo(tmp.filePath("druck.pdf")).size(), 0);
}

// Pictures for a look by eye, under Xvfb with ZELTO_SHOT set to a folder (skipped otherwise):
// the payroll window on firm-scale staff with a run of 200 payslips and the print dialog on it.
TEST_F(LonDruckFenster, PictureOfTheWindowAndItsPrintDialogOnFirmScaleStaff)
{
    const QString ordner = qEnvironmentVariable("ZELTO_SHOT");
    if (ordner.isEmpty()) GTEST_SKIP() << "ZELTO_SHOT not set";
    haupt.stop();
    sql("DELETE FROM LOLDATEN");
    sql("DELETE FROM LGNDATEN");
    sql("DELETE FROM LONDATEN");
    sql("DELETE FROM MABDATEN");
    sql("DELETE FROM GRPDATEN");
    firm::FirmFiller(tdb->path()).fill(firm::Staff);
    lauf(1, "Monatslauf März", QDateTime(QDate(2025, 3, 31), QTime(14, 30)), 1);
    sql("INSERT INTO LOLDATEN (LOL_ID, LOL_LGNID, LOL_MABID, LOL_MONATSLOHNT, LOL_MONATSLOHN, LOL_BRUTTOLOHN, "
        "LOL_ANSAHV, LOL_ABZPAHV, LOL_ABZBAHV, LOL_ABZUEGE, LOL_NETTOLOHN) "
        "SELECT MAB_ID, 1, MAB_ID, 'Monatslohn', 6000, 6000, 6000, 5.3, 318, 318, 5682 FROM MABDATEN");
    ASSERT_TRUE(haupt.start());
    TLonDatDlg* d = oeffne();
    ASSERT_NE(d, nullptr);
    QTreeWidgetItem* lauf = d->FindNode(TLonDatDlg::KLaufOffen, 1);
    ASSERT_NE(lauf, nullptr);
    lauf->setExpanded(true);
    ASSERT_TRUE(ClickNode(d->TV1, lauf));
    EXPECT_TRUE(SaveWindowShot(*haupt.form, d, QDir(ordner).filePath("lohnfenster.png")));
    drucke<TPrinterLonDlg>(d, lauf, [&](TPrinterLonDlg& p) {
        LetItSettle();
        EXPECT_TRUE(p.grab().save(QDir(ordner).filePath("lohnfenster-druck.png")));
        QTest::mouseClick(p.BtnVorschau, Qt::LeftButton);
    });
    EXPECT_EQ(PrnPrevDlg->PP1->totalPages(), 200);
}

}  // namespace
