/*
 * Creates a record window's delete entry, tool bar and first three buttons and hands them back
 * through the reference parameters, whatever those held before; no signal is connected here.
 */
#include "core/forms/EditSet.h"
#include "core/forms/WindowParts.h"
#include <QtGui/QAction>
#include <QtGui/QKeySequence>
#include <QtWidgets/QMenu>
#include <QtWidgets/QStyle>
#include <QtWidgets/QToolBar>

void WindowParts::editSet(QMenu* ownMenu, QWidget* owner, const QString& newText, QAction*& mnuLoeschen,
                          QToolBar*& toolBar, QAction*& btnNeu, QAction*& btnSichern, QAction*& btnLoeschen)
{
    mnuLoeschen = action(ownMenu, "MnuLoeschen", "Löschen");
    mnuLoeschen->setShortcut(QKeySequence("Ctrl+X"));
    // Only parented to owner, which deletes it; it is put into no layout yet.
    toolBar = new QToolBar(owner);
    toolBar->setObjectName("ToolBar1");
    btnNeu = action(toolBar, "BtnNeu", QStyle::SP_FileIcon, newText);
    btnSichern = action(toolBar, "BtnSichern", QStyle::SP_DialogSaveButton, "Daten sichern");
    btnLoeschen = action(toolBar, "BtnLoeschen", QStyle::SP_TrashIcon, "Daten löschen");
}
