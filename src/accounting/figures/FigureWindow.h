#pragma once
// Base of the two figures windows (revenue per customer, business figures): the menus they share
// ("&Datei" > "Beenden", "&Anzeige" with "Tabellenform" ticked, "Graphik" off and "Filter",
// "Drucken" > "Statistiktabelle drucken"), the tool dock with ToolBar1 and ToolBar2, and on
// ToolBar1 the years from twenty years back to this one, followed by a separator. The window adds
// its own buttons, its grid and the connections of the entries it serves.
#include "accounting/figures/YearChoice.h"
#include "core/forms/ChildWindow.h"

class QAction;
class QMenuBar;
class QToolBar;
class StringGrid;

class TFigureWindow : public TChildWindow {
    Q_OBJECT
public:
    explicit TFigureWindow(const QString& formName, QWidget* owner = nullptr);

    QMenuBar* MainMenu;
    QAction *MnuBeenden, *MnuTabellenform, *MnuGraphik, *MnuFilter, *MnuStatistikDrucken;
    QWidget* ToolDock1;   // ToolBar1 and, beside it, ToolBar2 with the second customer filter
    QToolBar *ToolBar1, *ToolBar2;
    YearChoice* Jahre;    // BtnPrev, CB0, BtnNext and the 100 ms Timer1
    QAction* BtnKundenFilter2;

    int Jahr = 0;

protected:
    // The figures grid: one fixed header row, read only, on the pale yellow ground with a light
    // selection; its columns are laid out by Spaltenbreiten whenever its width changes.
    StringGrid* MachTabelle(int spalten, int zeilen);
    virtual void Spaltenbreiten() {}
    // Menu bar, tool dock, the widget above the grid (when there is one) and the grid below them.
    void Auslegen(StringGrid* tabelle, QWidget* ueberTabelle = nullptr);
};
