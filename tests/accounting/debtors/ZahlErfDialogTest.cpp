// Payment entry on the fixture's invoices: which invoices are open with their due dates and days
// overdue, payment dates typed, typed over and picked in the calendar, refused where typed, Enter
// that ends a cell's entry and never saves, the list read afresh when the user comes back, the
// open date field within its column, and saving beside a second workstation.
#include "DebtorsSupport.h"
#include "accounting/debtors/ZahlErfDialog.h"
#include "platform/DateEdit.h"
#include "support/GridSupport.h"
#include <QtWidgets/QApplication>
#include <QtWidgets/QCalendarWidget>
#include <QtWidgets/QPushButton>
#include <QtWidgets/QTableView>

namespace {

class ZahlErfTest : public DebtorsTest {
protected:
    using Z = TZahlErfDlg;
    void SetUp() override
    {
        DebtorsTest::SetUp();
        AktMenNr = 29;
        Men[29].MenRw = true;
        ZahlErfStore::Jetzt = [] { return QDateTime(QDate(2025, 4, 15), QTime(10, 0)); };
    }
    void TearDown() override
    {
        delete z;
        z = nullptr;
        ZahlErfStore::Jetzt = [] { return QDateTime::currentDateTime(); };
        DebtorsTest::TearDown();
    }
    Z* oeffne()
    {
        delete z;
        z = new Z(nullptr);
        z->show();
        QCoreApplication::processEvents();
        return z;
    }
    int zeile(const QString& nr) const { return zeileMit(z->Sg1, Z::CRechnung, nr); }
    void tippe(const QString& nr, const QString& datum) { TypeIntoCell(z->Sg1, Z::CBezahlt, zeile(nr), datum); }
    QDate bezahlt(int id) { return anderswo("SELECT ZAP_ZDATUM FROM ZAPDATEN WHERE ZAP_ID = ?", {id}).toDate(); }
    QStringList zeilen() const
    {
        QStringList l;
        for (int r = 2; r < z->Sg1->rowCount(); ++r) {
            if (z->Sg1->isRowHidden(r)) continue;
            QStringList f;
            for (int c : {Z::CRechnung, Z::CFaellig, Z::CBezahlt, Z::CVerfallen, Z::CKunde, Z::CRot}) f << z->Sg1->cell(c, r).trimmed();
            l << f.join('|');
        }
        return l;
    }

