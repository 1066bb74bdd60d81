// Pictures of the payment plan (with an overdue invoice) and of the invoice editor (positions of
// every type) on firm-scale data, opened as a user does, for a look by eye: run under Xvfb with
// ZELTO_SHOT set to the plan's file and ZELTO_SHOT_REC to the editor's (skipped otherwise).
#include "accounting/AccountingSupport.h"
#include "FirmFiller.h"

namespace {
class BildTest : public AccountingTest {};
}

TEST_F(BildTest, ScreenshotOfThePlanAndTheInvoiceEditorOnFirmScaleData)
{
    const QString datei = qEnvironmentVariable("ZELTO_SHOT");
    if (datei.isEmpty()) GTEST_SKIP() << "ZELTO_SHOT not set";
    rows->sql("DELETE FROM ZAPDATEN");
    rows->sql("DELETE FROM PRODATEN");
    rows->sql("DELETE FROM KNRDATEN");
    rows->sql("DELETE FROM KONDATEN");
    firm::FirmFiller(tdb->path()).fill(firm::Addresses | firm::Customers | firm::Projects | firm::Invoices | firm::PayPlan);
    ASSERT_TRUE(loginAdmin());
    form->show();
    form->setMinimumSize(1560, 960);
    QCoreApplication::processEvents();
    TProDatDlg* d = open();
    ASSERT_NE(d, nullptr);
    d->parentWidget()->showMaximized();
    Z* z = plan(d, firm::kPlanProjectId);
    ASSERT_NE(z, nullptr);
    auto warte = [] {
        for (int k = 0; k < 20; ++k) {
            QCoreApplication::processEvents();
            QTest::qWait(20);
        }
    };
    // The overdue invoice in view.
    const int zapId = int(rows->value("SELECT MIN(ZAP_ID) FROM ZAPDATEN WHERE ZAP_PROID = ? AND ZAP_RECHNR STARTING WITH 'P'",
                                      {firm::kPlanProjectId}).toInt());
    z->SgZap->setCurrentCell(rowOfKey(z, zapId), Z::CText);
    z->SgZap->scrollToItem(z->SgZap->item(rowOfKey(z, zapId), Z::CText), QAbstractItemView::PositionAtCenter);
    warte();
    ASSERT_TRUE(form->grab().save(datei));

    const QString rec = qEnvironmentVariable("ZELTO_SHOT_REC");
    if (rec.isEmpty()) return;
    AutoSichern = true;
    answerDialogs({[&](QDialog& dlg) {
                       auto& e = dynamic_cast<TRecShoDlg&>(dlg);
                       e.resize(1500, 900);
                       e.show();
                       warte();
                       e.PositionEinfuegen(5);
                       e.PositionEinfuegen(4);
                       warte();
                       EXPECT_TRUE(e.grab().save(rec));
                       e.MnuBeenden->trigger();
                       return e.result();
                   },
                   [](QDialog& dlg) {
                       auto& p = dynamic_cast<TZapAusDlg&>(dlg);
                       p.show();
                       p.SgZapDblClick(1);
                       p.hide();
                       return p.result();
                   }});
    z->SgZapDblClick(Z::CRechNr, rowOfKey(z, zapId));
}
