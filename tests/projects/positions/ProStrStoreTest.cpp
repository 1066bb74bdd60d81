// The release of a project's positions for time recording, with two workstations.
#include "platform/db/DbError.h"
#include "platform/db/Savepoint.h"
#include "projects/positions/ProStrStore.h"
#include "support/AppFixture.h"
#include "support/DbHelpers.h"
#include "core/data/DM1.h"

namespace {
class ReleaseTest : public Dm1Test {
protected:
    void SetUp() override
    {
        Dm1Test::SetUp();
        zweite = tdb->attach();
        testdb::ausfuehren(*db, "INSERT INTO PRODATEN (PRO_ID, PRO_NUMMER, PRO_BEZEICHNUNG, PRO_PSTID) VALUES (1, 26001, 'Umbau', 1)");
        for (int i : {1, 2})
            testdb::ausfuehren(*db, "INSERT INTO PPODATEN (PPO_ID, PPO_PROID, PPO_POS, PPO_BEZEICHNUNG) VALUES (?, 1, ?, 'Pos')",
                               {10 + i, QString::number(i)});
    }
    void TearDown() override
    {
        zweite.reset();
        Dm1Test::TearDown();
    }
    qint64 freigaben(int ppoId)
    {
        return testdb::anzahl(*db, "SELECT COUNT(*) FROM ZEPDATEN WHERE ZEP_PPOID = ?", {ppoId});
    }
    std::unique_ptr<zdb::Database> zweite;
};
}

TEST_F(ReleaseTest, APositionIsReleasedOnceAlsoWhenTwoWorkstationsReleaseAtOnce)
{
    // The other workstation releases the project and has not committed yet.
    zdb::Transaction andere(*zweite);
    ProStrStore(andere).SichereKontDaten(1, 1);

    // Here the release meets the other's rows: it fails as a unit, nothing doubled.
    ProStrStore hier(dm->IB1);
    bool fehler = false;
    try {
        zdb::Savepoint unit(dm->IB1);
        hier.SichereKontDaten(1, 1);
        unit.commit();
    } catch (const zdb::Error&) {
        fehler = true;
    }
    EXPECT_TRUE(fehler);
    andere.commit();
    for (int ppo : {11, 12}) EXPECT_EQ(freigaben(ppo), 1) << ppo;

    // Saved again, the release finds the other's rows and keeps them.
    {
        zdb::Savepoint unit(dm->IB1);
        hier.SichereKontDaten(1, 1);
        unit.commit();
    }
    for (int ppo : {11, 12}) EXPECT_EQ(freigaben(ppo), 1) << ppo;

    // The database itself refuses a second release of a position.
    EXPECT_THROW(testdb::ausfuehren(*zweite, "INSERT INTO ZEPDATEN (ZEP_ID, ZEP_PPOID) VALUES (999, 11)"), zdb::Error);
}
