/*
 * Drives the positions page of the project window, and in one test the store behind it directly,
 * on a test database. Most tests store a customer, a project and positions by SQL, log in, open
 * the page, edit cells and press save, then compare the grid and its messages with the stored rows
 * and the releases for time recording. Grid row 1 holds the column titles, so the first position
 * is in row 2. Plain SQL between an edit and the save plays the second workstation. Answers for a
 * picker are queued before the double click that opens it.
 */
#include "PositionsSupport.h"
#include "platform/db/DbError.h"
#include "platform/db/Savepoint.h"
#include "projects/positions/ProStrStore.h"
#include "support/MainWindowSupport.h"

using K = TProDatDlg;
using F = TProStrFrm;

TEST_F(PositionsTest, ThreePositionsWithRatesAreReleasedWithdrawnOnClosingAndReleasedAgain)
{
    rows->kunde(1, "Beta AG", 10);
    rows->projekt(1, 1, 26001, "Umbau", 2, 5);   // billed by effort: rates are shown
    ASSERT_TRUE(loginAdmin());
    TProDatDlg* d = open();
    selectPage(d, 1, K::KKostenstruktur);
    F* f = positionen(d);
    ASSERT_NE(f, nullptr);
    StringGrid* g = f->SgPos;
    EXPECT_EQ(g->cell(0, 0), "Positionsinformationen");
    EXPECT_EQ(g->cell(F::CPos, 1), "Pos-Nr");

    // 1: internal with the engineer's rate and a billing rate.
    TypeIntoCellAddingRows(g, F::CText, 2, "Planung");
    TypeIntoCellAddingRows(g, F::CPos, 2, "1");
    // A double click on the origin of a new row makes it internal, and the billing column then
    // shows "Offen" until a billing rate is picked.
    f->SgPosDblClickCell(F::CHerkunft, 2);
    EXPECT_EQ(g->cell(F::CHerkunft, 2), "Interne Stunden");
    EXPECT_EQ(g->cell(F::CVerrechnung, 2), "Offen");
    // The answers are used up in order: the first double click takes hourly rate 1 (120.00), the
    // second takes billing rate 2 (140.00). The ids belong to separate lists, since hourly rate 2
    // is 85.50 in the fixed-price test.
    answerDialogs({pickRate(1), pickRate(2)});
    f->SgPosDblClickCell(F::CStdSatz, 2);
    f->SgPosDblClickCell(F::CVerrechnung, 2);
    EXPECT_EQ(g->cell(F::CStdSatz, 2), "120.00 " + MFormat.currencySymbol() + "/Std.");
    EXPECT_EQ(g->cell(F::CVerrechnung, 2), "140.00 " + MFormat.currencySymbol() + "/Std.");
    // 2: no origin chosen: external, with a surcharge of 15 %.
    TypeIntoCellAddingRows(g, F::CText, 3, "Material");
    TypeIntoCellAddingRows(g, F::CPos, 3, "2");
    answerDialogs({pickSurcharge(15)});
    f->SgPosDblClickCell(F::CVerrechnung, 3);
    EXPECT_EQ(g->cell(F::CVerrechnung, 3), "Kosten + 15%");
    // 3: internal at the employee's own rate.
    TypeIntoCellAddingRows(g, F::CText, 4, "Bauleitung");
    TypeIntoCellAddingRows(g, F::CPos, 4, "3");
    f->SgPosDblClickCell(F::CHerkunft, 4);
    d->BtnSichern->trigger();
    // Each entry reads number:text:origin:hourly rate id:billing rate id:surcharge, with T for
    // internal and F for external. Material was given no origin and is stored as F.
    EXPECT_EQ(stored(1), (QStringList{"1:Planung:T:1:2:0", "2:Material:F:::15", "3:Bauleitung:T:::0"}));
    // A release carries the amount of the hourly rate, not its id. Without such a rate it is 0.00,
    // both for the external position 2 and for the internal position 3.
    EXPECT_EQ(releases(1), (QStringList{"1=120.00", "2=0.00", "3=0.00"}));

    // Closed: every release goes, in the save of the project row.
    select(d, K::KProjekt, 1);
    // The state is changed on the project page, yet the save also has to remove the releases of
    // the positions. State 5 is the closed one.
    choose(d->DBLookupComboBox1, "Abgeschlossen");
    d->BtnSichern->trigger();
    EXPECT_EQ(rows->count("SELECT PRO_PSTID FROM PRODATEN WHERE PRO_ID = 1"), 5);
    EXPECT_TRUE(releases(1).isEmpty());

    // Open again: released with the rate as it is now.
    rows->sql("UPDATE STSDATEN SET STS_ANSATZ = 125.00 WHERE STS_ID = 1");
    choose(d->DBLookupComboBox1, "In Bearbeitung");
    d->BtnSichern->trigger();
    EXPECT_EQ(releases(1), (QStringList{"1=125.00", "2=0.00", "3=0.00"}));
    EXPECT_TRUE(MsgBox::shownTexts().isEmpty()) << MsgBox::shownTexts().join('\n').toStdString();
}

