#pragma once
// What every benchmark shares: its application, its empty database, and reading rows the bare way.
#include "platform/MsgBox.h"
#include "platform/db/Database.h"
#include "platform/db/NewDatabase.h"
#include "shared/VarGlobal.h"
#include <QtCore/QTemporaryDir>
#include <QtWidgets/QApplication>

namespace bench_detail {
struct Offscreen {
    Offscreen() { qputenv("QT_QPA_PLATFORM", "offscreen"); }
};
}

// The benchmark's application: offscreen, message boxes answered without a click, globals fresh.
class BenchApp : private bench_detail::Offscreen, public QApplication {
public:
    BenchApp(int& argc, char** argv) : QApplication(argc, argv)
    {
        MsgBox::setScripted(true);
        ResetVarGlobal();
    }
};

// The empty database of a benchmark: built from db/ in a temporary folder, without forced writes
// (the benchmarks measure reading and the program's own work, not the disk's flushes).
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

// Reads every field of every row of a bare statement; the number of rows read.
inline qint64 BenchLesen(zdb::Transaction& tr, const QString& sql)
{
    qint64 n = 0;
    zdb::Query q(tr, sql);
    for (q.open(); !q.eof(); q.next()) {
        for (int i = 0; i < q.fieldCount(); ++i) (void)q.field(i);
        ++n;
    }
    return n;
}
