#include "core/data/DM1.h"
#include "core/data/DmMabDb.h"
#include "core/messages/MessAlgText.h"
#include "core/data/Settings.h"
#include "platform/MsgBox.h"
#include "support/AppFixture.h"

using zdb::Value;

TEST_F(Dm1Test, NextIdStaysAboveRowsWrittenWithKeysOfTheirOwn)
{
    EXPECT_EQ(dm->NextId("WOCDATEN", "WOC_ID"), 1);   // an empty table
    EXPECT_EQ(dm->NextId("WOCDATEN", "WOC_ID"), 2);   // taken, though no row has it
    // Rows that came in another way (an import, an older program): the sequence is lifted past them.
    zdb::Transaction tr(*db);
    zdb::execute(tr, "INSERT INTO WOCDATEN VALUES (41, '2026-01-01', '2026-12-31', 42)");
    tr.commit();
    EXPECT_EQ(dm->NextId("WOCDATEN", "WOC_ID"), 42);
    // A block of keys: all of them above the highest row, and the next take above the block.
    zdb::Transaction tr2(*db);
    zdb::execute(tr2, "INSERT INTO WOCDATEN VALUES (100, '2027-01-01', '2027-12-31', 42)");
    tr2.commit();
    EXPECT_EQ(dm->NextId("WOCDATEN", "WOC_ID", 10), 101);
    EXPECT_EQ(dm->NextId("WOCDATEN", "WOC_ID"), 111);
    // Another attachment's transaction takes its own keys from the same sequence.
    zdb::Transaction fremd(*db);
    EXPECT_EQ(TDM1::NextId(fremd, "WOCDATEN", "WOC_ID"), 112);
    fremd.commit();
    // The cost tables share one sequence per family; names that are no table's are refused.
    EXPECT_EQ(TDM1::KeySequence("P4711KOSTEN"), "PKO_GEN");
    EXPECT_EQ(TDM1::KeySequence("J2026KOSTEN"), "JKO_GEN");
    EXPECT_EQ(TDM1::KeySequence("GLZ26DATEN"), "GLZ26_GEN");
    EXPECT_THROW(dm->NextId("WOCDATEN; DROP", "WOC_ID"), zdb::Error);
}

TEST_F(Dm1Test, FailedApplyKeepsBothRowsCachedAndWritesNeither)
{
    zdb::DataSet ds(dm->IB1, "test");
    ds.setSelectSql("SELECT * FROM SYSDATEN ORDER BY SYS_ID");
    ds.setUpdateTable("SYSDATEN", "SYS_ID", {"SYS_ID", "SYS_PARWERT"});
    ds.open();
    const int before = ds.rowCount();
    ds.append();
    ds.setField("SYS_ID", 500);
    ds.setField("SYS_PARWERT", "neu");
    ds.post();
    ds.append();
    ds.setField("SYS_ID", 10);  // exists already: key violation
    ds.post();

    EXPECT_FALSE(dm->Save(ds));
    EXPECT_EQ(MsgBox::shownTexts(), QStringList{AlgMeldungText(3)});
    EXPECT_EQ(MsgBox::shown().first().kind, MsgBox::Kind::Error);
    EXPECT_TRUE(ds.hasPendingUpdates());
    EXPECT_EQ(ds.rowCount(), before + 2);

    // A later, unrelated commit of IB1 must not make the first row durable.
    dm->IB1.commitRetaining();
    zdb::Transaction check(*db);
    EXPECT_EQ(zdb::selectValue(check, "SELECT COUNT(*) FROM SYSDATEN WHERE SYS_ID = 500").toInt(), 0);

    // Mended, the next save applies both edits.
    ds.setRecNo(ds.rowCount() - 1);
    ds.setField("SYS_ID", 501);
    ds.post();
    EXPECT_TRUE(dm->Save(ds));
    check.commit();
    EXPECT_EQ(zdb::selectValue(check, "SELECT COUNT(*) FROM SYSDATEN WHERE SYS_ID IN (500, 501)").toInt(), 2);
}

TEST_F(Dm1Test, ConflictingUpdateShowsX3AtOnceAndKeepsTheEdit)
{
    auto other = tdb->attach();
    zdb::Transaction otr(*other);
    zdb::execute(otr, "UPDATE SYSDATEN SET SYS_PARWERT = 'andere' WHERE SYS_ID = 10");

    EXPECT_FALSE(Settings::write(10, "meine"));
    EXPECT_EQ(MsgBox::shownTexts(), QStringList{AlgMeldungText(3)});
    EXPECT_EQ(Settings::text(10), "meine");   // the edit stays in the dataset
    EXPECT_TRUE(dm->IBQSys.hasPendingUpdates());

    otr.rollback();
    EXPECT_TRUE(dm->Save(dm->IBQSys));
    zdb::Transaction check(*db);
    EXPECT_EQ(zdb::selectValue(check, "SELECT SYS_PARWERT FROM SYSDATEN WHERE SYS_ID = 10").toString(), "meine");
}

