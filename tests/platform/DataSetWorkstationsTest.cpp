// The dataset class on a database that two workstations share: what an apply writes, and what
// it says, when the other workstation changed, deleted or holds the row meanwhile.
#include "platform/db/DataSet.h"
#include "platform/db/Savepoint.h"
#include "platform/db/WithoutAfterPost.h"
#include "support/TestDatabase.h"
#include <functional>

using namespace zdb;

namespace {

// What one save came to, as sichern() sorts it: applyUpdates() returned, it threw an Error that is
// no missing row, or it threw one whose isRowMissing() holds.
enum class Ausgang { Gesichert, Geaendert, Geloescht };

// The expectations compare these words instead of the enum values, so a failed one prints
// "geaendert" and not a bare number.
const char* text(Ausgang a)
{
    switch (a) {
    case Ausgang::Gesichert: return "gesichert";
    case Ausgang::Geaendert: return "geaendert";
    case Ausgang::Geloescht: return "geloescht";
    }
    // Reached only by a value outside the three enumerators; it keeps a return on every path.
    return "";
}

class DataSetWorkstationsTest : public DbTest {
protected:
    void SetUp() override
    {
        // The base runs first because the lines below already use its tdb and db.
        DbTest::SetUp();
        other = tdb->attach();
        // The dataset keeps working on this transaction, so it has to exist before ds and outlive
        // it; TearDown() takes them down the other way round.
        tr1 = std::make_unique<Transaction>(*db);
        ds = std::make_unique<DataSet>(*tr1, "seg");
        ds->setSelectSql("SELECT * FROM SEGDATEN ORDER BY SEG_ID");
        ds->setUpdateTable("SEGDATEN", "SEG_ID", {"SEG_ID", "SEG_NAME", "SEG_MR1", "SEG_MB1"});
        anfang();
    }
    void TearDown() override
    {
        // Done by hand because the members' own destructors run only after TearDown(), when the
        // base has already put its part away.
        ds.reset();
        tr1.reset();
        other.reset();
        DbTest::TearDown();
    }
    // Groups 2 and 3 as every case starts from, read by this workstation.
    void anfang()
    {
        // The rows are written over the other attachment and committed before ds->open() reads
        // them here. Group 1 is left alone, so the dataset holds three rows: 1, 2 and 3.
        Transaction tr(*other);
        execute(tr, "DELETE FROM SEGDATEN WHERE SEG_ID > 1");
        // SEG_MB1 is NULL on purpose: one case edits that very column, so the old value to be
        // compared is a null. Group 3 is the neighbour that must come through the edit cases
        // unchanged.
        execute(tr, "INSERT INTO SEGDATEN (SEG_ID, SEG_NAME, SEG_MR1, SEG_MB1) VALUES (2, 'Zeichner', 'T', NULL)");
        execute(tr, "INSERT INTO SEGDATEN (SEG_ID, SEG_NAME, SEG_MR1, SEG_MB1) VALUES (3, 'Planer', 'F', 'F')");
        tr.commit();
        tr1->commitRetaining();
        ds->open();
    }

    // One save as the program runs it: a unit that is committed when the apply succeeds.
    Ausgang sichern()
    {
        try {
            // unit.commit() is reached only when applyUpdates() returns. An Error leaves this
            // scope before it, so a refused save is not committed.
            Savepoint unit(*tr1);
            ds->applyUpdates();
            unit.commit();
            return Ausgang::Gesichert;
        } catch (const Error& e) {
            // Asked first, so that the expectation below applies only to the remaining errors. One
            // that is no conflict either fails the test there with its message, though the
            // function still returns Geaendert.
            if (e.isRowMissing()) return Ausgang::Geloescht;
            EXPECT_TRUE(e.isConflict()) << e.message().toStdString();
            return Ausgang::Geaendert;
        }
    }
    QString gespeichert(const char* spalte, int id = 2)
    {
        // Reads in a transaction of its own, not through ds or tr1, so it shows what is committed
        // and not what the dataset merely holds. The column name has to go into the text because a
        // parameter can stand only for a value.
        Transaction t(*db);
        const Value v = selectValue(t, QString("SELECT %1 FROM SEGDATEN WHERE SEG_ID = ?").arg(spalte), {id});
        // Keeps a null apart from an empty text; the case table writes "<null>" for the same
        // reason.
        return v.isNull() ? "<null>" : v.toString();
    }
    int anzahl(int id)
    {
        Transaction t(*db);
        return int(selectValue(t, "SELECT COUNT(*) FROM SEGDATEN WHERE SEG_ID = ?", {id}).toInt());
    }

