// The start of the real ZeltoMain under Xvfb, on an empty database and on a firm's: the time from
// starting the process to its main window painted on the screen, and the memory the program holds
// (RSS) then and two seconds later, each the median of several starts. The floor is the same
// program's start on an empty database (the splash's fixed waits, 800 ms, are in both). Goal on
// the firm: at most 1.1 s and 90 MB.
//
// Before the starts, the monthly cost snapshot of the firm (every open fixed-price project, the
// first start of a month) is run as the program runs it, against the bare queries of the same
// rows: the first month, which makes every project's cost table, and a later one (best of three).
// Goals: under 30 s for the firm's 5,000 projects, each month without the window's capped pauses
// and its fixed start timer at most 1.5 times its floor, and the memory the program holds after
// the snapshot within 10 % of what it held before it.
//
// The starts run on the firm as filled and on the firm after its first month end (thousands of
// cost tables more). Beside each, a bare client (isql-fb) attaches to the same database and reads
// the same tables (every table of the schema, the generated ones left aside); the program's
// memory less the client's is what the program itself holds. Goal: that difference after the
// month end within 5 MB of the one before (the program adds nothing per cost table).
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
#include <QtCore/QRegularExpression>
#include <QtCore/QSet>
#include <QtCore/QTemporaryDir>
#include <QtCore/QThread>
#include <QtGui/QGuiApplication>
#include <QtGui/QImage>
#include <QtGui/QPixmap>
#include <QtGui/QScreen>
#include <algorithm>
#include <cmath>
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
// `gewartetMs`: the window's pauses and its fixed start timer; `vorKb`/`nachKb`: the memory the
// process holds before the window and after it is gone.
double programmSchnappschuss(const QString& datenbank, int* gewartetMs, qint64* vorKb = nullptr, qint64* nachKb = nullptr)
{
    DBBez = datenbank;
    DM1 = new TDM1();
    DBPro = new TDBPro(*DM1);
    Clock::setScale(1.0);
    QApplication::processEvents();
    if (vorKb) *vorKb = BenchRssKb();
    QElapsedTimer t;
    t.start();
    double ms = 0;
    {
        TVspCheckDlg d;
        if (!d.DatVor) d.exec();
        ms = BenchMs(t);
        *gewartetMs = d.DatVor ? 0 : d.GewartetMs + d.Timer1->interval();
    }
    QApplication::processEvents();
    if (nachKb) *nachKb = BenchRssKb();
    BenchEnde();
    return ms;
}

