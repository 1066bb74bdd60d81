#pragma once
// The payment plan inside the project window and the invoice editor it opens, on a fresh
// database: a customer, a project with invoice address and payment term, helpers that act as a
// user and that read or write rows as another workstation does.
#include "projects/positions/PositionsSupport.h"
#include "accounting/invoices/RecShoDialog.h"
#include "accounting/invoices/ZapAusDialog.h"
#include "accounting/payplan/ProZapFrame.h"
#include "accounting/payplan/RecNeuDialog.h"
#include <QtWidgets/QCheckBox>
#include "platform/DateEdit.h"
#include <QtWidgets/QTabBar>

class AccountingTest : public PositionsTest {
protected:
    using Z = TProZapFrm;

    void SetUp() override
    {
        PositionsTest::SetUp();
        rows->sql("INSERT INTO KONDATEN (KON_ID, KON_FIRMA) VALUES (1, 'Zeta Bau AG')");
        rows->kunde(1, "Beta AG", 10);
        rows->projekt(1, 1, 26001, "Umbau");
        rows->projekt(2, 1, 26002, "Neubau");
        rows->sql("UPDATE PRODATEN SET PRO_RECKONID = 1, PRO_ZFRIST = 30");
        AutoSichern = false;
    }
    void TearDown() override
    {
        AutoSichern = false;
        PositionsTest::TearDown();
    }

    // Opens the project window on the payment plan of project 1 (or proId).
    Z* plan(TProDatDlg*& d, int proId = 1)
    {
        if (!d) d = open();
        selectPage(d, proId, TProDatDlg::KZahlungsplan);
        return qobject_cast<Z*>(d->Frame(TProFrame::SeiteZahlungsplan));
    }
    // An entry written as another workstation does.
    void entry(int id, int proId, const QString& pdatum, const QString& betrag, const QString& rechnr = {},
               const QString& idatum = {}, const QString& zdatum = {})
    {
        auto d = [](const QString& s) { return s.isEmpty() ? zdb::Value() : zdb::Value(QDate::fromString(s, "yyyy-MM-dd")); };
        rows->sql("INSERT INTO ZAPDATEN (ZAP_ID, ZAP_PROID, ZAP_PDATUM, ZAP_BETRAG, ZAP_RECHNR, ZAP_IDATUM, ZAP_ZDATUM) "
                  "VALUES (?, ?, ?, ?, ?, ?, ?)",
                  {id, proId, d(pdatum), Decimal::parse(betrag), rechnr.isEmpty() ? zdb::Value() : zdb::Value(rechnr),
                   d(idatum), d(zdatum)});
    }
    // The project's entries as "plan date|invoice date|amount|comment|number|type", by key.
    QStringList stored(int proId = 1)
    {
        QStringList r;
        zdb::Transaction tr(*db);
        zdb::Query q(tr, "SELECT ZAP_PDATUM, ZAP_IDATUM, ZAP_BETRAG, ZAP_TEXT, ZAP_RECHNR, ZAP_TYP FROM ZAPDATEN "
                         "WHERE ZAP_PROID = ? ORDER BY ZAP_ID");
        q.bind(0, proId);
        for (q.open(); !q.eof(); q.next()) {
            QStringList f;
            for (int i = 0; i < 6; ++i)
                f << (q.field(i).isNull() ? QString("-") : i < 2 ? q.field(i).toDate().toString("yyyy-MM-dd") : q.field(i).toString());
            r << f.join('|');
        }
        tr.commit();
        return r;
    }
    // The invoice's positions as "type:number:order:quantity:unit:price:factor:amount:tag:text", by order.
    QStringList positions(int zapId)
    {
        QStringList r;
        zdb::Transaction tr(*db);
        zdb::Query q(tr, "SELECT REC_POSTYP, REC_POS, REC_REI, REC_ANZAHL, REC_EINHEIT, REC_EPREIS, REC_FAKTOR, REC_BETRAG, "
                         "REC_TAG, REC_TEXT FROM RECDATEN WHERE REC_ZAPID = ? ORDER BY REC_REI, REC_POS");
        q.bind(0, zapId);
        for (q.open(); !q.eof(); q.next()) {
            QStringList f;
            for (int i = 0; i < 10; ++i) f << q.field(i).toString();
            r << f.join(':');
        }
        tr.commit();
        return r;
    }
    // The grid's row of an entry key.
    static int rowOfKey(Z* z, int key) { return rowOf(z->SgZap, Z::CZapId, QString::number(key)); }

