// The booking run on a real server with workstations of their own (processes of this program):
// two runs started at the same moment, and a workstation killed in the middle of its run.
#include "ServerSupport.h"
#include "timerecording/booking/BookingSupport.h"
#include <QtCore/QCoreApplication>
#include <QtCore/QDeadlineTimer>
#include <QtCore/QDir>
#include <QtCore/QFile>
#include <QtCore/QProcess>
#include <QtCore/QThread>

namespace {

const char* const kArbeitsplatz = "ServerBookingWorkstation.RunsAsTold";
constexpr int kMitarbeiter = 12, kWochen = 20, kZeilen = 3;
constexpr int kWochenGesamt = kMitarbeiter * kWochen;
// Rows of one week in each of the two tables: an hours row per line, one expenses row.
constexpr int kZeilenJeWoche = kZeilen + 1;
// The killed workstation stops inside its third unit (employee S003), after two weeks of it.
constexpr int kHaltNach = 2 * kWochen + 2;

bool warteAufDatei(const QString& pfad, int ms)
{
    QDeadlineTimer dl(ms);
    while (!QFile::exists(pfad)) {
        if (dl.hasExpired()) return false;
        QThread::msleep(5);
    }
    return true;
}

// A workstation: this test program running the workstation test for `job`.
std::unique_ptr<QProcess> arbeitsplatz(const QString& job, const QString& conn, const QString& sync, int nr)
{
    auto p = std::make_unique<QProcess>();
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert("ZELTO_BOOKING_JOB", job);
    env.insert("ZELTO_BOOKING_DB", conn);
    env.insert("ZELTO_BOOKING_SYNC", sync);
    env.insert("ZELTO_BOOKING_NR", QString::number(nr));
    p->setProcessEnvironment(env);
    p->setProcessChannelMode(QProcess::MergedChannels);
    p->start(QCoreApplication::applicationFilePath(), {QString("--gtest_filter=") + kArbeitsplatz});
    EXPECT_TRUE(p->waitForStarted(10000));
    return p;
}

// Lets the started workstations go at the same moment once all stand ready.
void los(const QString& sync, int n)
{
    QDeadlineTimer dl(120000);
    while (QDir(sync).entryList({"ready-*"}, QDir::Files).size() < n && !dl.hasExpired()) QThread::msleep(10);
    QFile go(sync + "/go");
    ASSERT_TRUE(go.open(QIODevice::WriteOnly));
}

// What a workstation that ran to its end wrote: "gebucht <weeks>" or "gesperrt".
QString ergebnis(QProcess& p, const QString& sync, int nr)
{
    EXPECT_TRUE(p.waitForFinished(180000));
    const QByteArray out = p.readAll();
    EXPECT_EQ(p.exitStatus(), QProcess::NormalExit) << out.toStdString();
    EXPECT_EQ(p.exitCode(), 0) << out.toStdString();
    EXPECT_TRUE(out.contains("[  PASSED  ] 1 test")) << out.toStdString();
    QFile r(sync + "/result-" + QString::number(nr));
    return r.open(QIODevice::ReadOnly) ? QString::fromUtf8(r.readAll()) : QString();
}

class ServerBooking : public BookingTest {
protected:
    void SetUp() override
    {
        REQUIRE_SERVER();
        BookingTest::SetUp();
        m_up = true;
    }
    void TearDown() override
    {
        if (m_up) BookingTest::TearDown();
    }

    // kMitarbeiter employees (S001 ...) with kWochen approved weeks of 2025, each of kZeilen
    // lines on the released positions and expenses on its first line.
    void vieleWochen()
    {
        zdb::Transaction tr(*db);
        zdb::Query mab(tr, "INSERT INTO MABDATEN (MAB_ID, MAB_PERNR, MAB_NAME, MAB_STSID, MAB_ZRFID, MAB_AKTIV) "
                           "VALUES (?, ?, ?, 4, 2, '1')");
        zdb::Query woche(tr, "INSERT INTO Z25DATEN (ZEF_ID, ZEF_PERNR, ZEF_KW, ZEF_STATUS) VALUES (?, ?, ?, 2)");
        zdb::Query zeile(tr, "INSERT INTO P25DATEN (ZPO_ID, ZPO_PERNR, ZPO_KW, ZPO_POS, ZPO_PPOID, ZPO_BEZEICHNUNG, "
                             "ZPO_AZEIT, ZPO_TSUMME, ZPO_SPSUMME) VALUES (?, ?, ?, ?, ?, 'Arbeit', 125, ?, ?)");
        int id = 1000;
        for (int m = 0; m < kMitarbeiter; ++m) {
            const QString perNr = QString("S%1").arg(m + 1, 3, 10, QChar('0'));
            mab.bind(0, 100 + m).bind(1, perNr).bind(2, "Person " + perNr).exec();
            for (int kw = 1; kw <= kWochen; ++kw) {
                woche.bind(0, 100000 + m * 100 + kw).bind(1, perNr).bind(2, kw).exec();
                for (int l = 0; l < kZeilen; ++l) {
                    zeile.bind(0, ++id).bind(1, perNr).bind(2, kw).bind(3, l).bind(4, 10 + (m + kw + l) % 4);
                    zeile.bind(5, Decimal(250 + l * 25, 2));
                    zeile.bind(6, l == 0 ? zdb::Value(Decimal(1260, 2)) : zdb::Value());
                    zeile.exec();
                }
            }
        }
        tr.commit();
    }