TEST_F(PositionsTest, ADuplicatePositionNumberIsRefusedWhereItIsTyped)
{
    rows->kunde(1, "Beta AG", 10);
    rows->projekt(1, 1, 26001, "Umbau");
    rows->position(1, 1, "10");
    ASSERT_TRUE(loginAdmin());
    TProDatDlg* d = open();
    selectPage(d, 1, K::KKostenstruktur);
    StringGrid* g = positionen(d)->SgPos;
    ASSERT_EQ(g->cell(F::CPos, 2), "10");

    // The number is checked as soon as it is typed, before any save: the message names it and the
    // cell goes back to empty.
    TypeIntoCellAddingRows(g, F::CPos, 3, "10");
    EXPECT_EQ(MsgBox::shownTexts(), QStringList{ProMeldungText(10, "10")});
    EXPECT_EQ(g->cell(F::CPos, 3), "");
    // Letters are not taken into a number; a different number is.
    TypeIntoCellAddingRows(g, F::CPos, 3, "1a2");
    EXPECT_EQ(g->cell(F::CPos, 3), "12");
    d->BtnSichern->trigger();
    // A number without a text is enough for a position to be stored: 10 from the set-up and 12
    // typed here. The refused entry left no row behind.
    EXPECT_EQ(rows->count("SELECT COUNT(*) FROM PPODATEN WHERE PPO_PROID = 1"), 2);
}

