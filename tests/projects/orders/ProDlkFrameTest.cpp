/*
 * Drives the project window's page of planned services as a user would and checks the stored rows,
 * the list and the message boxes. Tests that need existing services insert them before the window
 * opens; the others let the tree's menu begin a new one. Edits go into the page's fields, and the
 * window's save button or a change of row writes them. Answers to questions are queued before the
 * step that asks, and the shown texts are cleared first so that the checks see just that step.
 */
#include "OrdersSupport.h"

namespace {
class DlkTest : public OrdersTest {
protected:
    void SetUp() override
    {
        // The base fixture comes first, since daten() writes through the rows helper and its
        // database.
        OrdersTest::SetUp();
        daten();
    }
    TProDlkFrm* page(TProDatDlg* d) { return frame<TProDlkFrm>(d, TProFrame::SeiteDienstleistungen); }
    // Writes a service past the page: employee 1, position 13, ten hours at 120.00, which makes
    // the 1200. It starts ten days before its end. Status 1 is planned, 3 is done.
    void dienstleistung(int id, int pro, const QString& text, const QDate& ende, int status = 1)
    {
        rows->sql("INSERT INTO DLKDATEN (DLK_ID, DLK_PROID, DLK_TEXT, DLK_MABID, DLK_SDATUM, DLK_EDATUM, DLK_PPOID, "
                  "DLK_DSTID, DLK_STUNDEN, DLK_BETRAG) VALUES (?, ?, ?, 1, ?, ?, 13, ?, 10, 1200)",
                  {id, pro, text, ende.addDays(-10), ende, status});
    }
    // Fills a new service as the user does.
    void ausfuellen(TProDlkFrm* f, const QString& text, const QString& stunden, int mab, int ppo)
    {
        typeMemo(f->DlkMemo, text);
        f->BtnStartdatum->click();
        type(f->DlkEd2, "30.06.2027");
        leave(f->DlkEd2);
        // DlkEd3 is a combo box despite its name, so the employee is chosen by key and not typed.
        chooseKey(f->DlkEd3, mab);
        type(f->DlkEd4, stunden);
        leave(f->DlkEd4);
        chooseKey(f->DlkCB0, 1);
        chooseKey(f->DlkCB1, ppo);
    }
};
}

