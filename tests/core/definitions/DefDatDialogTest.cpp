#include "DefSupport.h"
#include "support/LoginSupport.h"
#include "support/TreeSupport.h"

TEST_F(DefTest, ARateIsAddedRenamedRepricedAndDeleted)
{
    TDefDatDlg* d = open();
    ASSERT_NE(d, nullptr);
    EXPECT_EQ(d->windowTitle(), "Definitionen");
    select(d, 10);
    EXPECT_EQ(d->PnlTitel->text(), "Int. Stundensätze bearbeiten");
    EXPECT_EQ(d->MnuNeu->text(), "Neuer int. Stundensatz");
    // An empty table shows one empty row; typing into it and saving makes rate 1.
    ASSERT_EQ(d->SgDat->rowCount(), 2);
    type(d, 1, 1, "Ingenieur");
    type(d, 2, 1, "120");
    EXPECT_EQ(d->SgDat->cell(2, 1), "120.00  ");
    d->BtnSichern->trigger();
    EXPECT_EQ(dbValue("SELECT STS_NAME FROM STSDATEN WHERE STS_ID = 1").toString(), "Ingenieur");
    EXPECT_EQ(dbValue("SELECT STS_ANSATZ FROM STSDATEN WHERE STS_ID = 1").toDecimal(2).toString(), "120.00");
    EXPECT_EQ(d->SgDat->cell(0, 1), "0");

    // A second one through "Neues Element"; the rate with a comma.
    d->BtnNeu->trigger();
    const int neu = d->SgDat->currentRow();
    type(d, 1, neu, "Zeichner");
    type(d, 2, neu, "95,5");
    d->BtnSichern->trigger();
    EXPECT_EQ(dbValue("SELECT STS_ANSATZ FROM STSDATEN WHERE STS_NAME = 'Zeichner'").toDecimal(2).toString(), "95.50");
    EXPECT_EQ(dbValue("SELECT STS_ID FROM STSDATEN WHERE STS_NAME = 'Zeichner'").toInt(), 2);

    // Rename, then change only the rate.
    type(d, 1, rowOf(d, "Ingenieur"), "Projektleiter");
    d->BtnSichern->trigger();
    EXPECT_EQ(dbValue("SELECT STS_NAME FROM STSDATEN WHERE STS_ID = 1").toString(), "Projektleiter");
    type(d, 2, rowOf(d, "Projektleiter"), "135.25");
    d->BtnSichern->trigger();
    EXPECT_EQ(dbValue("SELECT STS_ANSATZ FROM STSDATEN WHERE STS_ID = 1").toDecimal(2).toString(), "135.25");
    EXPECT_EQ(dbValue("SELECT STS_NAME FROM STSDATEN WHERE STS_ID = 1").toString(), "Projektleiter");

    // Delete: D-6 with the prefix and the name, then gone.
    pick(d, rowOf(d, "Zeichner"));
    ASSERT_TRUE(d->BtnLoeschen->isEnabled());
    MsgBox::queueAnswer(MsgBox::mrYes);
    d->BtnLoeschen->trigger();
    EXPECT_EQ(MsgBox::shownTexts().last(), DefMeldungText(6, "INT. STUNDENSATZ Zeichner"));
    EXPECT_EQ(dbValue("SELECT COUNT(*) FROM STSDATEN WHERE STS_ID = 2").toInt(), 0);
    EXPECT_EQ(rowOf(d, "Zeichner"), -1);
    EXPECT_FALSE(d->Geaendert());
}

TEST_F(DefTest, ARateIsTypedAsANumberWithTwoDecimalsOrNotAtAll)
{
    addRate(1, "Techniker", "80");
    TDefDatDlg* d = open();
    select(d, 10);
    struct Fall { const char* getippt; const char* gezeigt; };
    const Fall faelle[] = {
        {"12a", "12.00  "},        // letters cannot be typed
        {"7.129", "7.12  "},       // a third decimal cannot be typed
        {"x", ""},                 // nothing can be typed: the cell is left empty
        {"1250.5", "1250.50  "},
    };
    for (const Fall& f : faelle) {
        SCOPED_TRACE(f.getippt);
        type(d, 2, 1, f.getippt);
        EXPECT_EQ(d->SgDat->cell(2, 1), f.gezeigt);
    }
    d->BtnSichern->trigger();
    EXPECT_EQ(dbValue("SELECT STS_ANSATZ FROM STSDATEN WHERE STS_ID = 1").toDecimal(2).toString(), "1250.50");
}

