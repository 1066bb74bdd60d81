// Load on a Firebird server: 20 workstations, each a thread with its own attachment and
// transaction, record and save time lines and edit projects for a minute (or the seconds given).
// Every save is what the program does: a new line takes the highest key + 1 (once more with a
// fresh key when another took it), a changed field is written only where the row still holds the
// value the workstation read, and each save is committed at once. Prints saves per second, the
// 99th percentile of the save time, the conflicts reported and the rows lost (must be 0).
//
// Needs a server on this machine's loopback address: run it through scripts/test-server.sh, e.g.
//   eval "$(scripts/test-server.sh start build/test-server)"; build/bin/bench_serverload 60
#include "BenchSupport.h"
#include "core/data/DM1.h"
#include "core/data/DmZefDb.h"
#include "platform/db/ProgramUser.h"
#include <QtCore/QElapsedTimer>
#include <QtCore/QRandomGenerator>
#include <algorithm>
#include <atomic>
#include <cstdio>
#include <map>
#include <thread>

namespace {

constexpr int kStations = 20;
constexpr int kProjects = 50;

struct Station {
    std::vector<qint64> saveNs;
    int conflicts = 0;
    QString error;
    std::map<int, int> lines;                                     // line key -> minutes last saved
    std::map<int, std::vector<std::pair<QString, QString>>> edits;  // project -> (old, new) saved
};

bool conflict(const zdb::Error& e) { return e.isConflict() || e.isKeyViolation(); }

void workstation(int nr, const QString& conn, const QString& table, qint64 ms, Station& st, std::atomic<int>& ready)
{
    try {
        zdb::Database db;
        db.open(conn);
        zdb::Transaction tr(db);
        QRandomGenerator rnd(quint32(nr + 1));
        const QString pernr = QString("B%1").arg(nr, 2, 10, QChar('0'));
        int counter = 0;
        ++ready;
        while (ready < kStations) std::this_thread::yield();
        QElapsedTimer run;
        run.start();
        while (run.elapsed() < ms) {
            QElapsedTimer t;
            t.start();
            bool saved = false;
            const int what = int(rnd.bounded(10));
            try {
                if (what < 3 || st.lines.empty()) {
                    // A new time line of this week.
                    const int minutes = int(rnd.bounded(1, 600));
                    for (int versuch = 0;; ++versuch) {
                        const int id = int(zdb::selectValue(tr, "SELECT COALESCE(MAX(ZPO_ID), 0) + 1 FROM " + table).toInt());
                        try {
                            zdb::execute(tr, "INSERT INTO " + table + " (ZPO_ID, ZPO_POS, ZPO_PERNR, ZPO_KW, ZPO_PPOID, ZPO_TMO) "
                                             "VALUES (?, ?, ?, 12, ?, ?)",
                                         {id, int(st.lines.size()) + 1, pernr, int(rnd.bounded(1, kProjects + 1)),
                                          Decimal(minutes * 100 / 60, 2)});
                            tr.commitRetaining();
                            st.lines[id] = minutes;
                            saved = true;
                            break;
                        } catch (const zdb::Error& e) {
                            tr.rollbackRetaining();
                            if (!conflict(e) || versuch > 0) throw;
                        }
                    }
                } else if (what < 7) {
                    // Hours of one of its own lines changed.
                    auto it = st.lines.begin();
                    std::advance(it, rnd.bounded(int(st.lines.size())));
                    const int minutes = int(rnd.bounded(1, 600));
                    const int n = zdb::execute(tr, "UPDATE " + table + " SET ZPO_TMO = ? WHERE ZPO_ID = ? AND ZPO_TMO IS NOT DISTINCT FROM ?",
                                               {Decimal(minutes * 100 / 60, 2), it->first,
                                                Decimal(it->second * 100 / 60, 2)});
                    tr.commitRetaining();
                    if (n == 1) { it->second = minutes; saved = true; }
                    else ++st.conflicts;
                } else {
                    // A project's name, as the project window saves it: read, typed, saved.
                    const int pro = int(rnd.bounded(1, kProjects + 1));
                    const QString alt = zdb::selectValue(tr, "SELECT PRO_BEZEICHNUNG FROM PRODATEN WHERE PRO_ID = ?", {pro}).toString();
                    tr.commitRetaining();
                    const QString neu = QString("%1/%2").arg(pernr).arg(++counter);
                    const int n = zdb::execute(tr, "UPDATE PRODATEN SET PRO_BEZEICHNUNG = ? WHERE PRO_ID = ? AND PRO_BEZEICHNUNG IS NOT DISTINCT FROM ?",
                                               {neu, pro, alt});
                    tr.commitRetaining();
                    if (n == 1) { st.edits[pro].push_back({alt, neu}); saved = true; }
                    else ++st.conflicts;
                }
            } catch (const zdb::Error& e) {
                if (!conflict(e)) throw;
                try { tr.rollbackRetaining(); } catch (const zdb::Error&) {}
                ++st.conflicts;   // the edit stays with the user, who saves again
            }
            if (saved) st.saveNs.push_back(t.nsecsElapsed());
        }
        tr.commit();
        db.close();
    } catch (const std::exception& e) {
        st.error = QString::fromLocal8Bit(e.what());
    }
}

} // namespace

