// Two workstations started at the same moment on the first day of a year (and so of a month):
// the yearly time-recording tables and the monthly cost snapshot are prepared once, and neither
// start fails. Each workstation is a process of its own running this program's start steps.
#include "ServerSupport.h"
#include "core/data/DM1.h"
#include "core/data/DmProDb.h"
#include "core/data/DmZefDb.h"
#include "platform/MsgBox.h"
#include "projects/figures/VspCheckStore.h"
#include "projects/window/ProDatStore.h"
#include "shared/VarGlobal.h"
#include "support/TestDatabase.h"
#include <QtCore/QCoreApplication>
#include <QtCore/QDeadlineTimer>
#include <QtCore/QFile>
#include <QtCore/QProcess>
#include <QtCore/QTemporaryDir>
#include <QtCore/QThread>
#include <QtCore/QDir>
#include <functional>
#include <set>

namespace {
const char* const kWorkerTest = "ServerWorkstation.ActsAsTold";

bool waitForFile(const QString& path, int ms)
{
    QDeadlineTimer dl(ms);
    while (!QFile::exists(path)) {
        if (dl.hasExpired()) return false;
        QThread::msleep(5);
    }
    return true;
}

// Starts n workstation processes on the database for `job`, lets them go at the same moment and
// waits for their end; the text each wrote to its result file.
QStringList runWorkstations(int n, const QString& job, const QString& conn, const QString& date = {})
{
    QTemporaryDir sync;
    std::vector<std::unique_ptr<QProcess>> stations;
    for (int i = 0; i < n; ++i) {
        auto p = std::make_unique<QProcess>();
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        env.insert("ZELTO_WORKSTATION_JOB", job);
        env.insert("ZELTO_WORKSTATION_DB", conn);
        env.insert("ZELTO_WORKSTATION_DATE", date);
        env.insert("ZELTO_WORKSTATION_SYNC", sync.path());
        env.insert("ZELTO_WORKSTATION_NR", QString::number(i + 1));
        p->setProcessEnvironment(env);
        p->setProcessChannelMode(QProcess::MergedChannels);
        p->start(QCoreApplication::applicationFilePath(), {QString("--gtest_filter=") + kWorkerTest});
        EXPECT_TRUE(p->waitForStarted(10000));
        stations.push_back(std::move(p));
    }
    // All stand ready, then go at the same moment.
    QDeadlineTimer dl(120000);
    while (QDir(sync.path()).entryList({"ready-*"}, QDir::Files).size() < n && !dl.hasExpired()) QThread::msleep(10);
    QFile go(sync.path() + "/go");
    EXPECT_TRUE(go.open(QIODevice::WriteOnly));
    go.close();
    QStringList results;
    for (int i = 0; i < n; ++i) {
        QProcess& p = *stations[size_t(i)];
        EXPECT_TRUE(p.waitForFinished(180000));
        const QByteArray out = p.readAll();
        EXPECT_EQ(p.exitStatus(), QProcess::NormalExit) << out.toStdString();
        EXPECT_EQ(p.exitCode(), 0) << out.toStdString();
        EXPECT_TRUE(out.contains("[  PASSED  ] 1 test")) << out.toStdString();
        QFile r(sync.path() + "/result-" + QString::number(i + 1));
        results << (r.open(QIODevice::ReadOnly) ? QString::fromUtf8(r.readAll()) : QString());
    }
    return results;
}
}