TEST_F(DefTest, ARateInUseCannotBeDeleted)
{
    struct Fall { const char* wo; const char* sql; };
    const Fall faelle[] = {
        {"employee", "INSERT INTO MABDATEN (MAB_ID, MAB_NAME, MAB_STSID) VALUES (1, 'Muster', 1)"},
        {"position", "INSERT INTO PPODATEN (PPO_ID, PPO_PROID, PPO_STSID) VALUES (1, 0, 1)"},
    };
    addRate(1, "Ingenieur", "120");
    TDefDatDlg* d = open();
    ASSERT_NE(d, nullptr);
    for (const Fall& f : faelle) {
        SCOPED_TRACE(f.wo);
        sql("DELETE FROM MABDATEN");
        sql("DELETE FROM PPODATEN");
        sql(f.sql);
        select(d, 20);
        select(d, 10);
        pick(d, 1);
        EXPECT_EQ(d->SgDat->cell(0, 1), "1");
        EXPECT_FALSE(d->BtnLoeschen->isEnabled());
        // The grey button says why.
        EXPECT_EQ(d->BtnLoeschen->toolTip(), "\"Ingenieur\" ist in Gebrauch und kann nicht gelöscht werden.");
        d->LoeschenClick();
        EXPECT_EQ(dbValue("SELECT COUNT(*) FROM STSDATEN").toInt(), 1);

        // Shown free, then used by another workstation before the delete: the test at delete
        // time refuses it after D-6.
        sql("DELETE FROM MABDATEN");
        sql("DELETE FROM PPODATEN");
        d->PruefeLoeschbar();
        pick(d, 1);
        ASSERT_TRUE(d->BtnLoeschen->isEnabled());
        sql(f.sql);
        MsgBox::clearShown();
        MsgBox::queueAnswer(MsgBox::mrYes);
        d->BtnLoeschen->trigger();
        EXPECT_EQ(MsgBox::shownTexts(), (QStringList{DefMeldungText(6, "INT. STUNDENSATZ Ingenieur"), AlgMeldungText(2)}));
        EXPECT_EQ(dbValue("SELECT COUNT(*) FROM STSDATEN").toInt(), 1);
        EXPECT_EQ(d->SgDat->cell(0, 1), "1");
    }
}

TEST_F(DefTest, TheRowsOtherPartsRelyOnCannotBeDeletedButOthersCan)
{
    sql("INSERT INTO ZAMDATEN (ZAM_ID, ZAM_BEZEICHNUNG) VALUES (7, 'Vorauszahlung')");
    sql("INSERT INTO PRODATEN (PRO_ID, PRO_ZAMID) VALUES (1, 4)");
    TDefDatDlg* d = open();
    select(d, 31);
    EXPECT_EQ(d->PmGridLoeschen->text(), "Zahlungsart löschen");
    struct Fall { const char* name; const char* status; };
    const Fall faelle[] = {
        {"Nach Bestellung", "1"},       // mode 4, the fallback
        {"Nach Aufwand", "1"},          // mode 5, billing by effort
        {"Vorauszahlung", "0"},
    };
    for (const Fall& f : faelle) {
        SCOPED_TRACE(f.name);
        const int r = rowOf(d, f.name);
        ASSERT_GT(r, 0);
        EXPECT_EQ(d->SgDat->cell(0, r), f.status);
    }
    select(d, 30);
    EXPECT_EQ(d->SgDat->cell(0, rowOf(d, "Regie")), "1");   // pricing kind 4
    pick(d, rowOf(d, "Festpreis"));
    MsgBox::queueAnswer(MsgBox::mrYes);
    d->BtnLoeschen->trigger();
    EXPECT_EQ(MsgBox::shownTexts().last(), DefMeldungText(5, "PREISSTELLUNG  Festpreis"));
    EXPECT_EQ(dbValue("SELECT COUNT(*) FROM PRSDATEN WHERE PRS_ID = 1").toInt(), 0);
}

