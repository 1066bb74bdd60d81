// The services accrual: what counts as invoiced and as cost in the year and up to its end, which
// projects are listed, the ticks and the print of the ticked rows only, and that the list makes
// no table.
#include "AccrualSupport.h"
#include "accounting/accrual/AbgDatDialog.h"
#include "accounting/accrual/AbgDatStore.h"
#include "accounting/accrual/PrinterAbgDialog.h"
#include "core/app/MainForm.h"
#include "platform/ValueKind.h"
#include "support/PrintSupport.h"
#include <QtGui/QAction>
#include <QtWidgets/QCheckBox>
#include <QtWidgets/QComboBox>
#include <QtWidgets/QLineEdit>
#include <QtWidgets/QPushButton>
#include <QtWidgets/QStyle>
#include <QtWidgets/QStyleOptionViewItem>

namespace {

// Each test starts with project 24001, whose rows include ones that must not count: a planned
// payment, an expense row, an external cost of status 3 and entries dated after 2024. A sum that
// takes one of them in misses the expected amounts.
class AbgDatTest : public AccrualTest {
protected:
    using W = TAbgDatDlg;
    void SetUp() override
    {
        AccrualTest::SetUp();
        AktMenNr = 20;
        Men[20].MenRw = true;
        // The year is pinned, so the year box ends at 2025 whatever the clock says.
        W::AktuellesJahr = [] { return 2025; };
        ausfuehren("UPDATE SYSDATEN SET SYS_PARWERT = '2022' WHERE SYS_ID = 60");
        // Setting 60 was written over another connection, so the open query has to be reopened to
        // see it.
        dm->IBQSys.close();
        dm->IBQSys.open();
        // The project of the example: open, billed by effort, rate 120.00 booked with the hours.
        projekt(1, 24001, "Schulhaus", 1);
        position(11, 1, "010");
        // For 2024 alone 5'000 + 2'500 = 7'500 count as invoiced; with earlier data the 3'000 of
        // 2023 make it 10'500.
        zahlung(1, "3000.00", QDate(2023, 12, 15));
        zahlung(1, "5000.00", QDate(2024, 3, 10));
        zahlung(1, "2500.00", QDate(2024, 11, 20));
        zahlung(1, "9999.00");                                  // planned, not invoiced
        zahlung(1, "7777.00", QDate(2025, 1, 5));               // after the year
        // The booked rate of 120 counts, not the 100 of the position's ETSDATEN row: 30 h give
        // 3'600, and with the 900 of external cost 4'500.
        kosten(24001, 11, 2024, "30.00", "120.00");
        kosten(24001, 11, 2023, "10.00", "120.00");
        kosten(24001, 11, 2024, "1.00", "80.00", 1);            // an expense row
        kosten(24001, 11, 2025, "5.00", "120.00");              // after the year
        extern_(1, 11, 4, QDate(2024, 6, 1), "900.00");
        extern_(1, 11, 3, QDate(2024, 6, 1), "500.00");         // not paid
        extern_(1, 11, 4, QDate(2025, 1, 2), "50.00");          // after the year
    }
    void TearDown() override
    {
        // The window goes first, before the base class deletes the project object and clears
        // `DBPro`.
        delete w;
        w = nullptr;
        // Both hooks are static and outlast the test, so they are put back for the tests that
        // follow.
        W::AktuellesJahr = [] { return QDate::currentDate().year(); };
        TMainForm::ExecModal = [](QDialog& d) { return d.exec(); };
        AccrualTest::TearDown();
    }
    // Replaces a window still open from an earlier call. FormActivate is called directly, so the
    // list is filled without relying on the window manager to activate the window.
    W* oeffne()
    {
        delete w;
        w = new W(nullptr);
        w->resize(1300, 600);
        w->show();
        w->FormActivate();
        QCoreApplication::processEvents();
        return w;
    }
    // The year has to be one the box offers, 2022 to 2025 under the fixture's setting.
    void jahr(int j) { w->CB0->setCurrentText(QString::number(j)); }
    QStringList liste() const
    {
        return zeilen(w->Sg1, {W::CKunde, W::CProNr, W::CBezeichnung, W::CVerrechnet, W::CKosten, W::CAbgrenzung});
    }
    // Ticks the check box of a row with a click on it.
    void ticke(int row)
    {
        // The style is asked where it draws the check indicator, so the click hits the box itself
        // at any column width. The window must be shown before, and row 1 is the first data row.
        QStyleOptionViewItem opt;
        opt.initFrom(w->Sg1);
        opt.rect = w->Sg1->visualRect(w->Sg1->model()->index(row, W::CAnwahl));
        // Without this feature flag the style reserves no room for an indicator and returns no
        // usable rectangle.
        opt.features |= QStyleOptionViewItem::HasCheckIndicator;
        const QRect haken = w->Sg1->style()->subElementRect(QStyle::SE_ItemViewItemCheckIndicator, &opt, w->Sg1);
        QTest::mouseClick(w->Sg1->viewport(), Qt::LeftButton, {}, haken.center());
        QCoreApplication::processEvents();
    }

