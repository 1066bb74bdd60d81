// Reading in a worker thread on an attachment of its own: results arrive on the window's thread,
// a newer read makes the older one obsolete, and ending the reader while a long statement runs
// cancels it in the engine at once.
#include "platform/db/BackgroundReader.h"
#include "platform/db/Database.h"
#include "platform/MsgBox.h"
#include "support/TestDatabase.h"
#include "support/WaitSupport.h"
#include <QtCore/QElapsedTimer>
#include <QtCore/QThread>

using namespace zdb;

namespace {

// A statement that runs for many seconds unless it is cancelled: a cross join of the engine's
// own field list with itself, three times.
const char* const kLang = "SELECT COUNT(*) FROM RDB$FIELDS A, RDB$FIELDS B, RDB$FIELDS C, RDB$FIELDS D";

// The attachment a reader of the database at `path` works on.
qint64 AttachmentOfAReader(const QString& path)
{
    BackgroundReader r(path);
    qint64 id = -1;
    r.read<qint64>([](Transaction& tr) { return selectValue(tr, "SELECT CURRENT_CONNECTION FROM RDB$DATABASE").toInt(); },
                   [&id](qint64 n) { id = n; });
    EXPECT_TRUE(WaitUntil([&r] { return !r.busy(); }));
    return id;
}

// The attachments to the database other than db's own.
int OtherAttachments(Database& db)
{
    Transaction tr(db);
    return selectValue(tr, "SELECT COUNT(*) FROM MON$ATTACHMENTS WHERE MON$SYSTEM_FLAG = 0 "
                           "AND MON$ATTACHMENT_ID <> CURRENT_CONNECTION").toInt();
}

} // namespace

TEST_F(DbTest, AReadArrivesOnTheCallersThreadWithWhatOthersCommitted)
{
    // Committed on the test's attachment: the reader's attachment sees it.
    {
        Transaction tr(*db);
        execute(tr, "UPDATE SYSDATEN SET SYS_PARWERT = 'gelesen' WHERE SYS_ID = 10");
        tr.commit();
    }
    BackgroundReader r(tdb->path());
    QString wert;
    Qt::HANDLE workerThread = nullptr, doneThread = nullptr;
    r.read<QString>(
        [&workerThread](Transaction& tr) {
            workerThread = QThread::currentThreadId();
            return selectValue(tr, "SELECT SYS_PARWERT FROM SYSDATEN WHERE SYS_ID = 10").toString();
        },
        [&](QString s) {
            doneThread = QThread::currentThreadId();
            wert = s;
        });
    EXPECT_TRUE(r.busy());
    ASSERT_TRUE(WaitUntil([&] { return !r.busy(); }));
    EXPECT_EQ(wert, "gelesen");
    EXPECT_NE(workerThread, QThread::currentThreadId());
    EXPECT_EQ(doneThread, QThread::currentThreadId());
    // The attachment stays for the next read.
    r.read<int>([](Transaction& tr) { return int(selectValue(tr, "SELECT COUNT(*) FROM SYSDATEN WHERE SYS_ID = 10").toInt()); },
                [&](int n) { wert = QString::number(n); });
    ASSERT_TRUE(WaitUntil([&] { return !r.busy(); }));
    EXPECT_EQ(wert, "1");
}

TEST_F(DbTest, ANewReadCancelsTheOneRunningAndOnlyItsResultArrives)
{
    BackgroundReader r(tdb->path());
    QStringList angekommen;
    r.read<QString>([](Transaction& tr) { return selectValue(tr, kLang).toString(); },
                    [&](QString) { angekommen << "lang"; });
    QThread::msleep(300);   // the long statement runs
    QElapsedTimer t;
    t.start();
    r.read<QString>([](Transaction& tr) { return selectValue(tr, "SELECT 'kurz' FROM RDB$DATABASE").toString(); },
                    [&](QString s) { angekommen << s; });
    ASSERT_TRUE(WaitUntil([&] { return !r.busy(); }));
    EXPECT_LT(t.elapsed(), 3000) << "the long statement was cancelled, not waited for";
    QCoreApplication::processEvents();
    EXPECT_EQ(angekommen, QStringList{"kurz"});
}