    Z* z = nullptr;
};

TEST_F(ZahlErfTest, ListsTheOpenInvoicesWithDueDateAndDaysOverdue)
{
    projekt(4, 25004, "Intern", zdb::Value(), zdb::Value(), 0);
    rechnung(6, 4, "R-F", QDate(2025, 4, 15), "80.00");          // no customer, term 0: due today
    rechnung(7, 2, zdb::Value(), QDate(2025, 4, 14), "50.00");   // no number, listed last
    ausfuehren("INSERT INTO ZAPDATEN (ZAP_ID, ZAP_PROID, ZAP_PDATUM, ZAP_BETRAG) VALUES (8, 1, '2025-01-01', 99)");  // planned only
    oeffne();
    EXPECT_EQ(z->windowTitle(), "Zahlungeeingang erfassen");
    EXPECT_EQ(zeilen(), QStringList({"R-A|31.03.2025||15 Tage|Alpha AG|r", "R-B|01.05.2025||--|Beta GmbH|",
                                     "R-D|04.04.2025||11 Tage|Alpha AG|r", "R-F|15.04.2025||0 Tage||r",
                                     "|14.05.2025||--|Beta GmbH|"}));
    EXPECT_EQ(z->Sg1->currentRow(), 2);
    EXPECT_EQ(z->Sg1->currentColumn(), int(Z::CBezahlt));
}

TEST_F(ZahlErfTest, AnInvoiceWithoutResponsibleEmployeeIsPaid)
{
    oeffne();
    tippe("R-D", "10.4.25");
    EXPECT_EQ(z->Sg1->cell(Z::CBezahlt, zeile("R-D")), "10.04.2025");
    QTest::mouseClick(z->BtnHilfe, Qt::LeftButton);
    EXPECT_EQ(AktHilfeNr, 58);
    QTest::mouseClick(z->BtnSichern, Qt::LeftButton);
    EXPECT_EQ(z->result(), QDialog::Accepted);
    EXPECT_EQ(bezahlt(D), QDate(2025, 4, 10));
    EXPECT_TRUE(anderswo("SELECT ZAP_ZDATUM FROM ZAPDATEN WHERE ZAP_ID = 2").isNull());   // B had no date: untouched
    oeffne();
    EXPECT_EQ(zeile("R-D"), -1);
}

// Coming back to the dialog (from the help viewer, another program) reads the list afresh: what
// another workstation paid or invoiced meanwhile shows, and dates typed before are replaced. A
// box the dialog opens over itself is no leaving: nothing is read, the typed date stays.
TEST_F(ZahlErfTest, TheListIsReadAfreshWhenTheUserComesBack)
{
    ausfuehren("INSERT INTO ZAPDATEN (ZAP_ID, ZAP_PROID, ZAP_PDATUM, ZAP_BETRAG) VALUES (8, 1, '2025-01-01', 99)");   // planned only
    oeffne();
    z->activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(z));
    QWidget anderesProgramm;
    auto wegUndZurueck = [&] {
        anderesProgramm.show();
        anderesProgramm.activateWindow();
        EXPECT_TRUE(QTest::qWaitForWindowActive(&anderesProgramm));
        z->activateWindow();
        EXPECT_TRUE(QTest::qWaitForWindowActive(z));
    };
    auto eigeneBox = [&] {
        QDialog box(z);
        box.setWindowModality(Qt::ApplicationModal);
        box.show();
        box.activateWindow();
        EXPECT_TRUE(QTest::qWaitForWindowActive(&box));
        box.hide();
        z->activateWindow();
        EXPECT_TRUE(QTest::qWaitForWindowActive(z));
    };
    struct Fall { std::function<void()> meanwhile, zurueck; QString rechnung, bezahlt; bool gelistet; const char* warum; };
    const Fall faelle[] = {
        {[&] { tippe("R-A", "14.04.2025"); }, eigeneBox, "R-A", "14.04.2025", true, "a box of its own: the date stays"},
        {[] {}, wegUndZurueck, "R-A", "", true, "back from elsewhere: the typed date is replaced"},
        {[&] { andere("UPDATE ZAPDATEN SET ZAP_ZDATUM = '2025-04-14' WHERE ZAP_ID = 1"); }, eigeneBox, "R-A", "", true,
         "paid elsewhere, but the user never left"},
        {[] {}, wegUndZurueck, "R-A", "", false, "paid elsewhere: gone once the user comes back"},
        {[&] { andere("UPDATE ZAPDATEN SET ZAP_IDATUM = '2025-04-15', ZAP_RECHNR = 'R-N' WHERE ZAP_ID = 8"); },
         wegUndZurueck, "R-N", "", true, "invoiced elsewhere: listed"},
    };
    for (const Fall& f : faelle) {
        SCOPED_TRACE(f.warum);
        f.meanwhile();
        f.zurueck();
        EXPECT_EQ(zeile(f.rechnung) >= 0, f.gelistet);
        if (f.gelistet) EXPECT_EQ(z->Sg1->cell(Z::CBezahlt, zeile(f.rechnung)), f.bezahlt);
    }
}

// The open date field of "Bezahlt am:" with its calendar button stays inside its column: the
// amount beside it is read whole while a date is typed.
TEST_F(ZahlErfTest, TheOpenDateFieldFitsItsColumnAndTheAmountStaysReadable)
{
    rechnung(9, 1, "R-G", QDate(2025, 4, 1), "-1234567.85");
    oeffne();
    const int r = zeile("R-G");
    auto* ed = qobject_cast<DateEdit*>(OpenCellEditor(z->Sg1, Z::CBezahlt, r));
    ASSERT_NE(ed, nullptr);
    QTest::keyClicks(ed, "14.4.25");
    QCoreApplication::processEvents();
    const QRect zelle = z->Sg1->visualRect(z->Sg1->model()->index(r, Z::CBezahlt));
    const QRect betrag = z->Sg1->visualRect(z->Sg1->model()->index(r, Z::CBetrag));
    EXPECT_GE(ed->geometry().left(), zelle.left());
    EXPECT_LE(ed->geometry().right(), zelle.right());
    EXPECT_FALSE(ed->geometry().intersects(betrag));
    // What is typed and the amount shown whole beside it.
    EXPECT_LE(ed->fontMetrics().horizontalAdvance(ed->text()), ed->width() - 30);
    const QString text = z->Sg1->cell(Z::CBetrag, r);
    EXPECT_TRUE(text.contains(geld("1'234'567.85"))) << text.toStdString();
    EXPECT_LE(QFontMetrics(z->Sg1->font()).horizontalAdvance(text), betrag.width());
}

