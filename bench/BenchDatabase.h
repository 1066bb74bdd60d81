#pragma once
// The empty database of a benchmark: built from db/ in a temporary folder, without forced writes
// (the benchmarks measure reading and the program's own work, not the disk's flushes).
#include "platform/db/NewDatabase.h"
#include <QtCore/QTemporaryDir>

inline QString BenchDatenbank(const QTemporaryDir& dir, const QString& name, bool forcedWrites = false)
{
    zdb::NewDatabaseOptions o;
    o.connection = dir.filePath(name);
    o.scriptDir = QStringLiteral(ZELTO_SOURCE_DIR "/db");
    o.adminLogin = "admin";
    o.forcedWrites = forcedWrites;
    zdb::createNewDatabase(o);
    return o.connection;
}