TEST_F(DbTest, EndingTheReaderWhileAStatementRunsCancelsItAndNothingArrives)
{
    bool angekommen = false;
    QElapsedTimer t;
    {
        auto r = std::make_unique<BackgroundReader>(tdb->path());
        r->read<QString>([](Transaction& tr) { return selectValue(tr, kLang).toString(); },
                         [&](QString) { angekommen = true; });
        QThread::msleep(300);
        t.start();
        r.reset();
    }
    EXPECT_LT(t.elapsed(), 2000);
    for (int i = 0; i < 10; ++i) QCoreApplication::processEvents();
    EXPECT_FALSE(angekommen);
    // The database is left as it was: another attachment works on.
    Transaction tr(*db);
    EXPECT_EQ(selectValue(tr, "SELECT 1 FROM RDB$DATABASE").toInt(), 1);
}

TEST_F(DbTest, AFailedReadReachesTheProgramsGuardAndTheNextReadAttachesAnew)
{
    BackgroundReader r(tdb->path());
    QString wert;
    bool gemeldet = false;
    QObject::connect(&r, &BackgroundReader::arrived, [&] { gemeldet = true; });
    MsgBox::clearShown();
    r.read<QString>([](Transaction& tr) { return selectValue(tr, "SELECT X FROM GIBT_ES_NICHT").toString(); },
                    [&](QString s) { wert = s; });
    ASSERT_TRUE(WaitUntil([&] { return !r.busy(); }));
    EXPECT_TRUE(gemeldet);
    EXPECT_TRUE(wert.isEmpty());
    // The guard around every event showed the error, as it does for any other database error.
    EXPECT_EQ(MsgBox::shownTexts().size(), 1);
    r.read<QString>([](Transaction& tr) { return selectValue(tr, "SELECT 'wieder' FROM RDB$DATABASE").toString(); },
                    [&](QString s) { wert = s; });
    ASSERT_TRUE(WaitUntil([&] { return !r.busy(); }));
    EXPECT_EQ(wert, "wieder");
}

TEST_F(DbTest, TheNextReaderOfTheDatabaseTakesTheAttachmentOfTheLastOneUntilTheProgramLetsThemGo)
{
    auto verbindung = [this] { return AttachmentOfAReader(tdb->path()); };
    auto andere = [this] { return OtherAttachments(*db); };
    const qint64 erste = verbindung();
    EXPECT_EQ(andere(), 1);   // kept idle after its reader ended
    EXPECT_EQ(verbindung(), erste);
    // Ended by another workstation meanwhile (a server restarted): the next reader attaches anew
    // instead of failing.
    {
        Transaction tr(*db);
        execute(tr, "DELETE FROM MON$ATTACHMENTS WHERE MON$ATTACHMENT_ID <> CURRENT_CONNECTION AND MON$SYSTEM_FLAG = 0");
        tr.commit();
    }
    MsgBox::clearShown();
    const qint64 dritte = verbindung();
    EXPECT_NE(dritte, erste);
    EXPECT_TRUE(MsgBox::shownTexts().isEmpty());
    BackgroundReader::closeIdle();
    EXPECT_EQ(andere(), 0);
}

// A window closed for good does not keep its reader's attachment (and the engine's memory for the
// tables it read) for the rest of the day: kept idle for its time (a minute in the program), then
// closed; a reader that comes within that time takes it.
TEST_F(DbTest, AnIdleAttachmentIsClosedWhenItsTimeIsOver)
{
    BackgroundReader::setIdleMs(300);
    auto lesen = [this] { return AttachmentOfAReader(tdb->path()); };
    auto andere = [this] { return OtherAttachments(*db); };
    const qint64 erste = lesen();
    EXPECT_EQ(andere(), 1);
    EXPECT_EQ(lesen(), erste);   // within its time: taken again
    QElapsedTimer uhr;
    uhr.start();
    EXPECT_TRUE(WaitUntil([&] { return andere() == 0; }));
    EXPECT_GE(uhr.elapsed(), 250);   // not before its time
    BackgroundReader::setIdleMs(60000);
}
