#pragma once
// Base of the child windows that show one list: a menu bar whose "&Datei" menu holds "Beenden"
// (it closes the window), the icon tool bar "ToolBar1" that ends with "Daten drucken" and "Hilfe
// zum Thema", and the list grid of the standard look (whole rows selected, not editable) whose
// columns are laid out anew whenever its width changes. The window adds its own menus, buttons
// and the widgets between tool bar and grid.
//
// The model to copy for a new list window: src/accounting/accrual/WiaDatDialog.cpp (its list read
// by WiaDatStore, its print by PrinterWiaDialog). A grid of any other window follows its width
// the same way: connect StringGrid::widthChanged to the function that lays out its columns.
#include "core/forms/ChildWindow.h"
#include <initializer_list>

class QAction;
class QIcon;
class QMenu;
class QMenuBar;
class QToolBar;
class StringGrid;

class TListWindow : public TChildWindow {
    Q_OBJECT
public:
    // gridName: the grid's object name; columns: its column count.
    TListWindow(const QString& formName, const char* gridName, int columns, QWidget* owner = nullptr);

    QMenuBar* MainMenu = nullptr;
    QAction* MnuBeenden = nullptr;
    QToolBar* ToolBar1 = nullptr;

    // Activation: the window's icon anew, then the list recalculated (Rechne).
    void FormActivate() override;

protected:
    StringGrid* ListGrid() const { return m_grid; }
    // A menu of the menu bar, and an entry of it with its object name (and icon, where given).
    QMenu* Menu(const QString& text);
    static QAction* Entry(QMenu* menu, const QString& text, const char* name);
    static QAction* Entry(QMenu* menu, const QString& text, const char* name, const QIcon& icon);
    // A button of the tool bar with its object name.
    QAction* Button(const QIcon& icon, const QString& text, const char* name);
    // "Daten drucken" ("BtnDrucken") and "Hilfe zum Thema" ("BtnHilfe"), the tool bar's last buttons.
    void PrintAndHelp(QAction*& drucken, QAction*& hilfe);
    // The window from top to bottom: menu bar, tool bar, the widgets given, the grid.
    void Arrange(std::initializer_list<QWidget*> between = {});
    // Caption, help topic, icon, fonts and first size of the window, its list still empty.
    void Present(const QString& caption, int helpNr, int width, int height);
    // The list without rows: only the header (its fixed rows) and one empty, hidden row.
    void EmptyList();
    // The factor the fixed column widths grow by when the grid is wider than 1000 pixels.
    double WidthScale() const;
    // The grid's columns for its width now; called whenever the grid's width changes.
    virtual void Spaltenbreiten() {}
    // Recalculates the list.
    virtual void Rechne() {}

private:
    StringGrid* m_grid;
};
