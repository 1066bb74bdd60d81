#include "platform/WaitCursor.h"
#include <QtWidgets/QApplication>

namespace {
// Raised by clearAll: a guard made before it no longer owns a cursor on the stack.
unsigned g_generation = 0;
}

WaitCursor::WaitCursor(Qt::CursorShape shape) : m_generation(g_generation)
{
    if (!qApp) return;
    QApplication::setOverrideCursor(shape);
    m_shown = true;
}

WaitCursor::~WaitCursor() { release(); }

void WaitCursor::release()
{
    if (!m_shown) return;
    m_shown = false;
    if (m_generation != g_generation || !qApp) return;
    QApplication::restoreOverrideCursor();
}

void WaitCursor::clearAll()
{
    ++g_generation;
    if (!qApp) return;
    while (QApplication::overrideCursor()) QApplication::restoreOverrideCursor();
}