// The workstation process, started by runWorkstations.
//  "start": what the program does at start with the database — the yearly tables (splash step
//           5), then the monthly snapshot when the main window shows;
//  "numbers": creates 12 projects and 12 customers, each time with the lowest number that this
//           workstation has not seen taken, as a user picks the first number offered.
TEST(ServerWorkstation, ActsAsTold)
{
    const QString job = qEnvironmentVariable("ZELTO_WORKSTATION_JOB");
    if (job.isEmpty()) GTEST_SKIP() << "runs only as a workstation process of the ServerStart and ServerNumbers tests";
    const QString conn = qEnvironmentVariable("ZELTO_WORKSTATION_DB");
    const QString sync = qEnvironmentVariable("ZELTO_WORKSTATION_SYNC");
    const QString nr = qEnvironmentVariable("ZELTO_WORKSTATION_NR");
    ResetVarGlobal();
    MsgBox::setScripted(true);
    DBBez = conn;
    DM1 = new TDM1();
    DBPro = new TDBPro(*DM1);
    DBZef = new TDBZef(*DM1);
    QFile ready(sync + "/ready-" + nr);
    ASSERT_TRUE(ready.open(QIODevice::WriteOnly));
    ready.close();
    ASSERT_TRUE(waitForFile(sync + "/go", 120000));

    QStringList result;
    if (job == "start") {
        const QDate heute = QDate::fromString(qEnvironmentVariable("ZELTO_WORKSTATION_DATE"), Qt::ISODate);
        DBZef->Jetzt = [heute] { return QDateTime(heute, QTime(7, 30)); };
        DBZef->CheckZeitErfassTabellen(true, true);
        VspCheckStore vsp(DM1->IB1);
        if (!vsp.DatenVorhanden(heute)) vsp.ErstelleMonatswerte(heute, {});
        DM1->IB1.commit();
    } else if (job == "numbers") {
        ProDatStore store(DM1->IB1);
        // A number another workstation holds in its unsaved transaction is taken as well: the
        // user is told and takes the next one.
        const auto versuche = [&](int nummer, const std::function<bool(int)>& neu) {
            try {
                return neu(nummer);
            } catch (const zdb::Error& e) {
                if (!e.isConflict() && !e.isKeyViolation()) throw;
                DM1->IB1.rollback();
                return false;
            }
        };
        int p = 0, k = 0;
        for (int n = 26001; p < 12 && n < 26300; ++n)
            if (versuche(n, [&](int x) { return store.NeuesProjekt(1, x, "Projekt", QDate(2026, 1, 5), "Hauptauftrag").has_value(); })) {
                result << "P" + QString::number(n);
                ++p;
            }
        for (int n = 100; k < 12 && n < 400; ++n)
            if (versuche(n, [&](int x) { return store.NeuerKunde(x, "ws" + nr, QDateTime::currentDateTime()).has_value(); })) {
                result << "K" + QString::number(n);
                ++k;
            }
        DM1->IB1.commit();
    }
    QFile out(sync + "/result-" + nr);
    ASSERT_TRUE(out.open(QIODevice::WriteOnly));
    out.write(result.join(' ').toUtf8());
    out.close();
    EXPECT_TRUE(MsgBox::shownTexts().isEmpty()) << MsgBox::shownTexts().join("|").toStdString();
    delete DBZef;
    DBZef = nullptr;
    delete DBPro;
    DBPro = nullptr;
    delete DM1;
    DM1 = nullptr;
}

// Both write the last year of the yearly tables (setting 61), create the new year's tables and
// the projects' cost tables, and record the snapshot of the month before, at the same moment.
TEST(ServerStart, TwoWorkstationsOnTheFirstDayOfAYearAndOfAMonthPrepareItOnce)
{
    REQUIRE_SERVER();
    constexpr int kProjekte = 90;
    TestDatabase tdb;
    auto db = tdb.attach();
    {
        zdb::Transaction tr(*db);
        zdb::execute(tr, "UPDATE SYSDATEN SET SYS_PARWERT = '2026' WHERE SYS_ID IN (60, 61)");
        for (int i = 1; i <= 3; ++i)
            zdb::execute(tr, "INSERT INTO MABDATEN (MAB_ID, MAB_NAME, MAB_PERNR, MAB_AKTIV) VALUES (?, ?, ?, 'T')",
                         {i, QString("Person %1").arg(i), QString("P%1").arg(i)});
        zdb::execute(tr, "INSERT INTO KNRDATEN (KNR_ID, KNR_FIRMA, KNR_NUMMER) VALUES (1, 'Beta AG', 10)");
        // Open fixed-price projects, each to get its December row: enough of them that the two
        // runs meet each other's rows not yet committed.
        for (int i = 1; i <= kProjekte; ++i)
            zdb::execute(tr, "INSERT INTO PRODATEN (PRO_ID, PRO_KNRID, PRO_NUMMER, PRO_BEZEICHNUNG, PRO_PSTID, PRO_ZAMID) "
                             "VALUES (?, 1, ?, 'Projekt', 1, 1)",
                         {i, 26000 + i});
        tr.commit();
    }

    runWorkstations(2, "start", tdb.path(), "2027-01-01");

    zdb::Transaction tr(*db);
    for (int yy : {26, 27, 28}) {
        SCOPED_TRACE(yy);
        for (const char* t : {"Z%1DATEN", "P%1DATEN", "GLZ%1DATEN"})
            EXPECT_TRUE(db->tableExists(QString(t).arg(yy))) << t;
        // One week row per person and week, however many workstations filled the year.
        const QString z = QString("Z%1DATEN").arg(yy);
        const qint64 rows = zdb::selectValue(tr, "SELECT COUNT(*) FROM " + z + " WHERE ZEF_PERNR IN ('P1', 'P2', 'P3')").toInt();
        const qint64 weeks = zdb::selectValue(tr, "SELECT COUNT(DISTINCT ZEF_KW) FROM " + z).toInt();
        EXPECT_GE(weeks, 52);
        EXPECT_EQ(rows, 3 * weeks);
    }
    EXPECT_EQ(zdb::selectValue(tr, "SELECT SYS_PARWERT FROM SYSDATEN WHERE SYS_ID = 61").toString().trimmed(), "2028");
    // The snapshot of December: one row per project (those and the internal project, which every
    // database holds).
    EXPECT_EQ(zdb::selectValue(tr, "SELECT COUNT(*) FROM VSPDATEN WHERE VSP_DATUM BETWEEN ? AND ? AND VSP_PROID <> 0",
                               {QDate(2026, 12, 1), QDate(2026, 12, 31)}).toInt(), kProjekte);
    EXPECT_EQ(zdb::selectValue(tr, "SELECT COUNT(DISTINCT VSP_PROID) FROM VSPDATEN WHERE VSP_PROID <> 0").toInt(), kProjekte);
    EXPECT_EQ(zdb::selectValue(tr, "SELECT COUNT(*) FROM VSPDATEN WHERE VSP_PROID = 0").toInt(), 1);
    tr.commit();

    // The first of the next month: nothing of the year to prepare, January recorded once.
    runWorkstations(2, "start", tdb.path(), "2027-02-01");
    zdb::Transaction tr2(*db);
    EXPECT_EQ(zdb::selectValue(tr2, "SELECT COUNT(*) FROM VSPDATEN WHERE VSP_DATUM BETWEEN ? AND ? AND VSP_PROID <> 0",
                               {QDate(2027, 1, 1), QDate(2027, 1, 31)}).toInt(), kProjekte);
    EXPECT_EQ(zdb::selectValue(tr2, "SELECT COUNT(*) FROM VSPDATEN WHERE VSP_PROID <> 0").toInt(), 2 * kProjekte);
    EXPECT_EQ(zdb::selectValue(tr2, "SELECT COUNT(*) FROM VSPDATEN WHERE VSP_PROID = 0").toInt(), 2);
    EXPECT_EQ(zdb::selectValue(tr2, "SELECT SYS_PARWERT FROM SYSDATEN WHERE SYS_ID = 61").toString().trimmed(), "2028");
    tr2.commit();
}

