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
#include <QtCore/QEvent>
#include <QtCore/QFile>
#include <QtCore/QTimer>
#include <QtWidgets/QApplication>
#include <QtWidgets/QMdiArea>
#include <QtWidgets/QMdiSubWindow>
#include <algorithm>
#include <cstdio>
#include <exception>
#include <functional>
#include <initializer_list>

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
        // Line by line also into a file: a figure printed stays when a later step fails.
        std::setvbuf(stdout, nullptr, _IOLBF, 0);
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

// Lets the event loop run until w has been painted (at most 10 s): a window counts as open when the
// user sees it. False when no paint came.
inline bool BenchBisGemalt(QWidget* w)
{
    struct Filter : QObject {
        bool gemalt = false;
        bool eventFilter(QObject*, QEvent* e) override
        {
            if (e->type() == QEvent::Paint) gemalt = true;
            return false;
        }
    } f;
    w->installEventFilter(&f);
    QElapsedTimer t;
    t.start();
    while (!f.gemalt && t.elapsed() < 10000) QCoreApplication::processEvents(QEventLoop::AllEvents, 5);
    w->removeEventFilter(&f);
    return f.gemalt;
}

// Lets the event loop run, sleeping between events, while laedt() holds: a window whose figures
// come from a worker thread (the wait takes no processor time of its own).
inline void BenchWarten(const std::function<bool()>& laedt)
{
    while (laedt()) QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents);
    QCoreApplication::processEvents();
}

// The main window shown, so that its child windows can be painted, without what its first showing
// sets off in the program (the monthly snapshot, the delayed login): the benchmark has logged in.
inline void BenchHauptfensterZeigen()
{
    TMainForm::OnFirstShow = nullptr;
    TMainForm::OnFirstShowAhead = nullptr;
    MainForm->resize(1400, 900);
    MainForm->show();
    QElapsedTimer t;
    t.start();
    while (!MainForm->Timer1->isActive() && t.elapsed() < 3000) QCoreApplication::processEvents(QEventLoop::AllEvents, 5);
    MainForm->Timer1->stop();
    QCoreApplication::processEvents();
}

// A copy of an existing database (the firm's, /work/firm/firm.fdb or the like) in the benchmark's
// folder: the benchmark may write to it.
inline QString BenchKopie(const QTemporaryDir& dir, const QString& quelle, const QString& name)
{
    const QString ziel = dir.filePath(name);
    QFile::remove(ziel);
    if (!QFile::copy(quelle, ziel)) throw zdb::Error("Die Datenbank " + quelle.left(200) + " kann nicht kopiert werden.");
    QFile::setPermissions(ziel, QFile::ReadOwner | QFile::WriteOwner);
    return ziel;
}

// The resident memory (RSS) of a process in KB: this one's without a pid.
inline qint64 BenchRssKb(qint64 pid = 0)
{
    QFile f(pid > 0 ? QString("/proc/%1/status").arg(pid) : QString("/proc/self/status"));
    if (!f.open(QIODevice::ReadOnly)) return 0;
    for (const QByteArray& l : f.readAll().split('\n'))
        if (l.startsWith("VmRSS:")) return l.mid(6).trimmed().split(' ').value(0).toLongLong();
    return 0;
}

// The login the start set off (its delayed timer run at once), awaited; every right given.
inline void BenchAnmeldungAbwarten()
{
    for (int i = 0; i < 2000 && AktBenId <= 0; ++i) {
        QCoreApplication::processEvents(QEventLoop::AllEvents, 10);
        if (MainForm->Timer1 && MainForm->Timer1->isActive()) MainForm->Timer1Timer();
    }
    if (AktBenId <= 0) throw zdb::Error("Die Anmeldung ist misslungen.");
    for (auto& m : Men) m.MenRw = m.MenRo = true;
}

// Milliseconds with fractions, for figures of a few milliseconds.
inline double BenchMs(const QElapsedTimer& t) { return double(t.nsecsElapsed()) / 1e6; }

// The floor of a window's opening: its bare statements, every field of every row read, in one
// transaction on an attachment of their own; the time in ms, the rows read into *zeilen.
inline double BenchBarLesen(const QString& datenbank, std::initializer_list<const char*> sqls, qint64* zeilen)
{
    zdb::Database db;
    db.open(datenbank);
    QElapsedTimer t;
    t.start();
    zdb::Transaction tr(db);
    *zeilen = 0;
    for (const char* sql : sqls) *zeilen += BenchLesen(tr, sql);
    tr.commit();
    return BenchMs(t);
}

// The best of `runs` timings of f (each in ms): the figure least disturbed by the machine's load.
inline double BenchBesteVon(int runs, const std::function<double()>& f)
{
    double best = 1e18;
    for (int i = 0; i < runs; ++i) best = std::min(best, f());
    return best;
}

// A figure against its floor (the bare SQL a careful programmer would write for the same result):
// both times, their ratio, and in one line what the floor is.
inline void BenchFigur(const char* what, double ms, double floorMs, const char* floorText)
{
    std::printf("%s: %.1f ms   floor %.1f ms   ratio %.2f\n", what, ms, floorMs, floorMs > 0 ? ms / floorMs : 0.0);
    std::printf("  floor: %s\n", floorText);
}
