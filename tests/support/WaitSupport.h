#pragma once
// Waiting for what a window does in the background (figures read on an attachment of its own):
// the event loop runs until the condition holds or the time limit has passed.
#include "support/TimeLimits.h"
#include <QtCore/QCoreApplication>
#include <QtCore/QElapsedTimer>
#include <QtCore/QThread>
#include <functional>

// Whether done() held within the limit.
inline bool WaitUntil(const std::function<bool()>& done, qint64 ms = timeLimit(20000))
{
    QElapsedTimer t;
    t.start();
    while (!done()) {
        if (t.elapsed() > ms) return false;
        QCoreApplication::processEvents(QEventLoop::AllEvents, 5);
        QThread::msleep(1);
    }
    QCoreApplication::processEvents();
    return true;
}