    W* w = nullptr;
};

TEST_F(AbgDatTest, TheYearOnlyAndAllEarlierDataGiveTheExamplesAccrual)
{
    // The store is read directly, without a window, so the sums are tested apart from the display.
    AbgDatStore store(*pro);
    struct Fall { bool nurJahr; const char *v, *k, *abgrenzung; };
    const Fall faelle[] = {
        {true, "7500.00", "4500.00", "3000.00"},    // 5'000 + 2'500; 30 h x 120 + 900
        {false, "10500.00", "5700.00", "4800.00"},  // + 3'000 of 2023; 40 h x 120 + 900
    };
    for (const Fall& f : faelle) {
        SCOPED_TRACE(f.nurJahr);
        const auto l = store.Liste(2024, f.nurJahr);
        // Stops here on a wrong count, since the checks below index the first row.
        ASSERT_EQ(l.size(), 1u);
        EXPECT_EQ(l[0].V, Decimal::parse(f.v));
        EXPECT_EQ(l[0].K, Decimal::parse(f.k));
        EXPECT_EQ(l[0].Abgrenzung(), Decimal::parse(f.abgrenzung));
        EXPECT_EQ(l[0].Kunde, "Alpha AG");
        EXPECT_EQ(l[0].ProNr, "24001");
    }
}

TEST_F(AbgDatTest, OnlyOpenEffortProjectsInvoicedAheadOfTheirCostAreListed)
{
    // Projects 2, 3 and 0 are invoiced and have no cost, so they would be listed but for the one
    // trait each of them has.
    projekt(2, 24002, "Brücke", 2, 5, 5);   // closed
    zahlung(2, "1000.00", QDate(2024, 5, 1));
    projekt(3, 24003, "Halle", 2, 1);       // fixed price
    zahlung(3, "1000.00", QDate(2024, 5, 1));
    projekt(0, 0, "Intern", zdb::Value());  // the internal project
    zahlung(0, "1000.00", QDate(2024, 5, 1));
    // 10 h x 120 = 1'200 equals the invoices; a difference of zero is not enough to be listed.
    projekt(4, 24004, "Turnhalle", 2);      // cost equal to the invoices
    position(41, 4, "010");
    zahlung(4, "1200.00", QDate(2024, 5, 1));
    kosten(24004, 41, 2024, "10.00", "120.00");
    projekt(5, 24005, "Werkhof", zdb::Value());   // no customer, no cost table
    zahlung(5, "250.00", QDate(2024, 5, 1));
    // Counted after `kosten` made the table of 24004 and before the window opens, so a difference
    // can only come from reading the list.
    const qint64 vorher = tabellen();
    oeffne();
    jahr(2024);
    EXPECT_EQ(liste(), QStringList({"Alpha AG|24001|Schulhaus|" + geld("7'500.00") + "|" + geld("4'500.00") + "|" +
                                        geld("3'000.00"),
                                    "|24005|Werkhof|250.00|0.00|250.00"}));
    // Reading made no cost table for the project without one.
    EXPECT_EQ(tabellen(), vorher);
    EXPECT_EQ(w->windowTitle(), "Abgrenzung Dienstleistungen");
}

TEST_F(AbgDatTest, TheOptionAndTheYearBoxRecalculateAtOnce)
{
    oeffne();
    // Years from setting 60 to this year, the last one chosen.
    QStringList jahre;
    for (int i = 0; i < w->CB0->count(); ++i) jahre << w->CB0->itemText(i);
    EXPECT_EQ(jahre, QStringList({"2022", "2023", "2024", "2025"}));
    EXPECT_EQ(w->CB0->currentText(), "2025");
    EXPECT_FALSE(w->BtnNext->isEnabled());
    w->BtnPrev->trigger();
    EXPECT_EQ(w->CB0->currentText(), "2024");
    // The 3'000 shows that the option for the year only is on from the start; without it the row
    // would read 4'800.
    EXPECT_EQ(zeilen(w->Sg1, {W::CAbgrenzung}), QStringList({geld("3'000.00")}));
    w->MnuJahr->trigger();   // the menu entry turns the option off and the button follows
    EXPECT_FALSE(w->BtnJahr->isChecked());
    EXPECT_EQ(zeilen(w->Sg1, {W::CAbgrenzung}), QStringList({geld("4'800.00")}));
    // Now the other way round: the button switches and the menu entry has to follow.
    w->BtnJahr->trigger();
    EXPECT_TRUE(w->MnuJahr->isChecked());
    EXPECT_EQ(zeilen(w->Sg1, {W::CAbgrenzung}), QStringList({geld("3'000.00")}));
}

TEST_F(AbgDatTest, TheYearBoxHoldsAtLeastTheCurrentYear)
{
    for (const char* einstellung : {"abc", "2099", "", "2025"}) {
        SCOPED_TRACE(einstellung);
        ausfuehren("UPDATE SYSDATEN SET SYS_PARWERT = ? WHERE SYS_ID = 60", {QString(einstellung)});
        // Each round writes a new value over the other connection, so the query is reopened each
        // time.
        dm->IBQSys.close();
        dm->IBQSys.open();
        const QList<int> j = AbgDatStore::Jahre(2025);
        ASSERT_FALSE(j.isEmpty());
        EXPECT_EQ(j.last(), 2025);
        // A setting that is no number, or lies after the current year, gives the current year
        // alone.
        EXPECT_EQ(j.first(), QString(einstellung).isEmpty() ? 2016 : 2025);
    }
}

TEST_F(AbgDatTest, TicksEnablePrintingAndOnlyTickedRowsArePrinted)
{
    projekt(2, 24002, "Brücke", 2);
    zahlung(2, "800.00", QDate(2024, 5, 1));
    PrintForTests druck;
    oeffne();
    jahr(2024);
    ASSERT_EQ(zeilen(w->Sg1, {W::CBezeichnung}), QStringList({"Schulhaus", "Brücke"}));
    EXPECT_FALSE(w->BtnDrucken->isEnabled());
    EXPECT_FALSE(w->MnuDrucken->isEnabled());
    // Row 2 is "Brücke", as row 0 holds the headings.
    ticke(2);
    EXPECT_TRUE(w->Sg1->isChecked(W::CAnwahl, 2));
    EXPECT_TRUE(w->BtnDrucken->isEnabled());
    EXPECT_TRUE(w->MnuDrucken->isEnabled());
    // The print dialog is modal, so its checks and the click on the preview run inside this
    // callback while it is open.
    DriveModalDialog<TPrinterAbgDlg>(w->BtnDrucken, [](TPrinterAbgDlg& d) {
        EXPECT_EQ(d.windowTitle(), "Abgrenzungen drucken");
        EXPECT_EQ(d.EdJahr->text(), "2024");
        EXPECT_TRUE(d.CBScheibe->isChecked());
        EXPECT_FALSE(d.CBScheibe->isEnabled());
        QTest::mouseClick(d.BtnVorschau, Qt::LeftButton);
    });
    EXPECT_EQ(druck.pp().totalPages(), 1);
    for (const char* t : {"Dienstleistungsabgrenzung", "Ende 2024", "nur Daten vom aktuellen Jahr", "Verechnungen",
                          "Summe Kosten", "Brücke", "24002"})
        EXPECT_NE(PreviewLog::find(t), nullptr) << t;
    // The unticked project must be absent; finding the ticked one alone would not prove the
    // selection.
    EXPECT_EQ(PreviewLog::find("Schulhaus"), nullptr);
    // Project 24002 has no cost, so its whole 800.00 is accrual, searched for in the currency
    // format of the printout.
    const auto* abgrenzung = PreviewLog::find(ValueKind::currencyText(Decimal::parse("800.00"), 2, MFormat));
    ASSERT_NE(abgrenzung, nullptr);

    // Unticking disables printing again; another activation clears every tick.
    ticke(2);
    EXPECT_FALSE(w->BtnDrucken->isEnabled());
    ticke(1);
    EXPECT_TRUE(w->BtnDrucken->isEnabled());
    // Activation reads the list anew, and ticks are not carried over.
    w->FormActivate();
    EXPECT_FALSE(w->Sg1->isChecked(W::CAnwahl, 1));
    EXPECT_FALSE(w->BtnDrucken->isEnabled());
}

TEST_F(AbgDatTest, AFailingStatementEmptiesTheListAndDisablesPrinting)
{
    projekt(2, 24002, "Brücke", 2);
    zahlung(2, "800.00", QDate(2024, 5, 1));
    oeffne();
    jahr(2024);
    // Printing has to be enabled first, or finding it disabled after the failure would prove
    // nothing.
    ticke(1);
    ASSERT_TRUE(w->BtnDrucken->isEnabled());
    // Another workstation leaves a cost table the statement cannot read.
    ausfuehren("CREATE TABLE P24002KOSTEN (PKO_ID INTEGER)");
    // Cleared so that the count at the end covers this one activation.
    MsgBox::clearShown();
    w->FormActivate();
    // The whole list is emptied, project 24001 included, though its own data is readable: no
    // partial result stays on show.
    EXPECT_EQ(liste(), QStringList());
    EXPECT_FALSE(w->BtnDrucken->isEnabled());
    EXPECT_FALSE(w->MnuDrucken->isEnabled());
    EXPECT_EQ(MsgBox::shownTexts().size(), 1);
}

}  // namespace