    // The new-invoice dialog: number typed, type chosen, "Eröffnen"; with stay, what the dialog
    // showed is kept in `note` and it is cancelled afterwards.
    static std::function<int(QDialog&)> newInvoice(const QString& nr, int typ = 0, bool* note = nullptr)
    {
        return [=](QDialog& dlg) {
            auto& d = dynamic_cast<TRecNeuDlg&>(dlg);
            d.show();
            QTest::keyClicks(d.EdRechNr, nr);
            d.CBRechTyp->setCurrentIndex(typ);
            QTest::mouseClick(d.BtnEroeffnen, Qt::LeftButton);
            if (note) {
                *note = d.LblVergeben->isVisible() && d.isVisible();
                if (d.result() != QDialog::Accepted) QTest::mouseClick(d.BtnAbbrechen, Qt::LeftButton);
            }
            d.hide();
            return d.result();
        };
    }
    // The invoice editor, driven by `act` and then closed with "Beenden".
    static std::function<int(QDialog&)> editor(std::function<void(TRecShoDlg&)> act)
    {
        return [act](QDialog& dlg) {
            auto& d = dynamic_cast<TRecShoDlg&>(dlg);
            d.show();
            QCoreApplication::processEvents();
            act(d);
            d.findChild<QAction*>("MnuBeenden")->trigger();
            d.hide();
            return d.result();
        };
    }
    // Opens the invoice editor of a numbered entry of project 1 from its plan (a double click on
    // the number), runs `act` in it and answers the dialogs after it in turn; the plan's frame.
    Z* editInvoice(int zapId, std::function<void(TRecShoDlg&)> act, std::vector<std::function<int(QDialog&)>> more = {})
    {
        TProDatDlg* d = nullptr;
        Z* z = plan(d);
        if (!z) {
            ADD_FAILURE() << "no payment plan";
            return nullptr;
        }
        std::vector<std::function<int(QDialog&)>> dialogs{editor(std::move(act))};
        for (auto& f : more) dialogs.push_back(std::move(f));
        answerDialogs(std::move(dialogs));
        z->SgZapDblClick(Z::CRechNr, rowOfKey(z, zapId));
        return z;
    }
    // The earlier-invoice picker: a double click on the invoice with the key.
    static std::function<int(QDialog&)> pickInvoice(int zapId)
    {
        return [zapId](QDialog& dlg) {
            auto& d = dynamic_cast<TZapAusDlg&>(dlg);
            d.show();
            for (int r = 1; r < d.SgZap->rowCount(); ++r)
                if (d.SgZap->cellInt(TZapAusDlg::CZapId, r) == zapId) d.SgZapDblClick(r);
            d.hide();
            return d.result();
        };
    }
    // Key by key, umlauts included.
    static void keys(QWidget* w, const QString& text)
    {
        w->setFocus();
        for (QChar ch : text) {
            if (ch.unicode() < 128) QTest::keyClick(w, char(ch.unicode()));
            else QTest::sendKeyEvent(QTest::Click, w, Qt::Key_unknown, QString(ch), Qt::NoModifier);
        }
    }
    static void typeInto(QLineEdit* ed, const QString& text)
    {
        ed->setFocus();
        ed->selectAll();
        QTest::keyClick(ed, Qt::Key_Delete);
        keys(ed, text);
    }
};