    qint64 zaehle(const QString& sql)
    {
        zdb::Transaction tr(*db);
        const qint64 n = zdb::selectValue(tr, sql).toInt();
        tr.commit();
        return n;
    }
    // The cost rows of the employees' weeks in the year table, or in both project tables.
    static QString kosten(bool jahr)
    {
        return jahr ? QString("SELECT JKO_PERNR AS PERNR, JKO_KW AS KW, JKO_ZPOID AS ZPOID, JKO_SPESEN AS SPESEN FROM J2025KOSTEN")
                    : QString("SELECT PKO_PERNR AS PERNR, PKO_KW AS KW, PKO_ZPOID AS ZPOID, PKO_SPESEN AS SPESEN FROM P4711KOSTEN UNION ALL "
                              "SELECT PKO_PERNR, PKO_KW, PKO_ZPOID, PKO_SPESEN FROM P4712KOSTEN");
    }
    // Weeks booked neither whole nor not at all: booked with a row count other than the week's,
    // or still approved with rows. Every line's rows at most once in either table.
    void jedeWocheGanzOderGarNicht(bool jahr)
    {
        SCOPED_TRACE(jahr ? "J2025KOSTEN" : "P4711KOSTEN, P4712KOSTEN");
        const QString k = "(" + kosten(jahr) + ")";
        EXPECT_EQ(zaehle("SELECT COUNT(*) FROM Z25DATEN Z WHERE Z.ZEF_PERNR STARTING WITH 'S' AND "
                         "(SELECT COUNT(*) FROM " + k + " K WHERE K.PERNR = Z.ZEF_PERNR AND K.KW = Z.ZEF_KW) <> "
                         "IIF(Z.ZEF_STATUS = 3, " + QString::number(kZeilenJeWoche) + ", 0)"), 0);
        EXPECT_EQ(zaehle("SELECT COUNT(*) FROM " + k + " K"), zaehle("SELECT COUNT(*) FROM (SELECT DISTINCT K.ZPOID, K.SPESEN FROM " + k + " K) D"));
    }
    int gebucht() { return int(zaehle("SELECT COUNT(*) FROM Z25DATEN WHERE ZEF_PERNR STARTING WITH 'S' AND ZEF_STATUS = 3")); }

    bool m_up = false;
};

} // namespace

