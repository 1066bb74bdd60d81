#pragma once
// What every benchmark shares: its application, its database (empty, or filled to firm scale),
// reading rows the bare way, and printing a figure against its floor.
#include "FirmFiller.h"
#include "platform/MsgBox.h"
#include "platform/db/Database.h"
#include "platform/db/NewDatabase.h"
#include "shared/VarGlobal.h"
#include <QtCore/QTemporaryDir>
#include <QtCore/QElapsedTimer>
#include <QtWidgets/QApplication>
#include <cstdio>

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

// A database filled to firm scale with the parts the benchmark needs (firm::FirmPart, or-ed).
inline QString BenchFirma(const QTemporaryDir& dir, const QString& name, unsigned parts,
                          const firm::FirmScale& scale = {})
{
    const QString path = BenchDatenbank(dir, name);
    firm::FirmFiller f(path, scale);
    f.fill(parts);
    for (const QString& l : f.reportLines()) std::printf("filled %s\n", qPrintable(l));
    return path;
}

// Milliseconds with fractions, for figures of a few milliseconds.
inline double BenchMs(const QElapsedTimer& t) { return double(t.nsecsElapsed()) / 1e6; }

// A figure against its floor (the bare SQL a careful programmer would write for the same result):
// both times, their ratio, and in one line what the floor is.
inline void BenchFigur(const char* what, double ms, double floorMs, const char* floorText)
{
    std::printf("%s: %.1f ms   floor %.1f ms   ratio %.2f\n", what, ms, floorMs, floorMs > 0 ? ms / floorMs : 0.0);
    std::printf("  floor: %s\n", floorText);
}