TEST_F(PositionsTest, APositionIsDeletedOnlyWhenNothingRefersToIt)
{
    rows->kunde(1, "Beta AG", 10);
    rows->projekt(1, 1, 26001, "Umbau");
    for (int i = 1; i <= 6; ++i) rows->position(i, 1, QString::number(i));
    // Position 2 gets a release, which must not block its deletion and has to disappear together
    // with it.
    rows->sql("INSERT INTO ZEPDATEN (ZEP_ID, ZEP_PPOID, ZEP_STDSATZ) VALUES (1, 2, 0)");
    // A saved order stores a row for every position: zero on 2 and 4, an amount on 5, a cost on 6.
    rows->sql("INSERT INTO TPLDATEN (TPL_ID, TPL_PROID, TPL_NUMMER) VALUES (1, 1, 0)");
    const char* beb = "INSERT INTO BEBDATEN (BEB_ID, BEB_TPLID, BEB_PPOID, BEB_BETRAG, BEB_KOSTEN) VALUES (?, 1, ?, ?, ?)";
    rows->sql(beb, {2, 2, Decimal::parse("0"), Decimal::parse("0")});
    rows->sql(beb, {4, 4, zdb::Value(), Decimal::parse("0")});
    rows->sql(beb, {5, 5, Decimal::parse("1200"), Decimal::parse("0")});
    // The ordered amount is zero here, but a planned cost of only 0.05 is enough to hold the
    // position.
    rows->sql(beb, {6, 6, Decimal::parse("0"), Decimal::parse("0.05")});
    // A time line of a year's table on positions 1 and 3.
    rows->sql("CREATE TABLE P26DATEN (ZPO_ID INTEGER NOT NULL PRIMARY KEY, ZPO_PPOID INTEGER)");
    // The test creates this table itself. Nothing else refers to positions 1 and 3, so their
    // refusal shows that the delete looks into it.
    rows->sql("INSERT INTO P26DATEN (ZPO_ID, ZPO_PPOID) VALUES (1, 1)");
    rows->sql("INSERT INTO P26DATEN (ZPO_ID, ZPO_PPOID) VALUES (2, 3)");
    ASSERT_TRUE(loginAdmin());
    TProDatDlg* d = open();
    selectPage(d, 1, K::KKostenstruktur);
    F* f = positionen(d);
    StringGrid* g = f->SgPos;

    // There are two ways to delete: perMenu uses the menu item and takes effect at once, otherwise
    // the number is cleared and the next save deletes the row. The field belegt is the wording of
    // the reason in the message, and null where the deletion succeeds.
    struct Fall { const char* pos; bool perMenu; bool geloescht; const char* warum; const char* belegt; };
    const Fall faelle[] = {
        {"1", true, false, "a time line refers to it: refused at once", "Zeiterfassungszeilen"},
        {"2", true, true, "only a zero ordered amount: deleted at once, with it and its release", nullptr},
        {"3", false, false, "number cleared, time line: refused at the save, the number comes back", "Zeiterfassungszeilen"},
        {"4", false, true, "number cleared, only an empty ordered amount: deleted at the save", nullptr},
        {"5", true, false, "an ordered amount: refused, and said so", "Bestellungen mit Beträgen"},
        {"6", false, false, "planned cost of an order: refused at the save", "Bestellungen mit Beträgen"},
    };
    for (const Fall& x : faelle) {
        SCOPED_TRACE(x.warum);
        MsgBox::clearShown();
        // The row is looked up by number in each round because earlier deletions move the later
        // positions up.
        const int row = rowOf(g, F::CPos, x.pos);
        ASSERT_GE(row, 2);
        if (x.perMenu) {
            g->setSelectedCell(F::CText, row);
            // Opening the popup sets which items are enabled. Deleting is offered even for
            // positions 1 and 5; what refers to them is checked only when the item is triggered.
            f->PMPosPopup();
            ASSERT_TRUE(f->MnuLoeschen->isEnabled());
            f->MnuLoeschen->trigger();
        } else {
            TypeIntoCellAddingRows(g, F::CPos, row, "");
            d->BtnSichern->trigger();
        }
        EXPECT_EQ(rows->count("SELECT COUNT(*) FROM PPODATEN WHERE PPO_POS = ?", {QString(x.pos)}), x.geloescht ? 0 : 1);
        // The refusal text is built only in the refused cases, so a null belegt is not read.
        EXPECT_EQ(MsgBox::shownTexts(),
                  x.geloescht ? QStringList()
                              : QStringList{AlgMeldungText(2) + "\nDie Position <" + x.pos +
                                            "> kann nicht gelöscht werden, da noch " + x.belegt + " vorliegen."});
        // A refused position must still be found by its number, also when that number had been
        // cleared in the cell before the save.
        EXPECT_EQ(rowOf(g, F::CPos, x.pos) >= 2, !x.geloescht);
    }
    EXPECT_EQ(rows->count("SELECT COUNT(*) FROM ZEPDATEN WHERE ZEP_PPOID = 2"), 0);
    // The zero rows of positions 2 and 4 were deleted along with their positions; such rows
    // neither block a deletion nor stay behind.
    EXPECT_EQ(rows->count("SELECT COUNT(*) FROM BEBDATEN"), 2);   // those of 5 and 6 stay
}

