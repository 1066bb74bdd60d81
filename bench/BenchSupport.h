#pragma once
// What every benchmark shares: its application, its database (empty, or filled to firm scale),
// reading rows the bare way, and printing a figure against its floor.
#include "FirmFiller.h"
#include "core/app/MainForm.h"
#include "core/data/DM1.h"
#include "core/data/DmKonDb.h"
#include "core/data/DmMabDb.h"
#include "core/data/DmProDb.h"
#include "core/data/DmZefDb.h"
#include "platform/MsgBox.h"
#include "platform/db/Database.h"
#include "platform/db/EngineCache.h"
#include "platform/db/NewDatabase.h"
#include "shared/VarGlobal.h"
#include <QtCore/QTemporaryDir>
#include <QtCore/QElapsedTimer>
#include <QtWidgets/QApplication>
#include <QtWidgets/QMdiArea>
#include <QtWidgets/QMdiSubWindow>
#include <cstdio>
#include <exception>

namespace bench_detail {
struct Offscreen {
    Offscreen() { qputenv("QT_QPA_PLATFORM", "offscreen"); }
};
}

// The benchmark's application: offscreen, message boxes answered without a click, globals fresh.
// ZELTO_BENCH_PAGE_BUFFERS=N runs it with another page cache of the embedded engine (0: the
// engine's default), to compare sizes.
class BenchApp : private bench_detail::Offscreen, public QApplication {
public:
    BenchApp(int& argc, char** argv) : QApplication(argc, argv)
    {
        MsgBox::setScripted(true);
        ResetVarGlobal();
        if (qEnvironmentVariableIsSet("ZELTO_BENCH_PAGE_BUFFERS"))
            zdb::setEmbeddedPageBuffers(qEnvironmentVariableIntValue("ZELTO_BENCH_PAGE_BUFFERS"));
        std::printf("page cache of the embedded engine: %d pages\n", zdb::embeddedPageBuffers());
    }
};

// The end of a benchmark's program: the main window with its windows, the data modules, the
// attachment last; each global is left empty.
inline void BenchEnde()
{
    if (MainForm) {
        for (QMdiSubWindow* s : MainForm->Mdi()->subWindowList()) delete s;
        delete MainForm;
        MainForm = nullptr;
    }
    delete DBKon;
    DBKon = nullptr;
    delete DBMab;
    DBMab = nullptr;
    delete DBPro;
    DBPro = nullptr;
    delete DBZef;
    DBZef = nullptr;
    delete DM1;
    DM1 = nullptr;
}

// A benchmark that failed: why on stderr, and the exit code.
inline int BenchFehler(const std::exception& e)
{
    std::fprintf(stderr, "failed: %s\n", e.what());
    return 1;
}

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
