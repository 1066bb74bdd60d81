/*
 * Drives the datasets of TDBMab against the fixture's database: which are open from the start,
 * where a new row gets its key, and what a refused save leaves behind. The fixture builds a TDBMab
 * on dm for each test. Its two SQL helpers work in transactions of their own, so what they write
 * and read is committed data and not a dataset's pending edit.
 */
#include "core/data/DM1.h"
#include "core/data/DmMabDb.h"
#include "core/messages/MessAlgText.h"
#include "platform/MsgBox.h"
#include "shared/VarGlobal.h"
#include "support/AppFixture.h"

namespace {
class DmMabTest : public Dm1Test {
protected:
    void SetUp() override
    {
        Dm1Test::SetUp();
        mab = std::make_unique<TDBMab>(*dm);
    }
    void TearDown() override
    {
        // The reverse order of SetUp: mab was built on dm and has to be gone before the base
        // fixture takes its own parts down.
        mab.reset();
        Dm1Test::TearDown();
    }
    zdb::Value dbValue(const QString& s, const std::vector<zdb::Value>& p = {})
    {
        zdb::Transaction tr(*db);
        return zdb::selectValue(tr, s, p);
    }
    void sql(const QString& s)
    {
        zdb::Transaction tr(*db);
        zdb::execute(tr, s);
        // Without the commit neither the datasets nor dbValue, which read in other transactions,
        // would see the change.
        tr.commit();
    }
    std::unique_ptr<TDBMab> mab;
};
}

TEST_F(DmMabTest, PayrollDataIsOpenedOnlyWhenAWindowAsksForIt)
{
    EXPECT_TRUE(mab->IBQSts.isOpen());
    EXPECT_TRUE(mab->IBQMab.isOpen());
    EXPECT_FALSE(mab->IBQASts.isOpen());
    for (zdb::DataSet* ds : {&mab->IBQLon, &mab->IBQLGN, &mab->IBQLol}) EXPECT_FALSE(ds->isOpen()) << ds->name().toStdString();
    mab->OeffneLohnDaten();
    for (zdb::DataSet* ds : {&mab->IBQLon, &mab->IBQLGN, &mab->IBQLol}) EXPECT_TRUE(ds->isOpen()) << ds->name().toStdString();
}

TEST_F(DmMabTest, NewRowsHaveTheirKeyRightAfterTheInsert)
{
    // Key 4 is written past the sequence, so the append below must lift it and hand out 5, not 1.
    sql("INSERT INTO STSDATEN (STS_ID, STS_NAME, STS_ANSATZ) VALUES (4, 'Alt', 10)");
    mab->IBQSts.open();
    mab->IBQAbs.open();
    mab->IBQSts.append();
    EXPECT_EQ(mab->IBQSts.field("STS_ID").toInt(), 5);
    mab->IBQSts.cancel();
    mab->IBQAbs.append();
    EXPECT_EQ(mab->IBQAbs.field("ABS_ID").toInt(), 1);   // empty table
    mab->IBQAbs.cancel();

    // A new employee gets key and preset name from MAB_NEU; once saved active, it is listed.
    mab->IBQMab.append();
    // Read between append and post: the key is already there, and the row can be found again by it
    // after the save.
    const int id = int(mab->IBQMab.field("MAB_ID").toInt());
    EXPECT_EQ(id, 1);
    EXPECT_EQ(mab->IBQMab.field("MAB_NAME").toString(), "Mitarbeiter 1");
    mab->IBQMab.setField("MAB_AKTIV", "1");
    mab->IBQMab.setField("MAB_PERNR", "007");
    ASSERT_TRUE(mab->IBQMab.post());
    EXPECT_EQ(dbValue("SELECT MAB_PERNR FROM MABDATEN WHERE MAB_ID = 1").toString(), "007");
    EXPECT_TRUE(mab->IBQAMab.locate("MAB_ID", id));
}

TEST_F(DmMabTest, AFailedEmployeeSaveKeepsTheEditsAndTheActiveList)
{
    sql("INSERT INTO MABDATEN (MAB_ID, MAB_NAME, MAB_AKTIV) VALUES (1, 'Muster', '1')");
    mab->IBQMab.open();
    mab->IBQAMab.open();
    auto other = tdb->attach();
    zdb::Transaction tr(*other);
    // Left uncommitted, this update holds the row, so the post below meets a conflict although it
    // changes another column.
    zdb::execute(tr, "UPDATE MABDATEN SET MAB_TEL = '12' WHERE MAB_ID = 1");
    ASSERT_TRUE(mab->IBQMab.locate("MAB_ID", 1));
    mab->IBQMab.setField("MAB_NAME", "Meister");
    EXPECT_FALSE(mab->IBQMab.post());
    EXPECT_EQ(MsgBox::shownTexts().last(), AlgMeldungText(3));
    EXPECT_TRUE(mab->IBQMab.hasPendingUpdates());
    // The active list still shows the saved name; a pending edit must not reach it.
    EXPECT_EQ(mab->IBQAMab.value(0, "MAB_NAME").toString(), "Muster");
    // The commit frees the row, and the edit kept in the dataset can be sent again without being
    // typed in again.
    tr.commit();
    EXPECT_TRUE(dm->Save(mab->IBQMab));
    EXPECT_EQ(dbValue("SELECT MAB_NAME FROM MABDATEN WHERE MAB_ID = 1").toString(), "Meister");
}

TEST_F(DmMabTest, TheRatePickTextShowsNameCurrencyAndRate)
{
    // StsAnzeige takes its currency symbol from this global, so it has to be set before the call.
    MFormat = QLocale(QLocale::German, QLocale::Switzerland);
    EXPECT_EQ(TDBMab::StsAnzeige("Ingenieur", Decimal::parse("120")), "Ingenieur     CHF 120.00 / Std. ");
}