TEST_F(PositionsTest, ASecondWorkstationChangingPositionsMeanwhile)
{
    rows->kunde(1, "Beta AG", 10);
    rows->projekt(1, 1, 26001, "Umbau", 2, 5);
    rows->position(1, 1, "1");
    rows->position(2, 1, "2");
    rows->position(3, 1, "3");
    ASSERT_TRUE(loginAdmin());
    TProDatDlg* d = open();
    selectPage(d, 1, K::KKostenstruktur);
    F* f = positionen(d);
    StringGrid* g = f->SgPos;

    // Same column of position 1 on both: X-3, the typed text stays and a second save writes it.
    // Other columns of position 2: both stay. Position 3 deleted there: said, and it leaves the page.
    TypeIntoCellAddingRows(g, F::CText, 2, "Hier");
    // The page still holds the text it read before, so the save can notice that the stored value
    // is no longer the one the edit started from.
    rows->sql("UPDATE PPODATEN SET PPO_BEZEICHNUNG = 'Dort' WHERE PPO_ID = 1");
    answerDialogs({pickSurcharge(20)});
    f->SgPosDblClickCell(F::CVerrechnung, 3);
    rows->sql("UPDATE PPODATEN SET PPO_BEZEICHNUNG = 'Anders' WHERE PPO_ID = 2");
    MsgBox::clearShown();
    d->BtnSichern->trigger();
    EXPECT_EQ(MsgBox::shownTexts(), QStringList{AlgMeldungText(3)});
    EXPECT_EQ(g->cell(F::CText, 2), "Hier");
    EXPECT_EQ(rows->value("SELECT PPO_BEZEICHNUNG FROM PPODATEN WHERE PPO_ID = 1").toString(), "Dort");
    // The second save writes "Hier" over "Dort". Position 2 ends up with the text from there and
    // the 20 % from here, because the two changes touch different columns.
    d->BtnSichern->trigger();
    EXPECT_EQ(stored(1), (QStringList{"1:Hier:F:::", "2:Anders:F:::20", "3:Pos:F:::"}));

    TypeIntoCellAddingRows(g, F::CText, rowOf(g, F::CPos, "3"), "Weg");
    rows->sql("DELETE FROM PPODATEN WHERE PPO_ID = 3");
    MsgBox::clearShown();
    d->BtnSichern->trigger();
    EXPECT_EQ(MsgBox::shownTexts().size(), 1);
    EXPECT_TRUE(MsgBox::shownTexts().value(0).contains("gelöscht"));
    EXPECT_EQ(rowOf(g, F::CPos, "3"), -1);
    // A further save must not bring the deleted position back: the edit "Weg" left together with
    // its row, and two positions remain.
    d->BtnSichern->trigger();
    EXPECT_EQ(rows->count("SELECT COUNT(*) FROM PPODATEN WHERE PPO_PROID = 1"), 2);
}

TEST_F(PositionsTest, ANumberAnotherWorkstationJustGaveIsNamedAndTheRowStays)
{
    rows->kunde(1, "Beta AG", 10);
    rows->projekt(1, 1, 26001, "Umbau", 2, 5);
    rows->position(1, 1, "1");
    ASSERT_TRUE(loginAdmin());
    TProDatDlg* d = open();
    selectPage(d, 1, K::KKostenstruktur);
    F* f = positionen(d);
    StringGrid* g = f->SgPos;

    TypeIntoCellAddingRows(g, F::CPos, 3, "7");
    TypeIntoCellAddingRows(g, F::CText, 3, "Neu hier");
    // Number 7 was still free when it was typed, so the check at the cell let it pass. Only the
    // save can find this row.
    rows->sql("INSERT INTO PPODATEN (PPO_ID, PPO_PROID, PPO_POS, PPO_BEZEICHNUNG) VALUES (50, 1, '7', 'Neu dort')");
    for (int versuch = 0; versuch < 2; ++versuch) {
        SCOPED_TRACE(versuch);   // the same answer at every save, never a bare X-3
        MsgBox::clearShown();
        d->BtnSichern->trigger();
        EXPECT_EQ(MsgBox::shownTexts(), QStringList{ProStrStore::VergebenText("7")});
        // The comparison above takes its text from the same function as the page, so it would also
        // pass if the number were missing from it. This line checks the number itself.
        EXPECT_TRUE(MsgBox::shownTexts().value(0).contains("<7>"));
        EXPECT_EQ(g->cell(F::CText, 3), "Neu hier");
    }
    EXPECT_EQ(rows->value("SELECT PPO_BEZEICHNUNG FROM PPODATEN WHERE PPO_PROID = 1 AND PPO_POS = '7'").toString(), "Neu dort");
    // Another number: saved.
    TypeIntoCellAddingRows(g, F::CPos, 3, "8");
    MsgBox::clearShown();
    d->BtnSichern->trigger();
    EXPECT_TRUE(MsgBox::shownTexts().isEmpty()) << MsgBox::shownTexts().join("|").toStdString();
    EXPECT_EQ(rows->value("SELECT PPO_BEZEICHNUNG FROM PPODATEN WHERE PPO_PROID = 1 AND PPO_POS = '8'").toString(), "Neu hier");
    // Positions 1, 7 and 8: the two refused saves stored nothing, and the other workstation's 7 is
    // still there.
    EXPECT_EQ(rows->count("SELECT COUNT(*) FROM PPODATEN WHERE PPO_PROID = 1"), 3);
}