    // Declared in the order they depend on each other: destruction runs backwards, so the dataset
    // goes before its transaction.
    std::unique_ptr<Database> other;
    std::unique_ptr<Transaction> tr1;
    std::unique_ptr<DataSet> ds;
};

} // namespace

TEST_F(DataSetWorkstationsTest, EditsMeetingChangesOfTheOtherWorkstation)
{
    // One encounter on group 2. A null name marks the case in which the row is gone at the end,
    // and the loop then checks for its absence instead of its values.
    struct Fall {
        const char* warum;
        const char* andere;       // what the other workstation does to group 2
        bool haeltSperre;         // ... without committing until after the first save
        std::function<void(DataSet&)> hier;
        Ausgang erste, zweite;    // the first save, and the one after it
        const char *name, *mr1, *mb1;   // group 2 at the end
    };
    // Makes the edit most cases share. Only the pointer is captured, which holds because the
    // callers pass string literals.
    auto name = [](const char* n) { return [n](DataSet& d) { d.setField("SEG_NAME", n); }; };
    const Fall faelle[] = {
        {"different columns: both stay", "UPDATE SEGDATEN SET SEG_MB1 = 'T' WHERE SEG_ID = 2", false, name("Konstrukteure"),
         Ausgang::Gesichert, Ausgang::Gesichert, "Konstrukteure", "T", "T"},
        {"a null read before counts as its old value", "UPDATE SEGDATEN SET SEG_NAME = 'Andere' WHERE SEG_ID = 2", false,
         [](DataSet& d) { d.setField("SEG_MB1", "T"); }, Ausgang::Gesichert, Ausgang::Gesichert, "Andere", "T", "T"},
        {"same column: X-3, then the second save wins knowingly",
         "UPDATE SEGDATEN SET SEG_NAME = 'Andere', SEG_MR1 = 'F' WHERE SEG_ID = 2", false, name("Konstrukteure"),
         Ausgang::Geaendert, Ausgang::Gesichert, "Konstrukteure", "F", "<null>"},
        {"held by the other: X-3; its commit of another column is kept by the second save",
         "UPDATE SEGDATEN SET SEG_MB1 = 'T' WHERE SEG_ID = 2", true, name("Konstrukteure"), Ausgang::Geaendert,
         Ausgang::Gesichert, "Konstrukteure", "T", "T"},
        {"held by the other on the same column: the second save does not write stale values over it",
         "UPDATE SEGDATEN SET SEG_NAME = 'Andere' WHERE SEG_ID = 2", true, name("Konstrukteure"), Ausgang::Geaendert,
         Ausgang::Geaendert, "Andere", "T", "<null>"},
        {"row deleted: gone, and no other row written", "DELETE FROM SEGDATEN WHERE SEG_ID = 2", false,
         name("Konstrukteure"), Ausgang::Geloescht, Ausgang::Gesichert, nullptr, nullptr, nullptr},
    };
    // The order matters: fresh rows are read, then the other workstation changes group 2, and only
    // then is it edited here. The edit therefore starts from values that are already out of date.
    for (const Fall& f : faelle) {
        SCOPED_TRACE(f.warum);
        anfang();
        Transaction otr(*other);
        execute(otr, f.andere);
        // Without this commit the other workstation's change stays open and holds the row during
        // the first save.
        if (!f.haeltSperre) otr.commit();
        ASSERT_TRUE(ds->locate("SEG_ID", 2));
        f.hier(*ds);
        EXPECT_STREQ(text(sichern()), text(f.erste));
        // Let go between the two saves. With SEG_MB1 = 'T' held, the first save is refused; after
        // this commit the second writes only the name, and the row ends as Konstrukteure, T, T.
        if (f.haeltSperre) otr.commit();
        EXPECT_STREQ(text(sichern()), text(f.zweite));
        // For the lock on the same column: the first save met an uncommitted change, the second
        // meets the committed 'Andere' for the first time, and only the third may overwrite it.
        if (f.zweite == Ausgang::Geaendert) EXPECT_STREQ(text(sichern()), text(Ausgang::Gesichert));
        // The first save reported the row as gone. The second succeeds because nothing is left to
        // write, which the last check in this branch confirms.
        if (!f.name) {
            EXPECT_EQ(anzahl(2), 0);
            EXPECT_FALSE(ds->locate("SEG_ID", 2));
            EXPECT_EQ(ds->recNo(), -1);   // no row current: nothing falls to row 0
            EXPECT_FALSE(ds->hasPendingUpdates());
        } else if (f.zweite == Ausgang::Geaendert) {
            // Told twice, the user's edit is written by the third save.
            EXPECT_EQ(gespeichert("SEG_NAME"), "Konstrukteure");
        } else {
            EXPECT_EQ(gespeichert("SEG_NAME"), f.name);
            EXPECT_EQ(gespeichert("SEG_MR1"), f.mr1);
            EXPECT_EQ(gespeichert("SEG_MB1"), f.mb1);
        }
        // An update that hit the wrong row would show in the neighbour.
        EXPECT_EQ(gespeichert("SEG_NAME", 3), "Planer");
        EXPECT_EQ(gespeichert("SEG_MR1", 3), "F");
    }
}

