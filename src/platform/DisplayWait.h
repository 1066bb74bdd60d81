#pragma once
// The X display a program is about to open its windows on.
//
// An X server started without "-noreset" (Xvfb, a bare Xorg) resets itself whenever its last
// client has gone, e.g. the copy of this program that has just ended, and meanwhile refuses new
// connections. Qt cannot open its platform plugin then and ends the program at once with SIGABRT,
// before any window. A start waits for the display instead, and holds a connection of its own
// until Qt has opened its one: a server with a client does not reset.
#include <QtCore/QString>

struct xcb_connection_t;

class DisplayWait {
public:
    // Waits until the program's X display accepts a connection, at most maxMs (tried again every
    // 50 ms). Nothing to wait for when the program will not run on X.
    DisplayWait(int argc, char** argv, int maxMs = 5000);
    ~DisplayWait();
    DisplayWait(const DisplayWait&) = delete;
    DisplayWait& operator=(const DisplayWait&) = delete;

    // The display answered, or the program does not run on X.
    bool ok() const { return m_ok; }
    const QString& display() const { return m_display; }
    // Closes the connection held (once the application has its own).
    void release();

    // The X display the program will open (argument "-display", else DISPLAY), or empty when it
    // will not run on X (another platform chosen by "-platform" or QT_QPA_PLATFORM, a Wayland
    // session, no display given).
    static QString xDisplay(int argc, char** argv);
    // One connection to the display with one request answered, closed at once: true when the
    // server accepted and kept it.
    static bool connectOnce(const QString& display);

private:
    QString m_display;
    xcb_connection_t* m_held = nullptr;
    bool m_ok = true;
};