TEST_F(Dm1Test, SettingsReadersApplyTheirFallbacks)
{
    zdb::Transaction tr(*db);
    zdb::execute(tr, "UPDATE SYSDATEN SET SYS_PARWERT = '' WHERE SYS_ID = 11");
    zdb::execute(tr, "UPDATE SYSDATEN SET SYS_PARWERT = '2024' WHERE SYS_ID = 60");
    zdb::execute(tr, "UPDATE SYSDATEN SET SYS_PARWERT = 'zwei' WHERE SYS_ID = 61");
    zdb::execute(tr, "UPDATE SYSDATEN SET SYS_PARWERT = '7,7' WHERE SYS_ID = 24");
    zdb::execute(tr, "DELETE FROM SYSDATEN WHERE SYS_ID = 25");
    tr.commit();
    dm->IBQSys.open();

    struct Case { int nr; bool exists; const char* text; int asInt; double asDouble; };
    const Case cases[] = {
        {7, false, "", -1, -1.0},     // no such row
        {25, false, "", -1, 0.70},    // row removed: the reader's fallback
        {10, true, "", -1, -1.0},     // null
        {11, true, "", -1, -1.0},     // empty text
        {60, true, "2024", 2024, 2024.0},
        {61, true, "zwei", -1, -1.0}, // not a number
        {24, true, "7,7", -1, 7.7},   // comma as separator; not a whole number
    };
    for (const Case& c : cases) {
        EXPECT_EQ(Settings::rowExists(c.nr), c.exists) << c.nr;
        EXPECT_EQ(Settings::text(c.nr), c.text) << c.nr;
        EXPECT_EQ(Settings::toInt(c.nr, -1), c.asInt) << c.nr;
        EXPECT_DOUBLE_EQ(Settings::toDouble(c.nr, c.nr == 25 ? 0.70 : -1.0), c.asDouble) << c.nr;
    }
    // A missing row is never created.
    EXPECT_FALSE(Settings::write(7, "x"));
    zdb::Transaction check(*db);
    EXPECT_EQ(zdb::selectValue(check, "SELECT COUNT(*) FROM SYSDATEN WHERE SYS_ID IN (7, 25)").toInt(), 0);
}

TEST_F(Dm1Test, SavingOneSettingWritesThatRowAndCommits)
{
    EXPECT_TRUE(Settings::write(12, "8000 Zürich"));
    EXPECT_TRUE(MsgBox::shown().isEmpty());
    auto other = tdb->attach();
    zdb::Transaction check(*other);
    EXPECT_EQ(zdb::selectValue(check, "SELECT SYS_PARWERT FROM SYSDATEN WHERE SYS_ID = 12").toString(), "8000 Zürich");
    EXPECT_EQ(zdb::selectValue(check, "SELECT COUNT(*) FROM SYSDATEN WHERE SYS_PARWERT IS NOT NULL").toInt(), 1);
}

TEST_F(Dm1Test, WeeklyHoursComeFromTheFirstPeriodContainingTheDay)
{
    zdb::DataSet& w = dm->IBQWoc;
    w.open();
    auto add = [&](QDate from, QDate to, const char* hours) {
        w.append();
        w.setField("WOC_SDATUM", from);
        w.setField("WOC_EDATUM", to);
        w.setField("WOC_STD", Decimal::parse(hours));
        ASSERT_TRUE(w.post());
    };
    add(QDate(2025, 1, 1), QDate(2025, 12, 31), "42");
    add(QDate(2026, 1, 1), QDate(2026, 12, 31), "40.5");
    add(QDate(2026, 6, 1), QDate(2026, 6, 30), "30");  // overlaps: the earlier period wins
    EXPECT_EQ(w.value(0, "WOC_ID").toInt(), 1);
    EXPECT_EQ(w.value(2, "WOC_ID").toInt(), 3);

    struct Case { QDate day; const char* hours; };
    const Case cases[] = {{QDate(2025, 1, 1), "42.00"}, {QDate(2025, 12, 31), "42.00"},
                          {QDate(2026, 6, 15), "40.50"}, {QDate(2024, 12, 31), nullptr}, {QDate(2027, 1, 1), nullptr}};
    for (const Case& c : cases) {
        auto h = dm->WochenStunden(c.day);
        if (!c.hours) EXPECT_FALSE(h.has_value()) << c.day.toString().toStdString();
        else { ASSERT_TRUE(h.has_value()); EXPECT_EQ(h->toString(), c.hours); }
    }
}

TEST_F(Dm1Test, KeyAndNameProcedures)
{
    auto [id, name] = dm->NeuId("SEG_NEU");
    EXPECT_EQ(id, 2);
    EXPECT_EQ(name, "Gruppe 2");
    EXPECT_FALSE(dm->NamTest("BEN_NAM_TST", 5, "Admin"));  // letter case does not count
    EXPECT_FALSE(dm->NamTest("BEN_NAM_TST", 5, "  "));
    EXPECT_TRUE(dm->NamTest("BEN_NAM_TST", 1, "admin"));   // its own name
    EXPECT_FALSE(dm->DelTest("SEG_DEL_TST", 1));
    EXPECT_FALSE(dm->AttachedUsers().isEmpty());
}

