/*
 * Checks that the dialogs for a new project and for a customer number offer the free numbers of a
 * configured range and hand back the chosen one. The tests first write the range settings and the
 * used numbers to the database, then build a dialog and show it, because its start-up reads them.
 * A dialog can close itself during that start-up, so visibility, result code and recorded message
 * boxes are checked together. Project numbers come from a band (settings 42 and 43) or from the
 * current year, as setting 37 decides; customer numbers come from the band in settings 45 and 46.
 */
#include "support/ProTestFixture.h"
#include "core/messages/MessAlgText.h"
#include "core/messages/MessProText.h"
#include "platform/MsgBox.h"
#include "platform/StringGrid.h"
#include "projects/numbering/KnrNrDialog.h"
#include "projects/numbering/ProNeuDialog.h"
#include "shared/VarGlobal.h"
#include <QtCore/QElapsedTimer>
#include <QtTest/QTest>
#include <QtWidgets/QApplication>
#include <QtWidgets/QComboBox>
#include <QtWidgets/QLineEdit>
#include <QtWidgets/QPushButton>
#include <QtWidgets/QToolButton>

namespace {

class NummernTest : public ProDbTest {
protected:
    void SetUp() override
    {
        ProDbTest::SetUp();
        // The year range is built from this date: 2026 gives numbers from 26001 on. With the real
        // date the expected numbers would change every year.
        TProNeuDlg::Heute = [] { return QDate(2026, 3, 9); };
        MFormat = QLocale(QLocale::German, QLocale::Switzerland);
    }
    void TearDown() override
    {
        // The clock is static and outlives the fixture, so later tests in the same process would
        // otherwise still get the fixed day.
        TProNeuDlg::Heute = [] { return QDate::currentDate(); };
        ProDbTest::TearDown();
    }
    // Shows a dialog as the program does and lets its start-up run.
    static void zeige(QDialog& d)
    {
        d.show();
        // show() returns at once, unlike exec(), so the test keeps control. Several rounds are run
        // because handling one event may queue further ones.
        for (int i = 0; i < 5; ++i) QApplication::processEvents();
    }
    static QStringList eintraege(const QComboBox& c)
    {
        QStringList l;
        for (int i = 0; i < c.count(); ++i) l << c.itemText(i);
        return l;
    }
    void doppelklick(StringGrid& g, int row)
    {
        // visualItemRect gives viewport coordinates, so a row outside the view would yield a point
        // the mouse events cannot hit. Scroll first, then take the rectangle.
        g.scrollToItem(g.item(row, 0));
        QApplication::processEvents();
        const QPoint p = g.visualItemRect(g.item(row, 0)).center();
        // A user's double-click begins with a plain click, so both are sent to the same spot.
        QTest::mouseClick(g.viewport(), Qt::LeftButton, {}, p);
        QTest::mouseDClick(g.viewport(), Qt::LeftButton, {}, p);
    }
    // The list of shown texts grows through a test; callers compare with a count taken before the
    // step they check.
    qsizetype boxen() const { return MsgBox::shownTexts().size(); }
};

// ---------------------------------------------------------------------------------------------
// New project

TEST_F(NummernTest, NewProjectDialogOffersTheFreeNumbersOfItsRange)
{
    // One combination of settings and used numbers. s37 "0" selects the band s42 to s43, "1" the
    // year range; with the row missing, the year range applies too.
    struct Fall {
        const char* name;
        QString s37, s42, s43;   // null: no value; "-" for 37: no row
        QList<int> projekte;
        QStringList erwartet;    // the first entries; empty: P-102 and the dialog closes
        int anzahl;
    };
    QStringList jahr;
    // 26001 and 26002 are used in that case, so the list starts at 26003 and its 200 entries end
    // at 26202.
    for (int n = 26003; n <= 26202; ++n) jahr << QString::number(n);
    const Fall faelle[] = {
        {"band with gaps", "0", "100", "105", {101, 103}, {"A00100", "A00102", "A00104", "A00105"}, 4},
        {"year range", "1", {}, {}, {26001, 26002}, jahr, 200},
        {"year range without row 37", "-", "100", "105", {26001}, {"26002"}, 200},
        {"band of one number", "0", "100", "100", {}, {}, 0},
        {"band without start", "0", "0", "105", {}, {}, 0},
        {"band without end", "0", "100", {}, {}, {}, 0},
        {"band upside down", "0", "105", "100", {}, {}, 0},
        {"band all used", "0", "1", "2", {1, 2}, {}, 0},
        {"band not a number", "0", "1x", "5", {}, {}, 0},
    };
    for (const Fall& f : faelle) {
        SCOPED_TRACE(f.name);
        ausfuehren("DELETE FROM PRODATEN");
        // The case without row 37 deletes it, so the row is put back before the setting is written
        // for the next case.
        ausfuehren("UPDATE OR INSERT INTO SYSDATEN (SYS_ID, SYS_PARBEZEICHNUNG) VALUES (37, 'Auftragsnummerierung') MATCHING (SYS_ID)");
        if (f.s37 == "-") ausfuehren("DELETE FROM SYSDATEN WHERE SYS_ID = 37");
        else einstellung(37, f.s37);
        einstellung(42, f.s42);
        einstellung(43, f.s43);
        // Prefix and length apply to the band cases starting at 100: number 100 padded to five
        // digits with "A" in front reads "A00100". The year cases stay unpadded, as "26003".
        ProNrVorangestellt = f.s37 == "0" && f.s42 == "100" ? "A" : "";
        ProNrLaenge = f.s37 == "0" && f.s42 == "100" ? 5 : 1;
        for (int nr : f.projekte) projekt(nr, nr);
        const qsizetype vorher = boxen();

        TProNeuDlg d(nullptr);
        zeige(d);
        if (f.erwartet.isEmpty()) {
            EXPECT_FALSE(d.isVisible());
            EXPECT_EQ(d.result(), MsgBox::mrCancel);
            // Not an exact count: the band "1x" brings a message about the value before the range
            // message. The assertion also keeps last() away from an empty list.
            ASSERT_GT(boxen(), vorher);
            EXPECT_EQ(MsgBox::shownTexts().last(), ProMeldungText(102));
            EXPECT_EQ(MsgBox::shown().last().kind, MsgBox::Kind::Error);
            continue;
        }
        EXPECT_TRUE(d.isVisible());
        EXPECT_EQ(boxen(), vorher);
        EXPECT_EQ(d.CBNR_Text->count(), f.anzahl);
        EXPECT_EQ(d.CBNr_Zahl->count(), f.anzahl);
        EXPECT_EQ(eintraege(*d.CBNR_Text).mid(0, f.erwartet.size()), f.erwartet);
        EXPECT_EQ(d.CBNR_Text->currentIndex(), 0);
        EXPECT_FALSE(d.CBNR_Text->isEditable());
        // Numbers are offered and the first is preselected, but name and date are still empty.
        EXPECT_FALSE(d.BtnSichern->isEnabled());
        d.close();
    }
    // Prefix and length are globals, so values left from the last case would reach other tests.
    ResetVarGlobal();
}

TEST_F(NummernTest, WholeYearUsedGivesTheRangeMessage)
{
    // Takes 26001 to 26999, the whole range of the year, in one statement run by the server
    // instead of 999 separate inserts.
    ausfuehren("EXECUTE BLOCK AS DECLARE I INTEGER = 1; BEGIN WHILE (I <= 999) DO BEGIN "
               "INSERT INTO PRODATEN (PRO_ID, PRO_NUMMER) VALUES (:I, 26000 + :I); I = I + 1; END END");
    einstellung(37, "1");
    TProNeuDlg d(nullptr);
    zeige(d);
    EXPECT_FALSE(d.isVisible());
    EXPECT_EQ(MsgBox::shownTexts().last(), ProMeldungText(102));
}

TEST_F(NummernTest, BandNotANumberIsReportedBeforeTheRangeMessage)
{
    einstellung(37, "0");
    einstellung(42, "abc");
    einstellung(43, "200");
    const qsizetype vorher = boxen();
    TProNeuDlg d(nullptr);
    zeige(d);
    // Exactly two boxes: first the one naming the unreadable value, then the range message that
    // goes with closing.
    ASSERT_EQ(boxen(), vorher + 2);
    EXPECT_TRUE(MsgBox::shownTexts()[vorher].contains("abc"));
    EXPECT_EQ(MsgBox::shownTexts()[vorher + 1], ProMeldungText(102));
    EXPECT_FALSE(d.isVisible());
}

TEST_F(NummernTest, OpeningTakesNameDateAndTheChosenNumber)
{
    einstellung(37, "0");
    einstellung(42, "100");
    einstellung(43, "199");
    ProNrLaenge = 3;
    projekt(1, 100);
    TProNeuDlg d(nullptr);
    zeige(d);
    ASSERT_TRUE(d.isVisible());

    QTest::keyClicks(d.Ed1, "Neubau Halle");
    EXPECT_FALSE(d.BtnSichern->isEnabled());   // no date yet
    // The button enters the day from the replaced clock, hence 09.03.2026.
    QTest::mouseClick(d.BtnDatum, Qt::LeftButton);
    EXPECT_EQ(d.Ed2->text(), "09.03.2026");
    EXPECT_TRUE(d.BtnSichern->isEnabled());
    // Emptying the name must disable the button again although the date is still there; both
    // fields are needed.
    d.Ed1->selectAll();
    QTest::keyClick(d.Ed1, Qt::Key_Backspace);
    EXPECT_FALSE(d.BtnSichern->isEnabled());
    QTest::keyClicks(d.Ed1, "Neubau");
    EXPECT_TRUE(d.BtnSichern->isEnabled());

    // 100 is used, so the list begins 101, 102, 103. Choosing the third entry shows that the
    // selected number is returned and not the preselected first one.
    d.CBNR_Text->setCurrentIndex(d.CBNR_Text->findText("103"));
    QTest::mouseClick(d.BtnSichern, Qt::LeftButton);
    EXPECT_FALSE(d.isVisible());
    EXPECT_EQ(d.result(), MsgBox::mrOk);
    EXPECT_EQ(d.ProNr, 103);
    EXPECT_EQ(d.Titel, "Neubau");
    EXPECT_EQ(d.Datum, QDate(2026, 3, 9));
    ResetVarGlobal();
}

TEST_F(NummernTest, ATypedDateThatIsNoDateKeepsTheDialogOpen)
{
    einstellung(37, "1");
    TProNeuDlg d(nullptr);
    zeige(d);
    QTest::keyClicks(d.Ed1, "Umbau");
    QTest::keyClicks(d.Ed2, "31.02.2026");
    QTest::keyClicks(d.Ed1, " Nord");
    // The button asks merely for text in both fields. Whether the date exists is checked on the
    // click, which reports the typed text and leaves ProNr at 0.
    ASSERT_TRUE(d.BtnSichern->isEnabled());
    QTest::mouseClick(d.BtnSichern, Qt::LeftButton);
    EXPECT_TRUE(d.isVisible());
    EXPECT_EQ(MsgBox::shownTexts().last(), AlgMeldungText(97, "31.02.2026"));
    EXPECT_EQ(d.ProNr, 0);

    d.Ed2->clear();
    // A short form with a two-digit year is accepted and read as 1 April 2026. The same dialog can
    // be confirmed after a refusal.
    QTest::keyClicks(d.Ed2, "1.4.26");
    QTest::mouseClick(d.BtnSichern, Qt::LeftButton);
    EXPECT_EQ(d.result(), MsgBox::mrOk);
    EXPECT_EQ(d.ProNr, 26001);
    EXPECT_EQ(d.Datum, QDate(2026, 4, 1));
}

TEST_F(NummernTest, TypingTheDateLastEnablesOpening)
{
    einstellung(37, "1");
    TProNeuDlg d(nullptr);
    zeige(d);
    QTest::keyClicks(d.Ed1, "Umbau");
    EXPECT_FALSE(d.BtnSichern->isEnabled());
    // The button must follow changes in the date field as well, not just those in the name.
    QTest::keyClicks(d.Ed2, "1.4.26");
    EXPECT_TRUE(d.BtnSichern->isEnabled());
    d.Ed2->selectAll();
    QTest::keyClick(d.Ed2, Qt::Key_Backspace);
    EXPECT_FALSE(d.BtnSichern->isEnabled());
}

TEST_F(NummernTest, CancelLeavesNothingChosen)
{
    einstellung(37, "1");
    TProNeuDlg d(nullptr);
    zeige(d);
    QTest::mouseClick(d.Button2, Qt::LeftButton);
    EXPECT_FALSE(d.isVisible());
    // The user's cancel gives mrAbort, while a dialog that closes itself for lack of numbers gives
    // mrCancel.
    EXPECT_EQ(d.result(), MsgBox::mrAbort);
    EXPECT_EQ(d.ProNr, 0);
}

TEST_F(NummernTest, MillionNumberBandOpensQuickly)
{
    einstellung(37, "0");
    einstellung(42, "1");
    einstellung(43, "1000000");
    projekt(1, 1);
    QElapsedTimer t;
    t.start();
    TProNeuDlg d(nullptr);
    zeige(d);
    EXPECT_LT(t.elapsed(), 6000);
    // The list is capped at MaxAnzahl, which keeps a band of a million numbers quick to open. 1 is
    // used, so the first entry is 2.
    EXPECT_EQ(d.CBNR_Text->count(), TProNeuDlg::MaxAnzahl);
    EXPECT_EQ(d.CBNr_Zahl->itemText(0), "2");
}

// ---------------------------------------------------------------------------------------------
// Customer number

TEST_F(NummernTest, CustomerDialogOffersTheFreeNumbersAndKeepsTheChangedCustomersOwn)
{
    einstellung(45, "1");
    einstellung(46, "10");
    KnrNrVorangestellt = "K-";
    for (int i = 1; i <= 3; ++i) kunde(i, i);
    TKnrNrDlg d(nullptr);
    // Must be set before the dialog is shown: start-up adds the customer's own number to the free
    // ones and selects its row.
    d.Nummer = "2";
    zeige(d);
    ASSERT_TRUE(d.isVisible());
    EXPECT_EQ(d.Sg1->cell(0, 0), "Wählbare Nummern");
    EXPECT_EQ(d.Sg1->colWidth(1), 0);
    // Column 1 has width 0 and holds the bare numbers; column 0 shows them with the prefix. mid(1)
    // drops the header. 1 and 3 are missing as used, 2 is there as the customer's own.
    EXPECT_EQ(d.Sg1->colTexts(1).mid(1), (QStringList{"2", "4", "5", "6", "7", "8", "9", "10"}));
    EXPECT_EQ(d.Sg1->cell(0, 2), "K-4");
    EXPECT_EQ(d.Sg1->selectedRow(), 1);

    // Row 3 follows 2 and 4, so it holds 5. The result is the bare number without "K-".
    doppelklick(*d.Sg1, 3);
    EXPECT_FALSE(d.isVisible());
    EXPECT_EQ(d.result(), MsgBox::mrOk);
    EXPECT_EQ(d.Nummer, "5");
    ResetVarGlobal();
}

TEST_F(NummernTest, CustomerDialogWithoutUsableBand)
{
    // meldung tells the two outcomes apart: an unusable band brings a message and closes the
    // dialog, a band with all numbers used leaves it open with an empty list.
    struct Fall { const char* name; QString s45, s46; int kunden; bool meldung; };
    const Fall faelle[] = {
        {"start equals end", "5", "5", 0, true},
        {"start above end", "9", "5", 0, true},
        {"no end", "1", {}, 0, true},
        {"end not a number", "1", "zehn", 0, true},
        {"negative start", "-1", "5", 0, true},
        {"band all used", "1", "3", 3, false},
    };
    for (const Fall& f : faelle) {
        SCOPED_TRACE(f.name);
        ausfuehren("DELETE FROM KNRDATEN");
        einstellung(45, f.s45);
        einstellung(46, f.s46);
        for (int i = 1; i <= f.kunden; ++i) kunde(i, i);
        const qsizetype vorher = boxen();
        TKnrNrDlg d(nullptr);
        zeige(d);
        // An empty list still has one row below the header, and it is hidden. Code that counts
        // rows must not take it for a number.
        EXPECT_EQ(d.Sg1->rowCount(), 2);
        EXPECT_TRUE(d.Sg1->isRowHidden(1));
        if (f.meldung) {
            EXPECT_FALSE(d.isVisible());
            EXPECT_EQ(d.result(), MsgBox::mrCancel);
            ASSERT_EQ(boxen(), vorher + 1);
            EXPECT_EQ(MsgBox::shownTexts().last(), ProMeldungText(100));
            continue;
        }
        EXPECT_EQ(boxen(), vorher);
        ASSERT_TRUE(d.isVisible());
        d.Sg1DblClickCell(0, 0);   // the header and the hidden row choose nothing
        d.Sg1DblClickCell(0, 1);
        EXPECT_TRUE(d.isVisible());
        QTest::mouseClick(d.Button1, Qt::LeftButton);
        EXPECT_FALSE(d.isVisible());
        EXPECT_EQ(d.result(), MsgBox::mrCancel);
    }
}

TEST_F(NummernTest, MillionNumberCustomerBandOpensQuicklyAndFillsRowsAsTheyComeIntoView)
{
    einstellung(45, "1");
    einstellung(46, "1000000");
    kunde(1, 3);
    kunde(2, 999999);
    QElapsedTimer t;
    t.start();
    TKnrNrDlg d(nullptr);
    // The number is used but belongs to this customer, so it is offered too. Of the million just 3
    // is left out, which gives 999999 rows plus the header.
    d.Nummer = "999999";
    zeige(d);
    EXPECT_LT(t.elapsed(), 8000);
    ASSERT_EQ(d.Sg1->rowCount(), 999999 + 1);
    // From 4 on a number stands one row higher than its value, because 3 is missing: 999999 is in
    // row 999998.
    EXPECT_EQ(d.Sg1->selectedRow(), 999998);
    EXPECT_EQ(d.Sg1->cell(1, 999998), "999999");
    d.Sg1->scrollToTop();
    // Rows get their text when they come into view, so the events after scrolling must run before
    // the cells are read.
    QApplication::processEvents();
    EXPECT_EQ(d.Sg1->cell(1, 1), "1");
    EXPECT_EQ(d.Sg1->cell(1, 3), "4");
    d.Sg1->scrollToBottom();
    QApplication::processEvents();
    EXPECT_EQ(d.Sg1->cell(1, 999999), "1000000");
    doppelklick(*d.Sg1, 999999);
    EXPECT_EQ(d.Nummer, "1000000");
    EXPECT_LT(t.elapsed(), 15000);
}

} // namespace
