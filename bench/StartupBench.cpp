// The start of the real ZeltoMain under Xvfb, on an empty database and on a firm's: the time from
// starting the process to its main window painted on the screen, and the memory the program holds
// (RSS) then and two seconds later, each the median of several starts. The floor is the same
// program's start on an empty database (the splash's fixed waits, 800 ms, are in both). Goal on
// the firm: at most 1.1 s and 90 MB.
//
// Before the starts, the monthly cost snapshot of the firm (every open fixed-price project, the
// first start of a month) is run as the program runs it, against the bare queries of the same
// rows: the first month, which makes every project's cost table, and a later one. Goals: under
// 30 s for the firm's 5,000 projects, and each month without the window's capped pauses at most
// 1.5 times its floor.
//
//   bench_startup [starts] [firm database]
//
// ZELTO_BENCH_STARTS_ONLY=1 measures the starts alone, ZELTO_BENCH_SNAPSHOT_ONLY=1 the snapshot
// alone.
//
// A firm database given (e.g. /work/firm/firm.fdb) is copied first; without one a firm is filled.
// Needs Xvfb: the program and this benchmark share a display of their own that Xvfb picks.
#include "BenchSupport.h"
#include "core/data/DmProDb.h"
#include "platform/Clock.h"
#include "platform/LineFile.h"
#include "platform/db/SchemaScript.h"
#include "projects/figures/VspCheckDialog.h"
#include "projects/figures/VspCheckStore.h"
#include <QtCore/QDir>
#include <QtCore/QElapsedTimer>
#include <QtCore/QFile>
#include <QtCore/QProcess>
#include <QtCore/QSet>
#include <QtCore/QTemporaryDir>
#include <QtCore/QThread>
#include <QtGui/QGuiApplication>
#include <QtGui/QImage>
#include <QtGui/QPixmap>
#include <QtGui/QScreen>
#include <algorithm>
#include <cstdio>
#include <csignal>
#include <map>