TEST_F(DlkTest, AServiceIsCreatedCompletedAndMarkedDone)
{
    ASSERT_TRUE(loginAdmin());
    // Project 1 has no services yet, so the tree has no such node. openPage then uses the menu
    // action, which also begins the new service checked below.
    TProDatDlg* d = openPage(1, K::KDienstleistungen);
    TProDlkFrm* f = page(d);
    ASSERT_EQ(d->AktSeite(), TProFrame::SeiteDienstleistungen);
    // The tree's action began a new service; nothing is stored yet.
    EXPECT_TRUE(f->DlkMemo->toPlainText().startsWith("Neue Dienstleistung "));
    // The end date is preset to two weeks from today. That is why the refusal further down names
    // five missing fields but not this one.
    EXPECT_EQ(f->DlkEd2->text(), QDate::currentDate().addDays(14).toString("dd.MM.yyyy"));
    EXPECT_EQ(rows->count("SELECT COUNT(*) FROM DLKDATEN"), 0);

    // Half filled: refused with the missing fields named; nothing stored.
    typeMemo(f->DlkMemo, "Statik Keller");
    MsgBox::clearShown();
    d->BtnSichern->trigger();
    ASSERT_EQ(MsgBox::shownTexts().size(), 1);
    const QString m = MsgBox::shownTexts().first();
    EXPECT_TRUE(m.startsWith(AlgMeldungText(11)));
    for (const char* feld : {"Startdatum", "Bearbeiter", "Aufwand", "Status", "Kontierung"})
        EXPECT_TRUE(m.contains(feld)) << feld;
    EXPECT_FALSE(m.contains("Enddatum"));
    EXPECT_EQ(rows->count("SELECT COUNT(*) FROM DLKDATEN"), 0);

    // Completed: 7.5 hours on a position at 120.00 cost 900.00.
    ausfuellen(f, "Statik Keller", "7.5", 2, 13);
    MsgBox::clearShown();
    d->BtnSichern->trigger();
    EXPECT_TRUE(MsgBox::shownTexts().isEmpty()) << MsgBox::shownTexts().join("|").toStdString();
    ASSERT_EQ(rows->count("SELECT COUNT(*) FROM DLKDATEN WHERE DLK_PROID = 1"), 1);
    EXPECT_EQ(text("SELECT DLK_BETRAG FROM DLKDATEN"), "900.00");
    EXPECT_EQ(text("SELECT DLK_TEXT FROM DLKDATEN"), "Statik Keller");
    EXPECT_EQ(f->SgDl->cell(2, 1), "Statik Keller");
    EXPECT_EQ(f->SgDl->cell(1, 1), "Geplant");
    // A new service has no id on the page until it is stored; from then on AktId holds it.
    EXPECT_FALSE(f->AktId.isEmpty());

    // Marked done.
    chooseKey(f->DlkCB0, 3);
    d->BtnSichern->trigger();
    // count() reads the status here, not a number of rows; it works because the table has a single
    // row at this point.
    EXPECT_EQ(rows->count("SELECT DLK_DSTID FROM DLKDATEN"), 3);
    EXPECT_EQ(f->SgDl->cell(1, 1), "Erledigt");

    // On a position without a rate the employee's rate counts: 7.5 x 80.00.
    f->PmDlkNeu->trigger();
    // Employee 1 has the rate 80.00 and position 14 has none, which gives 600.00.
    ausfuellen(f, "Bauleitung", "7.5", 1, 14);
    d->BtnSichern->trigger();
    EXPECT_EQ(text("SELECT DLK_BETRAG FROM DLKDATEN WHERE DLK_TEXT = 'Bauleitung'"), "600.00");
    // Neither: 0.
    f->PmDlkNeu->trigger();
    // Employee 2 has no rate either, so the amount is stored as 0.00 and the save still succeeds.
    ausfuellen(f, "Ohne Ansatz", "3", 2, 14);
    d->BtnSichern->trigger();
    EXPECT_EQ(text("SELECT DLK_BETRAG FROM DLKDATEN WHERE DLK_TEXT = 'Ohne Ansatz'"), "0.00");
}

TEST_F(DlkTest, AnUntouchedNewServiceLeavesNothingBehind)
{
    ASSERT_TRUE(loginAdmin());
    TProDatDlg* d = openPage(1, K::KDienstleistungen);
    TProDlkFrm* f = page(d);
    ASSERT_TRUE(f->Unberuehrt());
    MsgBox::clearShown();
    // Leaving the page with an untouched new service must not ask anything.
    select(d, K::KProjekt, 1);
    EXPECT_TRUE(MsgBox::shownTexts().isEmpty());
    EXPECT_EQ(d->AktSeite(), TProFrame::SeiteAllgemein);
    EXPECT_EQ(rows->count("SELECT COUNT(*) FROM DLKDATEN"), 0);
    // A row begun in the query and left pending could be written by a later save, so the cached
    // changes must be gone as well, not just the table empty.
    EXPECT_FALSE(DBPro->IBQDlk.hasPendingUpdates());
    // Started from the menu and closed with the window: nothing either.
    selectPage(d, 1, K::KDienstleistungen);
    f->PmDlkNeu->trigger();
    EXPECT_TRUE(closeWindow(d));
    EXPECT_EQ(rows->count("SELECT COUNT(*) FROM DLKDATEN"), 0);
}

