#pragma once
// The tool dock of the figures windows: one row holding the window's tool bar `ToolBar1` and,
// beside it, the small bar `ToolBar2` with the second "Kundenfilter" button. The business figures
// open the customer picker from it; the revenue per customer has no customer filter and shows
// the button without an action.
class QAction;
class QToolBar;
class QWidget;

struct ToolDock {
    QWidget* Dock = nullptr;              // "ToolDock1", for the window's layout
    QToolBar* ToolBar1 = nullptr;
    QToolBar* ToolBar2 = nullptr;
    QAction* BtnKundenFilter2 = nullptr;
};

ToolDock makeToolDock(QWidget* owner);