TEST_F(DataSetWorkstationsTest, AfterX3TheRowShowsTheStoredValuesWithTheEditOnTop)
{
    // The other workstation changes the column edited here and one that is not. The first causes
    // the refusal; the second shows whether the stored row was read again.
    Transaction otr(*other);
    execute(otr, "UPDATE SEGDATEN SET SEG_NAME = 'Andere', SEG_MB1 = 'T' WHERE SEG_ID = 2");
    otr.commit();
    ASSERT_TRUE(ds->locate("SEG_ID", 2));
    ds->setField("SEG_NAME", "Konstrukteure");
    EXPECT_STREQ(text(sichern()), text(Ausgang::Geaendert));
    // Finds the row by key again and does not rely on where the refused save left the dataset.
    ASSERT_TRUE(ds->locate("SEG_ID", 2));
    EXPECT_EQ(ds->field("SEG_NAME").toString(), "Konstrukteure");
    EXPECT_EQ(ds->field("SEG_MB1").toString(), "T");
    EXPECT_TRUE(ds->hasPendingUpdates());
    // The edit shows in the dataset only; the refused save left the stored name as it was.
    EXPECT_EQ(gespeichert("SEG_NAME"), "Andere");
}

TEST_F(DataSetWorkstationsTest, DeletesFindTheirRowByAllItsValues)
{
    struct Fall {
        const char* warum;
        const char* andere;
        Ausgang erste;
        bool zurueck;   // the row is back in the dataset for a second, knowing delete
    };
    // The first statement gives group 3 the name it already has, so group 2 stays untouched and
    // the same loop can serve the plain delete.
    const Fall faelle[] = {
        {"unchanged: deleted", "UPDATE SEGDATEN SET SEG_NAME = 'Planer' WHERE SEG_ID = 3", Ausgang::Gesichert, false},
        {"changed meanwhile: X-3, the row comes back as stored", "UPDATE SEGDATEN SET SEG_MB1 = 'T' WHERE SEG_ID = 2",
         Ausgang::Geaendert, true},
        {"deleted meanwhile: what the user wanted holds", "DELETE FROM SEGDATEN WHERE SEG_ID = 2", Ausgang::Gesichert, false},
    };
    for (const Fall& f : faelle) {
        SCOPED_TRACE(f.warum);
        anfang();
        Transaction otr(*other);
        execute(otr, f.andere);
        otr.commit();
        ASSERT_TRUE(ds->locate("SEG_ID", 2));
        // Takes the row out of the dataset only; the stored row is not deleted until sichern()
        // applies it.
        ds->remove();
        EXPECT_STREQ(text(sichern()), text(f.erste));
        // Besides checking whether the row is back, a hit makes it the current row for the field()
        // and remove() calls below.
        EXPECT_EQ(ds->locate("SEG_ID", 2), f.zurueck);
        if (f.zurueck) {
            EXPECT_EQ(anzahl(2), 1);
            EXPECT_EQ(ds->field("SEG_MB1").toString(), "T");
            // The refused delete is not kept for later: the row must be removed again before a
            // save deletes it.
            EXPECT_FALSE(ds->hasPendingUpdates());
            ds->remove();
            EXPECT_STREQ(text(sichern()), text(Ausgang::Gesichert));
        }
        EXPECT_EQ(anzahl(2), 0);
        EXPECT_EQ(anzahl(3), 1);
    }
}