TEST_F(DefTest, AChangeByAnotherWorkstationMeanwhileGivesX3AndLosesNothing)
{
    addRate(1, "Ingenieur", "120");
    addRate(2, "Zeichner", "90");
    TDefDatDlg* d = open();
    select(d, 10);
    type(d, 2, rowOf(d, "Ingenieur"), "125");

    // The other workstation holds the row with a change of its own.
    auto other = tdb->attach();
    zdb::Transaction tr(*other);
    zdb::execute(tr, "UPDATE STSDATEN SET STS_NAME = 'Oberingenieur' WHERE STS_ID = 1");
    MsgBox::clearShown();
    EXPECT_FALSE(d->SelectNode(d->FindNode(20)));
    EXPECT_EQ(MsgBox::shownTexts(), QStringList{AlgMeldungText(3)});
    EXPECT_EQ(d->TV1->currentItem(), d->FindNode(10));
    EXPECT_TRUE(d->Geaendert());
    EXPECT_EQ(d->SgDat->cell(2, rowOf(d, "Ingenieur")), "125.00  ");
    tr.commit();
    EXPECT_EQ(dbValue("SELECT STS_NAME FROM STSDATEN WHERE STS_ID = 1").toString(), "Oberingenieur");

    // The second save writes the rate; the other's name stays.
    d->BtnSichern->trigger();
    EXPECT_FALSE(d->Geaendert());
    EXPECT_EQ(dbValue("SELECT STS_ANSATZ FROM STSDATEN WHERE STS_ID = 1").toDecimal(2).toString(), "125.00");
    EXPECT_EQ(dbValue("SELECT STS_ANSATZ FROM STSDATEN WHERE STS_ID = 2").toDecimal(2).toString(), "90.00");
}

TEST_F(DefTest, ARowDeletedByAnotherWorkstationIsReportedAndShownAsGone)
{
    addRate(1, "Ingenieur", "120");
    addRate(2, "Zeichner", "90");
    TDefDatDlg* d = open();
    select(d, 10);
    type(d, 1, rowOf(d, "Zeichner"), "Hochbauzeichner");
    sql("DELETE FROM STSDATEN WHERE STS_ID = 2");
    MsgBox::clearShown();
    d->BtnSichern->trigger();
    ASSERT_FALSE(MsgBox::shownTexts().isEmpty());
    EXPECT_EQ(dbValue("SELECT COUNT(*) FROM STSDATEN").toInt(), 1);
    EXPECT_EQ(rowOf(d, "Hochbauzeichner"), -1);
    EXPECT_EQ(rowOf(d, "Ingenieur"), 1);
    EXPECT_FALSE(d->Geaendert());

    // Deleted meanwhile while the user deletes it too: said, and the row leaves the list.
    sql("DELETE FROM STSDATEN WHERE STS_ID = 1");
    pick(d, 1);
    MsgBox::clearShown();
    MsgBox::queueAnswer(MsgBox::mrYes);
    d->BtnLoeschen->trigger();
    EXPECT_TRUE(MsgBox::shownTexts().last().contains("zwischenzeitlich"));
    EXPECT_EQ(rowOf(d, "Ingenieur"), -1);
}

TEST_F(DefTest, WithoutAutosaveSwitchingListsAsksAndNoDiscards)
{
    AutoSichern = false;
    sql("INSERT INTO APPDATEN (APP_ID, APP_BEZEICHNUNG) VALUES (9, 'Montage')");
    TDefDatDlg* d = open();
    select(d, 20);
    type(d, 1, rowOf(d, "Montage"), "Demontage");
    MsgBox::clearShown();
    MsgBox::queueAnswer(MsgBox::mrNo);
    EXPECT_TRUE(d->SelectNode(d->FindNode(31)));
    EXPECT_EQ(MsgBox::shownTexts(), QStringList{AlgMeldungText(10)});
    EXPECT_EQ(dbValue("SELECT APP_BEZEICHNUNG FROM APPDATEN WHERE APP_ID = 9").toString(), "Montage");
    select(d, 20);
    EXPECT_EQ(rowOf(d, "Demontage"), -1);
    // D-6 for an order type.
    pick(d, rowOf(d, "Montage"));
    MsgBox::queueAnswer(MsgBox::mrNo);
    d->BtnLoeschen->trigger();
    EXPECT_EQ(MsgBox::shownTexts().last(), DefMeldungText(6, "AUFTRAGSART Montage"));
}

