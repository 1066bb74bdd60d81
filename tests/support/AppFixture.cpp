/*
 * Gives each test its database, reset globals and data module, and deletes the module before the
 * database fixture ends.
 */
#include "support/AppFixture.h"
#include "core/data/DM1.h"
#include "platform/MsgBox.h"
#include "shared/VarGlobal.h"

void Dm1Test::SetUp()
{
    DbTest::SetUp();
    ResetVarGlobal();
    MsgBox::setScripted(true);
    DBBez = tdb->path();
    DM1 = dm = new TDM1();
}

void Dm1Test::TearDown()
{
    delete dm;
    DM1 = dm = nullptr;
    DbTest::TearDown();
}
