// A start on an X server that resets itself whenever its last client has gone (Xvfb as it is
// started by default): a connection made while it resets is refused, and Qt then ends the program
// with SIGABRT before any window. Run on an Xvfb of their own (skipped where there is none).
#include "platform/DisplayWait.h"
#include "platform/SingleInstance.h"
#include "support/FirstCopy.h"
#include <QtCore/QProcess>
#include <QtCore/QStandardPaths>
#include <QtCore/QTemporaryDir>
#include <QtNetwork/QLocalServer>
#include <atomic>
#include <gtest/gtest.h>
#include <thread>
#include <unistd.h>

namespace {

// Xvfb on a free display, resetting as it does by default.
class Xvfb {
public:
    Xvfb()
    {
        const QString exe = QStandardPaths::findExecutable("Xvfb");
        if (exe.isEmpty()) return;
        m_p.start(exe, {"-displayfd", "1", "-nolisten", "tcp", "-screen", "0", "1600x1000x24"});
        if (!m_p.waitForStarted(5000)) return;
        while (!m_p.canReadLine() && m_p.waitForReadyRead(10000)) {}
        const QByteArray line = m_p.readLine().trimmed();
        if (!line.isEmpty()) m_display = ":" + QString::fromLatin1(line);
    }
    ~Xvfb()
    {
        m_p.terminate();
        if (!m_p.waitForFinished(5000)) m_p.kill();
        m_p.waitForFinished(5000);
    }
    const QString& display() const { return m_display; }

private:
    QProcess m_p;
    QString m_display;
};

// Another program coming and going all the time: each time it was the last client, the server resets.
class ComingAndGoing {
public:
    explicit ComingAndGoing(const QString& display)
        : m_t([this, display] {
              while (!m_stop) DisplayWait::connectOnce(display);
          })
    {
    }
    ~ComingAndGoing()
    {
        m_stop = true;
        m_t.join();
    }

private:
    std::atomic<bool> m_stop{false};
    std::thread m_t;
};

} // namespace

TEST(DisplayWaitTest, OnlyAProgramOnXWaitsForItsDisplay)
{
    struct Case {
        QByteArrayList args;
        const char* platform;   // QT_QPA_PLATFORM, nullptr: not set
        const char* wayland;    // WAYLAND_DISPLAY
        const char* display;    // DISPLAY
        QString expected;
    } cases[] = {
        {{"ZeltoMain"}, nullptr, nullptr, ":7", ":7"},
        {{"ZeltoMain"}, "xcb", "wayland-0", ":7", ":7"},
        {{"ZeltoMain", "-display", ":9"}, nullptr, nullptr, ":7", ":9"},
        {{"ZeltoMain", "-platform", "xcb", "--display=:9"}, "offscreen", nullptr, ":7", ":9"},
        {{"ZeltoMain"}, "offscreen", nullptr, ":7", ""},
        {{"ZeltoMain", "-platform", "offscreen"}, nullptr, nullptr, ":7", ""},
        {{"ZeltoMain"}, nullptr, "wayland-0", ":7", ""},
        {{"ZeltoMain"}, nullptr, nullptr, nullptr, ""},
    };
    const QByteArray saved[] = {qgetenv("QT_QPA_PLATFORM"), qgetenv("WAYLAND_DISPLAY"), qgetenv("DISPLAY")};
    const bool had[] = {qEnvironmentVariableIsSet("QT_QPA_PLATFORM"), qEnvironmentVariableIsSet("WAYLAND_DISPLAY"),
                        qEnvironmentVariableIsSet("DISPLAY")};
    const char* names[] = {"QT_QPA_PLATFORM", "WAYLAND_DISPLAY", "DISPLAY"};
    for (const Case& c : cases) {
        const char* values[] = {c.platform, c.wayland, c.display};
        for (int i = 0; i < 3; ++i) values[i] ? qputenv(names[i], values[i]) : qunsetenv(names[i]);
        std::vector<char*> argv;
        for (const QByteArray& a : c.args) argv.push_back(const_cast<char*>(a.constData()));
        EXPECT_EQ(DisplayWait::xDisplay(int(argv.size()), argv.data()), c.expected) << c.args.join(' ').constData();
        // Not on X: nothing is waited for and nothing is opened.
        if (c.expected.isEmpty()) EXPECT_TRUE(DisplayWait(int(argv.size()), argv.data(), 0).ok());
    }
    for (int i = 0; i < 3; ++i) had[i] ? qputenv(names[i], saved[i]) : qunsetenv(names[i]);
}

TEST(DisplayWaitTest, AResettingServerIsWaitedForAndKeptFromResettingUntilQtIsConnected)
{
    Xvfb x;
    if (x.display().isEmpty()) GTEST_SKIP() << "no Xvfb";
    QByteArray arg0 = "ZeltoMain", arg1 = "-platform", arg2 = "xcb", arg3 = "-display", arg4 = x.display().toLocal8Bit();
    char* argv[] = {arg0.data(), arg1.data(), arg2.data(), arg3.data(), arg4.data()};
    ComingAndGoing other(x.display());
    int refused = 0;
    for (int i = 0; i < 40; ++i) {
        // What Qt did alone: one try.
        if (!DisplayWait::connectOnce(x.display())) ++refused;
        DisplayWait w(5, argv);
        ASSERT_TRUE(w.ok()) << "round " << i;
        ASSERT_EQ(w.display(), x.display());
        // Qt's own connection, while the one of the wait is held.
        EXPECT_TRUE(DisplayWait::connectOnce(x.display())) << "round " << i;
    }
    std::cout << "single tries refused: " << refused << " of 40\n";
}

TEST(DisplayWaitTest, TheProgramStartedAsAnotherEndsDoesNotAbort)
{
    Xvfb x;
    if (x.display().isEmpty()) GTEST_SKIP() << "no Xvfb";
    // A copy that seems to run already: each start opens the display, finds it and ends at once.
    OwnTempDir tmp;
    FirstCopy first("MyZeltoXE", FirstCopy::Answers::Ok);
    ASSERT_TRUE(first.listening());
    ComingAndGoing other(x.display());
    for (int i = 0; i < 16; ++i) {
        QProcess p;
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        env.insert("QT_QPA_PLATFORM", "xcb");
        env.insert("DISPLAY", x.display());
        env.insert("TMPDIR", tmp.path());
        env.remove("WAYLAND_DISPLAY");
        p.setProcessEnvironment(env);
        p.setWorkingDirectory(tmp.path());
        p.setProcessChannelMode(QProcess::MergedChannels);
        p.start(ZELTO_BIN_DIR "/ZeltoMain", {});
        ASSERT_TRUE(p.waitForFinished(60000));
        EXPECT_EQ(p.exitStatus(), QProcess::NormalExit) << "start " << i << ": " << p.readAll().toStdString();
        EXPECT_EQ(p.exitCode(), 0) << "start " << i << ": " << p.readAll().toStdString();
    }
}