// The workstation process of the tests below. "lauf": the booking run as the office starts it;
// "halt": the same run, which stops inside a unit (after kHaltNach weeks) and waits there to be
// killed. Writes "gebucht <weeks>" or "gesperrt" as its result.
TEST(ServerBookingWorkstation, RunsAsTold)
{
    const QString job = qEnvironmentVariable("ZELTO_BOOKING_JOB");
    if (job.isEmpty()) GTEST_SKIP() << "runs only as a workstation process of the ServerBooking tests";
    const QString sync = qEnvironmentVariable("ZELTO_BOOKING_SYNC");
    const QString nr = qEnvironmentVariable("ZELTO_BOOKING_NR");
    ResetVarGlobal();
    MsgBox::setScripted(true);
    DBBez = qEnvironmentVariable("ZELTO_BOOKING_DB");
    DM1 = new TDM1();
    DBPro = new TDBPro(*DM1);
    DBZef = new TDBZef(*DM1);
    DBZef->Jetzt = [] { return QDateTime(QDate(2025, 6, 18), QTime(10, 25, 33)); };
    DBZef->CheckZeitErfassTabellen(true, false);   // as at start: the year range
    QString result;
    {
        BuchungsLauf l(*DM1, *DBPro, *DBZef);
        if (job == "halt")
            l.VorWochenAbschluss = [&](int gebucht) {
                if (gebucht < kHaltNach) return;
                QFile f(sync + "/mitten");
                (void)f.open(QIODevice::WriteOnly);
                f.close();
                for (;;) QThread::msleep(100);
            };
        QFile ready(sync + "/ready-" + nr);
        ASSERT_TRUE(ready.open(QIODevice::WriteOnly));
        ready.close();
        ASSERT_TRUE(warteAufDatei(sync + "/go", 120000));
        l.Ermitteln();
        l.Projekttabellen();
        l.Pruefen();
        l.Verbuchen();
        result = l.Gesperrt() ? QString("gesperrt") : "gebucht " + QString::number(l.VerbuchteWochen());
        EXPECT_FALSE(l.Abgebrochen());
    }
    QFile out(sync + "/result-" + nr);
    ASSERT_TRUE(out.open(QIODevice::WriteOnly));
    out.write(result.toUtf8());
    out.close();
    EXPECT_TRUE(MsgBox::shownTexts().isEmpty()) << MsgBox::shownTexts().join("|").toStdString();
    delete DBZef;
    DBZef = nullptr;
    delete DBPro;
    DBPro = nullptr;
    delete DM1;
    DM1 = nullptr;
}

TEST_F(ServerBooking, TwoRunsStartedAtTheSameMomentBookEveryWeekExactlyOnce)
{
    vieleWochen();
    QTemporaryDir sync;
    auto a = arbeitsplatz("lauf", tdb->path(), sync.path(), 1);
    auto b = arbeitsplatz("lauf", tdb->path(), sync.path(), 2);
    los(sync.path(), 2);
    const QStringList r{ergebnis(*a, sync.path(), 1), ergebnis(*b, sync.path(), 2)};
    // One run books every week; the other finds it working and books nothing, or starts after
    // it and finds nothing left.
    int wochen = 0;
    for (const QString& x : r) {
        ASSERT_TRUE(x == "gesperrt" || x.startsWith("gebucht ")) << x.toStdString();
        if (x.startsWith("gebucht ")) wochen += x.mid(8).toInt();
    }
    EXPECT_EQ(wochen, kWochenGesamt) << r.join(", ").toStdString();
    EXPECT_EQ(gebucht(), kWochenGesamt);
    for (bool jahr : {true, false}) {
        jedeWocheGanzOderGarNicht(jahr);
        EXPECT_EQ(zaehle("SELECT COUNT(*) FROM (" + kosten(jahr) + ") K"), kWochenGesamt * kZeilenJeWoche);
    }
}

TEST_F(ServerBooking, AWorkstationKilledInTheMiddleOfARunLeavesWholeWeeksAndANewRunCompletes)
{
    vieleWochen();
    QTemporaryDir sync;
    auto a = arbeitsplatz("halt", tdb->path(), sync.path(), 1);
    los(sync.path(), 1);
    ASSERT_TRUE(warteAufDatei(sync.path() + "/mitten", 120000));
    a->kill();   // SIGKILL: no ending in order, the server finds the attachment gone
    ASSERT_TRUE(a->waitForFinished(30000));
    EXPECT_EQ(a->exitStatus(), QProcess::CrashExit);

    // The two units committed before stay; the one it was in is gone whole.
    EXPECT_EQ(gebucht(), 2 * kWochen);
    for (bool jahr : {true, false}) jedeWocheGanzOderGarNicht(jahr);

    // A new run here books the rest, once the server has let the dead workstation's run go.
    QDeadlineTimer dl(30000);
    int verbucht = -1;
    while (!dl.hasExpired()) {
        BuchungsLauf l(*dm, *pro, *zef);
        lauf(l);
        if (l.Gesperrt()) {
            QThread::msleep(200);
            continue;
        }
        EXPECT_FALSE(l.Abgebrochen());
        verbucht = l.VerbuchteWochen();
        break;
    }
    EXPECT_EQ(verbucht, kWochenGesamt - 2 * kWochen);
    EXPECT_EQ(gebucht(), kWochenGesamt);
    for (bool jahr : {true, false}) {
        jedeWocheGanzOderGarNicht(jahr);
        EXPECT_EQ(zaehle("SELECT COUNT(*) FROM (" + kosten(jahr) + ") K"), kWochenGesamt * kZeilenJeWoche);
    }
    EXPECT_TRUE(MsgBox::shownTexts().isEmpty()) << MsgBox::shownTexts().join("|").toStdString();
}