// Four workstations create customers and projects at the same moment, all wanting the lowest free
// numbers: no number is given twice, every creation reported as done is there, and a refused one
// left nothing behind. So no two projects share a number, nor the cost table named after it.
TEST(ServerNumbers, WorkstationsCreatingAtTheSameMomentNeverShareANumber)
{
    REQUIRE_SERVER();
    TestDatabase tdb;
    auto db = tdb.attach();
    {
        zdb::Transaction tr(*db);
        zdb::execute(tr, "INSERT INTO KNRDATEN (KNR_ID, KNR_FIRMA, KNR_NUMMER) VALUES (1, 'Beta AG', 10)");
        tr.commit();
    }
    const QStringList results = runWorkstations(4, "numbers", tdb.path());
    std::set<QString> given;
    int projects = 0, customers = 0;
    for (const QString& r : results)
        for (const QString& n : r.split(' ', Qt::SkipEmptyParts)) {
            EXPECT_TRUE(given.insert(n).second) << n.toStdString() << " given twice";
            (n.startsWith('P') ? projects : customers)++;
        }
    EXPECT_EQ(projects, 4 * 12);
    EXPECT_EQ(customers, 4 * 12);
    zdb::Transaction tr(*db);
    // Beside them only the internal project (0), which every database holds.
    EXPECT_EQ(zdb::selectValue(tr, "SELECT COUNT(*) FROM PRODATEN WHERE PRO_ID <> 0").toInt(), projects);
    EXPECT_EQ(zdb::selectValue(tr, "SELECT COUNT(DISTINCT PRO_NUMMER) FROM PRODATEN WHERE PRO_ID <> 0").toInt(), projects);
    EXPECT_EQ(zdb::selectValue(tr, "SELECT COUNT(*) FROM KNRDATEN").toInt(), customers + 1);
    EXPECT_EQ(zdb::selectValue(tr, "SELECT COUNT(DISTINCT KNR_NUMMER) FROM KNRDATEN").toInt(), customers + 1);
    // Each project has its one main order, and nothing of a refused attempt stayed.
    EXPECT_EQ(zdb::selectValue(tr, "SELECT COUNT(*) FROM TPLDATEN").toInt(), projects);
    EXPECT_EQ(zdb::selectValue(tr, "SELECT COUNT(*) FROM PRODATEN P WHERE P.PRO_ID <> 0 AND (SELECT COUNT(*) FROM TPLDATEN T "
                                   "WHERE T.TPL_PROID = P.PRO_ID AND T.TPL_NUMMER = 0) <> 1").toInt(), 0);
    for (const QString& n : given)
        if (n.startsWith('P'))
            EXPECT_EQ(zdb::selectValue(tr, "SELECT COUNT(*) FROM PRODATEN WHERE PRO_NUMMER = ?", {n.mid(1).toInt()}).toInt(), 1) << n.toStdString();
    tr.commit();
}
