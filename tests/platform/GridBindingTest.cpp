#include "platform/GridBinding.h"
#include "core/data/DM1.h"
#include "core/messages/MessAlgText.h"
#include "platform/MsgBox.h"
#include "support/AppFixture.h"
#include "support/GridSupport.h"
#include <QtTest/QSignalSpy>
#include <QtTest/QTest>
#include <QtWidgets/QApplication>
#include <QtWidgets/QLineEdit>

using zdb::Value;

namespace {

const QString kWeg = "Die Zeile wurde zwischenzeitlich von einem andern Benutzer gelöscht!";

// A grid of its own on a table of its own, bound as the program's grids are: name, amount,
// days, date; the key hidden in column 4 and the amount as loaded in column 5.
class GridBindingTest : public Dm1Test {
protected:
    enum { CName, CBetrag, CTage, CDatum, CId, CBetragAlt };

    void SetUp() override
    {
        Dm1Test::SetUp();
        MsgBox::clearShown();
        db->executeImmediate("CREATE TABLE TGRIDDATEN (ID INTEGER NOT NULL PRIMARY KEY, NAME VARCHAR(20), "
                             "BETRAG NUMERIC(12,2), TAGE INTEGER, DATUM DATE)");
        db->executeImmediate("CREATE SEQUENCE TGRID_GEN");
        other("INSERT INTO TGRIDDATEN VALUES (1, 'Alpha', 1234.50, 30, '2026-03-01')");
        other("INSERT INTO TGRIDDATEN VALUES (2, 'Beta', NULL, 5, NULL)");
        other("INSERT INTO TGRIDDATEN VALUES (3, 'Gamma', 10.00, NULL, '2026-01-31')");

        ds = std::make_unique<zdb::DataSet>(dm->IB1, "TGRIDDATEN");
        ds->setSelectSql("SELECT * FROM TGRIDDATEN ORDER BY ID");
        ds->setUpdateTable("TGRIDDATEN", "ID", {"ID", "NAME", "BETRAG", "TAGE", "DATUM"});
        ds->afterInsert = [this](zdb::DataSet& d) { d.setField("ID", dm->NextId("TGRIDDATEN", "ID")); };
        ds->open();

        grid = std::make_unique<StringGrid>(6, 2);
        grid->setEditable(true);
        grid->setRowSelect(false);
        grid->setColWidth(CId, 0);
        grid->setColWidth(CBetragAlt, 0);
        gb = std::make_unique<GridBinding>(grid.get());
        gb->setDataSet(ds.get());
        gb->setKeyColumn(CId);
        gb->setSaver([](zdb::DataSet& d) { return DM1->Save(d, kWeg); });
        gb->bind(CName, "NAME", ValueKind::text(20));
        gb->bind(CBetrag, "BETRAG", ValueKind::amount(2, 12), CBetragAlt);
        gb->bind(CTage, "TAGE", ValueKind::integer());
        gb->bind(CDatum, "DATUM", ValueKind::date());
        gb->setRequiredColumn(CName);
        gb->load(2);
        grid->resize(600, 300);
        grid->show();
        grid->activateWindow();
        (void)QTest::qWaitForWindowActive(grid.get(), 2000);
    }
    void TearDown() override
    {
        gb.reset();
        grid.reset();
        ds.reset();
        Dm1Test::TearDown();
    }

    // A statement of another workstation, committed at once.
    void other(const QString& sql, const std::vector<Value>& params = {})
    {
        zdb::Transaction tr(*db);
        zdb::execute(tr, sql, params);
        tr.commit();
    }
    QString stored(int id, const QString& column)
    {
        zdb::Transaction tr(*db);
        const Value v = zdb::selectValue(tr, "SELECT " + column + " FROM TGRIDDATEN WHERE ID = ?", {id});
        return v.isNull() ? QString("NULL") : v.type() == Value::Type::Date ? v.toDate().toString("dd.MM.yyyy") : v.toString();
    }
    int count(const QString& where = "1 = 1")
    {
        zdb::Transaction tr(*db);
        return int(zdb::selectValue(tr, "SELECT COUNT(*) FROM TGRIDDATEN WHERE " + where).toInt());
    }
    int rowOf(int id) const { return gb->rowOfKey(id); }
    void type(int col, int row, const QString& text) { TypeIntoCell(grid.get(), col, row, text); }

