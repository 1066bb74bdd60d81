#include "core/data/DmProDb.h"
#include "core/data/DM1.h"

TDBPro* DBPro = nullptr;

TDBPro::TDBPro(TDM1& d, QObject* parent) : QObject(parent), dm(d) {}