namespace {

// An X server of its own: Xvfb picks a free display and tells its number.
class Xvfb {
public:
    Xvfb()
    {
        m_p.setProgram("Xvfb");
        m_p.setArguments({"-displayfd", "1", "-screen", "0", "1280x1024x24", "-nolisten", "tcp", "-br"});
        m_p.start();
        QByteArray out;
        while (!out.contains('\n') && m_p.waitForReadyRead(10000)) out += m_p.readAllStandardOutput();
        if (!out.contains('\n')) throw zdb::Error("Xvfb startet nicht (Paket xvfb).");
        display = ":" + QString::fromLatin1(out.trimmed());
    }
    ~Xvfb()
    {
        m_p.terminate();
        m_p.waitForFinished(3000);
    }
    QString display;

private:
    QProcess m_p;
};

// The main window is painted when a line across the lower screen (below the splash, through the
// navigation and the window area) is drawn over the black of the empty screen almost everywhere.
bool gemalt(QScreen* s)
{
    const QRect g = s->geometry();
    const QImage line = s->grabWindow(0, 0, g.height() * 7 / 8, g.width(), 1).toImage();
    int hell = 0;
    for (int x = 0; x < line.width(); ++x)
        if (qGray(line.pixel(x, 0)) > 16) ++hell;
    return line.width() > 0 && hell >= line.width() * 9 / 10;
}

struct Messung {
    double ms = 0;
    double mb = 0;       // when the main window is painted
    double mbSpaeter = 0;   // two seconds later, when the start's work after painting is done
};

Messung starte(const QString& programm, const QString& ordner, const QString& display)
{
    QScreen* screen = QGuiApplication::primaryScreen();
    for (int i = 0; i < 300 && gemalt(screen); ++i) QThread::msleep(10);   // the last one gone
    QProcess p;
    p.setProgram(programm);
    p.setWorkingDirectory(ordner);
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert("DISPLAY", display);
    env.insert("QT_QPA_PLATFORM", "xcb");
    // A workstation of its own: its home and its temporary folder (the single-instance guard's
    // socket lies there; another copy of the program elsewhere on this machine is another user).
    env.insert("HOME", ordner + "/home");
    env.insert("TMPDIR", ordner + "/tmp");
    env.remove("ZELTO_BENCH_PAGE_BUFFERS");
    p.setProcessEnvironment(env);
    p.setStandardOutputFile(QProcess::nullDevice());
    p.setStandardErrorFile(ordner + "/stderr.txt");
    QElapsedTimer t;
    t.start();
    p.start();
    if (!p.waitForStarted(10000)) throw zdb::Error("ZeltoMain startet nicht: " + programm);
    Messung m;
    while (t.elapsed() < 60000 && p.state() == QProcess::Running) {
        if (gemalt(screen)) {
            m.ms = BenchMs(t);
            m.mb = BenchRssKb(p.processId()) / 1024.0;
            break;
        }
        QThread::msleep(2);
    }
    if (m.ms > 0) {
        QThread::msleep(2000);
        m.mbSpaeter = BenchRssKb(p.processId()) / 1024.0;
    }
    if (m.ms == 0) {
        p.kill();
        p.waitForFinished(3000);
        QFile f(ordner + "/stderr.txt");
        f.open(QIODevice::ReadOnly);
        throw zdb::Error("Das Hauptfenster erscheint nicht: " + QString::fromLocal8Bit(f.readAll().right(2000)));
    }
    // The program ends as on a signal: in order, within 2 s.
    ::kill(pid_t(p.processId()), SIGTERM);
    if (!p.waitForFinished(5000)) {
        p.kill();
        p.waitForFinished(3000);
    }
    return m;
}

// A folder as the program finds it at its start: User/PfadDB.CFG naming the database and the
// shared folder.
QString ordnerFuer(const QTemporaryDir& dir, const QString& name, const QString& datenbank)
{
    const QString ordner = dir.filePath(name);
    QDir().mkpath(ordner + "/User");
    QDir().mkpath(ordner + "/shared");
    QDir().mkpath(ordner + "/home");
    QDir().mkpath(ordner + "/tmp");
    LineFile::write(ordner + "/User/PfadDB.CFG", {datenbank, ordner + "/shared"});
    return ordner;
}

// The last month's snapshot taken, as at every start after the first of a month.
void monatErfasst(const QString& datenbank)
{
    zdb::Database db;
    db.open(datenbank);
    zdb::Transaction tr(db);
    const QDate ende = VspCheckStore::MonatsEnde(QDate::currentDate());
    const qint64 id = zdb::selectValue(tr, "SELECT COALESCE(MAX(VSP_ID), 0) FROM VSPDATEN").toInt();
    zdb::execute(tr, "INSERT INTO VSPDATEN (VSP_ID, VSP_PROID, VSP_KOSTEN, VSP_DATUM) "
                     "SELECT ? + PRO_ID, PRO_ID, 0, ? FROM PRODATEN P WHERE PRO_ID > 0 AND NOT EXISTS "
                     "(SELECT 1 FROM VSPDATEN V WHERE V.VSP_PROID = P.PRO_ID AND V.VSP_DATUM = ?)",
                 {id + 1, ende, ende});
    tr.commit();
}

Messung median(std::vector<Messung> v)
{
    std::sort(v.begin(), v.end(), [](const Messung& a, const Messung& b) { return a.ms < b.ms; });
    Messung m = v[v.size() / 2];
    auto mitte = [&v](double Messung::*feld) {
        std::vector<double> w;
        for (const Messung& x : v) w.push_back(x.*feld);
        std::sort(w.begin(), w.end());
        return w[w.size() / 2];
    };
    m.mb = mitte(&Messung::mb);
    m.mbSpaeter = mitte(&Messung::mbSpaeter);
    return m;
}

constexpr int kTabellenJeCommit = 20;

// The snapshot's rows by bare queries, as a careful programmer would read and write them: the open
// fixed-price projects, the missing cost tables made 20 to a commit, each cost table's sum, the
// planned services and external costs grouped by project, one insert per project, one commit.
// `behalten` false rolls the rows back (the month stays to do).
double barerSchnappschuss(const QString& datenbank, int* projekte, bool behalten)
{
    zdb::Database db;
    db.open(datenbank);
    QElapsedTimer t;
    t.start();
    const QDate ende = VspCheckStore::MonatsEnde(QDate::currentDate());
    std::vector<std::pair<int, QString>> pro;
    QSet<QString> da;
    {
        zdb::Transaction tr(db);
        zdb::Query q(tr, "SELECT PRO_ID, PRO_NUMMER FROM PRODATEN WHERE PRO_ZAMID IS DISTINCT FROM 5 AND "
                         "PRO_PSTID IS DISTINCT FROM 5");
        for (q.open(); !q.eof(); q.next()) pro.push_back({int(q.field(0).toInt()), q.field(1).toString()});
        zdb::Query r(tr, "SELECT TRIM(RDB$RELATION_NAME) FROM RDB$RELATIONS WHERE RDB$RELATION_NAME STARTING WITH 'P'");
        for (r.open(); !r.eof(); r.next()) da.insert(r.field(0).toString());
        tr.commit();
    }
    {
        // In batches: the engine's work at the commit of new tables grows faster than their number.
        std::unique_ptr<zdb::Transaction> ddl;
        int n = 0;
        for (const auto& [proId, nr] : pro) {
            if (nr.isEmpty()) continue;
            const QString tabelle = TDBPro::ProKostenTabelle(nr);
            if (da.contains(tabelle)) continue;
            if (!ddl) ddl = std::make_unique<zdb::Transaction>(db);
            for (const QString& sql : TDBPro::KostenTabelleDdl(tabelle, "PKO")) zdb::execute(*ddl, sql);
            da.insert(tabelle);
            if (++n % kTabellenJeCommit == 0) {
                ddl->commit();
                ddl.reset();
            }
        }
        if (ddl) ddl->commit();
    }
    zdb::Transaction tr(db);
    std::map<int, Decimal> dlk, hwk;
    {
        zdb::Query q(tr, "SELECT DLK_PROID, SUM(DLK_BETRAG) FROM DLKDATEN WHERE DLK_DSTID IS DISTINCT FROM 3 GROUP BY DLK_PROID");
        for (q.open(); !q.eof(); q.next()) dlk[int(q.field(0).toInt())] = q.field(1).toDecimal(2);
        zdb::Query h(tr, "SELECT HWK_PROID, SUM(HWK_BETRAG) FROM HWKDATEN GROUP BY HWK_PROID");
        for (h.open(); !h.eof(); h.next()) hwk[int(h.field(0).toInt())] = h.field(1).toDecimal(2);
    }
    qint64 id = zdb::selectValue(tr, "SELECT COALESCE(MAX(VSP_ID), 0) + 1 FROM VSPDATEN").toInt();
    zdb::Query ins(tr, "INSERT INTO VSPDATEN (VSP_ID, VSP_PROID, VSP_KOSTEN, VSP_DATUM) VALUES (?, ?, ?, ?)");
    for (const auto& [proId, nr] : pro) {
        if (nr.isEmpty()) continue;
        Decimal k(0, 2);
        const zdb::Value v = zdb::selectValue(tr, "SELECT SUM(PKO_KOSTEN) FROM " + TDBPro::ProKostenTabelle(nr));
        if (!v.isNull()) k = v.toDecimal(2);
        const Decimal summe = k + (dlk.count(proId) ? dlk[proId] : Decimal(0, 2)) + (hwk.count(proId) ? hwk[proId] : Decimal(0, 2));
        ins.bind(0, id++).bind(1, proId).bind(2, summe.rescaled(2)).bind(3, ende);
        ins.exec();
    }
    if (behalten) tr.commit();
    const double ms = BenchMs(t);
    if (!behalten) tr.rollback();
    *projekte = int(pro.size());
    return ms;
}

// The program's own run: the snapshot's window as the main window shows it at start, at the
// program's pace (its pauses included).
double programmSchnappschuss(const QString& datenbank, int* gewartetMs)
{
    DBBez = datenbank;
    DM1 = new TDM1();
    DBPro = new TDBPro(*DM1);
    Clock::setScale(1.0);
    QElapsedTimer t;
    t.start();
    double ms = 0;
    {
        TVspCheckDlg d;
        if (!d.DatVor) d.exec();
        ms = BenchMs(t);
        *gewartetMs = d.GewartetMs;
    }
    BenchEnde();
    return ms;
}

} // namespace