    std::unique_ptr<zdb::DataSet> ds;
    std::unique_ptr<StringGrid> grid;
    std::unique_ptr<GridBinding> gb;
};

TEST_F(GridBindingTest, OnlyTheChangedCellsOfTheChangedRowsAreWrittenNewRowsGetKeysClearedRowsGo)
{
    EXPECT_EQ(grid->cell(CBetrag, rowOf(1)), "1234.50");
    EXPECT_EQ(grid->cell(CBetragAlt, rowOf(1)), "1234.50");
    EXPECT_EQ(grid->cell(CDatum, rowOf(1)), "01.03.2026");
    EXPECT_EQ(grid->cell(CBetrag, rowOf(2)), "");
    EXPECT_FALSE(gb->isModified());
    QSignalSpy modified(gb.get(), &GridBinding::modifiedChanged);

    // Another workstation changes other columns meanwhile: both changes survive.
    other("UPDATE TGRIDDATEN SET TAGE = 31 WHERE ID = 1");
    other("UPDATE TGRIDDATEN SET NAME = 'Beta AG' WHERE ID = 2");
    type(CBetrag, rowOf(1), "2500,5");
    EXPECT_EQ(grid->cell(CBetrag, rowOf(1)), "2500.50");   // shown in the column's form
    EXPECT_TRUE(gb->isModified());
    EXPECT_EQ(modified.count(), 1);
    type(CName, rowOf(3), "");                              // cleared: the row goes
    type(CName, 4, "Delta");                                // a new row below the list
    type(CDatum, 4, "1.2.27");
    EXPECT_EQ(gb->changedRows(), (QList<int>{rowOf(1), rowOf(3), 4}));

    ASSERT_TRUE(gb->save());
    EXPECT_TRUE(MsgBox::shownTexts().isEmpty());
    EXPECT_FALSE(gb->isModified());
    EXPECT_EQ(stored(1, "BETRAG"), "2500.50");
    EXPECT_EQ(stored(1, "TAGE"), "31");
    EXPECT_EQ(stored(2, "NAME"), "Beta AG");
    EXPECT_EQ(count("ID = 3"), 0);
    EXPECT_EQ(stored(4, "NAME"), "Delta");
    EXPECT_EQ(stored(4, "DATUM"), "01.02.2027");
    EXPECT_EQ(stored(4, "BETRAG"), "NULL");
    // The new row carries its key; the saved amount is the loaded one now.
    EXPECT_EQ(grid->cell(CId, 4), "4");
    EXPECT_EQ(grid->cell(CBetragAlt, rowOf(1)), "2500.50");
    EXPECT_EQ(grid->cell(CId, 3), "");

    // A second save of the new row changes it, not a copy of it.
    type(CTage, 4, "12");
    ASSERT_TRUE(gb->saveRow(4));
    EXPECT_EQ(count(), 3);
    EXPECT_EQ(stored(4, "TAGE"), "12");
}

TEST_F(GridBindingTest, AChangeMeanwhileGivesX3KeepsWhatWasTypedAndTheSecondSaveWritesIt)
{
    type(CBetrag, rowOf(1), "99");
    type(CTage, rowOf(2), "6");
    other("UPDATE TGRIDDATEN SET BETRAG = 1500.00, NAME = 'Alpha GmbH' WHERE ID = 1");
    MsgBox::clearShown();
    EXPECT_FALSE(gb->save());
    EXPECT_EQ(MsgBox::shownTexts(), QStringList{AlgMeldungText(3)});
    // Nothing of the unit stayed: not even the other row's change.
    EXPECT_EQ(stored(2, "TAGE"), "5");
    EXPECT_EQ(stored(1, "BETRAG"), "1500.00");
    // Typed cells keep the typed values; the untouched name shows the stored one.
    EXPECT_EQ(grid->cell(CBetrag, rowOf(1)), "99.00");
    EXPECT_EQ(grid->cell(CName, rowOf(1)), "Alpha GmbH");
    EXPECT_EQ(grid->cell(CBetragAlt, rowOf(1)), "1500.00");
    EXPECT_EQ(grid->cell(CTage, rowOf(2)), "6");
    EXPECT_TRUE(gb->isModified());

    MsgBox::clearShown();
    ASSERT_TRUE(gb->save());
    EXPECT_TRUE(MsgBox::shownTexts().isEmpty());
    EXPECT_EQ(stored(1, "BETRAG"), "99.00");
    EXPECT_EQ(stored(1, "NAME"), "Alpha GmbH");
    EXPECT_EQ(stored(2, "TAGE"), "6");
    EXPECT_FALSE(gb->isModified());
}

TEST_F(GridBindingTest, ARowDeletedMeanwhileIsToldAndLeavesTheGridTheOtherEditsStay)
{
    type(CName, rowOf(2), "Beta neu");
    type(CTage, rowOf(3), "7");
    other("DELETE FROM TGRIDDATEN WHERE ID = 2");
    MsgBox::clearShown();
    EXPECT_FALSE(gb->save());
    EXPECT_EQ(MsgBox::shownTexts(), QStringList{kWeg});
    EXPECT_EQ(rowOf(2), -1);
    EXPECT_EQ(grid->cell(CTage, rowOf(3)), "7");
    ASSERT_TRUE(gb->save());
    EXPECT_EQ(stored(3, "TAGE"), "7");
    EXPECT_EQ(count("NAME = 'Beta neu'"), 0);   // written nowhere else
    EXPECT_FALSE(gb->isModified());
}

TEST_F(GridBindingTest, ARemovedRowIsDeletedButNeverALineAnotherWorkstationAdded)
{
    // The other workstation adds a line and edits one; this one removes a line and saves.
    other("INSERT INTO TGRIDDATEN VALUES (10, 'Neu vom andern', NULL, NULL, NULL)");
    grid->removeRows(rowOf(1), 1);
    gb->touched();
    EXPECT_TRUE(gb->isModified());
    ASSERT_TRUE(gb->save());
    EXPECT_EQ(count("ID = 1"), 0);
    EXPECT_EQ(count("ID = 10"), 1);
    EXPECT_EQ(count(), 3);
}

TEST_F(GridBindingTest, BadInputIsRefusedInTheCellWithTheKindsText)
{
    struct Fall { int col; const char* getippt; const char* meldung; };
    const Fall faelle[] = {
        {CBetrag, "12x", "'12x' ist kein gültiger Gleitkommawert."},
        {CBetrag, "100000000000", "'100000000000' ist zu gross: höchstens 10 Stellen vor dem Komma."},   // beyond NUMERIC(12,2)
        {CBetrag, "1.234", "'1.234' hat mehr als 2 Nachkommastellen."},
        {CTage, "4.5", "'4.5' ist kein gültiger Integerwert."},
        {CDatum, "31.02.2026", "(Meldung X-97) <31.02.2026> ist kein gültiges Datumsformat !"},
    };
    const int r = rowOf(1);
    for (const Fall& f : faelle) {
        SCOPED_TRACE(f.getippt);
        const QString vorher = grid->cell(f.col, r);
        MsgBox::clearShown();
        type(f.col, r, f.getippt);
        EXPECT_EQ(MsgBox::shownTexts(), QStringList{QString::fromUtf8(f.meldung)});
        // A refused date stays as typed, to be mended; the other kinds show what they held.
        const bool bleibt = f.col == CDatum;
        EXPECT_EQ(grid->cell(f.col, r), bleibt ? QString(f.getippt) : vorher);
        EXPECT_EQ(gb->isModified(), bleibt);
        if (bleibt) grid->setCell(f.col, r, vorher);
    }
    // Text set by code is checked at the save: refused, nothing written.
    grid->setCell(CBetrag, r, "abc");
    MsgBox::clearShown();
    EXPECT_FALSE(gb->save());
    EXPECT_EQ(MsgBox::shownTexts(), QStringList{"'abc' ist kein gültiger Gleitkommawert."});
    EXPECT_EQ(stored(1, "BETRAG"), "1234.50");
}

TEST_F(GridBindingTest, ARefusedTextCanStayInItsNamedCellAndIsNeverWritten)
{
    gb->setKeepsRefusedText(true);
    gb->setCellName([this](int col, int row) { return QString("Spalte %1 von %2").arg(col).arg(grid->cell(CName, row)); });
    const int r = rowOf(1);
    type(CBetrag, r, "12x");
    EXPECT_EQ(MsgBox::shownTexts(), QStringList{"Spalte 1 von Alpha: '12x' ist kein gültiger Gleitkommawert."});
    EXPECT_EQ(grid->cell(CBetrag, r), "12x");
    EXPECT_TRUE(gb->isModified());
    // The save tells it again and writes nothing of the grid, the good edits of other rows neither.
    type(CName, rowOf(2), "Bravo");
    MsgBox::clearShown();
    EXPECT_FALSE(gb->save());
    EXPECT_EQ(MsgBox::shownTexts(), QStringList{"Spalte 1 von Alpha: '12x' ist kein gültiger Gleitkommawert."});
    EXPECT_EQ(stored(1, "BETRAG"), "1234.50");
    EXPECT_EQ(stored(2, "NAME"), "Beta");
    // Mended, both are written.
    MsgBox::clearShown();
    type(CBetrag, r, "12,5");
    EXPECT_TRUE(MsgBox::shownTexts().isEmpty());
    EXPECT_EQ(grid->cell(CBetrag, r), "12.50");
    EXPECT_TRUE(gb->save());
    EXPECT_EQ(stored(1, "BETRAG"), "12.50");
    EXPECT_EQ(stored(2, "NAME"), "Bravo");
}

TEST_F(GridBindingTest, ReadOnlyGridsCannotBeEditedAndSaveNothing)
{
    gb->setReadOnly(true);
    EXPECT_FALSE(grid->canEdit(CName, rowOf(1)));
    grid->setCell(CName, rowOf(1), "Omega");
    EXPECT_FALSE(gb->isModified());
    EXPECT_TRUE(gb->save());
    EXPECT_EQ(stored(1, "NAME"), "Alpha");
    gb->setReadOnly(false);
    EXPECT_TRUE(grid->canEdit(CName, rowOf(1)));
    EXPECT_FALSE(grid->canEdit(CId, rowOf(1)));   // the key column is never typed into
}

TEST_F(GridBindingTest, SavingOneRowLeavesTheOtherRowsChangesPending)
{
    type(CTage, rowOf(1), "40");
    type(CTage, rowOf(2), "50");
    ASSERT_TRUE(gb->saveRow(rowOf(2)));
    EXPECT_EQ(stored(2, "TAGE"), "50");
    EXPECT_EQ(stored(1, "TAGE"), "30");
    EXPECT_TRUE(gb->isRowChanged(rowOf(1)));
    EXPECT_FALSE(gb->isRowChanged(rowOf(2)));
    gb->cancel();
    EXPECT_EQ(grid->cell(CTage, rowOf(1)), "30");
    EXPECT_FALSE(gb->isModified());
}

} // namespace