TEST_F(PositionsTest, AFixedPriceProjectShowsNoRatesAndKeepsThoseStored)
{
    rows->kunde(1, "Beta AG", 10);
    // The last argument is 1 here and 5 in the tests that show billing rates. With 1 the billing
    // column reads "Pauschal" instead.
    rows->projekt(1, 1, 26001, "Umbau", 2, 1);
    rows->sql("INSERT INTO PPODATEN (PPO_ID, PPO_PROID, PPO_POS, PPO_BEZEICHNUNG, PPO_DLPOS, PPO_STSID, PPO_ETSID, PPO_HWSATZ) "
              "VALUES (1, 1, '1', 'Planung', 'T', 2, 1, 0)");
    rows->sql("INSERT INTO PPODATEN (PPO_ID, PPO_PROID, PPO_POS, PPO_BEZEICHNUNG, PPO_DLPOS, PPO_HWSATZ) "
              "VALUES (2, 1, '2', 'Material', 'F', 12)");
    ASSERT_TRUE(loginAdmin());
    TProDatDlg* d = open();
    selectPage(d, 1, K::KKostenstruktur);
    F* f = positionen(d);
    StringGrid* g = f->SgPos;
    // The hourly rate of an internal position is shown for a fixed price too; an external position
    // shows "---" in that column.
    EXPECT_EQ(g->cell(F::CStdSatz, 2), "85.50 " + MFormat.currencySymbol() + "/Std.");
    EXPECT_EQ(g->cell(F::CVerrechnung, 2), "Pauschal");
    EXPECT_EQ(g->cell(F::CStdSatz, 3), "---");
    // A double click on the billing column does nothing here.
    answerDialogs({[](QDialog&) -> int { ADD_FAILURE() << "no picker expected"; return QDialog::Rejected; }});
    // The queued answer fails the test if a picker opens at all, and returns Rejected so that the
    // dialog would still end.
    f->SgPosDblClickCell(F::CVerrechnung, 3);
    TypeIntoCellAddingRows(g, F::CText, 2, "Planung neu");
    TypeIntoCellAddingRows(g, F::CText, 3, "Material neu");
    d->BtnSichern->trigger();
    // Both rows were really written, as the new texts show, but the hidden billing rate 1 and the
    // surcharge 12 are still stored. What the page does not display must not be emptied by a save.
    EXPECT_EQ(stored(1), (QStringList{"1:Planung neu:T:2:1:0", "2:Material neu:F:::12"}));
}

TEST_F(PositionsTest, AnOriginCannotChangeOnceCostsAreBooked)
{
    rows->kunde(1, "Beta AG", 10);
    rows->projekt(1, 1, 26001, "Umbau");
    rows->position(1, 1, "1");
    rows->sql("INSERT INTO HWKDATEN (HWK_ID, HWK_PROID, HWK_PPOID, HWK_BETRAG) VALUES (1, 1, 1, 250.00)");
    ASSERT_TRUE(loginAdmin());
    TProDatDlg* d = open();
    selectPage(d, 1, K::KKostenstruktur);
    F* f = positionen(d);
    StringGrid* g = f->SgPos;
    EXPECT_EQ(g->cell(F::CKosten, 2), "1");
    // Booked costs lock the number and the origin, while the text can still be edited.
    EXPECT_FALSE(g->canEdit(F::CPos, 2));
    EXPECT_TRUE(g->canEdit(F::CText, 2));
    MsgBox::clearShown();
    f->SgPosDblClickCell(F::CHerkunft, 2);
    EXPECT_EQ(MsgBox::shownTexts(), QStringList{ProMeldungText(50)});
    EXPECT_EQ(g->cell(F::CHerkunft, 2), "Externe Belastungen");
    g->setSelectedCell(F::CText, 2);
    f->PMPosPopup();
    // Booked costs disable the menu item itself. A time line or an order leaves it enabled and is
    // reported only on the attempt.
    EXPECT_FALSE(f->MnuLoeschen->isEnabled());
}

