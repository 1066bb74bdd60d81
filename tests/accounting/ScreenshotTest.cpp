// Pictures of the payment plan (with an overdue invoice) and of the invoice editor (positions of
// every type) on firm-scale data, opened as a user does, for a look by eye: run under Xvfb with
// ZELTO_SHOT set to the plan's file and ZELTO_SHOT_REC to the editor's (skipped otherwise).
#include "accounting/AccountingSupport.h"
#include "FirmFiller.h"
#include "accounting/invoices/InvoicePicker.h"
#include <QtGui/QFontMetrics>
#include <QtWidgets/QMdiArea>
#include <QtWidgets/QMdiSubWindow>

namespace {
class BildTest : public AccountingTest {
protected:
    // The firm's data of the parts in place of the fixture's rows, then `dazu`; the project
    // window maximized in a main window of 1560 x 960, on the payment plan of the project.
    Z* firma(unsigned parts, int proId, const std::function<void()>& dazu = {})
    {
        rows->sql("DELETE FROM ZAPDATEN");
        rows->sql("DELETE FROM PRODATEN");
        rows->sql("DELETE FROM KNRDATEN");
        rows->sql("DELETE FROM KONDATEN");
        firm::FirmFiller(tdb->path()).fill(parts);
        if (dazu) dazu();
        if (!loginAdmin()) return nullptr;
        form->show();
        form->setMinimumSize(1560, 960);
        QCoreApplication::processEvents();
        TProDatDlg* d = open();
        if (!d) return nullptr;
        d->parentWidget()->showMaximized();
        return plan(d, proId);
    }
    static void warte()
    {
        for (int k = 0; k < 20; ++k) {
            QCoreApplication::processEvents();
            QTest::qWait(20);
        }
    }
};
}

TEST_F(BildTest, ScreenshotOfThePlanAndTheInvoiceEditorOnFirmScaleData)
{
    const QString datei = qEnvironmentVariable("ZELTO_SHOT");
    if (datei.isEmpty()) GTEST_SKIP() << "ZELTO_SHOT not set";
    Z* z = firma(firm::Addresses | firm::Customers | firm::Projects | firm::Invoices | firm::PayPlan, firm::kPlanProjectId);
    ASSERT_NE(z, nullptr);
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
                       e.findChild<QAction*>("MnuBeenden")->trigger();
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

// The pickers of the invoice editor on the large project (100 positions, 200,000 booked rows):
// the progress picker of a progress invoice, the effort picker of an effort invoice over the
// last quarter, and the text import; run under Xvfb with ZELTO_SHOT_PICKER set to a file name
// prefix (skipped otherwise).
TEST_F(BildTest, ScreenshotOfTheInvoicePickersOnFirmScaleData)
{
    const QString prefix = qEnvironmentVariable("ZELTO_SHOT_PICKER");
    if (prefix.isEmpty()) GTEST_SKIP() << "ZELTO_SHOT_PICKER not set";
    const int pro = firm::kLargeProjectId;
    const QDate heute = QDate::currentDate();
    const QDate bis = heute.addDays(-heute.dayOfWeek());
    const QDate von = bis.addDays(-90).addDays(1 - bis.addDays(-90).dayOfWeek());
    Z* z = firma(firm::Addresses | firm::Customers | firm::Projects | firm::Costs | firm::Invoices | firm::PayPlan, pro, [&] {
        // A progress invoice and an effort invoice of the last quarter.
        rows->sql("UPDATE PRODATEN SET PRO_ZFRIST = 30, PRO_RECKONID = (SELECT MIN(KON_ID) FROM KONDATEN) WHERE PRO_ID = ?",
                  {pro});
        for (int typ : {1, 0})
            rows->sql("INSERT INTO ZAPDATEN (ZAP_ID, ZAP_PROID, ZAP_PDATUM, ZAP_IDATUM, ZAP_BETRAG, ZAP_RECHNR, ZAP_TYP, "
                      "ZAP_AVERDATUM, ZAP_LVERDATUM) VALUES (?, ?, ?, ?, 0, ?, ?, ?, ?)",
                      {900002 - typ, pro, heute, heute, QString("S-%1").arg(2 - typ), typ, von, bis});
    });
    ASSERT_NE(z, nullptr);
    AutoSichern = true;
    auto bild = [&](const QString& name) {
        return [&, name](QDialog& dlg) {
            dlg.show();
            warte();
            EXPECT_TRUE(dlg.grab().save(prefix + name + ".png"));
            if (auto* p = dynamic_cast<TInvoicePicker*>(&dlg)) p->DblClick(1);
            dlg.hide();
            return dlg.result();
        };
    };
    auto editor = [&](bool auswahl, bool importieren) {
        return [&, auswahl, importieren](QDialog& dlg) {
            auto& e = dynamic_cast<TRecShoDlg&>(dlg);
            e.resize(1500, 900);
            e.show();
            warte();
            if (auswahl && !e.findChild<QAction*>("TBAuswahl")->isChecked()) e.findChild<QAction*>("TBAuswahl")->trigger();
            e.findChild<QAction*>("MnuEinfuegen3")->trigger();
            if (importieren) e.findChild<QAction*>("TBTextImport")->trigger();
            warte();
            EXPECT_TRUE(e.grab().save(prefix + (auswahl ? "editor-aufwand" : "editor-fortschritt") + ".png"));
            e.findChild<QAction*>("MnuBeenden")->trigger();
            return e.result();
        };
    };
    answerDialogs({editor(false, false), bild("fortschritt")});
    z->SgZapDblClick(Z::CRechNr, rowOfKey(z, 900001));
    answerDialogs({editor(true, true), bild("aufwand"), bild("textimport")});
    z->SgZapDblClick(Z::CRechNr, rowOfKey(z, 900002));
}

// The payment plan after the project window was closed on the plan's node and opened again (it
// opens on the plan), at both window sizes, for a look by eye: ZELTO_SHOT_DIR names the folder.
TEST_F(BildTest, ScreenshotOfThePlanAfterReopeningTheProjectWindow)
{
    const QString ordner = qEnvironmentVariable("ZELTO_SHOT_DIR");
    if (ordner.isEmpty()) GTEST_SKIP() << "ZELTO_SHOT_DIR not set";
    Z* z = firma(firm::Addresses | firm::Customers | firm::Projects | firm::Invoices | firm::PayPlan, firm::kPlanProjectId);
    ASSERT_NE(z, nullptr);
    form->setMinimumSize(0, 0);
    for (const QSize s : {QSize(1600, 1000), QSize(1280, 800)}) {
        form->resize(s);
        warte();
        for (QMdiSubWindow* w : form->Mdi()->subWindowList()) w->close();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        TProDatDlg* d = open();
        ASSERT_NE(d, nullptr);
        d->parentWidget()->showMaximized();
        warte();
        z = qobject_cast<Z*>(d->Frame(TProFrame::SeiteZahlungsplan));
        ASSERT_NE(z, nullptr);
        EXPECT_TRUE(z->isVisible());
        EXPECT_GE(z->SgZap->colWidth(Z::CPDatum), QFontMetrics(z->SgZap->font()).horizontalAdvance("00.00.0000"));
        ASSERT_TRUE(form->grab().save(QString("%1/zahlungsplan-%2x%3.png").arg(ordner).arg(s.width()).arg(s.height())));
    }
}
