// The one busy cursor: shown while a guard lives, gone on every way out, and never taken back
// by a guard whose cursor the program's error message already cleared.
#include "platform/WaitCursor.h"
#include <QtWidgets/QApplication>
#include <gtest/gtest.h>
#include <stdexcept>

namespace {
Qt::CursorShape shown() { return QApplication::overrideCursor() ? QApplication::overrideCursor()->shape() : Qt::ArrowCursor; }
}

TEST(WaitCursor, NestedGuardsStackAndAnExceptionTakesTheCursorBack)
{
    ASSERT_EQ(QApplication::overrideCursor(), nullptr);
    try {
        const WaitCursor aussen(Qt::BusyCursor);
        EXPECT_EQ(shown(), Qt::BusyCursor);
        {
            WaitCursor innen;
            EXPECT_EQ(shown(), Qt::WaitCursor);
            innen.release();
            EXPECT_EQ(shown(), Qt::BusyCursor);
            innen.release();   // once only
            EXPECT_EQ(shown(), Qt::BusyCursor);
        }
        const WaitCursor innen;
        throw std::runtime_error("Fehler beim Laden");
    } catch (const std::runtime_error&) {
    }
    EXPECT_EQ(QApplication::overrideCursor(), nullptr);
}

TEST(WaitCursor, AGuardAliveWhenAllWereClearedRestoresNothingLater)
{
    auto* aelter = new WaitCursor;
    WaitCursor::clearAll();   // the program's message for a failed action
    EXPECT_EQ(QApplication::overrideCursor(), nullptr);
    {
        const WaitCursor neu;   // the next action's
        delete aelter;          // the failed action's guard ends meanwhile: the new cursor stays
        EXPECT_EQ(shown(), Qt::WaitCursor);
    }
    EXPECT_EQ(QApplication::overrideCursor(), nullptr);
}
