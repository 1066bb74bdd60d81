// The supplier services list: the entries of a period, their order, sorting by heading, the
// clipboard, reloading on activation.
#include "ChartFixture.h"
#include "core/app/MainForm.h"
#include "platform/StringGrid.h"
#include "projects/suppliers/LifUbDialog.h"
#include <QtCore/QTimer>
#include <QtGui/QAction>
#include <QtGui/QClipboard>
#include <QtTest/QTest>
#include <QtWidgets/QApplication>
#include "platform/DateEdit.h"
#include <QtWidgets/QHeaderView>

namespace {

// The seven entries are chosen so that four remain for 2024 and 2025: entry 5 has no supplier,
// entry 6 is dated after the period, and entry 7 belongs to a project without a customer. A case
// opens the window with oeffne(), picks the period with zeitraum() and compares what spalte()
// reads back from the grid.
class LifUbDlgTest : public ChartTest {
protected:
    void SetUp() override
    {
        ChartTest::SetUp();
        AktMenNr = 41;
        // The read-only case clears this flag again before it opens the window.
        Men[41].MenRw = true;
        kunde(1, "Muster AG");
        ausfuehren("UPDATE KNRDATEN SET KNR_ZUSATZ = 'Bau' WHERE KNR_ID = 1");
        projekt(1, 1001, 1, "Neubau Schulhaus");
        // Compared as text, "1001" would come before "995", so this pair shows that project
        // numbers are ordered by value.
        projekt(2, 995, 1, "Umbau Werkhof");
        projekt(3, 1002, 1, "Ohne Kunde");
        ausfuehren("UPDATE PRODATEN SET PRO_KNRID = NULL WHERE PRO_ID = 3");
        firma(1, "Holz AG", zdb::Value(), "8000", "Zürich");
        // Firms 2 and 3 differ in postcode and town alone. The higher postcode is stored first, so
        // neither the key nor the order of insertion gives the expected list.
        firma(2, "Beton AG", "Werk Nord", "3000", "Bern");
        firma(3, "Beton AG", "Werk Nord", "2500", "Biel");
        eintrag(1, 1, 1, QDate(2025, 3, 10), "Bretter", "1200.50");
        eintrag(2, 2, 1, QDate(2025, 12, 31), "Latten", "80");     // on the last day of the period
        eintrag(3, 2, 2, QDate(2024, 6, 1), "Fundament", "5000");
        eintrag(4, 2, 3, QDate(2025, 1, 1), "Kies", "300");
        eintrag(5, 1, zdb::Value(), QDate(2025, 2, 1), "Ohne Lieferant", "10");
        eintrag(6, 1, 1, QDate(2026, 1, 1), "Zu spät", "20");
        eintrag(7, 3, 1, QDate(2025, 2, 1), "Projekt ohne Kunde", "30");
    }
    void TearDown() override
    {
        // The window goes before the base fixture is taken down. It is still null if a case ended
        // before oeffne(), and deleting null does nothing.
        delete fenster;
        ChartTest::TearDown();
    }
    void firma(int id, const QString& name, const zdb::Value& zusatz, const QString& plz, const QString& ort)
    {
        ausfuehren("INSERT INTO KONDATEN (KON_ID, KON_FIRMA, KON_ZUSATZ, KON_PLZ, KON_ORT) VALUES (?, ?, ?, ?, ?)",
                   {id, name, zusatz, plz, ort});
    }
    void eintrag(int id, int proId, const zdb::Value& konId, const QDate& datum, const QString& text, const char* betrag)
    {
        ausfuehren("INSERT INTO HWKDATEN (HWK_ID, HWK_PROID, HWK_KONID, HWK_HSTID, HWK_DATUM, HWK_TEXT, HWK_BETRAG) "
                   "VALUES (?, ?, ?, 4, ?, ?, ?)", {id, proId, konId, datum, text, d(betrag)});
    }
    // Call it once per case: a second call would overwrite the pointer that TearDown() deletes.
    TLifUbDlg* oeffne()
    {
        fenster = new TLifUbDlg(nullptr);
        // The columns beside the supplier take 85 + 250 + 280 + 85 + 450 + 110 = 1260 pixels, so
        // 1400 leaves the supplier column some room.
        fenster->resize(1400, 600);
        fenster->show();
        // Called directly, so that loading does not depend on the platform activating the shown
        // window.
        fenster->FormActivate();
        return fenster;
    }
    // The period as the user picks it in the two date fields.
    void zeitraum(const QDate& von, const QDate& bis)
    {
        // No reload follows these two calls. The cases read caption and rows straight afterwards,
        // so a changed date has to take effect by itself.
        fenster->DTPVon->setDate(von);
        fenster->DTPBis->setDate(bis);
    }
    QStringList spalte(int c) const
    {
        QStringList l;
        // Row 0 holds the headings, so the entries begin at row 1.
        for (int r = 1; r < fenster->Sg1->rowCount(); ++r) l << fenster->Sg1->cell(c, r);
        return l;
    }
    // A click on the heading of a column.
    void ueberschrift(int c)
    {
        QHeaderView* h = fenster->Sg1->horizontalHeader();
        // The middle of the section keeps clear of its edges, where a press would start resizing
        // the column instead of clicking it.
        const QPoint p(h->sectionViewportPosition(c) + h->sectionSize(c) / 2, 5);
        QTest::mouseClick(h->viewport(), Qt::LeftButton, {}, p);
    }