TEST_F(ZahlErfTest, ADateThatCannotBeAPaymentIsRefusedInTheCell)
{
    oeffne();
    struct Fall { const char* text; const char* zelle; bool refused; const char* warum; };
    const Fall faelle[] = {
        {"01.01.2205", "", true, "in the future"},
        {"16.4.2025", "", true, "tomorrow"},
        {"28.02.2025", "", true, "before the invoice of 01.03.2025"},
        {"31.2.2025", "31.2.2025", true, "no date: kept to be mended"},
        {"1.3.2025", "01.03.2025", false, "the invoice date itself"},
        {"15.04.2025", "15.04.2025", false, "today"},
    };
    for (const Fall& f : faelle) {
        SCOPED_TRACE(f.warum);
        MsgBox::clearShown();
        tippe("R-A", "");
        tippe("R-A", f.text);
        EXPECT_EQ(MsgBox::shownTexts().size(), f.refused ? 1 : 0);
        EXPECT_EQ(z->Sg1->cell(Z::CBezahlt, zeile("R-A")), f.zelle);
    }
    // Text that is no date is not saved: told again, the dialog stays.
    tippe("R-A", "31.2.2025");
    MsgBox::clearShown();
    QTest::mouseClick(z->BtnSichern, Qt::LeftButton);
    EXPECT_EQ(MsgBox::shownTexts().size(), 1);
    EXPECT_NE(z->result(), QDialog::Accepted);
    EXPECT_FALSE(bezahlt(A).isValid());
    // Only the payment date can be typed.
    EXPECT_FALSE(z->Sg1->canEdit(Z::CBetrag, zeile("R-A")));
}

TEST_F(ZahlErfTest, AnInvoicePaidAtAnotherWorkstationMeanwhileKeepsItsDateAndIsNamed)
{
    oeffne();
    tippe("R-A", "14.04.2025");
    tippe("R-B", "15.04.2025");
    andere("UPDATE ZAPDATEN SET ZAP_ZDATUM = '2025-04-12' WHERE ZAP_ID = 1");
    QTest::mouseClick(z->BtnSichern, Qt::LeftButton);
    ASSERT_EQ(MsgBox::shownTexts().size(), 1);
    EXPECT_TRUE(MsgBox::shownTexts()[0].contains("R-A"));
    EXPECT_FALSE(MsgBox::shownTexts()[0].contains("R-B"));
    EXPECT_EQ(bezahlt(A), QDate(2025, 4, 12));
    EXPECT_EQ(bezahlt(B), QDate(2025, 4, 15));
    EXPECT_EQ(z->result(), QDialog::Accepted);
}

TEST_F(ZahlErfTest, AnInvoiceHeldByAnotherWorkstationSavesNothingAndKeepsTheTypedDates)
{
    oeffne();
    tippe("R-A", "14.04.2025");
    tippe("R-B", "15.04.2025");
    auto zweiter = tdb->attach();
    zdb::Transaction tr(*zweiter);
    zdb::execute(tr, "UPDATE ZAPDATEN SET ZAP_TEXT = 'in Arbeit' WHERE ZAP_ID = 2");   // held, not committed
    QTest::mouseClick(z->BtnSichern, Qt::LeftButton);
    tr.rollback();
    EXPECT_EQ(MsgBox::shownTexts(), QStringList{AlgMeldungText(3)});
    EXPECT_FALSE(bezahlt(A).isValid());
    EXPECT_FALSE(bezahlt(B).isValid());
    EXPECT_NE(z->result(), QDialog::Accepted);
    EXPECT_EQ(z->Sg1->cell(Z::CBezahlt, zeile("R-A")), "14.04.2025");
    // Once the other workstation let go, a second click saves both.
    MsgBox::clearShown();
    QTest::mouseClick(z->BtnSichern, Qt::LeftButton);
    EXPECT_EQ(bezahlt(A), QDate(2025, 4, 14));
    EXPECT_EQ(bezahlt(B), QDate(2025, 4, 15));
}

TEST_F(ZahlErfTest, WithoutTheWriteRightNothingCanBeTypedOrSaved)
{
    Men[29].MenRw = false;
    oeffne();
    EXPECT_EQ(z->windowTitle(), "Zahlungeeingang erfassen (RO)");
    EXPECT_FALSE(z->BtnSichern->isEnabled());
    EXPECT_FALSE(z->Sg1->canEdit(Z::CBezahlt, zeile("R-A")));
}

