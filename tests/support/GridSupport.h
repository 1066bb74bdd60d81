#pragma once
// A grid cell typed into as a user does it: F2 opens the editor, the text replaces what stood
// there key by key, Enter takes it.
#include "platform/StringGrid.h"
#include <QtCore/QCoreApplication>
#include <QtTest/QTest>
#include <QtWidgets/QLineEdit>
#include <gtest/gtest.h>

inline void TypeIntoCell(StringGrid* g, int col, int row, const QString& text)
{
    g->setCurrentCell(row, col);
    g->setFocus();
    QTest::keyClick(g, Qt::Key_F2);
    // The editor just opened (a closed one may linger until the event loop deletes it).
    QLineEdit* ed = nullptr;
    for (QLineEdit* e : g->viewport()->findChildren<QLineEdit*>())
        if (!e->isHidden()) ed = e;
    ASSERT_NE(ed, nullptr) << col << "/" << row;
    ed->selectAll();
    QTest::keyClick(ed, Qt::Key_Delete);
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

// A cell's whole text selected in its editor and typed over key by key, without Delete first, as
// a user types a new date over the one a cell shows; Enter takes it.
inline void TypeOverCell(StringGrid* g, int col, int row, const QString& text)
{
    g->setCurrentCell(row, col);
    g->setFocus();
    QTest::keyClick(g, Qt::Key_F2);
    QLineEdit* ed = nullptr;
    for (QLineEdit* e : g->viewport()->findChildren<QLineEdit*>())
        if (!e->isHidden()) ed = e;
    ASSERT_NE(ed, nullptr) << col << "/" << row;
    ed->selectAll();
    QTest::keyClicks(ed, text);
    QTest::keyClick(ed, Qt::Key_Return);
    QCoreApplication::processEvents();
    QCoreApplication::processEvents();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
}