int main(int argc, char** argv)
{
    BenchApp app(argc, argv);
    const QString server = qEnvironmentVariable("ZELTO_TEST_SERVER");
    const QString folder = qEnvironmentVariable("ZELTO_TEST_SERVER_DIR");
    if (server.isEmpty() || folder.isEmpty()) {
        std::fprintf(stderr, "no server: eval \"$(scripts/test-server.sh start build/test-server)\" first\n");
        return 2;
    }
    if (!server.startsWith("127.0.0.1/") && !server.startsWith("localhost/")) {
        std::fprintf(stderr, "the benchmark runs against this machine's loopback address only, not %s\n", qPrintable(server));
        return 2;
    }
    const qint64 seconds = argc > 1 ? QString(argv[1]).toLongLong() : 60;
    const QString file = folder + QString("/bench-load-%1.fdb").arg(QCoreApplication::applicationPid());
    const QString conn = server + ":" + file;

    // The database, made by the administrator; the workstations log in as the program's user.
    const QByteArray programPassword = "bench-" + QByteArray::number(QRandomGenerator::global()->generate());
    {
        qputenv("ISC_USER", qgetenv("ZELTO_TEST_SERVER_ADMIN"));
        qputenv("ISC_PASSWORD", qgetenv("ZELTO_TEST_SERVER_PASSWORD"));
        zdb::NewDatabaseOptions o;
        o.connection = conn;
        o.scriptDir = QStringLiteral(ZELTO_SOURCE_DIR "/db");
        o.adminLogin = "admin";
        zdb::createNewDatabase(o);
        zdb::Database db;
        db.open(conn);
        zdb::createProgramUser(db, "ZELTO_BENCH", QString::fromLatin1(programPassword));
        zdb::grantProgramRights(db, "ZELTO_BENCH");
        zdb::Transaction tr(db);
        zdb::execute(tr, "INSERT INTO KNRDATEN (KNR_ID, KNR_FIRMA, KNR_NUMMER) VALUES (1, 'Beta AG', 10)");
        for (int i = 1; i <= kProjects; ++i)
            zdb::execute(tr, "INSERT INTO PRODATEN (PRO_ID, PRO_KNRID, PRO_NUMMER, PRO_BEZEICHNUNG, PRO_PSTID, PRO_ZAMID) "
                             "VALUES (?, 1, ?, 'Projekt', 1, 1)", {i, 26000 + i});
        tr.commit();
        db.close();
    }
    qputenv("ISC_USER", "ZELTO_BENCH");
    qputenv("ISC_PASSWORD", programPassword);
    // The year's tables, made as the program makes them at start (as the workstations' user).
    const int yy = QDate::currentDate().year() % 100;
    DBBez = conn;
    DM1 = new TDM1();
    {
        TDBZef zef(*DM1);
        zdb::Transaction tr(DM1->DBProf);
        zdb::execute(tr, "UPDATE SYSDATEN SET SYS_PARWERT = ? WHERE SYS_ID IN (60, 61)", {QString::number(QDate::currentDate().year())});
        tr.commit();
        DM1->IBQSys.open();
        zef.CheckZeitErfassTabellen(true, false);
    }
    BenchEnde();
    const QString table = TDBZef::ZpoTabelle(2000 + yy);

    std::vector<Station> st(kStations);
    std::atomic<int> ready{0};
    std::vector<std::thread> threads;
    QElapsedTimer wall;
    wall.start();
    for (int i = 0; i < kStations; ++i)
        threads.emplace_back(workstation, i + 1, conn, table, seconds * 1000, std::ref(st[i]), std::ref(ready));
    for (auto& t : threads) t.join();
    const double secs = wall.elapsed() / 1000.0;

    // What the workstations were told was saved, against what the database holds.
    std::vector<qint64> all;
    int conflicts = 0, lost = 0;
    std::map<int, int> lines;
    std::map<int, std::vector<std::pair<QString, QString>>> edits;
    for (const Station& s : st) {
        if (!s.error.isEmpty()) std::fprintf(stderr, "a workstation failed: %s\n", qPrintable(s.error));
        all.insert(all.end(), s.saveNs.begin(), s.saveNs.end());
        conflicts += s.conflicts;
        for (auto [id, m] : s.lines) lines[id] = m;
        for (const auto& [pro, e] : s.edits) edits[pro].insert(edits[pro].end(), e.begin(), e.end());
    }
    zdb::Database db;
    db.open(conn);
    zdb::Transaction tr(db);
    {
        std::map<int, qint64> held;   // hundredths of hours
        zdb::Query q(tr, "SELECT ZPO_ID, ZPO_TMO FROM " + table);
        for (q.open(); !q.eof(); q.next()) held[int(q.field(0).toInt())] = q.field(1).toDecimal(2).units();
        for (auto [id, m] : lines)
            if (!held.count(id) || held[id] != m * 100 / 60) ++lost;
        if (held.size() != lines.size()) lost += int(std::max(held.size(), lines.size()) - std::min(held.size(), lines.size()));
    }
    // Each project's saved names form one chain from "Projekt" to what the row holds: an update
    // that overwrote another unseen would break it.
    for (int pro = 1; pro <= kProjects; ++pro) {
        auto e = edits[pro];
        QString at = "Projekt";
        while (!e.empty()) {
            auto it = std::find_if(e.begin(), e.end(), [&](const auto& p) { return p.first == at; });
            if (it == e.end()) break;
            at = it->second;
            e.erase(it);
        }
        const QString final = zdb::selectValue(tr, "SELECT PRO_BEZEICHNUNG FROM PRODATEN WHERE PRO_ID = ?", {pro}).toString();
        lost += int(e.size()) + (final != at ? 1 : 0);
    }
    tr.commit();
    db.close();

    std::sort(all.begin(), all.end());
    const double p99 = all.empty() ? 0 : all[std::min(all.size() - 1, size_t(all.size() * 0.99))] / 1e6;
    const double p50 = all.empty() ? 0 : all[all.size() / 2] / 1e6;
    std::printf("server load: %d workstations for %.1f s on %s\n", kStations, secs, qPrintable(server));
    std::printf("  saves            %zu (%.0f per second)\n", all.size(), all.size() / secs);
    std::printf("  save time        median %.2f ms, 99th percentile %.2f ms\n", p50, p99);
    std::printf("  conflicts (X-3)  %d\n", conflicts);
    std::printf("  rows lost        %d\n", lost);
    // The database goes again, dropped by its owner, the administrator.
    qputenv("ISC_USER", qgetenv("ZELTO_TEST_SERVER_ADMIN"));
    qputenv("ISC_PASSWORD", qgetenv("ZELTO_TEST_SERVER_PASSWORD"));
    try {
        zdb::Database owner;
        owner.open(conn);
        owner.drop();
    } catch (const zdb::Error& e) {
        std::fprintf(stderr, "the benchmark's database %s stays: %s\n", qPrintable(file), qPrintable(e.message()));
    }
    bool failed = lost != 0;
    for (const Station& s : st) failed = failed || !s.error.isEmpty();
    return failed ? 1 : 0;
}