// A bare client's memory after attaching to the database and reading its tables: isql-fb reads
// one row of every table of the schema (not the generated cost and year tables), then its memory
// is taken while it waits for the next command.
double bareClientMb(const QString& datenbank)
{
    QStringList tabellen;
    {
        zdb::Database db;
        db.open(datenbank);
        zdb::Transaction tr(db);
        zdb::Query q(tr, "SELECT TRIM(RDB$RELATION_NAME) FROM RDB$RELATIONS WHERE COALESCE(RDB$SYSTEM_FLAG, 0) = 0 "
                         "AND RDB$VIEW_BLR IS NULL ORDER BY 1");
        const QRegularExpression erzeugt("^(P\\d+KOSTEN|J\\d{4}KOSTEN|Z\\d+DATEN)$");
        for (q.open(); !q.eof(); q.next()) {
            const QString t = q.field(0).toString();
            if (!erzeugt.match(t).hasMatch()) tabellen << t;
        }
        tr.commit();
    }
    QProcess p;
    p.setProgram("isql-fb");
    p.setArguments({"-q", "-ch", "UTF8", datenbank});
    p.setProcessChannelMode(QProcess::MergedChannels);
    p.start();
    if (!p.waitForStarted(10000)) throw zdb::Error("isql-fb startet nicht (Paket firebird3.0-utils).");
    QByteArray sql = "SET HEADING OFF;\n";
    for (const QString& t : tabellen) sql += "SELECT COUNT(*) FROM (SELECT FIRST 1 * FROM " + t.toLatin1() + ");\n";
    sql += "SELECT 'BEREIT' FROM RDB$DATABASE;\n";
    p.write(sql);
    QByteArray aus;
    QElapsedTimer t;
    t.start();
    while (!aus.contains("BEREIT") && t.elapsed() < 60000) {
        p.waitForReadyRead(200);
        aus += p.readAll();
        if (p.state() != QProcess::Running) break;
    }
    const double mb = BenchRssKb(p.processId()) / 1024.0;
    p.write("QUIT;\n");
    p.closeWriteChannel();
    if (!p.waitForFinished(5000)) {
        p.kill();
        p.waitForFinished(3000);
    }
    if (!aus.contains("BEREIT")) throw zdb::Error("isql-fb liest die Tabellen nicht: " + QString::fromLocal8Bit(aus.right(500)));
    return mb;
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
        // The firm as filled, before its first month end: for the starts below.
        const QString gefuelltDb = dir.filePath("firma-gefuellt.fdb");
        QFile::copy(firmaDb, gefuelltDb);
        QFile::setPermissions(gefuelltDb, QFile::ReadOwner | QFile::WriteOwner);
        const int laeufe = qEnvironmentVariableIntValue("ZELTO_BENCH_SNAPSHOT_RUNS") > 0
                               ? qEnvironmentVariableIntValue("ZELTO_BENCH_SNAPSHOT_RUNS") : 3;
        if (!qEnvironmentVariableIsSet("ZELTO_BENCH_STARTS_ONLY")) {
            int projekte = 0, gewartet = 0;
            const QString bodenDb = dir.filePath("firma-boden.fdb");
            QFile::copy(firmaDb, bodenDb);
            const double boden = barerSchnappschuss(bodenDb, &projekte, true);
            QFile::remove(bodenDb);
            qint64 vorKb = 0, nachKb = 0;
            const double ms = programmSchnappschuss(firmaDb, &gewartet, &vorKb, &nachKb);
            std::printf("monthly cost snapshot: %d open fixed-price projects, pauses and start timer %d ms\n", projekte,
                        gewartet);
            // The first month leaves thousands of cost tables more, which every attachment to the
            // database pays for (a bare client too, see the starts below): judged beside a process
            // newly attached to the database as the month end left it (the later runs' "before").
            std::printf("memory of the process that ran the first snapshot: before %.1f MB, after %.1f MB (%+.1f %%)\n",
                        vorKb / 1024.0, nachKb / 1024.0, vorKb > 0 ? 100.0 * double(nachKb - vorKb) / double(vorKb) : 0.0);
            BenchFigur("first snapshot at the program's pace (cost tables made)", ms, boden,
                       "the same rows by bare queries: the projects, the missing cost tables made 20 to a commit, "
                       "each cost table's sum, planned services and external costs grouped, one insert each, one commit");
            BenchFigur("first snapshot without its pauses", ms - gewartet, boden, "as above");
            std::printf("goal: snapshot under 30 s %s\n", ms < 30000 ? "met" : "MISSED");
            std::printf("goal: first month without its pauses <= 1.5x the floor %s\n",
                        ms - gewartet <= 1.5 * boden ? "met" : "MISSED");
            // Every later month: the tables are there. Each run beside its floor, best of the runs.
            double bestMs = 0, bestBoden = 0, bestRatio = 1e18;
            qint64 frischKb = 0;
            bool speicherGehalten = true;
            for (int lauf = 1; lauf <= laeufe; ++lauf) {
                {
                    zdb::Database db;
                    db.open(firmaDb);
                    zdb::Transaction tr(db);
                    zdb::execute(tr, "DELETE FROM VSPDATEN WHERE VSP_DATUM = ?", {VspCheckStore::MonatsEnde(QDate::currentDate())});
                    tr.commit();
                }
                const double boden2 = barerSchnappschuss(firmaDb, &projekte, false);
                qint64 vor2 = 0, nach2 = 0;
                const double ms2 = programmSchnappschuss(firmaDb, &gewartet, &vor2, &nach2);
                const double ohne = ms2 - gewartet;
                if (lauf == 1) frischKb = vor2;
                speicherGehalten = speicherGehalten && nach2 <= vor2 * 1.1;
                std::printf("later snapshot, run %d: %.0f ms at the program's pace, %.0f ms without its pauses and start "
                            "timer, floor %.0f ms, ratio %.2f; memory before %.1f MB, after %.1f MB (%+.1f %%)\n",
                            lauf, ms2, ohne, boden2, ohne / boden2, vor2 / 1024.0, nach2 / 1024.0,
                            vor2 > 0 ? 100.0 * double(nach2 - vor2) / double(vor2) : 0.0);
                if (ohne / boden2 < bestRatio) {
                    bestRatio = ohne / boden2;
                    bestMs = ohne;
                    bestBoden = boden2;
                }
            }
            BenchFigur("later snapshot without its pauses and start timer (best run)", bestMs, bestBoden,
                       "as above, the tables there, rolled back");
            std::printf("goal: later month without its pauses <= 1.5x the floor (best of %d) %s\n", laeufe,
                        bestRatio <= 1.5 ? "met" : "MISSED");
            std::printf("memory after the first snapshot %.1f MB beside a process newly attached to the database after "
                        "its month end %.1f MB (%+.1f %%); each later month within 10 %% of before: %s\n",
                        nachKb / 1024.0, frischKb / 1024.0,
                        frischKb > 0 ? 100.0 * double(nachKb - frischKb) / double(frischKb) : 0.0,
                        speicherGehalten && nachKb <= std::max(vorKb, frischKb) * 1.1 ? "met" : "MISSED");
        }
        if (qEnvironmentVariableIsSet("ZELTO_BENCH_SNAPSHOT_ONLY")) return 0;   // the snapshot alone
        monatErfasst(leerDb);
        monatErfasst(firmaDb);
        monatErfasst(gefuelltDb);
        const QString firma = ordnerFuer(dir, "firma", firmaDb);
        const QString gefuellt = ordnerFuer(dir, "gefuellt", gefuelltDb);

        // ---- the start
        const QString programm = QStringLiteral(ZELTO_MAIN_PROGRAM);
        starte(programm, leer, x->display);    // the first starts pay for the disk cache and the
        starte(programm, firma, x->display);   // yearly tables a start makes
        starte(programm, gefuellt, x->display);
        std::vector<Messung> l, f, g;
        for (int i = 0; i < starts; ++i) {
            l.push_back(starte(programm, leer, x->display));
            f.push_back(starte(programm, firma, x->display));
            g.push_back(starte(programm, gefuellt, x->display));
        }
        const Messung ml = median(l), mf = median(f), mg = median(g);
        std::printf("ZeltoMain under Xvfb, starts per database: %d (medians)\n", starts);
        std::printf("empty database: main window painted after %.0f ms, RSS %.1f MB, 2 s later %.1f MB\n", ml.ms, ml.mb,
                    ml.mbSpaeter);
        std::printf("firm database:  main window painted after %.0f ms, RSS %.1f MB, 2 s later %.1f MB\n", mf.ms, mf.mb,
                    mf.mbSpaeter);
        BenchFigur("start on the firm database", mf.ms, ml.ms,
                   "the same program's start on an empty database (the splash's fixed waits, 800 ms, in both)");
        std::printf("memory ratio firm / empty: %.2f\n", ml.mb > 0 ? mf.mb / ml.mb : 0.0);
        // What the program holds beyond what any client of the engine holds on the same database.
        std::vector<double> bg, bf;
        for (int i = 0; i < 3; ++i) {
            bg.push_back(bareClientMb(gefuelltDb));
            bf.push_back(bareClientMb(firmaDb));
        }
        std::sort(bg.begin(), bg.end());
        std::sort(bf.begin(), bf.end());
        const double bareG = bg[1], bareF = bf[1];
        std::printf("firm as filled:           program %.1f MB (2 s after painted; %.1f MB painted), bare client %.1f MB, "
                    "difference %.1f MB\n", mg.mbSpaeter, mg.mb, bareG, mg.mbSpaeter - bareG);
        std::printf("after its first month end: program %.1f MB (2 s after painted; %.1f MB painted), bare client %.1f MB, "
                    "difference %.1f MB\n", mf.mbSpaeter, mf.mb, bareF, mf.mbSpaeter - bareF);
        const double mehr = (mf.mbSpaeter - bareF) - (mg.mbSpaeter - bareG);
        std::printf("goal: the program's difference after the month end within 5 MB of before (%+.1f MB): %s\n", mehr,
                    std::abs(mehr) <= 5 ? "met" : "MISSED");
        std::printf("goal: main window <= 1100 ms %s, RSS <= 90 MB (painted and 2 s later) %s\n",
                    mf.ms <= 1100 ? "met" : "MISSED", std::max(mf.mb, mf.mbSpaeter) <= 90 ? "met" : "MISSED");
    } catch (const std::exception& e) {
        return BenchFehler(e);
    }
    return 0;
}
