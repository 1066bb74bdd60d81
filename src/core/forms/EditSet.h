#pragma once
// The start of the record windows that add, save and delete: "Löschen" (Ctrl+X) in the window's
// own menu, and the tool bar "ToolBar1" beginning with "BtnNeu" (its text given), "BtnSichern"
// ("Daten sichern") and "BtnLoeschen" ("Daten löschen"). The window adds its further buttons and
// places the tool bar.
#include <QtCore/QString>

class QAction;
class QMenu;
class QToolBar;
class QWidget;

namespace WindowParts {

void editSet(QMenu* ownMenu, QWidget* owner, const QString& newText, QAction*& mnuLoeschen, QToolBar*& toolBar,
             QAction*& btnNeu, QAction*& btnSichern, QAction*& btnLoeschen);

}  // namespace WindowParts