TEST_F(Dm1Test, AbsenceColoursAndStoredColourForm)
{
    // $00BBGGRR: red in the lowest byte.
    EXPECT_EQ(Settings::colorFromStored(0x000000FF), QColor(255, 0, 0));
    EXPECT_EQ(Settings::colorFromStored(0x00FF0000), QColor(0, 0, 255));
    EXPECT_EQ(Settings::colorToStored(QColor(0x12, 0x34, 0x56)), 0x563412);
    TDBMab mab(*dm);
    EXPECT_EQ(mab.IBQAAbt.rowCount(), 9);
    EXPECT_EQ(mab.AbsenzFarbe(5, Qt::blue), QColor(0, 0, 255));
    EXPECT_EQ(mab.AbsenzFarbe(42, Qt::blue), QColor(Qt::blue));
    ASSERT_TRUE(mab.IBQAbt.locate("ABT_ID", 5));
    mab.IBQAbt.setField("ABT_FARBE", Settings::colorToStored(Qt::green));
    EXPECT_TRUE(mab.IBQAbt.post());
    EXPECT_EQ(mab.AbsenzFarbe(5, Qt::blue), QColor(Qt::green));
    EXPECT_EQ(mab.IBQAAbt.value(5, "ABT_FARBE").toInt(), Settings::colorToStored(Qt::green));
}

TEST_F(Dm1Test, CatalogueValuesForEmptySettingsAndNumbersWithAPoint)
{
    EXPECT_EQ(Settings::textOrDefault(25), "0.75");
    EXPECT_EQ(Settings::textOrDefault(60), "1999");
    EXPECT_EQ(Settings::textOrDefault(10), "");
    EXPECT_TRUE(Settings::writeNumber(24, Decimal::parse("7,70")));
    EXPECT_EQ(Settings::text(24), "7.70");
    int count = 0;
    const Settings::Def* defs = Settings::catalogue(&count);
    for (int i = 0; i < count; ++i) EXPECT_TRUE(Settings::rowExists(defs[i].nr)) << defs[i].nr;
}

TEST_F(Dm1Test, SavingARowThatAnotherUserDeletedIsNotASuccess)
{
    zdb::DataSet& w = dm->IBQWoc;
    w.open();
    w.append();
    w.setField("WOC_SDATUM", QDate(2026, 1, 1));
    w.setField("WOC_EDATUM", QDate(2026, 12, 31));
    w.setField("WOC_STD", Decimal::parse("42"));
    ASSERT_TRUE(w.post());

    auto other = tdb->attach();
    zdb::Transaction otr(*other);
    zdb::execute(otr, "DELETE FROM WOCDATEN");
    otr.commit();

    w.setField("WOC_STD", Decimal::parse("40"));
    EXPECT_FALSE(w.post());
    // Without a window's own "gelöscht" text the message is X-3; the row has left the dataset
    // and no row is current, so no later edit can land on another row.
    EXPECT_EQ(MsgBox::shownTexts(), QStringList{AlgMeldungText(3)});
    EXPECT_FALSE(w.hasPendingUpdates());
    EXPECT_EQ(w.recNo(), -1);
    EXPECT_EQ(w.rowCount(), 0);
    // With the window's text, that text is shown instead.
    MsgBox::clearShown();
    w.append();
    w.setField("WOC_SDATUM", QDate(2027, 1, 1));
    w.setField("WOC_EDATUM", QDate(2027, 12, 31));
    w.setField("WOC_STD", Decimal::parse("42"));
    ASSERT_TRUE(w.post());
    zdb::execute(otr, "DELETE FROM WOCDATEN");
    otr.commit();
    w.setField("WOC_STD", Decimal::parse("38"));
    EXPECT_EQ(dm->RunSave([&w] { w.applyUpdates(); }, "gelöscht"), TDM1::SaveResult::RowGone);
    EXPECT_EQ(MsgBox::shownTexts(), QStringList{"gelöscht"});
}

TEST_F(Dm1Test, ASaveUnitLeavesNothingOfAFailedSave)
{
    zdb::DataSet& w = dm->IBQWoc;
    w.open();
    auto other = tdb->attach();
    zdb::Transaction lock(*other);
    zdb::execute(lock, "INSERT INTO WOCDATEN VALUES (7, '2026-01-01', '2026-12-31', 40)");
    // Two rows written in one unit; the second meets the other workstation's row.
    const auto r = dm->RunSave([&] {
        zdb::execute(dm->IB1, "INSERT INTO WOCDATEN VALUES (6, '2025-01-01', '2025-12-31', 42)");
        zdb::execute(dm->IB1, "INSERT INTO WOCDATEN VALUES (7, '2026-01-01', '2026-12-31', 42)");
    });
    EXPECT_EQ(r, TDM1::SaveResult::Failed);
    EXPECT_EQ(MsgBox::shownTexts(), QStringList{AlgMeldungText(3)});
    lock.rollback();
    dm->IB1.commitRetaining();   // a later commit makes nothing of it durable
    zdb::Transaction check(*db);
    EXPECT_EQ(zdb::selectValue(check, "SELECT COUNT(*) FROM WOCDATEN").toInt(), 0);
}
