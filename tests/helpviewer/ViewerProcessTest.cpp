// The built viewer as its own process: one copy per user, the hand-over to the running copy.
#include "support/ViewerTestEnv.h"
#include "support/TestDatabase.h"
#include "core/app/HelpLink.h"
#include "platform/Broadcast.h"
#include "platform/MsgBox.h"
#include <QtCore/QDir>
#include <QtCore/QFile>
#include <QtCore/QFileInfo>
#include <QtCore/QProcess>
#include <gtest/gtest.h>

using viewertest::waitFor;

namespace {

const QString kViewer = QStringLiteral(ZELTO_BIN_DIR "/ZeltoHelpViewer");

TEST(ViewerProcess, SecondStartHandsOverToTheRunningViewerAndEnds)
{
    viewertest::Env env;
    ASSERT_TRUE(viewertest::makePdf(env.manual(), 3));

    QProcess first;
    first.start(kViewer, {});
    ASSERT_TRUE(first.waitForStarted(10000));
    env.pids << first.processId();
    ASSERT_TRUE(waitFor([&] { return env.status("Aktiv") == 1; })) << "the viewer never became active";
    EXPECT_EQ(env.status("Hervorgeholt"), 0);
    EXPECT_EQ(env.status("Seite"), 1);

    QProcess second;
    second.start(kViewer, {});
    ASSERT_TRUE(second.waitForStarted(10000));
    ASSERT_TRUE(second.waitForFinished(15000)) << "the second copy did not end";
    EXPECT_EQ(second.exitStatus(), QProcess::NormalExit);
    EXPECT_EQ(second.exitCode(), 0);

    EXPECT_TRUE(waitFor([&] { return env.status("Hervorgeholt") == 1; })) << "the first copy was not raised";
    EXPECT_EQ(first.state(), QProcess::Running);

    // Page 0 ends the remaining copy.
    env.writeRequest("0\r\n");
    EXPECT_EQ(Broadcast::send("Our broadcast message"), 1);
    EXPECT_TRUE(first.waitForFinished(15000));
    EXPECT_EQ(first.exitCode(), 0);
}

// The files a process holds open, as paths.
QStringList openFiles(qint64 pid)
{
    QStringList files;
    const QDir fds(QString("/proc/%1/fd").arg(pid));
    for (const QString& fd : fds.entryList(QDir::AllEntries | QDir::System | QDir::NoDotAndDotDot))
        files << QFile::symLinkTarget(fds.filePath(fd));
    return files;
}

// The main program has its database open when it starts the viewer, then ends while the viewer
// stays open: the viewer holds nothing of the database, which the next start opens again at once.
// Started as the main program starts it, and by a starter that hands on its open files.
TEST(ViewerProcess, TheViewerKeepsNoDatabaseOpenAfterTheMainProgramHasEnded)
{
    enum class Start { AsTheMainProgram, HandingOnOpenFiles };
    for (const Start how : {Start::AsTheMainProgram, Start::HandingOnOpenFiles}) {
        SCOPED_TRACE(how == Start::AsTheMainProgram ? "started as the main program does" : "open files handed on");
        viewertest::Env env;
        ASSERT_TRUE(viewertest::makePdf(env.manual(), 3));
        MsgBox::setScripted(true);
        HelpLink::setProgramDir(ZELTO_BIN_DIR);
        TestDatabase tdb;
        qint64 pid = 0;
        {
            auto mainProgram = tdb.attach();   // the running main program's attachment
            if (how == Start::AsTheMainProgram)
                ASSERT_TRUE(HelpLink::startProgram(QString::fromLatin1(HelpLink::ViewerName), {}, nullptr, &pid));
            else
                ASSERT_TRUE(QProcess::startDetached(kViewer, {}, QString(), &pid));
            env.pids << pid;
            ASSERT_TRUE(waitFor([&] { return env.status("Aktiv") == 1; })) << "the viewer never became active";
        }   // the main program detaches and ends
        HelpLink::setProgramDir(QString());

        const QString dbFile = QFileInfo(tdb.path()).canonicalFilePath();
        EXPECT_FALSE(openFiles(pid).contains(dbFile)) << "the viewer holds the database file open";
        EXPECT_TRUE(openFiles(pid).filter("/firebird/").isEmpty()) << openFiles(pid).join(", ").toStdString();
        ASSERT_FALSE(viewertest::processEnded(pid)) << "the viewer must still be open";
        try {
            auto nextStart = tdb.attach();
            zdb::Transaction tr(*nextStart);
            EXPECT_GT(zdb::selectValue(tr, "SELECT COUNT(*) FROM SYSDATEN").toInt(), 0);
        } catch (const zdb::Error& e) {
            ADD_FAILURE() << "the database cannot be opened while the viewer is open: " << e.message().toStdString();
        }

        env.writeRequest("0\r\n");
        Broadcast::send("Our broadcast message");
        EXPECT_TRUE(waitFor([&] { return viewertest::processEnded(pid); }));
    }
}

} // namespace