TEST_F(ZahlErfTest, EnterEndsTheCellEntryAndNeverSavesTheDialog)
{
    oeffne();
    const int a = zeile("R-A");
    // Typed into the amount, which cannot be typed into, and Enter: nothing is saved or paid.
    z->Sg1->setCurrentCell(a, Z::CBetrag);
    z->Sg1->setFocus();
    QTest::keyClicks(z->Sg1, "1000");
    QTest::keyClick(z->Sg1, Qt::Key_Return);
    QCoreApplication::processEvents();
    EXPECT_TRUE(z->isVisible());
    EXPECT_NE(z->result(), QDialog::Accepted);
    EXPECT_FALSE(bezahlt(A).isValid());
    // A date typed and taken with Enter ends the cell's entry only.
    tippe("R-A", "14.04.2025");
    EXPECT_EQ(z->Sg1->cell(Z::CBezahlt, a), "14.04.2025");
    EXPECT_TRUE(z->isVisible());
    EXPECT_NE(z->result(), QDialog::Accepted);
    EXPECT_FALSE(bezahlt(A).isValid());
    // Enter on the payment date opens its entry again, Escape leaves it as it was.
    z->Sg1->setCurrentCell(a, Z::CBezahlt);
    QTest::keyClick(z->Sg1, Qt::Key_Enter);
    EXPECT_NE(qobject_cast<DateEdit*>(QApplication::focusWidget()), nullptr);
    QTest::keyClick(z->Sg1->focusWidget(), Qt::Key_Escape);
    QCoreApplication::processEvents();
    EXPECT_TRUE(z->isVisible());
    EXPECT_FALSE(bezahlt(A).isValid());
    // Only "Sichern" saves.
    QTest::mouseClick(z->BtnSichern, Qt::LeftButton);
    EXPECT_EQ(z->result(), QDialog::Accepted);
    EXPECT_EQ(bezahlt(A), QDate(2025, 4, 14));
}

TEST_F(ZahlErfTest, ThePaymentDateIsTypedOverOrPickedInItsCalendar)
{
    oeffne();
    // Typed, then typed over with a short year: kept as the date it reads as.
    tippe("R-A", "10.04.2025");
    TypeOverCell(z->Sg1, Z::CBezahlt, zeile("R-A"), "12.4.25");
    EXPECT_EQ(z->Sg1->cell(Z::CBezahlt, zeile("R-A")), "12.04.2025");
    // The calendar: F4 drops it down on the cell's date, a day back with the arrow key, Enter takes it.
    tippe("R-B", "14.04.2025");
    auto* ed = qobject_cast<DateEdit*>(OpenCellEditor(z->Sg1, Z::CBezahlt, zeile("R-B")));
    ASSERT_NE(ed, nullptr);
    QTest::keyClick(ed, Qt::Key_F4);
    ASSERT_TRUE(ed->isCalendarShown());
    EXPECT_EQ(ed->calendar()->selectedDate(), QDate(2025, 4, 14));
    auto* tage = ed->calendar()->findChild<QTableView*>();
    ASSERT_NE(tage, nullptr);
    QTest::keyClick(tage, Qt::Key_Left);
    QTest::keyClick(tage, Qt::Key_Return);
    QCoreApplication::processEvents();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_EQ(z->Sg1->cell(Z::CBezahlt, zeile("R-B")), "13.04.2025");
    EXPECT_TRUE(z->isVisible());
    EXPECT_TRUE(MsgBox::shownTexts().isEmpty()) << MsgBox::shownTexts().join('|').toStdString();
    // A day picked in the future is refused as a typed one is.
    ed = qobject_cast<DateEdit*>(OpenCellEditor(z->Sg1, Z::CBezahlt, zeile("R-D")));
    ASSERT_NE(ed, nullptr);
    QTest::keyClick(ed, Qt::Key_F4);
    ASSERT_TRUE(ed->isCalendarShown());
    emit ed->calendar()->clicked(QDate(2025, 4, 16));
    QCoreApplication::processEvents();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_EQ(MsgBox::shownTexts().size(), 1);
    EXPECT_EQ(z->Sg1->cell(Z::CBezahlt, zeile("R-D")), "");
    // Another workstation writes a remark on B meanwhile: both stay.
    andere("UPDATE ZAPDATEN SET ZAP_TEXT = 'Mahnung telefonisch' WHERE ZAP_ID = 2");
    QTest::mouseClick(z->BtnSichern, Qt::LeftButton);
    EXPECT_EQ(z->result(), QDialog::Accepted);
    EXPECT_EQ(bezahlt(A), QDate(2025, 4, 12));
    EXPECT_EQ(bezahlt(B), QDate(2025, 4, 13));
    EXPECT_FALSE(bezahlt(D).isValid());
    EXPECT_EQ(anderswo("SELECT ZAP_TEXT FROM ZAPDATEN WHERE ZAP_ID = 2").toString(), "Mahnung telefonisch");
}

}  // namespace