TEST_F(DefTest, WithoutTheWriteRightTheWindowIsReadOnly)
{
    Men[27].MenRw = false;
    addRate(1, "Ingenieur", "120");
    TDefDatDlg* d = open();
    ASSERT_NE(d, nullptr);
    EXPECT_EQ(d->windowTitle(), "Definitionen (RO)");
    select(d, 10);
    EXPECT_EQ(d->SgDat->cell(1, 1), "Ingenieur");
    EXPECT_FALSE(d->SgDat->canEdit(1, 1));
    pick(d, 1);
    for (QAction* a : {d->BtnNeu, d->BtnLoeschen, d->BtnSichern, d->MnuNeu}) EXPECT_FALSE(a->isEnabled()) << a->objectName().toStdString();
    d->NeuClick();
    d->LoeschenClick();
    EXPECT_EQ(d->SgDat->rowCount(), 2);
    EXPECT_EQ(dbValue("SELECT COUNT(*) FROM STSDATEN").toInt(), 1);
}

// Enter between edits walks through the editable cells (name, and the rate where the list has
// one) and, in the last cell of the last row, adds a row for the next entry.
TEST_F(DefTest, EnterMovesToTheNextEditableCellAndAddsARowAtTheEnd)
{
    TDefDatDlg* d = open();
    ASSERT_NE(d, nullptr);
    // Steps as (column, rows below the last row the list had).
    struct Fall { int liste; std::vector<std::pair<int, int>> schritte; const char* warum; };
    const Fall faelle[] = {
        {10, {{2, 0}, {1, 1}, {2, 1}}, "rates: name, rate, then a new row"},
        {20, {{1, 1}, {1, 2}}, "order types have no rate: a new row at each Enter in the last row"},
    };
    for (const Fall& f : faelle) {
        SCOPED_TRACE(f.warum);
        select(d, f.liste);
        const int letzte = d->SgDat->rowCount() - 1;
        d->SgDat->setFocus();
        d->SgDat->setSelectedCell(1, letzte);
        for (auto [spalte, unten] : f.schritte) {
            QTest::keyClick(d->SgDat, Qt::Key_Return);
            EXPECT_EQ(d->SgDat->currentColumn(), spalte);
            EXPECT_EQ(d->SgDat->currentRow(), letzte + unten);
        }
        EXPECT_EQ(d->SgDat->rowCount(), letzte + f.schritte.back().second + 1);
        d->SgDat->setFocus();
    }
}

// A mouse click on another list while another workstation holds an edited row: X-3, and the tree
// highlights the list whose edits the grid still holds, not the clicked one.
TEST_F(DefTest, AClickOnAnotherListWhileTheSaveFailsKeepsTheHighlightOnTheEditedList)
{
    addRate(1, "Ingenieur", "120");
    ASSERT_TRUE(LoginThroughDialog(*form, "admin", "admin"));   // a shown main window asks for it otherwise
    form->resize(1200, 800);
    form->show();
    TDefDatDlg* d = open();
    ShowForClicks(d);
    AutoSichern = true;   // the main window's activation reads it from the settings
    select(d, 10);
    type(d, 2, rowOf(d, "Ingenieur"), "125");
    auto other = tdb->attach();
    zdb::Transaction halter(*other);
    zdb::execute(halter, "UPDATE STSDATEN SET STS_NAME = 'Oberingenieur' WHERE STS_ID = 1");
    MsgBox::clearShown();
    ASSERT_TRUE(ClickNode(d->TV1, d->FindNode(20)));
    EXPECT_EQ(MsgBox::shownTexts(), QStringList{AlgMeldungText(3)});
    EXPECT_EQ(d->TV1->currentItem(), d->FindNode(10));
    EXPECT_EQ(d->TV1->selectedItems(), QList<QTreeWidgetItem*>{d->FindNode(10)});
    EXPECT_EQ(d->AktListe(), 10);
    EXPECT_EQ(d->SgDat->cell(2, rowOf(d, "Ingenieur")).trimmed(), "125.00");
    halter.commit();

    // Once the other is done, the next click saves the rate and moves on.
    MsgBox::clearShown();
    ASSERT_TRUE(ClickNode(d->TV1, d->FindNode(20)));
    EXPECT_TRUE(MsgBox::shown().isEmpty());
    EXPECT_EQ(d->TV1->currentItem(), d->FindNode(20));
    EXPECT_EQ(d->TV1->selectedItems(), QList<QTreeWidgetItem*>{d->FindNode(20)});
    EXPECT_EQ(d->AktListe(), 20);
    EXPECT_EQ(dbValue("SELECT STS_ANSATZ FROM STSDATEN WHERE STS_ID = 1").toDecimal(2).toString(), "125.00");
    EXPECT_EQ(dbValue("SELECT STS_NAME FROM STSDATEN WHERE STS_ID = 1").toString(), "Oberingenieur");
}