int main(int argc, char** argv)
{
    const int starts = argc > 1 ? std::max(1, atoi(argv[1])) : 5;
    std::unique_ptr<Xvfb> x;
    try {
        x = std::make_unique<Xvfb>();
    } catch (const std::exception& e) {
        std::fprintf(stderr, "failed: %s\n", e.what());
        return 1;
    }
    // This benchmark looks at the screen the program paints on.
    qputenv("DISPLAY", x->display.toLatin1());
    qputenv("QT_QPA_PLATFORM", "xcb");
    QApplication app(argc, argv);
    MsgBox::setScripted(true);
    ResetVarGlobal();
    QTemporaryDir dir;
    try {
        const QString leerDb = BenchDatenbank(dir, "leer.fdb");
        const QString leer = ordnerFuer(dir, "leer", leerDb);
        QString firmaDb = dir.filePath("firma.fdb");
        if (argc > 2) {
            if (!QFile::copy(QString::fromLocal8Bit(argv[2]), firmaDb))
                throw zdb::Error("Die Datenbank lässt sich nicht kopieren: " + QString::fromLocal8Bit(argv[2]));
            QFile::setPermissions(firmaDb, QFile::ReadOwner | QFile::WriteOwner);
            // Brought up to date as an installation does before a new program runs on it
            // (scripts/upgrade.sh).
            zdb::Database db;
            db.open(firmaDb);
            zdb::upgradeFromScripts(db, QStringLiteral(ZELTO_SOURCE_DIR "/db"));
        } else {
            firmaDb = BenchFirma(dir, "firma.fdb", firm::All);
        }

        // ---- the monthly snapshot (ZELTO_BENCH_STARTS_ONLY=1: the starts alone). The first
        // month makes every project's cost table; the floor runs on a copy of its own.
        if (!qEnvironmentVariableIsSet("ZELTO_BENCH_STARTS_ONLY")) {
            int projekte = 0, gewartet = 0;
            const QString bodenDb = dir.filePath("firma-boden.fdb");
            QFile::copy(firmaDb, bodenDb);
            const double boden = barerSchnappschuss(bodenDb, &projekte, true);
            const double ms = programmSchnappschuss(firmaDb, &gewartet);
            std::printf("monthly cost snapshot: %d open fixed-price projects, pauses %d ms\n", projekte, gewartet);
            BenchFigur("first snapshot at the program's pace (cost tables made)", ms, boden,
                       "the same rows by bare queries: the projects, the missing cost tables made 20 to a commit, "
                       "each cost table's sum, planned services and external costs grouped, one insert each, one commit");
            BenchFigur("first snapshot without its pauses", ms - gewartet, boden, "as above");
            std::printf("goal: snapshot under 30 s %s\n", ms < 30000 ? "met" : "MISSED");
            std::printf("goal: first month without its pauses <= 1.5x the floor %s\n",
                        ms - gewartet <= 1.5 * boden ? "met" : "MISSED");
            // Every later month: the tables are there.
            {
                zdb::Database db;
                db.open(firmaDb);
                zdb::Transaction tr(db);
                zdb::execute(tr, "DELETE FROM VSPDATEN WHERE VSP_DATUM = ?", {VspCheckStore::MonatsEnde(QDate::currentDate())});
                tr.commit();
            }
            const double boden2 = barerSchnappschuss(firmaDb, &projekte, false);
            const double ms2 = programmSchnappschuss(firmaDb, &gewartet);
            BenchFigur("later snapshot at the program's pace", ms2, boden2, "as above, the tables there, rolled back");
            BenchFigur("later snapshot without its pauses", ms2 - gewartet, boden2, "as above");
            std::printf("goal: later month without its pauses <= 1.5x the floor %s\n",
                        ms2 - gewartet <= 1.5 * boden2 ? "met" : "MISSED");
        }
        if (qEnvironmentVariableIsSet("ZELTO_BENCH_SNAPSHOT_ONLY")) return 0;   // the snapshot alone
        monatErfasst(leerDb);
        monatErfasst(firmaDb);
        const QString firma = ordnerFuer(dir, "firma", firmaDb);

        // ---- the start
        const QString programm = QStringLiteral(ZELTO_MAIN_PROGRAM);
        starte(programm, leer, x->display);    // the first starts pay for the disk cache and the
        starte(programm, firma, x->display);   // yearly tables a start makes
        std::vector<Messung> l, f;
        for (int i = 0; i < starts; ++i) {
            l.push_back(starte(programm, leer, x->display));
            f.push_back(starte(programm, firma, x->display));
        }
        const Messung ml = median(l), mf = median(f);
        std::printf("ZeltoMain under Xvfb, starts per database: %d (medians)\n", starts);
        std::printf("empty database: main window painted after %.0f ms, RSS %.1f MB, 2 s later %.1f MB\n", ml.ms, ml.mb,
                    ml.mbSpaeter);
        std::printf("firm database:  main window painted after %.0f ms, RSS %.1f MB, 2 s later %.1f MB\n", mf.ms, mf.mb,
                    mf.mbSpaeter);
        BenchFigur("start on the firm database", mf.ms, ml.ms,
                   "the same program's start on an empty database (the splash's fixed waits, 800 ms, in both)");
        std::printf("memory ratio firm / empty: %.2f\n", ml.mb > 0 ? mf.mb / ml.mb : 0.0);
        std::printf("goal: main window <= 1100 ms %s, RSS <= 90 MB (painted and 2 s later) %s\n",
                    mf.ms <= 1100 ? "met" : "MISSED", std::max(mf.mb, mf.mbSpaeter) <= 90 ? "met" : "MISSED");
    } catch (const std::exception& e) {
        return BenchFehler(e);
    }
    return 0;
}