TEST_F(GridBindingTest, TheUsersEditsAreUndoneLastFirstAndARefusedEntryIsNoStep)
{
    const int r1 = rowOf(1), r3 = rowOf(3);
    EXPECT_FALSE(gb->canUndo());
    type(CName, r1, "Alpha 2");
    type(CBetrag, r3, "12,5");
    type(CBetrag, r3, "12x");   // refused where typed: nothing to undo for it
    type(CName, r1, "Alpha 3");
    struct Schritt { int col, row; const char* zurueck; };
    const Schritt schritte[] = {
        {CName, r1, "Alpha 2"},    // the last edit first
        {CBetrag, r3, "10.00"},    // the amount as loaded, in its column's form
        {CName, r1, "Alpha"},
    };
    for (const Schritt& s : schritte) {
        SCOPED_TRACE(s.zurueck);
        ASSERT_TRUE(gb->canUndo());
        gb->undo();
        EXPECT_EQ(grid->cell(s.col, s.row), s.zurueck);
    }
    EXPECT_FALSE(gb->canUndo());
    EXPECT_FALSE(gb->isModified());   // every cell holds its loaded value again

    // Loading again forgets the steps.
    type(CTage, r1, "7");
    ASSERT_TRUE(gb->canUndo());
    gb->load(2);
    EXPECT_FALSE(gb->canUndo());
}

