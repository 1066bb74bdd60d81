// The employee window as the office uses it: departments and employees made in the tree, their
// employment periods driving the target hours, the save question, moving and deleting, the cost
// centres, the remembered node, the write right, and a second workstation at work meanwhile.
#include "MabDatSupport.h"
#include "core/forms/OpenFile.h"
#include "core/messages/MessAlgText.h"
#include "platform/GridBinding.h"
#include "support/DateSupport.h"
#include "support/GridSupport.h"
#include "support/TreeSupport.h"
#include "timerecording/employees/MabDatDialog.h"
#include "core/messages/MessMabText.h"
#include <QtCore/QFile>
#include <QtWidgets/QMenu>
#include <QtWidgets/QStackedWidget>

namespace {

using K = TMabDatDlg;

// Goes through a table of message number and parameters and compares the whole text. The row for
// M-9 passes "egal" although its text has no place for it, so a parameter that a message does not
// use must leave no trace. The rows for 1, 3 and 99 expect an empty string, for 1 even with a
// parameter given.
TEST(MabMeldungTextTest, TextsAndTags)
{
    struct Fall { int nr; const char* p1; const char* p2; const char* text; };
    const Fall faelle[] = {
        {8, "Muster", "", "(Meldung M-8) Ein Mitarbeiter mit dem Namen <Muster> wurde bereits erfasst !"},
        {9, "egal", "", "(Meldung M-9) Die Personalnummer ist ungültig oder wurde bereits verwendet !"},
        {37, "100", "Werkstatt", "(Meldung M-37) Soll die Kostenstelle <100 Werkstatt> wirklich gelöscht werden ?"},
        {2, "", "", "(Meldung M-2) Die Abteilungsdaten <> wurde bereits erfasst !"},   // an empty name shows "<>"
        {1, "x", "", ""}, {3, "", "", ""}, {99, "", "", ""},                            // numbers without text
    };
    for (const Fall& f : faelle) {
        // Names the message number in a failure, since every row runs through the same EXPECT
        // line.
        SCOPED_TRACE(f.nr);
        EXPECT_EQ(MabMeldungText(f.nr, f.p1, f.p2), QString::fromUtf8(f.text));
    }
    // Cutting 13 characters removes "(Meldung M-51", that is 9 up to the blank and 4 for the
    // number. M-51 and M-52 must therefore have the same wording and differ in their number alone.
    EXPECT_EQ(MabMeldungText(51).mid(13), MabMeldungText(52).mid(13));
}

// Follows one department and two employees from the New button to the stored weeks. Nothing is
// saved with the Save button until the last step: before that, leaving a page or pressing New
// raises the save question, and a queued Yes writes the edits.
TEST_F(MabDatTest, ADepartmentAndTwoEmployeesWithTheirPeriodsDriveTheTargetHours)
{
    TMabDatDlg* d = oeffne();
    ASSERT_NE(d, nullptr);
    waehle(d, d->FindNode(K::KAbteilungen));
    EXPECT_TRUE(d->BtnNeu->isEnabled());
    klick(d->ToolBar1, d->BtnNeu);
    // New leaves the created node selected, which is how the test gets hold of it. The pointer is
    // used to the end of the test, and NodeData gives the id of the row behind it (GRP_ID here,
    // MAB_ID for an employee).
    QTreeWidgetItem* grp = d->TV1->currentItem();
    ASSERT_EQ(K::NodeKind(grp), K::KAbteilung);
    // The name is typed but not saved yet; the first pass of the loop below saves it when New is
    // pressed.
    tippen(d->EdGrpName, "Planung");

    struct Neu { const char* name; const char* perNr; const char* prozent; const char* von; const char* bis; };
    const Neu neu[] = {
        {"Amsler Anna", "A1", "100", "01.01.2026", "31.12.2026"},
        {"Brunner Beat", "B2", "50", "01.01.2026", ""},   // part-time and open-ended
    };
    for (const Neu& n : neu) {
        SCOPED_TRACE(n.name);
        // What New creates depends on the selected node: a department on the departments folder,
        // an employee on a department. The second pass starts on the folder where the first one
        // ended, so the department must be selected again.
        waehle(d, d->FindNode(K::KAbteilung, K::NodeData(grp)));
        MsgBox::queueAnswer(MsgBox::mrYes);   // X-10 for what is pending
        klick(d->ToolBar1, d->BtnNeu);
        // The row is in MABDATEN as soon as New has run: its personnel number is read back by the
        // node's id before anything has been typed.
        QTreeWidgetItem* mab = d->TV1->currentItem();
        ASSERT_EQ(K::NodeKind(mab), K::KMitarbeiter);
        // A new employee carries the time of its creation as personnel number until it is typed.
        EXPECT_EQ(wert("SELECT MAB_PERNR FROM MABDATEN WHERE MAB_ID = ?", {K::NodeData(mab)}).toString().count(':'), 2);
        tippen(d->EdMabName, n.name);
        // The answer is queued before the step that raises the question, because the question has
        // to be answered while the selection is still changing.
        MsgBox::queueAnswer(MsgBox::mrYes);
        waehle(d, kind(mab, K::KAnstellung));
        ASSERT_EQ(d->PC1->currentWidget(), d->TsAnstellung);
        // Without periods the usual one is offered.
        EXPECT_EQ(d->TsAnstellung->SgAns->cell(1, 1), "01.01.2000");
        // Cells are addressed as column, then row. Column 0 is the percentage, 1 the first day, 2
        // the last day, and row 1 is the first period.
        EXPECT_EQ(d->TsAnstellung->SgAns->cell(2, 1), "31.12.2030");
        tippen(d->TsAnstellung->EdPerNr, n.perNr);
        TypeIntoCell(d->TsAnstellung->SgAns, 0, 1, n.prozent);
        TypeIntoCell(d->TsAnstellung->SgAns, 1, 1, n.von);
        // For Brunner the empty text replaces the offered 31.12.2030, which makes the period
        // open-ended.
        TypeIntoCell(d->TsAnstellung->SgAns, 2, 1, n.bis);
        EXPECT_TRUE(d->BtnSichern->isEnabled());
        // Forgets earlier messages, so that a failure below prints what this save has shown.
        MsgBox::clearShown();
        MsgBox::queueAnswer(MsgBox::mrYes);
        waehle(d, d->FindNode(K::KAbteilungen));
        // A refused save keeps the selection on the employee's page, so reaching the folder shows
        // that the save went through. If it did not, the messages shown give the reason.
        EXPECT_EQ(d->TV1->currentItem(), d->FindNode(K::KAbteilungen)) << MsgBox::shownTexts().join("|").toStdString();
    }
    EXPECT_EQ(wert("SELECT GRP_NAME FROM GRPDATEN WHERE GRP_ID = ?", {K::NodeData(grp)}).toString(), "Planung");
    EXPECT_EQ(grp->text(0), "Planung");
    // The program gave out the ids itself, so they are looked up by name.
    const int anna = int(wert("SELECT MAB_ID FROM MABDATEN WHERE MAB_NAME = 'Amsler Anna'").toInt());
    const int beat = int(wert("SELECT MAB_ID FROM MABDATEN WHERE MAB_NAME = 'Brunner Beat'").toInt());
    // Each period reads as percentage, first day and last day, with "offen" where no last day is
    // stored.
    EXPECT_EQ(perioden(anna), QStringList{"100.00 01.01.2026 31.12.2026"});
    EXPECT_EQ(perioden(beat), QStringList{"50.00 01.01.2026 offen"});
    // Week 10 of 2026 has no holiday: 40 hours at full time, 20 at half time.
    EXPECT_EQ(soll("A1", 10), Decimal::parse("40"));
    // Half of the 40 hours, found under the personnel number typed above and not under the time of
    // creation that stood there first.
    EXPECT_EQ(soll("B2", 10), Decimal::parse("20"));
    EXPECT_EQ(mabKnoten(d, "Brunner Beat")->parent(), grp);

    // A second period from the summer on at 80 %, the first one ended: the weeks follow.
    waehle(d, kind(mabKnoten(d, "Brunner Beat"), K::KAnstellung));
    // The first period ends the day before the second begins, so the two join without gap or
    // overlap. The second goes into row 2, the free row below the last period.
    TypeIntoCell(d->TsAnstellung->SgAns, 2, 1, "30.06.2026");
    TypeIntoCell(d->TsAnstellung->SgAns, 0, 2, "80");
    TypeIntoCell(d->TsAnstellung->SgAns, 1, 2, "01.07.2026");
    MsgBox::queueAnswer(MsgBox::mrYes);
    klick(d->ToolBar1, d->BtnSichern);
    EXPECT_EQ(perioden(beat), (QStringList{"50.00 01.01.2026 30.06.2026", "80.00 01.07.2026 offen"}));
    EXPECT_EQ(soll("B2", 10), Decimal::parse("20"));
    // Week 30 starts on 20 July 2026, inside the second period: 80 % of 40 hours is 32. Week 10,
    // in March, stays at the 20 hours of the first period.
    EXPECT_EQ(soll("B2", 30), Decimal::parse("32"));
}

// Edits the employee and his periods on one page, answers No, and checks that neither table has
// changed and that the page shows the stored values when it is opened again.
TEST_F(MabDatTest, NoToTheSaveQuestionLeavesEmployeeAndPeriodsAsStored)
{
    abteilung(1, "Bau");
    mitarbeiter(1, "Amsler Anna", 1, "A1");
    // The missing last day is NULL in the table and shows as an empty cell below; the percentage
    // 100 shows with two decimals.
    anderer("INSERT INTO ANSDATEN (ANS_ID, ANS_MABID, ANS_PROZENT, ANS_SDATUM, ANS_EDATUM) VALUES (1, 1, 100, '2026-01-01', NULL)");
    TMabDatDlg* d = oeffne();
    ASSERT_NE(d, nullptr);
    waehle(d, kind(mabKnoten(d, "Amsler Anna"), K::KAnstellung));
    EXPECT_EQ(d->TsAnstellung->SgAns->cell(0, 1), "100.00");
    EXPECT_EQ(d->TsAnstellung->SgAns->cell(2, 1), "");
    TypeIntoCell(d->TsAnstellung->SgAns, 0, 1, "60");
    TypeIntoCell(d->TsAnstellung->SgAns, 0, 2, "20");                        // a new row without its first day: red
    // Column 5 carries the error mark of the row, "1" for a row that cannot be stored as it
    // stands.
    EXPECT_EQ(d->TsAnstellung->SgAns->cell(5, 2), "1");
    // One faulty row is enough to block Save, even though the change to 60 % in row 1 is valid by
    // itself.
    EXPECT_FALSE(d->BtnSichern->isEnabled());
    // A field of the employee is changed as well, so that No has to drop edits of both MABDATEN
    // and ANSDATEN.
    tippen(d->TsAnstellung->EdTel, "555");
    MsgBox::clearShown();
    MsgBox::queueAnswer(MsgBox::mrNo);
    waehle(d, d->FindNode(K::KAbteilung, 1));
    // The question comes on leaving the page even while the Save button is disabled, and it is the
    // sole message: with No, the row without its first day raises no complaint of its own.
    EXPECT_EQ(MsgBox::shownTexts(), QStringList{AlgMeldungText(10)});
    EXPECT_EQ(perioden(1), QStringList{"100.00 01.01.2026 offen"});
    // Still NULL, so not even an empty text was written to the field.
    EXPECT_TRUE(wert("SELECT MAB_TEL FROM MABDATEN WHERE MAB_ID = 1").isNull());
    waehle(d, kind(mabKnoten(d, "Amsler Anna"), K::KAnstellung));
    EXPECT_EQ(d->TsAnstellung->SgAns->cell(0, 1), "100.00");
    EXPECT_EQ(d->TsAnstellung->EdTel->text(), "");
}

// A refused value offers two ways on: Retry stays on the page with the typed text, Abort drops the
// edit and lets the selection move. Both are tried with a personnel number, Abort also with a
// department name.
TEST_F(MabDatTest, RefusedNamesAndNumbersAskToRetryOrDropTheEdits)
{
    abteilung(1, "Bau");
    abteilung(2, "Büro");
    mitarbeiter(1, "Amsler Anna", 1, "A1");
    mitarbeiter(2, "Brunner Beat", 1, "B2");
    TMabDatDlg* d = oeffne();
    ASSERT_NE(d, nullptr);
    waehle(d, kind(mabKnoten(d, "Brunner Beat"), K::KAnstellung));
    // A1 belongs to Anna, so Beat cannot take it.
    tippen(d->TsAnstellung->EdPerNr, "A1");
    MsgBox::clearShown();
    MsgBox::queueAnswer(MsgBox::mrRetry);
    waehle(d, d->FindNode(K::KAbteilungen));
    // M-9 is the one message shown; the save question does not come before it. That is why a
    // single answer is queued.
    EXPECT_EQ(MsgBox::shownTexts(), QStringList{MabMeldungText(9)});
    EXPECT_EQ(K::NodeKind(d->TV1->currentItem()), K::KAnstellung);   // stays to correct it
    EXPECT_EQ(d->TsAnstellung->EdPerNr->text(), "A1");
    MsgBox::clearShown();
    // After Retry the number is still unsaved, so leaving again raises the same message.
    MsgBox::queueAnswer(MsgBox::mrAbort);
    waehle(d, d->FindNode(K::KAbteilungen));
    EXPECT_EQ(MsgBox::shownTexts(), QStringList{MabMeldungText(9)});
    EXPECT_EQ(d->TV1->currentItem(), d->FindNode(K::KAbteilungen));   // dropped, and on
    EXPECT_EQ(wert("SELECT MAB_PERNR FROM MABDATEN WHERE MAB_ID = 2").toString(), "B2");

    waehle(d, d->FindNode(K::KAbteilung, 2));
    // Differs from the existing "Bau" in its case alone and is still refused. The message repeats
    // the name as it was typed.
    tippen(d->EdGrpName, "bau");
    MsgBox::clearShown();
    MsgBox::queueAnswer(MsgBox::mrAbort);
    waehle(d, d->FindNode(K::KAbteilungen));
    EXPECT_EQ(MsgBox::shownTexts(), QStringList{MabMeldungText(2, "bau")});
    EXPECT_EQ(wert("SELECT GRP_NAME FROM GRPDATEN WHERE GRP_ID = 2").toString(), QString::fromUtf8("Büro"));
}

// One tree goes through several steps that build on each other: Beat is dragged to "Büro", Carl
// leaves it by the menu, Beat is deleted, and "Büro" then looks empty. Changing the order changes
// what the later checks find.
TEST_F(MabDatTest, MovingDeletingAndInUseMarks)
{
    abteilung(1, "Bau");
    abteilung(2, "Büro");
    abteilung(3, "Leer");
    mitarbeiter(1, "Amsler Anna", 1, "A1");
    mitarbeiter(2, "Brunner Beat", 1, "B2");
    mitarbeiter(3, "Chappuis Carl", 2, "C3");
    // Anna has recorded a line: she is in use.
    anderer("INSERT INTO P26DATEN (ZPO_ID, ZPO_PERNR, ZPO_KW, ZPO_POS, ZPO_TMO) VALUES (1, 'A1', 3, 0, 8)");
    TMabDatDlg* d = oeffne();
    ASSERT_NE(d, nullptr);
    QTreeWidgetItem* anna = mabKnoten(d, "Amsler Anna");
    // The marks seen here are 1 for an employee with recorded lines, 0 for a department with
    // employees, and -1 for a node without a mark, such as Beat or the empty "Leer".
    EXPECT_EQ(K::NodeOverlay(anna), 1);
    EXPECT_EQ(K::NodeOverlay(mabKnoten(d, "Brunner Beat")), -1);
    EXPECT_EQ(K::NodeOverlay(d->FindNode(K::KAbteilung, 1)), 0);
    EXPECT_EQ(K::NodeOverlay(d->FindNode(K::KAbteilung, 3)), -1);
    waehle(d, anna);
    // Both kinds of mark go with a disabled Delete button: Anna because of her recorded line,
    // "Bau" because it has employees.
    EXPECT_FALSE(d->BtnLoeschen->isEnabled());
    waehle(d, d->FindNode(K::KAbteilung, 1));
    EXPECT_FALSE(d->BtnLoeschen->isEnabled());

    // Drag Beat onto "Büro": first of its employees there, and stored.
    QTreeWidgetItem* beat = mabKnoten(d, "Brunner Beat");
    QTreeWidgetItem* buero = d->FindNode(K::KAbteilung, 2);
    // The positions below are relative to the visible part of the tree, so the item is scrolled
    // into view before they are taken.
    d->TV1->scrollToItem(beat);
    const QPoint von = d->TV1->visualItemRect(beat).center();
    const QPoint nach = d->TV1->visualItemRect(buero).center();
    QTest::mousePress(d->TV1->viewport(), Qt::LeftButton, {}, von);
    // The move is built by hand so that it reports the left button as held down, which makes it
    // part of a drag. The button that caused the event is NoButton, as Qt has it for moves.
    QMouseEvent move(QEvent::MouseMove, nach, d->TV1->viewport()->mapToGlobal(nach), Qt::NoButton, Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(d->TV1->viewport(), &move);
    QTest::mouseRelease(d->TV1->viewport(), Qt::LeftButton, {}, nach);
    QCoreApplication::processEvents();
    EXPECT_EQ(beat->parent(), buero);
    // Carl was already in "Büro", so index 0 shows that Beat was put before him and not added at
    // the end.
    EXPECT_EQ(buero->indexOfChild(beat), 0);
    EXPECT_EQ(wert("SELECT MAB_GRPID FROM MABDATEN WHERE MAB_ID = 2").toInt(), 2);

    // The pop-up menu moves Carl to "Leer", last of its employees.
    waehle(d, mabKnoten(d, "Chappuis Carl"));
    // The signal is sent directly in place of a right click, with the position of the selected
    // node, so the menu is built for Carl.
    emit d->TV1->customContextMenuRequested(d->TV1->visualItemRect(d->TV1->currentItem()).center());
    QCoreApplication::processEvents();
    ASSERT_TRUE(d->PmVerschieben->menuAction()->isVisible());
    EXPECT_EQ(d->PmVerschieben->title(), "Chappuis Carl verschieben nach");
    // The entries of the submenu are named "PmNach" followed by the id of the target department,
    // here 3 for "Leer".
    QAction* nachLeer = d->PmVerschieben->findChild<QAction*>("PmNach3");
    ASSERT_NE(nachLeer, nullptr);
    // Triggering an action from code does not close the menu that shows it, so the menu is hidden
    // first.
    d->PmTree->hide();
    nachLeer->trigger();
    EXPECT_EQ(mabKnoten(d, "Chappuis Carl")->parent(), d->FindNode(K::KAbteilung, 3));
    EXPECT_EQ(wert("SELECT MAB_GRPID FROM MABDATEN WHERE MAB_ID = 3").toInt(), 3);

    // Beat is free: deleted after M-11; his periods stay.
    anderer("INSERT INTO ANSDATEN (ANS_ID, ANS_MABID, ANS_PROZENT, ANS_SDATUM) VALUES (7, 2, 100, '2026-01-01')");
    waehle(d, mabKnoten(d, "Brunner Beat"));
    ASSERT_TRUE(d->BtnLoeschen->isEnabled());
    MsgBox::clearShown();
    MsgBox::queueAnswer(MsgBox::mrYes);
    klick(d->ToolBar1, d->BtnLoeschen);
    EXPECT_EQ(MsgBox::shownTexts(), QStringList{MabMeldungText(11, "Brunner Beat")});
    EXPECT_EQ(anzahl("SELECT COUNT(*) FROM MABDATEN WHERE MAB_ID = 2"), 0);
    // The period put in above keeps its row although its employee is gone.
    EXPECT_EQ(anzahl("SELECT COUNT(*) FROM ANSDATEN WHERE ANS_MABID = 2"), 1);
    EXPECT_EQ(mabKnoten(d, "Brunner Beat"), nullptr);

    // "Büro" looks empty now, but another workstation has put an employee into it meanwhile.
    waehle(d, d->FindNode(K::KAbteilung, 2));
    // The button goes by what the tree knows, and there Beat is deleted and Carl has moved away.
    // The employee added next reaches the database without the tree being told.
    ASSERT_TRUE(d->BtnLoeschen->isEnabled());
    mitarbeiter(9, "Zaugg Zoe", 2, "Z9");
    MsgBox::clearShown();
    MsgBox::queueAnswer(MsgBox::mrYes);
    klick(d->ToolBar1, d->BtnLoeschen);
    // First the question M-4, then the refusal X-2 after the Yes: the database is asked again at
    // the moment of deleting, so an outdated tree cannot remove a department that has employees.
    EXPECT_EQ(MsgBox::shownTexts(), (QStringList{MabMeldungText(4, QString::fromUtf8("Büro")), AlgMeldungText(2)}));
    EXPECT_EQ(anzahl("SELECT COUNT(*) FROM GRPDATEN WHERE GRP_ID = 2"), 1);
    // After the refusal the tree shows the employee that was the reason for it.
    EXPECT_NE(mabKnoten(d, "Zaugg Zoe"), nullptr);
}

// The other workstation writes after the page has been loaded and before Save is pressed. The
// three parts differ in what it does: change the same field, change another field, or delete the
// row.
TEST_F(MabDatTest, AnotherWorkstationChangingTheSameEmployeeMeanwhile)
{
    abteilung(1, "Bau");
    mitarbeiter(1, "Amsler Anna", 1, "A1");
    TMabDatDlg* d = oeffne();
    ASSERT_NE(d, nullptr);
    // With this set no save question is asked, so the messages collected below come from the
    // conflicts alone.
    AutoSichern = true;
    // The same field: X-3, the typed street stays and a second save writes it knowingly.
    waehle(d, kind(mabKnoten(d, "Amsler Anna"), K::KPrivat));
    tippen(d->TsPrivat->EdStrasse, "Seeweg 1");
    anderer("UPDATE MABDATEN SET MAB_PRIVSTRASSE = 'Bergweg 9' WHERE MAB_ID = 1");
    MsgBox::clearShown();
    klick(d->ToolBar1, d->BtnSichern);
    EXPECT_EQ(MsgBox::shownTexts(), QStringList{AlgMeldungText(3)});
    EXPECT_EQ(d->TsPrivat->EdStrasse->text(), "Seeweg 1");
    EXPECT_EQ(wert("SELECT MAB_PRIVSTRASSE FROM MABDATEN WHERE MAB_ID = 1").toString(), "Bergweg 9");
    // Nothing is typed in between. The refused save has taken note of the other value, so this one
    // finds no new conflict and overwrites "Bergweg 9".
    klick(d->ToolBar1, d->BtnSichern);
    EXPECT_EQ(wert("SELECT MAB_PRIVSTRASSE FROM MABDATEN WHERE MAB_ID = 1").toString(), "Seeweg 1");

    // Another field: both changes are kept.
    tippen(d->TsPrivat->EdOrt, "Thun");
    anderer("UPDATE MABDATEN SET MAB_PRIVPLZ = '3600' WHERE MAB_ID = 1");
    MsgBox::clearShown();
    klick(d->ToolBar1, d->BtnSichern);
    // The conflict check goes by field and not by row: the place was typed here and the postcode
    // changed there, so no message appears.
    EXPECT_TRUE(MsgBox::shownTexts().isEmpty());
    EXPECT_EQ(wert("SELECT MAB_PRIVORT FROM MABDATEN WHERE MAB_ID = 1").toString(), "Thun");
    EXPECT_EQ(wert("SELECT MAB_PRIVPLZ FROM MABDATEN WHERE MAB_ID = 1").toString(), "3600");

    // Deleted meanwhile: said so, and the node leaves the tree.
    tippen(d->TsPrivat->EdOrt, "Bern");
    anderer("DELETE FROM MABDATEN WHERE MAB_ID = 1");
    MsgBox::clearShown();
    klick(d->ToolBar1, d->BtnSichern);
    // Must stop the test on failure, since first() on an empty list is not allowed.
    ASSERT_EQ(MsgBox::shownTexts().size(), 1);
    EXPECT_TRUE(MsgBox::shownTexts().first().contains("gelöscht"));
    // The save must not bring the deleted employee back as a new row.
    EXPECT_EQ(anzahl("SELECT COUNT(*) FROM MABDATEN"), 0);
}

TEST_F(MabDatTest, CostCentresAreTypedCheckedAndDeletedUnlessInUse)
{
    // Nothing in the schema refers to cost centres; the test lets the check call number 200 used.
    anderer("ALTER PROCEDURE KST_DEL_TST (ID INTEGER) RETURNS (OK INTEGER) AS BEGIN "
            "OK = 1; IF (EXISTS (SELECT 1 FROM KSTDATEN WHERE KST_ID = :ID AND KST_NUMMER = '200')) THEN OK = 0; "
            "SUSPEND; END");
    // The procedure gets the id but decides by the number, so the row with id 2 is the used one
    // and id 1 is free.
    anderer("INSERT INTO KSTDATEN (KST_ID, KST_NUMMER, KST_NAME, KST_LEITER) VALUES (1, '100', 'Werkstatt', 'Meier')");
    anderer("INSERT INTO KSTDATEN (KST_ID, KST_NUMMER, KST_NAME, KST_LEITER) VALUES (2, '200', 'Lager', 'Huber')");
    TMabDatDlg* d = oeffne();
    ASSERT_NE(d, nullptr);
    waehle(d, d->FindNode(K::KKostenstellen));
    ASSERT_EQ(d->PC1->currentWidget(), d->TsKst);
    EXPECT_EQ(d->TsKst->SgDat->cell(1, 1), "100");
    // Column 0 shows the result of that check, "0" for free and "1" for in use. Columns 1 to 3 are
    // number, name and head of the cost centre.
    EXPECT_EQ(d->TsKst->SgDat->cell(0, 1), "0");
    EXPECT_EQ(d->TsKst->SgDat->cell(0, 2), "1");

    // A new one with the number of another: M-35 keeps the folder.
    klick(d->ToolBar1, d->BtnNeu);
    // New selects the added row. Its index is kept because the refused save leaves the row where
    // it is, so the number can be corrected in the same place.
    const int r = d->TsKst->SgDat->currentRow();
    TypeIntoCell(d->TsKst->SgDat, 1, r, "100");
    TypeIntoCell(d->TsKst->SgDat, 2, r, "Montage");
    MsgBox::clearShown();
    AutoSichern = true;
    waehle(d, d->FindNode(K::KRoot));
    EXPECT_EQ(MsgBox::shownTexts(), QStringList{MabMeldungText(35, "100")});
    EXPECT_EQ(d->TV1->currentItem(), d->FindNode(K::KKostenstellen));
    TypeIntoCell(d->TsKst->SgDat, 1, r, "300");
    // With a number of its own the row is stored by the same step that was refused before.
    waehle(d, d->FindNode(K::KRoot));
    EXPECT_EQ(wert("SELECT KST_NAME FROM KSTDATEN WHERE KST_NUMMER = '300'").toString(), "Montage");

    // The used one cannot be deleted, the free one can.
    waehle(d, d->FindNode(K::KKostenstellen));
    d->TsKst->SgDat->setSelectedCell(1, 2);
    // Makes sure that 200 is still in row 2 after the new entry; otherwise the check of the button
    // would be about another cost centre.
    EXPECT_EQ(d->TsKst->SgDat->cell(1, 2), "200");
    EXPECT_FALSE(d->BtnLoeschen->isEnabled());
    d->TsKst->SgDat->setSelectedCell(1, 1);
    ASSERT_TRUE(d->BtnLoeschen->isEnabled());
    MsgBox::clearShown();
    MsgBox::queueAnswer(MsgBox::mrYes);
    klick(d->ToolBar1, d->BtnLoeschen);
    EXPECT_EQ(MsgBox::shownTexts(), QStringList{MabMeldungText(37, "100", "Werkstatt")});
    EXPECT_EQ(anzahl("SELECT COUNT(*) FROM KSTDATEN WHERE KST_ID = 1"), 0);
    // Emptying the used one gives it its values back at the save.
    const int lager = d->TsKst->SgDat->cell(1, 1) == "200" ? 1 : 2;
    // Empties number, name and head. Such a row could be taken for one to be removed, which must
    // not happen to a cost centre in use.
    for (int c = 1; c <= 3; ++c) TypeIntoCell(d->TsKst->SgDat, c, lager, "");
    klick(d->ToolBar1, d->BtnSichern);
    EXPECT_EQ(anzahl("SELECT COUNT(*) FROM KSTDATEN WHERE KST_ID = 2 AND KST_NAME = 'Lager'"), 1);
    // A row with a name but no number: M-36.
    klick(d->ToolBar1, d->BtnNeu);
    TypeIntoCell(d->TsKst->SgDat, 2, d->TsKst->SgDat->currentRow(), "Ohne Nummer");
    MsgBox::clearShown();
    klick(d->ToolBar1, d->BtnSichern);
    EXPECT_EQ(MsgBox::shownTexts(), QStringList{MabMeldungText(36)});
}

// Closing the window writes the selected node to a file and opening reads it back. The test checks
// the file itself, the way back to the same page, and a line that fits no node.
TEST_F(MabDatTest, TheSelectedNodeIsRememberedPerUser)
{
    abteilung(1, "Bau");
    mitarbeiter(1, "Amsler Anna", 1, "A1");
    TMabDatDlg* d = oeffne();
    ASSERT_NE(d, nullptr);
    waehle(d, kind(mabKnoten(d, "Amsler Anna"), K::KBank));
    schliesse(d);
    // The file name contains the user's personnel number, or "000" when there is none, so users do
    // not overwrite each other's node.
    const QString datei = PfadDB + "/Profiles/MABD" + (AktPwPerNr.isEmpty() ? QString("000") : AktPwPerNr) + ".ini";
    QFile f(datei);
    ASSERT_TRUE(f.open(QIODevice::ReadOnly)) << datei.toStdString();
    // The file holds a single line. It names the employee by id and not by position in the tree,
    // so other nodes may come and go.
    EXPECT_EQ(QString::fromUtf8(f.readAll()).trimmed(), "16_MABID=1");
    f.close();
    d = oeffne();
    ASSERT_NE(d, nullptr);
    EXPECT_EQ(K::NodeKind(d->TV1->currentItem()), K::KBank);
    EXPECT_EQ(d->PC1->currentWidget(), d->TsBank);
    // The window is closed before the file is replaced, because closing writes the file and would
    // overwrite the line put in below.
    schliesse(d);
    // A line naming no node of the tree selects the first one.
    ASSERT_TRUE(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
    f.write("20_STSFOLD\n");
    f.close();
    d = oeffne();
    ASSERT_NE(d, nullptr);
    EXPECT_EQ(K::NodeKind(d->TV1->currentItem()), K::KRoot);
}

// Without the right the data can still be looked at: the pages open, while fields are read-only
// and the buttons for New, Save and the entry date stay disabled.
TEST_F(MabDatTest, WithoutTheWriteRightTheWindowIsReadOnly)
{
    abteilung(1, "Bau");
    mitarbeiter(1, "Amsler Anna", 1, "A1");
    TMabDatDlg* d = oeffne(false);
    ASSERT_NE(d, nullptr);
    // Called by hand so that the title with its "(RO)" is in place before it is checked.
    d->FormActivate();
    EXPECT_EQ(d->windowTitle(), "Abteilungen / Mitarbeiter / Kostenstellen (RO)");
    waehle(d, kind(mabKnoten(d, "Amsler Anna"), K::KAnstellung));
    EXPECT_TRUE(d->TsAnstellung->EdPerNr->isReadOnly());
    EXPECT_FALSE(d->BtnSichern->isEnabled());
    EXPECT_FALSE(d->TsAnstellung->BtnEintritt->isEnabled());
    waehle(d, d->FindNode(K::KAbteilungen));
    EXPECT_FALSE(d->BtnNeu->isEnabled());
}

TEST_F(MabDatTest, TheEmailFieldOpensOnlyAPlainAddress)
{
    abteilung(1, "Bau");
    mitarbeiter(1, "Amsler Anna", 1, "A1");
    QList<QUrl> geoeffnet;
    // Takes the place of the system's mail program and collects the addresses. It holds a
    // reference to the local list, so it is removed again at the end of the test, before the list
    // is gone.
    SetOpenUrlHandler([&](const QUrl& u) { geoeffnet << u; return true; });
    TMabDatDlg* d = oeffne();
    ASSERT_NE(d, nullptr);
    waehle(d, kind(mabKnoten(d, "Amsler Anna"), K::KAnstellung));
    struct Fall { const char* text; bool offen; };
    const Fall faelle[] = {
        {"anna@firma.ch", true},
        {"anna@", false},                        // "@" as the last character is no address
        {"anna@firma.ch?bcc=x@y.ch", false},     // would add a header to the mail
    };
    for (const Fall& f : faelle) {
        SCOPED_TRACE(f.text);
        geoeffnet.clear();
        tippen(d->TsAnstellung->EdEmail, f.text);
        // The underline is less strict than the opening: the text with "?bcc=" is underlined like
        // an address, yet the double click below opens nothing.
        EXPECT_EQ(d->TsAnstellung->EdEmail->font().underline(), QString(f.text) != "anna@");
        QTest::mouseDClick(d->TsAnstellung->EdEmail, Qt::LeftButton);
        ASSERT_EQ(geoeffnet.size(), f.offen ? 1 : 0);
        if (f.offen) EXPECT_EQ(geoeffnet.first().toString(), "mailto:anna@firma.ch");
    }
    SetOpenUrlHandler(nullptr);
    // The last typed address is still unsaved, so a No is ready for the save question when the
    // window closes.
    MsgBox::queueAnswer(MsgBox::mrNo);
}

}  // namespace

namespace {

// Types dates key by key over the shown ones, in fields and in cells, and checks the stored day.
// The second half types a day that does not exist and then corrects it.
TEST_F(MabDatTest, DatesTypedOverTheShownOnesAreStoredWhole)
{
    abteilung(1, "Bau");
    mitarbeiter(1, "Amsler Anna", 1, "A1");
    anderer("UPDATE MABDATEN SET MAB_EINTRITT = '2024-03-15', MAB_GEBDATUM = '1990-10-10' WHERE MAB_ID = 1");
    // Gives the grid a period whose first day is shown, so that the typed one has something to
    // replace; the last day starts out empty.
    anderer("INSERT INTO ANSDATEN (ANS_ID, ANS_MABID, ANS_PROZENT, ANS_SDATUM, ANS_EDATUM) VALUES (1, 1, 100, '2024-03-15', NULL)");
    TMabDatDlg* d = oeffne();
    ASSERT_NE(d, nullptr);
    AutoSichern = true;
    waehle(d, kind(mabKnoten(d, "Amsler Anna"), K::KAnstellung));
    EXPECT_EQ(d->TsAnstellung->EdEintritt->text(), "15.03.2024");
    // Real keys over the selected date, no Delete first: the typed day is taken, not the old one.
    TypeOverDate(d->TsAnstellung->EdEintritt, "30.11.2026");
    TypeOverCell(d->TsAnstellung->SgAns, 1, 1, "30.11.2026");
    TypeOverCell(d->TsAnstellung->SgAns, 2, 1, "31.12.26");
    // Another workstation changes another field meanwhile: both changes stay.
    anderer("UPDATE MABDATEN SET MAB_PRIVORT = 'Thun' WHERE MAB_ID = 1");
    MsgBox::clearShown();
    MsgBox::queueAnswer(MsgBox::mrYes);
    klick(d->ToolBar1, d->BtnSichern);
    EXPECT_EQ(wert("SELECT MAB_EINTRITT FROM MABDATEN WHERE MAB_ID = 1").toDate(), QDate(2026, 11, 30));
    EXPECT_EQ(wert("SELECT MAB_PRIVORT FROM MABDATEN WHERE MAB_ID = 1").toString(), "Thun");
    // The last day was typed as 31.12.26, and its two-digit year is stored as 2026.
    EXPECT_EQ(perioden(1), QStringList{"100.00 30.11.2026 31.12.2026"});

    // A day that does not exist is refused where it is typed, with the text kept; nothing is stored.
    waehle(d, kind(mabKnoten(d, "Amsler Anna"), K::KPrivat));
    MsgBox::clearShown();
    TypeOverDate(d->TsPrivat->EdGebDatum, "30.02.1991");
    // value(0) gives an empty text if no message came, so the comparison fails without ending the
    // test run.
    EXPECT_EQ(MsgBox::shownTexts().value(0), AlgMeldungText(97, "30.02.1991"));
    EXPECT_EQ(d->TsPrivat->EdGebDatum->text(), "30.02.1991");
    EXPECT_EQ(wert("SELECT MAB_GEBDATUM FROM MABDATEN WHERE MAB_ID = 1").toDate(), QDate(1990, 10, 10));
    TypeOverDate(d->TsPrivat->EdGebDatum, "1.2.1991");   // two digits would be 2091
    MsgBox::queueAnswer(MsgBox::mrYes);
    klick(d->ToolBar1, d->BtnSichern);
    // Day and month may be typed with one digit: "1.2.1991" is stored as 1 February 1991.
    EXPECT_EQ(wert("SELECT MAB_GEBDATUM FROM MABDATEN WHERE MAB_ID = 1").toDate(), QDate(1991, 2, 1));
}

}  // namespace

// A department or an employee deleted by another workstation while the tree still shows it: its
// node keeps its place and its page says that it is unknown; nothing can be added to it or
// deleted from it.
TEST_F(MabDatTest, ANodeWhoseRowIsGoneShowsTheUnknownPage)
{
    abteilung(1, "Bau");
    abteilung(2, "Planung");
    mitarbeiter(1, "Amsler Anna", 1, "A1");
    TMabDatDlg* d = oeffne();
    ASSERT_NE(d, nullptr);
    // The rows go after the window has built its tree, so the nodes are still there but have
    // nothing behind them.
    anderer("DELETE FROM GRPDATEN WHERE GRP_ID = 2");
    anderer("DELETE FROM MABDATEN WHERE MAB_ID = 1");
    // The nodes are looked up once, before the first is selected. Comparing the current item with
    // the same pointer later shows that selecting such a node neither removes nor replaces it.
    struct Fall { QTreeWidgetItem* knoten; const char* titel; const char* warum; };
    const Fall faelle[] = {
        {d->FindNode(K::KAbteilung, 2), "Abteilung ist unbekannt ...", "the department"},
        {mabKnoten(d, "Amsler Anna"), "Mitarbeiter ist unbekannt ...", "the employee"},
        {kind(mabKnoten(d, "Amsler Anna"), K::KPrivat), "Mitarbeiter ist unbekannt ...", "a page of the employee"},
    };
    for (const Fall& f : faelle) {
        SCOPED_TRACE(f.warum);
        waehle(d, f.knoten);
        EXPECT_EQ(d->TV1->currentItem(), f.knoten);
        EXPECT_EQ(d->PnlTitel->text(), f.titel);
        // The page without fields is shown, so there is nothing to type into for a row that no
        // longer exists.
        EXPECT_EQ(d->PC1->currentWidget(), d->TsLeer);
        EXPECT_FALSE(d->BtnNeu->isEnabled());
        EXPECT_FALSE(d->BtnLoeschen->isEnabled());
    }
    // A department that is still there is shown as before.
    waehle(d, d->FindNode(K::KAbteilung, 1));
    // The title and the New button come back with the next node, so the unknown page leaves
    // nothing behind.
    EXPECT_EQ(d->PnlTitel->text(), "Name der Abteilung \"Bau\" bearbeiten ....");
    EXPECT_TRUE(d->BtnNeu->isEnabled());
}
