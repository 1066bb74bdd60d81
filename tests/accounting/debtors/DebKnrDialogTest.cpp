// The customer picker: which customers it offers in which order, what it preselects, and what a
// double click or "Abbrechen" gives back to the caller.
#include "DebtorsSupport.h"
#include "accounting/debtors/DebKnrDialog.h"
#include <QtWidgets/QPushButton>

namespace {

// Drives the customer picker without a user. waehle swaps TMainForm::ExecModal for a lambda that
// shows the dialog, runs the test's action on it and hands back the dialog's result, so
// TDebKnrDlg::Waehle runs to its end. The tests check the grid inside the action, and afterwards
// the returned bool and the knr passed by reference.
class DebKnrTest : public DebtorsTest {
protected:
    // The picker as the caller shows it, with `act` in place of the user.
    bool waehle(QString& knr, const std::function<void(TDebKnrDlg&)>& act)
    {
        // act is held by reference, so this hook is good only while waehle runs; the next call
        // replaces it and the base TearDown puts exec back.
        TMainForm::ExecModal = [&act](QDialog& dlg) {
            // Casting to a reference throws std::bad_cast if some other dialog is run here.
            auto& d = dynamic_cast<TDebKnrDlg&>(dlg);
            d.show();
            QCoreApplication::processEvents();
            act(d);
            d.hide();
            return d.result();
        };
        return TDebKnrDlg::Waehle(nullptr, "Debitorenliste Kundenauswahl (Anwahl mit Doppelklick)", knr);
    }
    static void doppelklick(TDebKnrDlg& d, int row)
    {
        StringGrid* g = d.SgDat;
        // Scrolled into view first, since the click goes to a point of the viewport.
        g->scrollToItem(g->item(row, 1));
        QCoreApplication::processEvents();
        const QRect r = g->visualRect(g->model()->index(row, 1));
        // A failed ASSERT leaves only this helper; the calling test goes on without a click.
        ASSERT_TRUE(r.isValid()) << row;
        QTest::mouseClick(g->viewport(), Qt::LeftButton, {}, r.center());
        QTest::mouseDClick(g->viewport(), Qt::LeftButton, {}, r.center());
    }
};

TEST_F(DebKnrTest, OffersAllCustomersAndThoseWithANumberByFirmThenTown)
{
    kunde(4, 1004, "Alpha AG", "1000", "Aarau");   // the same firm in another town comes first
    QString knr = "2";
    QStringList zeilen;
    int gewaehlt = -1;
    QString titel;
    waehle(knr, [&](TDebKnrDlg& d) {
        for (int r = 0; r < d.SgDat->rowCount(); ++r) zeilen << d.SgDat->rowTexts(r).join('|');
        gewaehlt = d.SgDat->selectedRow();
        titel = d.windowTitle();
        // The fourth column carries the customer's KNR_ID, 0 for all customers; width 0 keeps it
        // out of sight while rowTexts still reads it.
        EXPECT_EQ(d.SgDat->colWidth(3), 0);
    });
    EXPECT_EQ(titel, "Debitorenliste Kundenauswahl (Anwahl mit Doppelklick)");
    // Gamma has no number and is not offered.
    EXPECT_EQ(zeilen, QStringList({"Nummer| Kunde | Ort|", "---|*alle Kunden|---|0", TDBPro::ErstelleKnrNr(1004) + "|Alpha AG|1000 Aarau|4",
                                   TDBPro::ErstelleKnrNr(1001) + "|Alpha AG|8000 Zürich|1",
                                   TDBPro::ErstelleKnrNr(1002) + "|Beta GmbH|3000 Bern|2"}));
    // knr is the KNR_ID, not the number: "2" is Beta, found below the heading (0), all customers
    // (1) and the two Alphas (2, 3).
    EXPECT_EQ(gewaehlt, 4);
}

TEST_F(DebKnrTest, ADoubleClickChoosesAndAllCustomersIsZero)
{
    QString knr = "0";
    // Here row 2 is Alpha in Zürich, KNR_ID 1.
    EXPECT_TRUE(waehle(knr, [](TDebKnrDlg& d) { doppelklick(d, 2); }));
    EXPECT_EQ(knr, "1");
    EXPECT_TRUE(waehle(knr, [](TDebKnrDlg& d) {
        EXPECT_EQ(d.SgDat->selectedRow(), 2);
        doppelklick(d, 1);
    }));
    EXPECT_EQ(knr, "0");
}

TEST_F(DebKnrTest, AVanishedCustomerPreselectsAllAndCancelKeepsTheCallersChoice)
{
    QString knr = "99";
    int gewaehlt = -1;
    EXPECT_FALSE(waehle(knr, [&](TDebKnrDlg& d) {
        gewaehlt = d.SgDat->selectedRow();
        QTest::mouseClick(d.BtnAbbrechen, Qt::LeftButton);
    }));
    EXPECT_EQ(gewaehlt, 1);
    EXPECT_EQ(knr, "99");
}

TEST_F(DebKnrTest, WithoutCustomersOnlyAllCustomersIsOffered)
{
    // Invoices point to projects and projects to customers, so the rows go in that order.
    ausfuehren("DELETE FROM ZAPDATEN");
    ausfuehren("DELETE FROM PRODATEN");
    ausfuehren("DELETE FROM KNRDATEN");
    QString knr = "1";
    int zeilen = 0;
    EXPECT_TRUE(waehle(knr, [&](TDebKnrDlg& d) {
        zeilen = d.SgDat->rowCount();
        doppelklick(d, 1);
    }));
    // The heading and the entry for all customers.
    EXPECT_EQ(zeilen, 2);
    EXPECT_EQ(knr, "0");
}

}  // namespace
