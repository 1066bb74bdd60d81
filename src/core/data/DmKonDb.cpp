#include "core/data/DmKonDb.h"
#include "core/data/DM1.h"

TDBKon* DBKon = nullptr;

TDBKon::TDBKon(TDM1& d, QObject* parent) : QObject(parent), dm(d) {}
