// The start of ZeltoMain up to its visible main window, on an empty database and on a firm's
// (staff, week tables, addresses, customers, projects with the large one, invoices): the time
// from starting the process to the main window on the screen and the memory the program then
// holds (RSS), each the median of several starts, with the ratio of the firm to the empty
// database. Goal on the firm: at most 1.1 s (0.8 s of it are the splash's fixed waits) and 90 MB.
//
//   bench_startup [starts]
//
// Every start is a process of its own (this program with --child), so that neither the filling
// nor an earlier start counts in the memory or warms the program's caches.
#include "BenchSupport.h"
#include "core/app/MainForm.h"
#include "core/app/StartUp.h"
#include "core/app/ZeltoApp.h"
#include "core/data/DM1.h"
#include "platform/LineFile.h"
#include "platform/db/Database.h"
#include "shared/VarGlobal.h"
#include <QtCore/QDir>
#include <QtCore/QElapsedTimer>
#include <QtCore/QFile>
#include <QtCore/QProcess>
#include <QtCore/QTemporaryDir>
#include <QtGui/QWindow>
#include <algorithm>
#include <cstdio>
#include <unistd.h>

namespace {

qint64 rssKb()
{
    QFile f("/proc/self/status");
    if (!f.open(QIODevice::ReadOnly)) return 0;
    for (const QByteArray& l : f.readAll().split('\n'))
        if (l.startsWith("VmRSS:")) return l.mid(6).trimmed().split(' ').value(0).toLongLong();
    return 0;
}

// The program's own start, as its main does it, up to the main window on the screen; then the
// memory is written to stdout and the process ends.
int child(int argc, char** argv)
{
    ZeltoApplication::blockTerminationSignals();
    zdb::Database::keepEngineOnSignals();
    ZeltoApplication app(argc, argv);
    ZeltoApplication::UseGermanTexts(&app);
    app.catchTerminationSignals();
    MsgBox::setScripted(true);
    ResetVarGlobal();
    QApplication::setApplicationName("ZeltoMain");
    ProgName = "Zelto Professional ZI102";
    TMainForm::RegisterZeltoForms();
    TStartUp start;
    if (start.Start({QStringLiteral("ZeltoMain")}) != TStartUp::Result::Started) return 1;
    MainForm->show();
    while (!MainForm->windowHandle() || !MainForm->windowHandle()->isExposed())
        QCoreApplication::processEvents(QEventLoop::AllEvents, 10);
    QCoreApplication::processEvents();
    std::printf("shown %lld\n", static_cast<long long>(rssKb()));
    std::fflush(stdout);
    std::_Exit(0);
}

struct Messung {
    double ms = 0;
    double mb = 0;
};

Messung starte(const QString& programm, const QString& ordner)
{
    QProcess p;
    p.setProgram(programm);
    p.setArguments({"--child"});
    p.setWorkingDirectory(ordner);
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert("QT_QPA_PLATFORM", "offscreen");
    env.insert("HOME", ordner + "/home");
    p.setProcessEnvironment(env);
    QElapsedTimer t;
    t.start();
    p.start();
    QByteArray out;
    while (!out.contains("shown") && p.waitForReadyRead(60000)) out += p.readAllStandardOutput();
    Messung m;
    m.ms = BenchMs(t);
    p.waitForFinished(10000);
    out += p.readAllStandardOutput();
    const int at = out.indexOf("shown ");
    if (at < 0) throw zdb::Error("Der Start ist misslungen: " + QString::fromUtf8(out + p.readAllStandardError()));
    m.mb = out.mid(at + 6).trimmed().split('\n').value(0).toDouble() / 1024.0;
    return m;
}

// A folder as the program finds it at its start: User/PfadDB.CFG naming the database and the
// shared folder. The last month's snapshot is taken, as on every start after the first of a month.
QString ordnerFuer(const QTemporaryDir& dir, const QString& name, const QString& datenbank)
{
    const QString ordner = dir.filePath(name);
    QDir().mkpath(ordner + "/User");
    QDir().mkpath(ordner + "/shared");
    QDir().mkpath(ordner + "/home");
    LineFile::write(ordner + "/User/PfadDB.CFG", {datenbank, ordner + "/shared"});
    zdb::Database db;
    db.open(datenbank);
    zdb::Transaction tr(db);
    if (zdb::selectValue(tr, "SELECT COUNT(*) FROM PRODATEN").toInt() > 0) {
        const QDate ende = QDate(QDate::currentDate().year(), QDate::currentDate().month(), 1).addDays(-1);
        zdb::execute(tr, "INSERT INTO VSPDATEN (VSP_ID, VSP_PROID, VSP_KOSTEN, VSP_DATUM) "
                         "SELECT PRO_ID, PRO_ID, 0, ? FROM PRODATEN", {ende});
    }
    tr.commit();
    return ordner;
}

Messung median(std::vector<Messung> v)
{
    std::sort(v.begin(), v.end(), [](const Messung& a, const Messung& b) { return a.ms < b.ms; });
    Messung m = v[v.size() / 2];
    std::vector<double> mb;
    for (const Messung& x : v) mb.push_back(x.mb);
    std::sort(mb.begin(), mb.end());
    m.mb = mb[mb.size() / 2];
    return m;
}

} // namespace

int main(int argc, char** argv)
{
    if (argc > 1 && QByteArray(argv[1]) == "--child") return child(argc, argv);

    BenchApp app(argc, argv);
    const int starts = argc > 1 ? std::max(1, atoi(argv[1])) : 5;
    QTemporaryDir dir;
    try {
        const QString leer = ordnerFuer(dir, "leer", BenchDatenbank(dir, "leer.fdb"));
        const QString firma = ordnerFuer(dir, "firma", BenchFirma(dir, "firma.fdb", firm::All));
        const QString programm = QCoreApplication::applicationFilePath();
        starte(programm, leer);   // the first start of all pays for the disk cache
        std::vector<Messung> l, f;
        for (int i = 0; i < starts; ++i) {
            l.push_back(starte(programm, leer));
            f.push_back(starte(programm, firma));
        }
        const Messung ml = median(l), mf = median(f);
        std::printf("starts per database: %d (medians)\n", starts);
        std::printf("empty database: main window after %.0f ms, RSS %.0f MB\n", ml.ms, ml.mb);
        std::printf("firm database:  main window after %.0f ms, RSS %.0f MB\n", mf.ms, mf.mb);
        BenchFigur("start on the firm database", mf.ms, ml.ms,
                   "the same start on an empty database (the splash's fixed waits, 800 ms, in both)");
        std::printf("memory ratio firm / empty: %.2f\n", ml.mb > 0 ? mf.mb / ml.mb : 0.0);
        std::printf("goal: main window <= 1100 ms %s, RSS <= 90 MB %s\n", mf.ms <= 1100 ? "met" : "MISSED",
                    mf.mb <= 90 ? "met" : "MISSED");
    } catch (const std::exception& e) {
        return BenchFehler(e);
    }
    return 0;
}
