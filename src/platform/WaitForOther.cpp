/*
 * Blocks the calling thread; zero or negative ms returns at once.
 */
#include "platform/WaitForOther.h"
#include <QtCore/QThread>

void waitForOther(int ms)
{
    if (ms > 0) QThread::msleep(ulong(ms));
}
