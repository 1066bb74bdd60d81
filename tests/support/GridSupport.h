#pragma once
// A grid cell typed into as a user does it: F2 opens the editor, the text replaces what stood
// there key by key, Enter takes it.
#include "platform/StringGrid.h"
#include <QtCore/QCoreApplication>
#include <QtTest/QTest>
#include <QtWidgets/QLineEdit>
#include <gtest/gtest.h>

// Opens the cell's editor with F2 as a user does and returns it with its whole text selected.
inline QLineEdit* OpenCellEditor(StringGrid* g, int col, int row)
{
    g->setCurrentCell(row, col);
    g->setFocus();
    QTest::keyClick(g, Qt::Key_F2);
    // The editor just opened (a closed one may linger until the event loop deletes it).
    QLineEdit* ed = nullptr;
    for (QLineEdit* e : g->viewport()->findChildren<QLineEdit*>())
        if (!e->isHidden()) ed = e;
    if (ed) ed->selectAll();
    return ed;
}

// Types the text key by key and takes it with Enter.
inline void TakeCellEntry(QLineEdit* ed, const QString& text)
{
    for (QChar ch : text) {
        if (ch.unicode() < 128) QTest::keyClick(ed, char(ch.unicode()));
        else QTest::sendKeyEvent(QTest::Click, ed, Qt::Key_unknown, QString(ch), Qt::NoModifier);
    }
    QTest::keyClick(ed, Qt::Key_Return);
    // The delegate commits the editor's text through a queued call; what the commit queues in
    // turn (a save that waits for the editor to close) runs next; the closed editor goes later.
    QCoreApplication::processEvents();
    QCoreApplication::processEvents();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
}

inline void TypeIntoCell(StringGrid* g, int col, int row, const QString& text)
{
    QLineEdit* ed = OpenCellEditor(g, col, row);
    ASSERT_NE(ed, nullptr) << col << "/" << row;
    QTest::keyClick(ed, Qt::Key_Delete);
    TakeCellEntry(ed, text);
}

// The same into a row that may lie past the grid's last one (a new row the window would add as the
// user moves on): the grid first gets rows enough to hold it.
inline void TypeIntoCellAddingRows(StringGrid* g, int col, int row, const QString& text)
{
    if (row >= g->rowCount()) g->setRowCount(row + 1);
    TypeIntoCell(g, col, row, text);
}

// A cell's whole text typed over key by key, without Delete first, as a user types a new date
// over the one a cell shows.
inline void TypeOverCell(StringGrid* g, int col, int row, const QString& text)
{
    QLineEdit* ed = OpenCellEditor(g, col, row);
    ASSERT_NE(ed, nullptr) << col << "/" << row;
    TakeCellEntry(ed, text);
}
