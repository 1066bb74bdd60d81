// The debtor list on the fixture's invoices A-D: rows, due dates, days late, colours and sums;
// the filter and customer choice kept per user; the invoice search; reminders from the list.
#include "DebtorsSupport.h"
#include "accounting/debtors/DebDatDialog.h"
#include "accounting/debtors/DebFilDialog.h"
#include "accounting/debtors/DebKnrDialog.h"
#include "accounting/debtors/SucheRecDialog.h"
#include "accounting/layout/PrinterManDialog.h"
#include "core/messages/MessProText.h"
#include "platform/LineFile.h"
#include "platform/ValueKind.h"
#include "support/PrintSupport.h"
#include "core/scope/AswFilDialog.h"
#include "core/scope/PeriodBox.h"
#include <QtGui/QAction>
#include <QtWidgets/QComboBox>
#include <QtWidgets/QLabel>
#include <QtWidgets/QLineEdit>
#include <QtWidgets/QPushButton>
#include <QtWidgets/QRadioButton>

namespace {

// Opens the debtor window on the fixture's database, works its dialogs mostly through key and
// mouse events, and reads the outcome back from the grid, the sum fields and the header labels.
// The tests share the pointer w, which oeffne replaces and TearDown deletes before the base
// fixture is taken down. The write right in Men[15] has to be set before a window opens. The
// filter passes from one window to the next through the file at FilterDatei. Expected days and
// sums rest on a fixed today of 15.04.2025, except where a test moves the clock or checks a
// reminder's date.
class DebDatTest : public DebtorsTest {
protected:
    using W = TDebDatDlg;
    void SetUp() override
    {
        DebtorsTest::SetUp();
        AktMenNr = 15;
        Men[15].MenRw = true;
    }
    void TearDown() override
    {
        delete w;
        w = nullptr;
        DebtorsTest::TearDown();
    }
    W* oeffne()
    {
        delete w;
        w = new W(nullptr);
        w->resize(1300, 600);
        w->show();
        // The pending show and layout events run here, so that a test reads a grid that already
        // has its final size.
        QCoreApplication::processEvents();
        return w;
    }
    // The grid's data rows as "due|paid|late|number|reminder|amount|red".
    QStringList zeilen() const
    {
        QStringList l;
        // Rows 0 and 1 are headings, so data starts at row 2. An empty list still keeps one hidden
        // row, which is why hidden rows are skipped here and in nummern.
        for (int r = 2; r < w->SgDat->rowCount(); ++r) {
            if (w->SgDat->isRowHidden(r)) continue;
            QStringList z;
            for (int c : {W::CFaellig, W::CBezahlt, W::CVerfallen, W::CRechnung, W::CMahnung, W::CBetrag, W::CRot})
                z << w->SgDat->cell(c, r).trimmed();
            l << z.join('|');
        }
        return l;
    }
    QStringList nummern() const
    {
        QStringList l;
        for (int r = 2; r < w->SgDat->rowCount(); ++r)
            if (!w->SgDat->isRowHidden(r)) l << w->SgDat->cell(W::CRechnung, r);
        return l;
    }
    // Formats through MFormat at the time of the call, so the expected text follows the currency
    // settings in force, and the amount is brought to two decimals first.
    static QString chf(const char* t) { return ValueKind::currencyText(Decimal::parse(t).rescaled(2), 2, MFormat); }
    // The filter dialog driven by `act`, then "Beenden".
    void filter(const std::function<void(TDebFilDlg&)>& act)
    {
        // The click on BtnFilter opens the dialog modally, so `act` and the closing click have to
        // run from inside the callback. The filter keeps what earlier calls chose: a test that
        // needs another state must set it again.
        DriveModalDialog<TDebFilDlg>(w->BtnFilter, [&](TDebFilDlg& d) {
            act(d);
            QTest::mouseClick(d.BtnBeenden, Qt::LeftButton);
        });
    }
    static void tippe(QLineEdit* e, const QString& t)
    {
        // Key events replace the old text instead of setText, because QLineEdit emits textEdited
        // only for edits by the user.
        e->selectAll();
        QTest::keyClick(e, Qt::Key_Delete);
        QTest::keyClicks(e, t);
    }
    // A radio button reacts only on its indicator and label. The centre of a wide button can lie
    // outside both, so the click goes 8 pixels from the left edge, at half the height.
    static void klick(QRadioButton* r) { QTest::mouseClick(r, Qt::LeftButton, {}, QPoint(8, r->height() / 2)); }
    // Selects by invoice number, since the row of an invoice shifts with each filter.
    void waehle(const QString& nr) { w->SgDat->setSelectedRow(zeileMit(w->SgDat, W::CRechnung, nr)); }

