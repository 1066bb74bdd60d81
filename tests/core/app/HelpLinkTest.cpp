// The main program's side of the help: request file, broadcast, starting the viewer.
#include "support/ViewerTestEnv.h"
#include "core/app/HelpLink.h"
#include "platform/Broadcast.h"
#include "platform/Clock.h"
#include "platform/MsgBox.h"
#include "shared/VarGlobal.h"
#include <QtTest/QSignalSpy>
#include <gtest/gtest.h>

using viewertest::waitFor;

namespace {

const QByteArray kTag = "Guog hgm lfsc Cwdrerudfu2";

class HelpLinkTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        ResetVarGlobal();
        AktDataDir = env.dataDir;
        MsgBox::clearShown();
        HelpLink::setProgramDir(QStringLiteral(ZELTO_BIN_DIR));
    }
    void TearDown() override
    {
        HelpLink::setProgramDir({});
        Clock::setScale(0);
        ResetVarGlobal();
    }
    // A stand-in program in its own folder that notes each start in "started.txt" there.
    QString fakeProgramDir(const QString& name)
    {
        const QString dir = env.root() + "/prg";
        QDir().mkpath(dir);
        QFile f(dir + '/' + name);
        f.open(QIODevice::WriteOnly);
        f.write("#!/bin/sh\necho started >> \"$(dirname \"$0\")/started.txt\"\n");
        f.close();
        f.setPermissions(f.permissions() | QFile::ExeOwner);
        return dir;
    }
    viewertest::Env env;
};

// The whole way: this process asks, the built viewer turns its page, and page 0 ends it.
TEST_F(HelpLinkTest, RoundTripWithTheRealViewer)
{
    ASSERT_TRUE(viewertest::makePdf(env.manual(), 8));
    Clock::setScale(1);  // the viewer gets its real second before the first request
    HelpLink link;
    QSignalSpy started(&link, &HelpLink::viewerStarted);

    AktHilfeNr = 3;
    link.HilfethemenClick();
    ASSERT_TRUE(HilfeGestartet);
    ASSERT_EQ(started.count(), 1);
    ASSERT_GT(link.viewerPid(), 0);
    env.pids << link.viewerPid();
    EXPECT_TRUE(link.requestPending());
    EXPECT_FALSE(QFile::exists(env.requestFile()));  // nothing sent before the timer

    ASSERT_TRUE(waitFor([&] { return !link.requestPending(); }, 5000));
    if (!waitFor([&] { return env.status("Seite") == 3; }, 10000)) {
        // The viewer was not ready within the second: the request stays unread, the next one works.
        ASSERT_EQ(env.readRequest(), "3\r\n" + kTag + "\r\n");
        ASSERT_TRUE(waitFor([&] { return env.status("Aktiv") == 1; }));
        link.HilfethemenClick();
        ASSERT_TRUE(waitFor([&] { return env.status("Seite") == 3; })) << "page 3 never shown";
    }
    EXPECT_EQ(env.readRequest(), "");  // the viewer consumed the request
    EXPECT_EQ(started.count(), 1);

    // A running viewer gets the next page at once.
    AktHilfeNr = 7;
    link.HilfethemenClick();
    EXPECT_FALSE(link.requestPending());
    EXPECT_TRUE(waitFor([&] { return env.status("Seite") == 7; }));
    EXPECT_EQ(started.count(), 1);

    // The main window closes: page 0, and the viewer ends about a second later.
    link.SendClose();
    EXPECT_EQ(AktHilfeNr, 0);
    EXPECT_TRUE(waitFor([&] { return viewertest::processEnded(link.viewerPid()); }, 15000))
        << "the viewer did not close";
    EXPECT_TRUE(MsgBox::shown().isEmpty());
}

TEST_F(HelpLinkTest, RunningViewerGetsPageAndTagLineAndOneBroadcast)
{
    Broadcast viewer(QString::fromLatin1(HelpLink::Message));
    ASSERT_TRUE(viewer.listen());
    QSignalSpy received(&viewer, &Broadcast::received);
    HilfeGestartet = true;
    AktHilfeNr = 42;
    HelpLink link;
    link.HilfethemenClick();
    EXPECT_EQ(env.readRequest(), "42\r\n" + kTag + "\r\n");
    EXPECT_FALSE(link.requestPending());
    EXPECT_TRUE(waitFor([&] { return received.count() == 1; }, 5000));
    EXPECT_EQ(link.viewerPid(), 0);  // nothing started
}

