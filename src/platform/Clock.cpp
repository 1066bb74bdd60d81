#include "platform/Clock.h"
#include <QtCore/QCoreApplication>
#include <QtCore/QElapsedTimer>
#include <QtCore/QThread>

namespace {
double g_scale = 1.0;
}

namespace Clock {
void setScale(double s) { g_scale = s < 0 ? 0 : s; }
double scale() { return g_scale; }
int interval(int ms) { return int(ms * g_scale); }

void wait(int ms)
{
    QCoreApplication::processEvents();
    const int total = interval(ms);
    if (total <= 0) return;
    QElapsedTimer t;
    t.start();
    while (t.elapsed() < total) {
        QCoreApplication::processEvents(QEventLoop::AllEvents, 20);
        QThread::msleep(10);
    }
}
}
