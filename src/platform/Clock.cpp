/*
 * Runs fixed waits and timer intervals through one process-wide factor, which wait() and
 * waitDoing() apply by way of interval().
 */
#include "platform/Clock.h"
#include <QtCore/QCoreApplication>
#include <QtCore/QElapsedTimer>
#include <QtCore/QThread>
#include <algorithm>

namespace {
double g_scale = 1.0;
}

namespace Clock {
void setScale(double s) { g_scale = s < 0 ? 0 : s; }
double scale() { return g_scale; }
// Fractions are cut off: 25 ms at a scale of 0.5 gives 12.
int interval(int ms) { return int(ms * g_scale); }

void wait(int ms) { waitDoing(ms, {}); }

void waitDoing(int ms, const std::vector<std::function<void()>>& steps)
{
    // The time counts from the call: the events processed first (a window's first painting) are
    // part of it.
    QElapsedTimer t;
    t.start();
    QCoreApplication::processEvents();
    const int total = interval(ms);
    if (total <= 0) return;
    for (const std::function<void()>& step : steps) {
        if (t.elapsed() >= total) break;
        step();
        QCoreApplication::processEvents();
    }
    for (qint64 rest = total - t.elapsed(); rest > 0; rest = total - t.elapsed()) {
        QCoreApplication::processEvents(QEventLoop::AllEvents, int(std::min<qint64>(rest, 20)));
        // processEvents() returns early when nothing is pending, so this short sleep keeps the
        // loop from spinning; the clamp covers events that ran past the total.
        QThread::msleep(static_cast<unsigned long>(std::clamp<qint64>(total - t.elapsed(), 0, 10)));
    }
}
}