TEST_F(HelpLinkTest, FirstRequestStartsTheViewerAndFollowsByTimer)
{
    HelpLink::setProgramDir(fakeProgramDir("ZeltoHelpViewer"));
    HelpLink link;
    QSignalSpy started(&link, &HelpLink::viewerStarted);
    AktHilfeNr = 5;
    link.HilfethemenClick();
    EXPECT_TRUE(HilfeGestartet);
    EXPECT_EQ(started.count(), 1);
    EXPECT_TRUE(link.requestPending());
    AktHilfeNr = 6;      // the timer sends the page current when it fires
    link.HilfethemenClick();  // and a click meanwhile starts nothing more
    EXPECT_EQ(started.count(), 1);
    EXPECT_TRUE(waitFor([&] { return !link.requestPending(); }, 5000));
    EXPECT_EQ(env.readRequest(), "6\r\n" + kTag + "\r\n");
    EXPECT_TRUE(waitFor([&] { return QFile::exists(env.root() + "/prg/started.txt"); }, 5000));
}

TEST_F(HelpLinkTest, ViewerClosedByHandIsStartedAgain)
{
    const QString dir = fakeProgramDir("ZeltoHelpViewer");
    HelpLink::setProgramDir(dir);
    HilfeGestartet = true;  // started earlier in this run, closed since: nobody listens
    AktHilfeNr = 9;
    HelpLink link;
    link.HilfethemenClick();
    EXPECT_TRUE(link.requestPending());
    EXPECT_TRUE(waitFor([&] { return QFile::exists(dir + "/started.txt"); }, 5000));
    EXPECT_TRUE(waitFor([&] { return !link.requestPending(); }, 5000));
    EXPECT_EQ(env.readRequest(), "9\r\n" + kTag + "\r\n");
}

TEST_F(HelpLinkTest, MissingViewerProgramIsReported)
{
    HelpLink::setProgramDir(env.root() + "/leer");
    HelpLink link;
    QSignalSpy started(&link, &HelpLink::viewerStarted);
    AktHilfeNr = 4;
    link.HilfethemenClick();
    EXPECT_FALSE(HilfeGestartet);
    EXPECT_FALSE(link.requestPending());
    EXPECT_EQ(started.count(), 0);
    ASSERT_EQ(MsgBox::shown().size(), 1);
    EXPECT_TRUE(MsgBox::shown()[0].text.contains("ZeltoHelpViewer"));
    EXPECT_TRUE(MsgBox::shown()[0].text.contains("nicht gefunden"));
}

TEST_F(HelpLinkTest, CloseRequestIsSentEvenWithoutViewer)
{
    AktHilfeNr = 12;
    HelpLink link;
    link.SendClose();
    EXPECT_EQ(AktHilfeNr, 0);
    EXPECT_EQ(env.readRequest(), "0\r\n");
    EXPECT_TRUE(MsgBox::shown().isEmpty());
}

TEST_F(HelpLinkTest, UnwritableRequestFileIsReportedAndNotBroadcast)
{
    Broadcast viewer(QString::fromLatin1(HelpLink::Message));
    ASSERT_TRUE(viewer.listen());
    QSignalSpy received(&viewer, &Broadcast::received);
    AktDataDir = env.root() + "/gibt/es/nicht";
    HilfeGestartet = true;
    AktHilfeNr = 2;
    HelpLink link;
    link.HilfethemenClick();
    link.SendClose();
    ASSERT_EQ(MsgBox::shown().size(), 2);
    EXPECT_TRUE(MsgBox::shown()[0].text.contains("KomFil.txt"));
    EXPECT_FALSE(link.requestPending());
    QCoreApplication::processEvents();
    EXPECT_EQ(received.count(), 0);
}

} // namespace
