/*
 * Defines the global DBKon, null at start; the constructor doesn't set it.
 */
#include "core/DmKonDb.h"
#include "core/DM1.h"

TDBKon* DBKon = nullptr;

TDBKon::TDBKon(TDM1& d, QObject* parent) : QObject(parent), dm(d) {}
