/*
 * Common frame of the windows that show a read-only list in a grid. The constructor creates menu
 * bar, tool bar and grid, but no layout. A derived window then adds its menus and buttons, calls
 * Arrange to place everything and Present to set caption, help page, fonts and size. From then on
 * each activation runs Rechne, and each width change of the grid runs Spaltenbreiten.
 */
#include "core/forms/ListWindow.h"
#include "core/forms/ImageLists.h"
#include "shared/VarGlobal.h"
#include "core/forms/WindowParts.h"
#include "platform/StringGrid.h"
#include <QtGui/QAction>
#include <QtWidgets/QMenu>
#include <QtWidgets/QMenuBar>
#include <QtWidgets/QStyle>
#include <QtWidgets/QToolBar>
#include <QtWidgets/QVBoxLayout>

TListWindow::TListWindow(const QString& formName, const char* gridName, int columns, QWidget* owner)
    : TChildWindow(formName, owner)
{
    MainMenu = new QMenuBar(this);
    MnuBeenden = Entry(Menu("&Datei"), "Beenden", "MnuBeenden", ILMenus(MiSchliessen));
    connect(MnuBeenden, &QAction::triggered, this, &TChildWindow::CloseFrame);
    ToolBar1 = new QToolBar(this);
    ToolBar1->setObjectName("ToolBar1");
    ToolBar1->setToolButtonStyle(Qt::ToolButtonIconOnly);
    m_grid = new StringGrid(columns, 2, this);
    m_grid->setObjectName(gridName);
    ApplyStandardGridLook(*m_grid);
    m_grid->setRowSelect(true);
    m_grid->setEditable(false);
    // Through a function of this window: the virtual is the subclass's once its constructor ran.
    connect(m_grid, &StringGrid::widthChanged, this, [this] { Spaltenbreiten(); });
}

void TListWindow::FormActivate()
{
    TChildWindow::FormActivate();
    setWindowIcon(ILZeltoKlein(MenNr()));
    Rechne();
}

QMenu* TListWindow::Menu(const QString& text) { return MainMenu->addMenu(text); }

QAction* TListWindow::Entry(QMenu* menu, const QString& text, const char* name)
{
    return WindowParts::action(menu, name, text);
}

QAction* TListWindow::Entry(QMenu* menu, const QString& text, const char* name, const QIcon& icon)
{
    return WindowParts::action(menu, name, text, icon);
}

QAction* TListWindow::Button(const QIcon& icon, const QString& text, const char* name)
{
    return WindowParts::action(ToolBar1, name, icon, text);
}

void TListWindow::PrintAndHelp(QAction*& drucken, QAction*& hilfe)
{
    drucken = Button(ILMenus(MiDrucken), "Daten drucken", "BtnDrucken");
    hilfe = Button(WindowParts::standardIcon(QStyle::SP_DialogHelpButton), "Hilfe zum Thema", "BtnHilfe");
}

// Call it once, since a widget takes only one layout. The grid alone has a stretch factor, so it
// gets the spare height, below the widgets in between.
void TListWindow::Arrange(std::initializer_list<QWidget*> between)
{
    auto* vl = new QVBoxLayout(this);
    vl->setContentsMargins(0, 0, 0, 0);
    vl->setSpacing(0);
    vl->setMenuBar(MainMenu);
    vl->addWidget(ToolBar1);
    for (QWidget* w : between) vl->addWidget(w);
    vl->addWidget(m_grid, 1);
}

// Call it after the window's components exist, because InitFonts reaches only those. AktHilfeNr is
// set here already, without waiting for the first activation.
void TListWindow::Present(const QString& caption, int helpNr, int width, int height)
{
    SetCaption(caption);
    SetHilfeNr(helpNr);
    AktHilfeNr = helpNr;
    setWindowIcon(ILZeltoKlein(MenNr()));
    InitFonts();
    resize(width, height);
    EmptyList();
}

// Leaves a single normal row below the fixed ones: one fixed row gives a row count of 2.
void TListWindow::EmptyList()
{
    m_grid->clearNormalCells();
    m_grid->setRowCount(m_grid->fixedRows() + 1);
    m_grid->setEmptyHiddenRow();
}

// Factor for column widths laid out for 1000 pixels: a viewport of 1500 gives 1.5, one of 800
// stays at 1.0, so columns grow but do not shrink.
double TListWindow::WidthScale() const
{
    const int w = m_grid->viewport()->width();
    return w > 1000 ? w / 1000.0 : 1.0;
}