TEST_F(DefTest, TheListIsSavedAsOneUnitAllOrNothing)
{
    addRate(1, "Ingenieur", "120");
    addRate(2, "Zeichner", "90");
    TDefDatDlg* d = open();
    select(d, 10);
    // Two rows changed, two added; the other workstation holds the second changed row meanwhile.
    type(d, 2, rowOf(d, "Ingenieur"), "125");
    type(d, 2, rowOf(d, "Zeichner"), "95");
    d->NeuClick();
    type(d, 1, d->SgDat->currentRow(), "Techniker");
    d->NeuClick();
    type(d, 1, d->SgDat->currentRow(), "Lehrling");
    auto other = tdb->attach();
    zdb::Transaction tr(*other);
    zdb::execute(tr, "UPDATE STSDATEN SET STS_NAME = 'Hochbauzeichner' WHERE STS_ID = 2");
    MsgBox::clearShown();
    d->BtnSichern->trigger();
    // X-3 says the update was not carried out: and nothing of it was, the first row neither.
    EXPECT_EQ(MsgBox::shownTexts(), QStringList{AlgMeldungText(3)});
    EXPECT_EQ(dbValue("SELECT STS_ANSATZ FROM STSDATEN WHERE STS_ID = 1").toDecimal(2).toString(), "120.00");
    EXPECT_EQ(dbValue("SELECT COUNT(*) FROM STSDATEN").toInt(), 2);
    EXPECT_TRUE(d->Geaendert());
    tr.commit();

    // Once the other is done, one save writes all four rows, each new one with its own key.
    MsgBox::clearShown();
    d->BtnSichern->trigger();
    EXPECT_TRUE(MsgBox::shownTexts().isEmpty());
    EXPECT_FALSE(d->Geaendert());
    EXPECT_EQ(dbValue("SELECT STS_ANSATZ FROM STSDATEN WHERE STS_ID = 1").toDecimal(2).toString(), "125.00");
    EXPECT_EQ(dbValue("SELECT STS_ANSATZ FROM STSDATEN WHERE STS_ID = 2").toDecimal(2).toString(), "95.00");
    EXPECT_EQ(dbValue("SELECT STS_NAME FROM STSDATEN WHERE STS_ID = 2").toString(), "Hochbauzeichner");
    EXPECT_EQ(dbValue("SELECT COUNT(*) FROM STSDATEN WHERE STS_NAME IN ('Techniker', 'Lehrling')").toInt(), 2);
}

TEST_F(DefTest, TheColumnsFillTheGridWheneverTheWindowChangesSize)
{
    addRate(1, "Ingenieur", "120");
    Men[3].MenRo = true;
    Men[3].MenRw = true;
    Men[3].DlgName = "SegDatDlg";
    Men[27].DlgName = "DefDatDlg";
    ASSERT_TRUE(LoginThroughDialog(*form, "admin", "admin"));   // a shown main window asks for it otherwise
    form->resize(1400, 900);
    form->show();
    TDefDatDlg* d = open();
    select(d, 10);
    QMdiSubWindow* fenster = nullptr;
    for (QMdiSubWindow* s : form->Mdi()->subWindowList())
        if (s->widget() == d) fenster = s;
    ASSERT_NE(fenster, nullptr);
    const auto fuellt = [d] {
        QApplication::processEvents();
        int summe = 0;
        for (int c = 0; c < d->SgDat->colCount(); ++c) summe += d->SgDat->colWidth(c);
        EXPECT_NEAR(summe, d->SgDat->viewport()->width(), 2);
        return summe;
    };
    // Another window in front and back again through the navigation: the widths of the grid as
    // it is laid out now, not of a size it had in between.
    form->LadeForm(3);
    QApplication::processEvents();
    form->LadeForm(27);
    ASSERT_EQ(form->Mdi()->subWindowList().size(), 2);
    EXPECT_EQ(form->Mdi()->activeSubWindow(), fenster);
    // The page beside the tree: more than half the window, whatever size it had in between.
    EXPECT_GT(fuellt(), d->width() / 2);
    // Larger, smaller, larger again.
    fenster->showNormal();
    for (const QSize& z : {QSize(1100, 700), QSize(600, 450), QSize(1200, 750)}) {
        SCOPED_TRACE(z.width());
        fenster->resize(z);
        fuellt();
    }
}
