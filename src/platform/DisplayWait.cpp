#include "platform/DisplayWait.h"
#include <QtCore/QByteArray>
#include <QtCore/QElapsedTimer>
#include <QtCore/QThread>
#include <csignal>
#include <cstdlib>
#include <pthread.h>
#include <xcb/xcb.h>

namespace {
// The value of an argument Qt reads itself ("-platform xcb", "--platform=xcb").
QString argument(int argc, char** argv, const char* name)
{
    const QByteArray single = QByteArray("-") + name, dbl = QByteArray("--") + name;
    for (int i = 1; i < argc; ++i) {
        const QByteArray a = argv[i];
        if ((a == single || a == dbl) && i + 1 < argc) return QString::fromLocal8Bit(argv[i + 1]);
        if (a.startsWith(single + "=")) return QString::fromLocal8Bit(a.mid(single.size() + 1));
        if (a.startsWith(dbl + "=")) return QString::fromLocal8Bit(a.mid(dbl.size() + 1));
    }
    return {};
}

// A server resetting closes a connection while a request is being written to it. The write is to
// fail (the connection then shows its error and is tried again), not to end the program with
// SIGPIPE: the signal is held back for this thread while the connection is tried, and one it
// raised meanwhile is taken off again.
class SigpipeZurueckgehalten {
public:
    SigpipeZurueckgehalten()
    {
        sigemptyset(&m_pipe);
        sigaddset(&m_pipe, SIGPIPE);
        sigset_t wartend;
        sigpending(&wartend);
        m_schonDa = sigismember(&wartend, SIGPIPE) == 1;
        pthread_sigmask(SIG_BLOCK, &m_pipe, &m_vorher);
    }
    ~SigpipeZurueckgehalten()
    {
        sigset_t wartend;
        sigpending(&wartend);
        if (!m_schonDa && sigismember(&wartend, SIGPIPE) == 1) {
            const timespec sofort{0, 0};
            sigtimedwait(&m_pipe, nullptr, &sofort);
        }
        pthread_sigmask(SIG_SETMASK, &m_vorher, nullptr);
    }
    SigpipeZurueckgehalten(const SigpipeZurueckgehalten&) = delete;
    SigpipeZurueckgehalten& operator=(const SigpipeZurueckgehalten&) = delete;

private:
    sigset_t m_pipe, m_vorher;
    bool m_schonDa = false;
};

// A connection the server keeps. One accepted in the server's last round before a reset is
// closed by that reset: a request answered after the setup shows that no reset was pending then,
// and while the connection stays, the server has a client and resets no more.
xcb_connection_t* open(const QString& display)
{
    const SigpipeZurueckgehalten ohneSigpipe;
    const QByteArray name = display.toLocal8Bit();
    xcb_connection_t* c = xcb_connect(name.constData(), nullptr);
    if (xcb_connection_has_error(c) == 0) {
        if (xcb_get_input_focus_reply_t* r = xcb_get_input_focus_reply(c, xcb_get_input_focus(c), nullptr)) {
            free(r);
            if (xcb_connection_has_error(c) == 0) return c;
        }
    }
    xcb_disconnect(c);
    return nullptr;
}
} // namespace

QString DisplayWait::xDisplay(int argc, char** argv)
{
    QString platform = argument(argc, argv, "platform");
    if (platform.isEmpty()) platform = qEnvironmentVariable("QT_QPA_PLATFORM");
    if (!platform.isEmpty() && !platform.startsWith("xcb")) return {};
    // Without a choice Qt takes Wayland in a Wayland session.
    if (platform.isEmpty() && !qEnvironmentVariableIsEmpty("WAYLAND_DISPLAY")) return {};
    QString display = argument(argc, argv, "display");
    if (display.isEmpty()) display = qEnvironmentVariable("DISPLAY");
    return display;
}

bool DisplayWait::connectOnce(const QString& display)
{
    xcb_connection_t* c = open(display);
    if (c) xcb_disconnect(c);
    return c != nullptr;
}

DisplayWait::DisplayWait(int argc, char** argv, int maxMs) : m_display(xDisplay(argc, argv))
{
    if (m_display.isEmpty()) return;
    QElapsedTimer t;
    t.start();
    while (!(m_held = open(m_display))) {
        if (t.elapsed() >= maxMs) {
            m_ok = false;
            return;
        }
        QThread::msleep(50);
    }
}

DisplayWait::~DisplayWait() { release(); }

void DisplayWait::release()
{
    if (m_held) xcb_disconnect(m_held);
    m_held = nullptr;
}