    W* w = nullptr;
};

// Lateness counts from the due date to today, or to the payment once there is one: A, due 31.03.,
// is 15 days late on 15.04., while C, due 03.03. and paid 10.03., stays at 7. Red marks invoices
// that are both overdue and unpaid, so C is not red.
TEST_F(DebDatTest, ListsEveryInvoiceWithDueDateDaysLateAndTheSums)
{
    oeffne();
    EXPECT_EQ(w->windowTitle(), "Debitorenliste bearbeiten");
    // Latest due date first; D is listed though its project has no responsible employee.
    EXPECT_EQ(zeilen(), QStringList({"01.05.2025||-15 Tage|R-B|--|" + geld("2'500.00") + "|",
                                     "04.04.2025||11 Tage|R-D|--|" + geld("750.00") + "|red",
                                     "31.03.2025||15 Tage|R-A|--|" + geld("1'000.00") + "|red",
                                     "03.03.2025|10.03.2025|7 Tage|R-C|--|400.00|"}));
    // All four invoices give 2500 + 750 + 1000 + 400 = 4650. Without the paid C 4250 are open, and
    // of these D and A are past due: 750 + 1000 = 1750.
    EXPECT_EQ(w->P1->text(), chf("4650.00"));
    EXPECT_EQ(w->P2->text(), chf("4250.00"));
    EXPECT_EQ(w->P3->text(), chf("1750.00"));
    EXPECT_EQ(w->P3->palette().color(QPalette::WindowText), QColor(255, 0, 0));
    EXPECT_EQ(w->LT1->text(), "Alle Kunden");
    EXPECT_EQ(w->LT4->text(), "Alle Mitarbeiter");
    EXPECT_EQ(w->LT5->text(), "Alle Debitoren");
    EXPECT_EQ(w->SgDat->cell(W::CProNr, 2), TDBPro::ErstelleProNr(25002));
    EXPECT_EQ(w->SgDat->cell(W::CProjekt, 2), "Brücke");
    EXPECT_EQ(w->SgDat->cell(W::CKunde, 2), "Beta GmbH");
    EXPECT_EQ(w->SgDat->cell(W::CBetrag, 1), "Betrag in " + MFormat.currencySymbol());
}

TEST_F(DebDatTest, TheStateAndTheEmployeeScopeNarrowTheList)
{
    oeffne();
    filter([](TDebFilDlg& d) { klick(d.RB3); });
    EXPECT_EQ(nummern(), QStringList({"R-D", "R-A"}));
    // A sum wider than the chosen state shows "--" rather than a figure, because the list no
    // longer holds the rows it would need.
    EXPECT_EQ(w->P1->text(), "--");
    EXPECT_EQ(w->P2->text(), "--");
    EXPECT_EQ(w->P3->text(), chf("1750.00"));
    EXPECT_EQ(w->LT5->text(), "Verfallene Debitoren");

    filter([](TDebFilDlg& d) { klick(d.RB2); });
    EXPECT_EQ(nummern(), QStringList({"R-B", "R-D", "R-A"}));
    EXPECT_EQ(w->P1->text(), "--");
    EXPECT_EQ(w->P2->text(), chf("4250.00"));

    // A department: only the projects of its employees, so D (no employee) drops out.
    filter([](TDebFilDlg& d) {
        // Back to all states first, otherwise the paid C would be missing below. The radio button
        // in GBMitarbeiter comes before the combo box, whose entries depend on it.
        klick(d.RB1);
        klick(d.GBMitarbeiter->RB11);
        d.GBMitarbeiter->CB1->setCurrentIndex(d.GBMitarbeiter->CB1->findText("Bau"));
    });
    EXPECT_EQ(nummern(), QStringList({"R-A", "R-C"}));
    EXPECT_EQ(w->LT4->text(), "Gruppe Bau");

    // A former employee is offered and chosen by number: none of the invoices is his.
    filter([](TDebFilDlg& d) {
        klick(d.GBMitarbeiter->RB12);
        // findText gives -1 for a missing entry, and setCurrentIndex(-1) would merely clear the
        // choice, so the former employee's entry is checked explicitly.
        EXPECT_NE(d.GBMitarbeiter->CB1->findText("Dora Alt (ehemalig)"), -1);
        d.GBMitarbeiter->CB1->setCurrentIndex(d.GBMitarbeiter->CB1->findText("Beat Keller"));
    });
    EXPECT_EQ(nummern(), QStringList({"R-B"}));
    EXPECT_EQ(w->Filter.MaId, "102");
    EXPECT_EQ(w->LT4->text(), "Beat Keller");
}

TEST_F(DebDatTest, ThePeriodIncludesItsEndDayAndABadDateKeepsTheDialogOpen)
{
    oeffne();
    bool offenNachFehler = false;
    DriveModalDialog<TDebFilDlg>(w->BtnFilter, [&](TDebFilDlg& d) {
        tippe(d.GBDaten->Ed1, "01.03.2025");
        // April has 30 days, so this date does not exist. The result is noted inside the callback,
        // because the dialog is gone once it has been accepted.
        tippe(d.GBDaten->Ed2, "31.04.2025");
        QTest::mouseClick(d.BtnBeenden, Qt::LeftButton);
        offenNachFehler = d.result() != QDialog::Accepted;
        tippe(d.GBDaten->Ed2, "5.3.2025");
        QTest::mouseClick(d.BtnBeenden, Qt::LeftButton);
    });
    EXPECT_TRUE(offenNachFehler);
    EXPECT_EQ(MsgBox::shownTexts(), QStringList{AlgMeldungText(97, "31.04.2025")});
    // The period applies to the invoice date, not the due date: A and D are due on 31.03. and
    // 04.04., yet they belong to the first days of March. The short form 5.3.2025 is accepted and
    // shown in full.
    EXPECT_EQ(nummern(), QStringList({"R-D", "R-A"}));
    EXPECT_EQ(w->Lt3->text(), "01.03.2025 bis 05.03.2025");
}

TEST_F(DebDatTest, TheFilterSurvivesReopeningAndAVanishedCustomerFallsBackToAll)
{
    oeffne();
    filter([](TDebFilDlg& d) {
        tippe(d.GBDaten->Ed1, "01.01.2025");
        tippe(d.GBDaten->Ed2, "10.04.2025");
        klick(d.RB3);
    });
    // The customer picker saves the filter even when cancelled; chosen, it narrows the list.
    DriveModalDialog<TDebKnrDlg>(w->BtnKnrFilter, [](TDebKnrDlg& d) {
        d.SgDatDblClick(zeileMit(d.SgDat, 1, "Alpha AG"));
    });
    EXPECT_EQ(w->LT1->text(), "Alpha AG");
    EXPECT_EQ(w->LT2->text(), "8000 Zürich");
    // The third state is stored as AnzTyp 2. FestesEnde is 1 because the typed end, 10.04.,
    // differs from today, 15.04.
    EXPECT_EQ(LineFile::read(W::FilterDatei()),
              QStringList({"StartDatum = 01.01.2025", "EndDatum = 10.04.2025", "AnzTyp = 2", "AktKnrId = 1", "MaTyp = 0",
                           "MaId = 0", "FestesEnde = 1"}));
    w->close();
    delete w;
    w = nullptr;

    oeffne();
    EXPECT_EQ(w->Filter.EndDatum, QDate(2025, 4, 10));
    EXPECT_EQ(w->Filter.AnzTyp, 2);
    EXPECT_EQ(nummern(), QStringList({"R-D", "R-A"}));
    EXPECT_EQ(w->LT1->text(), "Alpha AG");
    delete w;
    w = nullptr;

    // The projects let go of the customer before its row is deleted, so that none of them still
    // refers to it. The window is already gone and cannot write over the file prepared next.
    andere("UPDATE PRODATEN SET PRO_KNRID = NULL WHERE PRO_KNRID = 1");
    andere("DELETE FROM KNRDATEN WHERE KNR_ID = 1");
    // Broken on purpose: an unreadable end, a line without a key and value, a customer and an
    // employee that do not exist. Each falls back to its default and the window still opens; the
    // end becomes today.
    LineFile::write(W::FilterDatei(), {"StartDatum = 01.01.2025", "EndDatum = kaputt", "AktKnrId = 1", "Unsinn", "MaTyp = 2",
                                       "MaId = 999"});
    oeffne();
    EXPECT_EQ(w->Filter.AktKnrId, "0");
    EXPECT_EQ(w->Filter.MaTyp, 0);
    EXPECT_EQ(w->Filter.EndDatum, QDate(2025, 4, 15));
    EXPECT_EQ(w->LT1->text(), "Alle Kunden");
}

TEST_F(DebDatTest, TheEndFollowsTheDayUnlessChosenAndTheHeaderShowsIt)
{
    // Replaces the store's clock with a fixed day at 10:00. The window must be opened again
    // afterwards for the tests below to see the new day.
    auto heute = [](const QDate& d) { DebDatStore::Jetzt = [d] { return QDateTime(d, QTime(10, 0)); }; };
    auto schliesse = [this] {
        // Closes before deleting, as a user would, so that the window's handling of a close takes
        // part in the test.
        w->close();
        delete w;
        w = nullptr;
    };
    // Closed on the 15th without touching the filter; an invoice of May is written elsewhere.
    oeffne();
    schliesse();
    andere("INSERT INTO ZAPDATEN (ZAP_ID, ZAP_PROID, ZAP_PDATUM, ZAP_IDATUM, ZAP_BETRAG, ZAP_RECHNR) "
           "VALUES (5, 1, '2025-05-20', '2025-05-20', 300.00, 'R-E')");
    heute(QDate(2025, 6, 1));
    oeffne();
    // R-E dates from 20.05. and lies outside a period ending on 15.04. It appears only if the end
    // has moved on to 01.06., and it raises the total from 4650 to 4950.
    EXPECT_TRUE(nummern().contains("R-E"));
    EXPECT_EQ(w->Lt3->text(), "01.01.1999 bis 01.06.2025");
    EXPECT_EQ(w->P1->text(), chf("4950.00"));
    // Only the state changed in the filter: the end still follows the day.
    filter([](TDebFilDlg& d) { klick(d.RB2); });
    EXPECT_FALSE(w->Filter.EndeGewaehlt);
    schliesse();

    // A file of the earlier version: six lines, the end of the day it was closed.
    LineFile::write(W::FilterDatei(), {"StartDatum = 01.01.1999", "EndDatum = 15.04.2025", "AnzTyp = 0", "AktKnrId = 0",
                                       "MaTyp = 0", "MaId = 0"});
    oeffne();
    EXPECT_TRUE(nummern().contains("R-E"));
    EXPECT_EQ(w->Lt3->text(), "01.01.1999 bis 01.06.2025");

    // A chosen end stays across closing and days, in the list and the header, until today's
    // date is typed again.
    filter([](TDebFilDlg& d) { tippe(d.GBDaten->Ed2, "30.04.2025"); });
    EXPECT_FALSE(nummern().contains("R-E"));
    schliesse();
    heute(QDate(2025, 7, 1));
    oeffne();
    EXPECT_EQ(w->Lt3->text(), "01.01.1999 bis 30.04.2025");
    EXPECT_FALSE(nummern().contains("R-E"));
    // Typing the current day takes the fixed end back: EndeGewaehlt turns false, and a month later
    // the period reaches 03.08.
    filter([](TDebFilDlg& d) { tippe(d.GBDaten->Ed2, "01.07.2025"); });
    EXPECT_FALSE(w->Filter.EndeGewaehlt);
    EXPECT_TRUE(nummern().contains("R-E"));
    schliesse();
    heute(QDate(2025, 8, 3));
    oeffne();
    EXPECT_EQ(w->Lt3->text(), "01.01.1999 bis 03.08.2025");
}

TEST_F(DebDatTest, AnEndBeforeTheStartIsRefusedAndTheDialogStaysOpen)
{
    oeffne();
    bool offen = false;
    DriveModalDialog<TDebFilDlg>(w->BtnFilter, [&](TDebFilDlg& d) {
        tippe(d.GBDaten->Ed1, "01.03.2025");
        // A valid date, unlike 31.04. in the test above, so it is the comparison with the start
        // that refuses it.
        tippe(d.GBDaten->Ed2, "01.01.0001");
        QTest::mouseClick(d.BtnBeenden, Qt::LeftButton);
        offen = d.result() != QDialog::Accepted && d.isVisible();
        tippe(d.GBDaten->Ed2, "01.03.2025");
        QTest::mouseClick(d.BtnBeenden, Qt::LeftButton);
    });
    EXPECT_TRUE(offen);
    ASSERT_EQ(MsgBox::shownTexts().size(), 1);
    EXPECT_TRUE(MsgBox::shownTexts()[0].startsWith("Das Enddatum <01.01.0001> liegt vor dem Startdatum <01.03.2025>"));
    // The start day alone is a valid period.
    EXPECT_EQ(nummern(), QStringList({"R-A"}));
    EXPECT_EQ(w->Lt3->text(), "01.03.2025 bis 01.03.2025");
}

TEST_F(DebDatTest, TheInvoiceSearchFindsOnlyWhatTheListShows)
{
    oeffne();
    auto suche = [this](const QString& nr) {
        DriveModalDialog<TSucheRecDlg>(w->BtnSuchen, [&](TSucheRecDlg& d) {
            // With no number entered yet there is nothing to search for, so the button is still
            // disabled.
            EXPECT_FALSE(d.BtnSuchen->isEnabled());
            QTest::keyClicks(d.Ed1, nr);
            QTest::mouseClick(d.BtnSuchen, Qt::LeftButton);
        });
    };
    suche("R-A");
    EXPECT_EQ(w->SgDat->cell(W::CRechnung, w->SgDat->selectedRow()), "R-A");
    EXPECT_TRUE(MsgBox::shownTexts().isEmpty());

    filter([](TDebFilDlg& d) { klick(d.RB3); });
    // Gives the list a known selection, so that the failed search can be shown to leave it
    // unchanged.
    waehle("R-A");
    suche("R-C");   // in the database, not in the list
    EXPECT_EQ(MsgBox::shownTexts(), QStringList{ProMeldungText(23, "R-C")});
    EXPECT_EQ(w->SgDat->cell(W::CRechnung, w->SgDat->selectedRow()), "R-A");
}

TEST_F(DebDatTest, AReminderFromTheListStampsItsDateAndPaidInvoicesCannotBeReminded)
{
    PrintForTests druck;
    QTemporaryDir pdfs;
    // The printer is shared, so its output name is set back below, before the temporary directory
    // disappears with the end of the test.
    PrinterSystem::printer().setOutputFileName(pdfs.filePath("mahnung.pdf"));
    oeffne();
    waehle("R-C");
    EXPECT_FALSE(w->BtnMahnen->isEnabled());
    waehle("R-A");
    ASSERT_TRUE(w->BtnMahnen->isEnabled());
    DriveModalDialog<TPrinterManDlg>(w->BtnMahnen, [](TPrinterManDlg& d) {
        EXPECT_EQ(d.RecNr, "R-A");
        d.RB1->setChecked(true);
        // The answer must be queued before the click, because the question comes up while the
        // click is being handled.
        MsgBox::queueAnswer(MsgBox::mrYes);   // no template chosen: print all the same
        QTest::mouseClick(d.BtnDrucken, Qt::LeftButton);
    });
    PrinterSystem::printer().setOutputFileName(QString());
    // The reminder is stamped with the real current day, not with the fixed day used for the days
    // late. It is checked in the database first, then in the list.
    EXPECT_EQ(anderswo("SELECT ZAP_M1DATUM FROM ZAPDATEN WHERE ZAP_ID = 1").toDate(), QDate::currentDate());
    EXPECT_EQ(w->SgDat->cell(W::CMahnung, zeileMit(w->SgDat, W::CRechnung, "R-A")),
              "M1-" + QDate::currentDate().toString("dd.MM.yyyy"));
    EXPECT_EQ(w->SgDat->cell(W::CRechnung, w->SgDat->selectedRow()), "R-A");
}

TEST_F(DebDatTest, WithoutTheWriteRightNothingCanBeReminded)
{
    // Takes back the right SetUp granted. R-A is unpaid and could be reminded otherwise, so the
    // disabled button is due to the right alone.
    Men[15].MenRw = false;
    oeffne();
    EXPECT_EQ(w->windowTitle(), "Debitorenliste bearbeiten (RO)");
    waehle("R-A");
    EXPECT_FALSE(w->BtnMahnen->isEnabled());
}

TEST_F(DebDatTest, AnEmptyListHasOneHiddenRowAndZeroSums)
{
    ausfuehren("DELETE FROM ZAPDATEN");
    oeffne();
    EXPECT_TRUE(w->SgDat->isEmptyHiddenRow());
    EXPECT_EQ(w->P1->text(), chf("0.00"));
    // The overdue sum is red only when there is something overdue; at zero it stays black.
    EXPECT_EQ(w->P3->palette().color(QPalette::WindowText), QColor(Qt::black));
    EXPECT_FALSE(w->BtnMahnen->isEnabled());
}

TEST_F(DebDatTest, TheColumnsShareTheGridsWidthWheneverTheWindowChangesItsWidth)
{
    oeffne();
    for (int breite : {1300, 1600, 1000, 1280}) {
        SCOPED_TRACE(breite);
        w->resize(breite, 600);
        // The resize has to reach the grid before its viewport is measured.
        QCoreApplication::processEvents();
        const int platz = w->SgDat->viewport()->width();
        int summe = 0;
        for (int c = 0; c < W::KSpalten; ++c) summe += w->SgDat->colWidth(c);
        // Seven columns of 100, project and customer share the rest, the two hidden ones nothing.
        EXPECT_EQ(summe, platz);
        // The halves are whole pixels and still have to fill the grid: of 1281 pixels 581 remain,
        // the project gets 290, and the odd pixel must go to another column.
        EXPECT_EQ(w->SgDat->colWidth(W::CProjekt), (platz - 700) / 2);
        EXPECT_EQ(w->SgDat->colWidth(W::CRot), 0);
        EXPECT_EQ(w->SgDat->colWidth(W::CZapId), 0);
    }
}

}  // namespace