TEST_F(PositionsTest, TheReleaseCarriesEachPositionOnceWithItsRate)
{
    rows->kunde(1, "Beta AG", 10);
    rows->projekt(1, 1, 26001, "Umbau", 2);
    rows->sql("INSERT INTO PPODATEN (PPO_ID, PPO_PROID, PPO_POS, PPO_DLPOS, PPO_STSID) VALUES (1, 1, '1', 'T', 1)");
    rows->sql("INSERT INTO PPODATEN (PPO_ID, PPO_PROID, PPO_POS, PPO_DLPOS) VALUES (2, 1, '2', 'T')");
    // This position belongs to project 0, so a release run for project 1 must leave it alone.
    rows->sql("INSERT INTO PPODATEN (PPO_ID, PPO_PROID, PPO_POS, PPO_DLPOS) VALUES (3, 0, '9', 'T')");
    // Position 1 released with an old rate (a second release the key refuses); the internal
    // project's release stays as it is.
    rows->sql("INSERT INTO ZEPDATEN (ZEP_ID, ZEP_PPOID, ZEP_STDSATZ) VALUES (5, 1, 99.00)");
    EXPECT_THROW(rows->sql("INSERT INTO ZEPDATEN (ZEP_ID, ZEP_PPOID, ZEP_STDSATZ) VALUES (6, 1, 99.00)"), zdb::Error);
    rows->sql("INSERT INTO ZEPDATEN (ZEP_ID, ZEP_PPOID) VALUES (7, 3)");
    ProStrStore store(DM1->IB1);
    {
        // The caller opens and commits the unit around the store call, so the releases of a
        // project change together.
        zdb::Savepoint unit(DM1->IB1);
        store.SichereKontDaten(1, 2);
        unit.commit();
    }
    EXPECT_EQ(releases(1), (QStringList{"1=120.00", "2=0.00"}));
    // The existing release is kept and updated: its id is still 5 while its rate went from 99.00
    // to 120.00. Position 2 had no release and gets a new one at 0.00.
    EXPECT_EQ(rows->count("SELECT ZEP_ID FROM ZEPDATEN WHERE ZEP_PPOID = 1"), 5);
    EXPECT_EQ(rows->count("SELECT COUNT(*) FROM ZEPDATEN WHERE ZEP_ID = 7 AND ZEP_STDSATZ IS NULL"), 1);
    {
        zdb::Savepoint unit(DM1->IB1);
        // The second argument is the project state; with 5 the releases of this project are
        // removed. The one left over is release 7 of project 0.
        store.SichereKontDaten(1, 5);
        unit.commit();
    }
    EXPECT_TRUE(releases(1).isEmpty());
    EXPECT_EQ(rows->count("SELECT COUNT(*) FROM ZEPDATEN"), 1);
}

TEST_F(PositionsTest, WithoutTheWriteRightThePositionsAreReadOnly)
{
    rows->kunde(1, "Beta AG", 10);
    rows->projekt(1, 1, 26001, "Umbau");
    rows->position(1, 1, "1");
    // A group that may see the project window but not change it.
    testdb::nurLesenderBenutzer(*db, 10);
    ASSERT_TRUE(LoginThroughDialog(*form, testdb::kLeser, testdb::kLeserPasswort));
    TProDatDlg* d = open();
    ASSERT_TRUE(d->ReadOnly());
    selectPage(d, 1, K::KKostenstruktur);
    F* f = positionen(d);
    EXPECT_FALSE(f->SgPos->canEdit(F::CText, 2));
    // The handler is called directly, past anything the grid blocks, so it has to respect the
    // missing right itself. The origin stays as it was.
    f->SgPosDblClickCell(F::CHerkunft, 2);
    EXPECT_EQ(f->SgPos->cell(F::CHerkunft, 2), "Externe Belastungen");
    f->SgPos->setSelectedCell(F::CText, 2);
    f->PMPosPopup();
    EXPECT_FALSE(f->MnuLoeschen->isEnabled());
    EXPECT_FALSE(f->MnuEinfuegen->isEnabled());
}