    TLifUbDlg* fenster = nullptr;
};

} // namespace

TEST_F(LifUbDlgTest, OpensWithTheLastFiveYearsUpToTheEndOfThisOne)
{
    oeffne();
    const int jahr = QDate::currentDate().year();
    // Run in 2025, for example, this expects 01.01.2020 to 31.12.2025.
    EXPECT_EQ(fenster->DTPVon->date(), QDate(jahr - 5, 1, 1));
    EXPECT_EQ(fenster->DTPBis->date(), QDate(jahr, 12, 31));
    EXPECT_EQ(fenster->windowTitle(), QString("Leistungsbezüge bei Lieferanten vom 01.01.%1 bis 31.12.%2").arg(jahr - 5).arg(jahr));
    EXPECT_EQ(AktHilfeNr, 30);
    TMainForm::RegisterZeltoForms();
    EXPECT_TRUE(TMainForm::HasWindow(41));
    EXPECT_FALSE(fenster->BtnDrucken->isEnabled());
    EXPECT_FALSE(fenster->BtnHilfe->isEnabled());
    EXPECT_FALSE(fenster->MnuDatenDrucken->isEnabled());
}

TEST_F(LifUbDlgTest, ListsThePeriodsEntriesBySupplierAndProjectNumber)
{
    oeffne();
    zeitraum(QDate(2024, 1, 1), QDate(2025, 12, 31));
    EXPECT_EQ(fenster->windowTitle(), "Leistungsbezüge bei Lieferanten vom 01.01.2024 bis 31.12.2025");
    // The heading and four entries. The assertion ends the case on any other count, since rows are
    // read by number below.
    ASSERT_EQ(fenster->Sg1->rowCount(), 5);
    // Same firm and addition: by postcode; same supplier: project 995 before 1001; no addition:
    // two blanks. Entries without supplier, without customer or after the period are missing.
    EXPECT_EQ(spalte(0), QStringList({"Beton AG Werk Nord 2500 Biel", "Beton AG Werk Nord 3000 Bern",
                                      "Holz AG  8000 Zürich", "Holz AG  8000 Zürich"}));
    EXPECT_EQ(spalte(1), QStringList({"995", "995", "995", "1001"}));
    EXPECT_EQ(fenster->Sg1->rowTexts(3), QStringList({"Holz AG  8000 Zürich", "995", "Muster AG Bau", "Umbau Werkhof",
                                                      "31.12.2025", "Latten", "80.00     ", "2", "2461041"}));
    EXPECT_EQ(fenster->Sg1->cell(6, 0), "Kosten");
    // The supplier takes the room the other columns leave.
    EXPECT_EQ(fenster->Sg1->colWidth(0), fenster->Sg1->viewport()->width() - (85 + 250 + 280 + 85 + 450 + 110));
    EXPECT_EQ(fenster->Sg1->cell(3, 0), " Projekbezeichnung");
}

