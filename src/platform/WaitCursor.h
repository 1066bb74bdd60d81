#pragma once
// The one busy cursor of the program: shown while an object of this class lives, taken back when
// it ends, on every way out of the scope (return, exception). Nested guards stack.
//
// A message about a failed action first clears every busy cursor (clearAll): the action is over,
// and a guard still alive further up the stack then leaves the cursor alone when it ends, so that
// nothing restores a cursor it did not set.
#include <Qt>

class WaitCursor {
public:
    explicit WaitCursor(Qt::CursorShape shape = Qt::WaitCursor);
    ~WaitCursor();
    WaitCursor(const WaitCursor&) = delete;
    WaitCursor& operator=(const WaitCursor&) = delete;

    // Takes the cursor back now (before a question or message in the middle of the scope).
    void release();

    // Takes back every busy cursor shown; guards alive meanwhile restore nothing when they end.
    static void clearAll();

private:
    unsigned m_generation = 0;
    bool m_shown = false;
};