TEST_F(DlkTest, OverdueServicesAreRedUnlessDoneAndDeletingKeepsARowSelected)
{
    const QDate heute = QDate::currentDate();
    dienstleistung(1, 1, "Vorbei", heute.addDays(-1));
    // The limit case: a service that ends today is not overdue yet, so it stays black.
    dienstleistung(2, 1, "Heute", heute);
    dienstleistung(3, 1, "Erledigt vorbei", heute.addDays(-2), 3);
    ASSERT_TRUE(loginAdmin());
    TProDatDlg* d = openPage(1, K::KDienstleistungen);
    TProDlkFrm* f = page(d);
    ASSERT_EQ(f->SgDl->rowCount(), 4);
    auto farbe = [&](int row) { return f->SgDl->cellFontColor(2, row); };
    // Column 3 holds the id. Rows are looked up by it, so the colour checks don't depend on the
    // order of the list.
    EXPECT_EQ(farbe(rowOf(f->SgDl, 3, "1")), QColor(255, 0, 0));
    EXPECT_EQ(farbe(rowOf(f->SgDl, 3, "2")), QColor(Qt::black));
    EXPECT_EQ(farbe(rowOf(f->SgDl, 3, "3")), QColor(Qt::black));

    // The first row deleted: the new first row is selected and shown.
    click(f->SgDl, 1);
    // The id is read before deleting, because afterwards row 1 shows another service.
    const QString erster = f->SgDl->cell(3, 1);
    MsgBox::clearShown();
    MsgBox::queueAnswer(MsgBox::mrYes);
    f->PmDlkLoeschen->trigger();
    EXPECT_TRUE(MsgBox::shownTexts().value(0).contains("Soll die Position <"));
    EXPECT_EQ(rows->count("SELECT COUNT(*) FROM DLKDATEN WHERE DLK_ID = ?", {erster.toInt()}), 0);
    EXPECT_EQ(f->SgDl->selectedRow(), 1);
    // The highlighted row and the service in the fields must agree; otherwise the next edit would
    // go to a different service than the one marked.
    EXPECT_EQ(f->AktId, f->SgDl->cell(3, 1));
}

TEST_F(DlkTest, AClickOnTheHighlightedRowShowsItsServiceAgain)
{
    dienstleistung(1, 1, "Eins", QDate(2027, 1, 1));
    dienstleistung(2, 1, "Zwei", QDate(2027, 2, 1));
    ASSERT_TRUE(loginAdmin());
    TProDatDlg* d = openPage(1, K::KDienstleistungen);
    d->show();
    TProDlkFrm* f = page(d);
    click(f->SgDl, 1);
    ASSERT_EQ(f->AktId, f->SgDl->cell(3, 1));
    // A new service begun and left untouched; the highlighted row clicked with the mouse.
    f->PmDlkNeu->trigger();
    // Beginning a new service clears AktId but leaves the highlight on row 1.
    ASSERT_TRUE(f->AktId.isEmpty());
    ASSERT_EQ(f->SgDl->currentRow(), 1);
    QApplication::processEvents();
    const QRect zelle = f->SgDl->visualRect(f->SgDl->model()->index(1, 2));
    // A real mouse click is needed. The click() helper sets the current cell, and as row 1 is
    // current already, that would change nothing and signal nothing. The page must therefore react
    // to the click itself.
    QTest::mouseClick(f->SgDl->viewport(), Qt::LeftButton, {}, zelle.center());
    EXPECT_EQ(f->AktId, f->SgDl->cell(3, 1));
    EXPECT_EQ(f->SgDl->currentRow(), 1);
}

TEST_F(DlkTest, ClickingAnotherRowAsksAndAnIncompleteEntryCanBeKept)
{
    dienstleistung(1, 1, "Eins", QDate(2027, 1, 1));
    dienstleistung(2, 1, "Zwei", QDate(2027, 2, 1));
    ASSERT_TRUE(loginAdmin());
    TProDatDlg* d = openPage(1, K::KDienstleistungen);
    TProDlkFrm* f = page(d);
    click(f->SgDl, 1);
    type(f->DlkEd4, "12");
    leave(f->DlkEd4);
    // The row being edited clicked again: no question.
    MsgBox::clearShown();
    click(f->SgDl, 1);
    EXPECT_TRUE(MsgBox::shownTexts().isEmpty());
    // Another row: X-10, Yes saves and shows the clicked one.
    MsgBox::queueAnswer(MsgBox::mrYes);
    click(f->SgDl, 2);
    EXPECT_EQ(MsgBox::shownTexts(), QStringList{AlgMeldungText(10)});
    EXPECT_EQ(text("SELECT DLK_STUNDEN FROM DLKDATEN WHERE DLK_ID = 1"), "12.00");
    // 12 hours at 120.00. Employee 1 has a rate of 80.00, which would give 960.00, so this also
    // shows that the position's rate goes before the employee's.
    EXPECT_EQ(text("SELECT DLK_BETRAG FROM DLKDATEN WHERE DLK_ID = 1"), "1440.00");
    EXPECT_EQ(f->AktId, "2");

    // An incomplete change, "No" to discarding: it stays, and the row of the service too.
    f->DlkEd4->clear();
    leave(f->DlkEd4);
    MsgBox::clearShown();
    MsgBox::queueAnswer(MsgBox::mrNo);
    click(f->SgDl, 1);
    ASSERT_EQ(MsgBox::shownTexts().size(), 1);
    EXPECT_TRUE(MsgBox::shownTexts().first().contains("Wollen Sie die Aenderung wirklich verwerfen ?"));
    EXPECT_EQ(f->AktId, "2");
    // The click had already moved the list to row 1. After "No" the highlight must return to row
    // 2, where the kept entry belongs.
    EXPECT_EQ(f->SgDl->selectedRow(), 2);
    EXPECT_EQ(f->DlkEd4->text(), "");
    // "Yes" drops it.
    MsgBox::queueAnswer(MsgBox::mrYes);
    click(f->SgDl, 1);
    EXPECT_EQ(f->AktId, "1");
    // The emptied hours were dropped, and the stored ten are unchanged.
    EXPECT_EQ(text("SELECT DLK_STUNDEN FROM DLKDATEN WHERE DLK_ID = 2"), "10.00");
}

