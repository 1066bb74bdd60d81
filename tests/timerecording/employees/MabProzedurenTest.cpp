/*
 * Runs the database's own checks on employee and department data against a small set of rows with
 * known answers. The fixture builds two departments, three employees and the time tables, then
 * gives one employee a recorded line. One test asks the name and number check directly through
 * SQL. The other goes through the data module and changes rows between its calls, so its
 * expectations depend on the order of the steps.
 */
#include "core/data/DM1.h"
#include "core/data/DmZefDb.h"
#include "support/AppFixture.h"

namespace {

// The checks of the employee data, as the employee window asks them.
class MabProzedurenTest : public Dm1Test {
protected:
    void SetUp() override
    {
        Dm1Test::SetUp();
        // The global and the member share one object, built only after the base class has set up
        // dm.
        DBZef = zef = new TDBZef(*dm);
        ausfuehren("UPDATE SYSDATEN SET SYS_PARWERT = '2025' WHERE SYS_ID = 60");
        ausfuehren("UPDATE SYSDATEN SET SYS_PARWERT = '2026' WHERE SYS_ID = 61");
        dm->IBQSys.open();
        ausfuehren("INSERT INTO GRPDATEN (GRP_ID, GRP_NAME) VALUES (1, 'Planung')");
        ausfuehren("INSERT INTO GRPDATEN (GRP_ID, GRP_NAME) VALUES (2, 'Bau')");
        ausfuehren("INSERT INTO MABDATEN (MAB_ID, MAB_NAME, MAB_PERNR, MAB_GRPID) VALUES (1, 'Amsler Anna', '100', 1)");
        ausfuehren("INSERT INTO MABDATEN (MAB_ID, MAB_NAME, MAB_PERNR, MAB_GRPID) VALUES (2, 'Brunner Beat', '200', 2)");
        ausfuehren("INSERT INTO MABDATEN (MAB_ID, MAB_NAME, MAB_PERNR, MAB_GRPID) VALUES (3, 'Chappuis Carl', '300', 2)");
        // Runs after the employees are inserted and before the first insert into P25DATEN, which
        // needs the table to exist.
        zef->CheckZeitErfassTabellen(true, true);
        // Amsler has recorded a line; Brunner is only pre-filled.
        ausfuehren("INSERT INTO P25DATEN (ZPO_ID, ZPO_PERNR, ZPO_KW, ZPO_POS, ZPO_TMO) VALUES (1, '100', 3, 0, 8)");
    }
    void TearDown() override
    {
        // The object was built on dm, so it goes before the base teardown, and the global is
        // cleared so that it does not dangle.
        delete zef;
        DBZef = zef = nullptr;
        Dm1Test::TearDown();
    }
    void ausfuehren(const QString& sql, const std::vector<zdb::Value>& p = {})
    {
        zdb::execute(dm->IB1, sql, p);
        dm->IB1.commitRetaining();
    }
    int datTest(int id, const QString& name, const QString& perNr)
    {
        // ERR adds up: 1 for the name, 2 for the number, so 3 means both are refused and 0 means
        // neither.
        return int(zdb::selectValue(dm->IB1, "SELECT ERR FROM MAB_DAT_TST(?, ?, ?)", {id, name, perNr}).toInt());
    }
    TDBZef* zef = nullptr;
};

TEST_F(MabProzedurenTest, NamesAndPersonnelNumbers)
{
    struct Fall { int id; const char* name; const char* perNr; int err; const char* warum; };
    // The id tells the check which row is the employee's own: 2 may keep number 200, but 100
    // belongs to employee 1 and gives 2.
    const Fall faelle[] = {
        {2, "Brunner Beat", "200", 0, "unchanged"},
        {2, "amsler anna ", "200", 1, "another's name, whatever its case"},
        {2, "Brunner Beat", "100", 2, "another's number"},
        {2, "Brunner Beat", "100  ", 2, "another's number with trailing blanks"},
        {2, "Amsler Anna", "100", 3, "both"},
        {2, "Brunner Beat", "", 2, "empty number"},
        {2, "Brunner Beat", "1234567890123", 2, "longer than the time tables hold"},
        {2, "Brunner Beat", "201", 0, "a new number where nothing is recorded yet"},
        {1, "Amsler Anna", "101", 2, "a new number would orphan the recorded weeks"},
        {1, "Amsler Anna", "100", 0, "keeping the recorded number"},
        {99, "Neu", "14:23:05", 0, "a new employee with the number of its creation time"},
    };
    for (const Fall& f : faelle) {
        SCOPED_TRACE(f.warum);
        EXPECT_EQ(datTest(f.id, f.name, f.perNr), f.err);
    }
}

TEST_F(MabProzedurenTest, DeleteTestsAndDepartmentNames)
{
    auto ok = [&](const char* proc, int id) { return DM1->DelTest(proc, id); };
    EXPECT_FALSE(ok("MAB_DEL_TST", 1));   // has a time line
    EXPECT_TRUE(ok("MAB_DEL_TST", 2));    // only pre-filled week rows
    // Status 1 on a single week row is enough to turn the answer just given for employee 2.
    ausfuehren("UPDATE Z25DATEN SET ZEF_STATUS = 1 WHERE ZEF_PERNR = '200' AND ZEF_KW = 4");
    EXPECT_FALSE(ok("MAB_DEL_TST", 2));   // a week handed in
    ausfuehren("INSERT INTO ANSDATEN (ANS_ID, ANS_MABID, ANS_PROZENT) VALUES (1, 3, 80)");
    EXPECT_TRUE(ok("MAB_DEL_TST", 3));    // employment periods stay behind
    ausfuehren("INSERT INTO ABSDATEN (ABS_ID, ABS_MABID) VALUES (1, 3)");
    EXPECT_FALSE(ok("MAB_DEL_TST", 3));
    EXPECT_TRUE(ok("KST_DEL_TST", 1));
    // The list of all employees in use says what the test of each says, for numbers recorded
    // as they are spelled in the employee's row.
    ausfuehren("INSERT INTO MABDATEN (MAB_ID, MAB_NAME, MAB_PERNR, MAB_GRPID) VALUES (4, 'Dubach Dora', '400', 2)");
    ausfuehren("INSERT INTO MABDATEN (MAB_ID, MAB_NAME, MAB_PERNR, MAB_GRPID) VALUES (5, 'Egger Eva', 'AB5', 2)");
    ausfuehren("INSERT INTO MABDATEN (MAB_ID, MAB_NAME, MAB_PERNR, MAB_GRPID) VALUES (6, 'Frei Fritz', NULL, 2)");
    ausfuehren("INSERT INTO P25DATEN (ZPO_ID, ZPO_PERNR, ZPO_KW, ZPO_POS, ZPO_TMO) VALUES (2, 'AB5', 3, 0, 8)");
    QSet<int> belegt;
    {
        // The inner block ends the query before the single tests run below.
        zdb::Query q(dm->IB1, "SELECT ID FROM MAB_BELEGTE");
        for (q.open(); !q.eof(); q.next()) belegt.insert(int(q.field(0).toInt()));
    }
    for (int id = 1; id <= 6; ++id) {
        SCOPED_TRACE(id);
        EXPECT_EQ(belegt.contains(id), !ok("MAB_DEL_TST", id));
    }
    // Fixed keys guard against list and single test being wrong alike: 1 and 5 have time lines, 2
    // a week with status 1, 3 a row in ABSDATEN.
    EXPECT_EQ(belegt, (QSet<int>{1, 2, 3, 5}));

    EXPECT_TRUE(DM1->NamTest("GRP_NAM_TST", 1, "Planung"));
    // Department 2 is called 'Bau', so the comparison ignores case.
    EXPECT_FALSE(DM1->NamTest("GRP_NAM_TST", 1, "bau"));
    EXPECT_FALSE(DM1->NamTest("GRP_NAM_TST", 1, ""));

    // New keys and default names.
    const auto [id, name] = DM1->NeuId("MAB_NEU");
    // Keys 1 to 6 are taken by now, so the next is 7; likewise 3 follows the two departments.
    EXPECT_EQ(id, 7);
    EXPECT_FALSE(name.isEmpty());
    EXPECT_EQ(DM1->NeuId("GRP_NEU").first, 3);
    EXPECT_EQ(DM1->NeuId("KST_NEU").first, 1);
}

}  // namespace
