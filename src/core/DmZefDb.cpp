/*
 * Defines the global DBZef, null at start; the TDM1 passed in is held by reference and must
 * outlive the module.
 */
#include "core/DmZefDb.h"
#include "core/DM1.h"

TDBZef* DBZef = nullptr;

TDBZef::TDBZef(TDM1& d, QObject* parent) : QObject(parent), dm(d) {}

void TDBZef::CheckZeitErfassTabellen(bool, bool) {}