TEST_F(DlkTest, SavesWhileAnotherWorkstationChangesOrDeletesTheService)
{
    dienstleistung(1, 1, "Eins", QDate(2027, 1, 1));
    dienstleistung(2, 1, "Zwei", QDate(2027, 2, 1));
    ASSERT_TRUE(loginAdmin());
    TProDatDlg* d = openPage(1, K::KDienstleistungen);
    TProDlkFrm* f = page(d);
    click(f->SgDl, 1);

    // Another field changed there: both survive.
    rows->sql("UPDATE DLKDATEN SET DLK_DSTID = 2 WHERE DLK_ID = 1");
    type(f->DlkEd4, "5");
    leave(f->DlkEd4);
    MsgBox::clearShown();
    d->BtnSichern->trigger();
    EXPECT_TRUE(MsgBox::shownTexts().isEmpty()) << MsgBox::shownTexts().join("|").toStdString();
    EXPECT_EQ(text("SELECT DLK_STUNDEN FROM DLKDATEN WHERE DLK_ID = 1"), "5.00");
    // Had the save written the whole row as loaded, the status would be back at 1.
    EXPECT_EQ(rows->count("SELECT DLK_DSTID FROM DLKDATEN WHERE DLK_ID = 1"), 2);

    // The same field: X-3, the typed hours stay; a second save writes them.
    rows->sql("UPDATE DLKDATEN SET DLK_STUNDEN = 8 WHERE DLK_ID = 1");
    type(f->DlkEd4, "6");
    leave(f->DlkEd4);
    MsgBox::clearShown();
    d->BtnSichern->trigger();
    // The other side's 8 differs from the 10.00 or 5.00 known here, so the first save is refused
    // and 8 stays stored. The typed 6 remains in the field, and saving again then overwrites
    // knowingly.
    EXPECT_EQ(MsgBox::shownTexts().value(0), AlgMeldungText(3));
    EXPECT_EQ(text("SELECT DLK_STUNDEN FROM DLKDATEN WHERE DLK_ID = 1"), "8.00");
    EXPECT_EQ(f->DlkEd4->text(), "6.00");
    MsgBox::clearShown();
    d->BtnSichern->trigger();
    EXPECT_EQ(text("SELECT DLK_STUNDEN FROM DLKDATEN WHERE DLK_ID = 1"), "6.00");

    // Deleted there: the deleted message; the other service is untouched.
    rows->sql("DELETE FROM DLKDATEN WHERE DLK_ID = 1");
    type(f->DlkEd4, "9");
    leave(f->DlkEd4);
    MsgBox::clearShown();
    d->BtnSichern->trigger();
    ASSERT_FALSE(MsgBox::shownTexts().isEmpty());
    EXPECT_TRUE(MsgBox::shownTexts().first().contains("gelöscht"));
    EXPECT_EQ(text("SELECT DLK_STUNDEN FROM DLKDATEN WHERE DLK_ID = 2"), "10.00");
    // The save must not insert the deleted service again. One row is left, and the list has moved
    // service 2 up to row 1.
    EXPECT_EQ(rows->count("SELECT COUNT(*) FROM DLKDATEN"), 1);
    EXPECT_EQ(f->SgDl->cell(3, 1), "2");
}
