// The built viewer as its own process: one copy per user, the hand-over to the running copy.
#include "support/ViewerTestEnv.h"
#include "platform/Broadcast.h"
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

} // namespace