// A grid with a record per column (the week sheet's days): the same binding turned; the grid's
// rows are the fields, a hidden row holds the key. Typing, refusing, the changed cells and a save
// beside another workstation's change work as in a grid of rows.
TEST_F(GridBindingTest, RecordsStandingInColumnsAreReadTypedAndSavedAsRowsAre)
{
    enum { FName = 1, FDatum = 2, FId = 3 };
    StringGrid spalten(4, 4);
    spalten.setFixedRows(1);
    spalten.setFixedCols(1);
    spalten.setEditable(true);
    spalten.setRowSelect(false);
    GridBinding b(&spalten);
    b.setRecordsInColumns(true);
    b.setDataSet(ds.get());
    b.setKeyColumn(FId);
    b.setSaver([](zdb::DataSet& d) { return DM1->Save(d, kWeg); });
    b.bind(FName, "NAME", ValueKind::text(20));
    b.bind(FDatum, "DATUM", ValueKind::date());
    b.showRow(1, 0);   // Alpha in column 1
    b.showRow(3, 2);   // Gamma in column 3; column 2 holds no record yet
    EXPECT_EQ(spalten.cell(1, FName), "Alpha");
    EXPECT_EQ(spalten.cell(1, FDatum), "01.03.2026");
    EXPECT_EQ(spalten.cell(3, FId), "3");
    EXPECT_EQ(b.rowOfKey(3), 3);
    spalten.show();
    QApplication::setActiveWindow(&spalten);

    other("UPDATE TGRIDDATEN SET NAME = 'Alpha AG' WHERE ID = 1");
    TypeOverCell(&spalten, 1, FDatum, "1.2.27");       // grid column 1, grid row of the date
    EXPECT_EQ(spalten.cell(1, FDatum), "01.02.2027");
    EXPECT_EQ(b.changedCells(1), QList<int>{FDatum});
    EXPECT_EQ(b.columnName(FDatum), "DATUM");
    MsgBox::clearShown();
    TypeOverCell(&spalten, 3, FDatum, "31.02.2026");    // refused where typed, kept to be mended
    EXPECT_EQ(MsgBox::shownTexts(), QStringList{ValueKind::badDateText("31.02.2026")});
    EXPECT_EQ(spalten.cell(3, FDatum), "31.02.2026");
    TypeOverCell(&spalten, 3, FDatum, "1.1.26");
    TypeIntoCell(&spalten, 2, FName, "Epsilon");          // a new record in the empty column
    EXPECT_EQ(b.changedRows(), (QList<int>{1, 2, 3}));

    ASSERT_TRUE(b.save());
    EXPECT_EQ(stored(1, "DATUM"), "01.02.2027");
    EXPECT_EQ(stored(1, "NAME"), "Alpha AG");             // the other workstation's change stays
    EXPECT_EQ(stored(3, "DATUM"), "01.01.2026");
    EXPECT_EQ(count("NAME = 'Epsilon'"), 1);
    EXPECT_FALSE(spalten.cell(2, FId).isEmpty());          // the new record got its key
    EXPECT_FALSE(b.isModified());
}