TEST_F(LifUbDlgTest, HeadingClicksSortAmountsAndDatesAsNumbersAndDates)
{
    oeffne();
    zeitraum(QDate(2024, 1, 1), QDate(2025, 12, 31));
    ueberschrift(6);
    // As text, "1200.50" would come first and "80.00" last.
    EXPECT_EQ(spalte(6), QStringList({"80.00     ", "300.00     ", "1200.50     ", "5000.00     "}));
    // A second click on the same heading turns the order round.
    ueberschrift(6);
    EXPECT_EQ(spalte(6), QStringList({"5000.00     ", "1200.50     ", "300.00     ", "80.00     "}));
    ueberschrift(4);
    // A newly chosen column starts ascending, although the amounts last stood descending. As text,
    // "01.01.2025" would come before "01.06.2024".
    EXPECT_EQ(spalte(4), QStringList({"01.06.2024", "01.01.2025", "10.03.2025", "31.12.2025"}));
    ueberschrift(4);
    EXPECT_EQ(spalte(4), QStringList({"31.12.2025", "10.03.2025", "01.01.2025", "01.06.2024"}));
    ueberschrift(1);
    EXPECT_EQ(spalte(1), QStringList({"995", "995", "995", "1001"}));
    // The rows travel whole: the key stays with its entry.
    EXPECT_EQ(fenster->Sg1->cell(TLifUbDlg::SpId, 4), "1");
}

TEST_F(LifUbDlgTest, CopiesTheWholeGridWithItsHeadingAsText)
{
    oeffne();
    // December 2025 leaves just entry 2, so the text is one heading line and one row.
    zeitraum(QDate(2025, 12, 1), QDate(2025, 12, 31));
    fenster->BtnZwischenablage->trigger();
    // The text has seven columns, while rowTexts() gives nine cells for the same entry. The blanks
    // behind the amount are copied too.
    EXPECT_EQ(QGuiApplication::clipboard()->text(),
              " Lieferant\tProjekt-Nr:\t Kunde\t Projekbezeichnung\tDatum\t Lieferspezifikation\tKosten\n"
              "Holz AG  8000 Zürich\t995\tMuster AG Bau\tUmbau Werkhof\t31.12.2025\tLatten\t80.00     \n");
}

TEST_F(LifUbDlgTest, PeriodWithoutEntriesShowsEmptyRows)
{
    oeffne();
    // Fills four rows first, so that the blank cells below must come from clearing them.
    zeitraum(QDate(2024, 1, 1), QDate(2025, 12, 31));
    // Start after end: nothing.
    fenster->DTPVon->setDate(QDate(2026, 1, 2));
    EXPECT_EQ(fenster->windowTitle(), "Leistungsbezüge bei Lieferanten vom 02.01.2026 bis 31.12.2025");
    // The row count stays at five when nothing is found, so it does not tell whether the grid
    // holds entries.
    EXPECT_EQ(fenster->Sg1->rowCount(), 5);
    EXPECT_EQ(spalte(0), QStringList({"", "", "", ""}));
}

TEST_F(LifUbDlgTest, ComingBackToTheWindowShowsWhatAnotherWorkstationAdded)
{
    oeffne();
    zeitraum(QDate(2025, 12, 1), QDate(2025, 12, 31));
    ASSERT_EQ(fenster->Sg1->rowCount(), 2);
    {
        // A second connection with its own transaction plays the other workstation. The commit
        // makes the row visible to others, and the block closes both before the window reads
        // again.
        auto zweite = tdb->attach();
        zdb::Transaction tr(*zweite);
        zdb::execute(tr, "INSERT INTO HWKDATEN (HWK_ID, HWK_PROID, HWK_KONID, HWK_DATUM, HWK_TEXT, HWK_BETRAG) "
                         "VALUES (8, 1, 2, '2025-12-05', 'Zement', 42)");
        tr.commit();
    }
    fenster->FormActivate();
    // The new entry belongs to supplier 2, "Beton AG", and so stands above the one of "Holz AG".
    EXPECT_EQ(spalte(5), QStringList({"Zement", "Latten"}));
}

TEST_F(LifUbDlgTest, WithoutWriteRightTheCaptionSaysReadOnly)
{
    Men[41].MenRw = false;
    oeffne();
    EXPECT_TRUE(fenster->windowTitle().endsWith(" (RO)"));
}

TEST_F(LifUbDlgTest, ChangingADateGivesTheGridTheFocus)
{
    oeffne();
    // A widget has the keyboard focus only in the active window, so hasFocus() could not become
    // true without this.
    QApplication::setActiveWindow(fenster);
    // The focus starts in the date field, so the grid can get it only through the change of date.
    fenster->DTPBis->setFocus();
    fenster->DTPBis->setDate(QDate(2025, 6, 30));
    EXPECT_EQ(fenster->windowTitle(), QString("Leistungsbezüge bei Lieferanten vom 01.01.%1 bis 30.06.2025")
                                          .arg(QDate::currentDate().year() - 5));
    // Waits up to two seconds, as the focus may move only once events are processed.
    EXPECT_TRUE(QTest::qWaitFor([this] { return fenster->Sg1->hasFocus(); }, 2000));
}
