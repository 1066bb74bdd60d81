#pragma once
// A fresh database with the general data module (DM1) attached to it, as the program has it.
#include "support/TestDatabase.h"

class TDM1;

class Dm1Test : public DbTest {
protected:
    void SetUp() override;
    void TearDown() override;
    TDM1* dm = nullptr;
};