TEST_F(PositionsTest, ASaveWritesOnlyTheCellsTheUserChanged)
{
    rows->kunde(1, "Beta AG", 10);
    rows->projekt(1, 1, 26001, "Umbau", 2, 5);
    rows->position(1, 1, "1");
    rows->position(2, 1, "2");
    ASSERT_TRUE(loginAdmin());
    TProDatDlg* d = open();
    selectPage(d, 1, K::KKostenstruktur);
    F* f = positionen(d);
    StringGrid* g = f->SgPos;

    // Another workstation renames position 2 and gives position 1 a surcharge; here only the
    // text of position 1 changes. Nothing conflicts: both changes stay, the untouched row is
    // not written back with what this page read.
    TypeIntoCellAddingRows(g, F::CText, 2, "Hier");
    rows->sql("UPDATE PPODATEN SET PPO_BEZEICHNUNG = 'Dort' WHERE PPO_ID = 2");
    rows->sql("UPDATE PPODATEN SET PPO_HWSATZ = 30 WHERE PPO_ID = 1");
    MsgBox::clearShown();
    d->BtnSichern->trigger();
    EXPECT_TRUE(MsgBox::shownTexts().isEmpty()) << MsgBox::shownTexts().join('\n').toStdString();
    // Position 1 has the text from here and the surcharge from there. Writing the whole row would
    // have put back the empty surcharge read at opening, and writing all rows would have undone
    // "Dort".
    EXPECT_EQ(stored(1), (QStringList{"1:Hier:F:::30", "2:Dort:F:::"}));
    // The page shows the rows as stored now.
    EXPECT_EQ(g->cell(F::CText, rowOf(g, F::CPos, "2")), "Dort");
    EXPECT_EQ(g->cell(F::CVerrechnung, rowOf(g, F::CPos, "1")), "Kosten + 30%");
}

// A picture of the page with a hundred positions of both origins, for a look by eye: run under
// Xvfb with ZELTO_SHOT set to the file to write (skipped otherwise).
TEST_F(PositionsTest, ScreenshotOfAHundredPositions)
{
    const QString datei = qEnvironmentVariable("ZELTO_SHOT");
    if (datei.isEmpty()) GTEST_SKIP() << "ZELTO_SHOT not set";
    rows->kunde(1, "Beta AG", 10);
    rows->projekt(1, 1, 26001, "Umbau Schulhaus", 2, 5);
    for (int i = 1; i <= 100; ++i) {
        // Every third position is external, the others internal.
        const bool intern = i % 3 != 0;
        // The values vary so that the columns show filled and empty cells. Position 1 gets hourly
        // and billing rate 2, position 2 only billing rate 1, position 5 only hourly rate 2,
        // position 10 neither, and the external position 3 a surcharge of 5 * 3 = 15.
        rows->sql("INSERT INTO PPODATEN (PPO_ID, PPO_PROID, PPO_POS, PPO_BEZEICHNUNG, PPO_DLPOS, PPO_STSID, PPO_ETSID, "
                  "PPO_HWSATZ) VALUES (?, 1, ?, ?, ?, ?, ?, ?)",
                  {i, QString::number(i), QString("Position %1 %2").arg(i).arg(intern ? "Planung" : "Material"),
                   intern ? "T" : "F", intern && i % 2 ? zdb::Value(1 + i % 2) : zdb::Value(),
                   intern && i % 5 ? zdb::Value(1 + i % 2) : zdb::Value(), intern ? 0 : 5 * (i % 4)});
    }
    // Position 3 is external and gets a booked cost, so the picture also contains a row whose
    // number and origin are locked.
    rows->sql("INSERT INTO HWKDATEN (HWK_ID, HWK_PROID, HWK_PPOID, HWK_BETRAG) VALUES (1, 1, 3, 250.00)");
    ASSERT_TRUE(loginAdmin());
    TProDatDlg* d = open();
    selectPage(d, 1, K::KKostenstruktur);
    form->setMinimumSize(1500, 900);
    ASSERT_TRUE(SaveWindowShot(*form, d, datei));
}