TEST_F(DataSetWorkstationsTest, FreshReadByKeyFindsNewRowsAndLosesGoneOnes)
{
    // One commit brings a new, a missing and a changed row, while the dataset still holds the rows
    // read in SetUp().
    Transaction otr(*other);
    execute(otr, "INSERT INTO SEGDATEN (SEG_ID, SEG_NAME) VALUES (4, 'Neu')");
    execute(otr, "DELETE FROM SEGDATEN WHERE SEG_ID = 3");
    execute(otr, "UPDATE SEGDATEN SET SEG_NAME = 'Andere' WHERE SEG_ID = 2");
    otr.commit();
    EXPECT_TRUE(ds->fetchRow(4));
    EXPECT_EQ(ds->field("SEG_NAME").toString(), "Neu");
    // A key that is gone also takes the row out of the list read earlier: no row is current
    // afterwards, and locate() no longer finds it.
    EXPECT_FALSE(ds->fetchRow(3));
    EXPECT_EQ(ds->recNo(), -1);
    EXPECT_FALSE(ds->locate("SEG_ID", 3));
    EXPECT_TRUE(ds->fetchRow(2));
    EXPECT_EQ(ds->field("SEG_NAME").toString(), "Andere");
    // Values taken over by a fresh read are not the user's edits, so there is nothing to save.
    EXPECT_FALSE(ds->hasPendingUpdates());
}

TEST_F(DataSetWorkstationsTest, ALazilyOpenedDataSetReadsAtItsFirstUseAndSavesAsAnyOther)
{
    // Open but not loaded: the rows are fetched only when something asks for them, so a change
    // committed before that moment must be seen.
    ds->openLazily();
    EXPECT_TRUE(ds->isOpen());
    EXPECT_FALSE(ds->isLoaded());
    {
        Transaction otr(*other);
        execute(otr, "UPDATE SEGDATEN SET SEG_NAME = 'Bauzeichner' WHERE SEG_ID = 2");
        otr.commit();
    }
    tr1->commitRetaining();
    ds->refresh();   // nothing read yet: nothing to read again
    EXPECT_FALSE(ds->isLoaded());

    // The first question reads the rows as they are then, and stands on the first row as open() does.
    EXPECT_EQ(ds->field("SEG_ID").toInt(), 1);
    // The field() call above did the reading; no open() was needed.
    EXPECT_TRUE(ds->isLoaded());
    EXPECT_EQ(ds->rowCount(), 3);
    ASSERT_TRUE(ds->locate("SEG_ID", 2));
    EXPECT_EQ(ds->field("SEG_NAME").toString(), "Bauzeichner");

    // An edit made on the lazily read row meets the other workstation as every other does.
    {
        Transaction otr(*other);
        execute(otr, "UPDATE SEGDATEN SET SEG_MB1 = 'T' WHERE SEG_ID = 2");
        otr.commit();
    }
    ds->edit();
    ds->setField("SEG_MR1", "F");
    EXPECT_STREQ(text(sichern()), text(Ausgang::Gesichert));
    EXPECT_EQ(gespeichert("SEG_MR1"), "F");
    // Set by the other workstation after the lazy read. The save wrote SEG_MR1 alone, so this
    // value survives.
    EXPECT_EQ(gespeichert("SEG_MB1"), "T");
    EXPECT_EQ(gespeichert("SEG_NAME"), "Bauzeichner");

    // An edit on a dataset that has not been read yet reads it first.
    ds->openLazily();
    // No locate() here: the read this call triggers stands on the first row, so the edit lands on
    // group 1, which the last check looks up.
    ds->edit();
    ds->setField("SEG_NAME", "Administratoren neu");
    EXPECT_STREQ(text(sichern()), text(Ausgang::Gesichert));
    EXPECT_EQ(gespeichert("SEG_NAME", 1), "Administratoren neu");
}

TEST_F(DataSetWorkstationsTest, AWindowsOwnSaveGivesTheModulesAfterPostBackAlsoWhenItThrows)
{
    // Counts the handler's calls. Inside this test the name hides the fixture's method
    // gespeichert().
    int gespeichert = 0;
    ds->afterPost = [&](DataSet&) { ++gespeichert; return true; };
    // A save of the window's own that ends in an error the program's guard takes (a lost
    // connection): the module saves the next post again.
    EXPECT_THROW(
        {
            WithoutAfterPost ohne(*ds);
            EXPECT_TRUE(ds->locate("SEG_ID", 2));
            ds->setField("SEG_NAME", "Neu");
            ds->post();
            EXPECT_EQ(gespeichert, 0);
            throw Error("Die Verbindung zur Datenbank ist unterbrochen.");
        },
        Error);
    // Drops the edit of group 2 left by the failed save, so that the next post concerns group 3
    // alone.
    ds->cancelUpdates();
    ASSERT_TRUE(ds->locate("SEG_ID", 3));
    ds->setField("SEG_NAME", "Andere");
    ds->post();
    // Exactly one: the guard's destructor ran while the error left the block and put the handler
    // back, and the post made under the guard was not counted afterwards.
    EXPECT_EQ(gespeichert, 1);
}
