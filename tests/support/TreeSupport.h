#pragma once
// A tree window's tree as the user clicks it: the window is shown where a click can reach it.
#include <QtCore/QCoreApplication>
#include <QtTest/QTest>
#include <QtWidgets/QMdiSubWindow>
#include <QtWidgets/QTreeWidget>

// Shows the child window maximized in its main window (which must be shown), so that its tree
// has rows on the screen.
inline void ShowForClicks(QWidget* child)
{
    QWidget* w = child->parentWidget() && child->parentWidget()->inherits("QMdiSubWindow") ? child->parentWidget() : child;
    w->showMaximized();
    for (int i = 0; i < 3; ++i) QCoreApplication::processEvents();
}

// One click with the left mouse button on the row of node n, and what it sets off.
inline bool ClickNode(QTreeWidget* tree, QTreeWidgetItem* n)
{
    tree->scrollToItem(n);
    QCoreApplication::processEvents();
    const QRect rect = tree->visualItemRect(n);
    if (!rect.isValid()) return false;
    QTest::mouseClick(tree->viewport(), Qt::LeftButton, {}, rect.center());
    for (int i = 0; i < 3; ++i) QCoreApplication::processEvents();
    return true;
}
