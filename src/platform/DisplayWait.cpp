#include "platform/DisplayWait.h"
#include <QtCore/QByteArray>
#include <QtCore/QElapsedTimer>
#include <QtCore/QThread>
#include <cstdlib>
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

// A connection the server keeps. One accepted in the server's last round before a reset is
// closed by that reset: a request answered after the setup shows that no reset was pending then,
// and while the connection stays, the server has a client and resets no more.
xcb_connection_t* open(const QString& display)
{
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
