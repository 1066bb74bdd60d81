/*
 * Builds the frame that the figures windows share: menus, tool dock, year choice and the look of
 * the grid. The constructor makes the common parts but no layout. A derived window then creates
 * its grid with MachTabelle and passes it to Auslegen, which stacks everything. From then on a
 * change of the grid's width leads to the window's own Spaltenbreiten.
 */
#include "accounting/figures/FigureWindow.h"
#include "accounting/figures/ToolDock.h"
#include "accounting/figures/UmsDatStore.h"
#include "core/forms/ImageLists.h"
#include "core/forms/WindowParts.h"
#include "core/data/DM1.h"
#include "platform/StringGrid.h"
#include <QtGui/QAction>
#include <QtWidgets/QMenu>
#include <QtWidgets/QMenuBar>
#include <QtWidgets/QToolBar>
#include <QtWidgets/QVBoxLayout>

namespace {

// The notes behind the colours give the same values in the order blue, green, red.
const QColor kGrund(0xFF, 0xFB, 0xF0);      // $F0FBFF
const QColor kAuswahl(0xFF, 0xFF, 0xB1);    // $B1FFFF

}  // namespace

TFigureWindow::TFigureWindow(const QString& formName, QWidget* owner) : TChildWindow(formName, owner)
{
    using WindowParts::action;
    MainMenu = new QMenuBar(this);
    QMenu* datei = MainMenu->addMenu("&Datei");
    MnuBeenden = action(datei, "MnuBeenden", "Beenden", ILMenus(MiSchliessen));
    QMenu* anzeige = MainMenu->addMenu("&Anzeige");
    MnuTabellenform = action(anzeige, "MnuTabellenform", "Tabellenform", QIcon());
    MnuTabellenform->setCheckable(true);
    MnuTabellenform->setChecked(true);
    MnuGraphik = action(anzeige, "MnuGraphik", "Graphik", QIcon());
    MnuGraphik->setEnabled(false);
    MnuFilter = action(anzeige, "MnuFilter", "Filter", ILMenus(MiFilter));
    QMenu* drucken = MainMenu->addMenu("Drucken");
    MnuStatistikDrucken = action(drucken, "MnuStatistikDrucken", "Statistiktabelle drucken", ILMenus(MiDrucken));
    connect(MnuBeenden, &QAction::triggered, this, &TChildWindow::CloseFrame);

    const ToolDock dock = makeToolDock(this);
    ToolDock1 = dock.Dock;
    ToolBar1 = dock.ToolBar1;
    ToolBar2 = dock.ToolBar2;
    BtnKundenFilter2 = dock.BtnKundenFilter2;
    // The year comes from the store's clock, not from the system directly, so the choice and Jahr
    // start from the same moment. In 2024 the choice runs from 2004 to 2024.
    const int diesesJahr = UmsDatStore::Jetzt().date().year();
    Jahre = new YearChoice(ToolBar1, diesesJahr - 20, diesesJahr, this);
    Jahr = diesesJahr;
    ToolBar1->addSeparator();
}

StringGrid* TFigureWindow::MachTabelle(int spalten, int zeilen)
{
    auto* sg = new StringGrid(spalten, zeilen, this);
    sg->setObjectName("Sg1");
    sg->setFixedRows(1);
    if (DM1) DM1->InitGrid(*sg);
    else ApplyStandardGridLook(*sg);
    sg->setEditable(false);
    sg->setGridBackground(kGrund);
    sg->setSelectionColor(kAuswahl);
    sg->setSelectionTextColor(Qt::black);
    // Spaltenbreiten is virtual and looked up when the signal comes, so the derived window's
    // version runs although the connection is made here.
    connect(sg, &StringGrid::widthChanged, this, [this] { Spaltenbreiten(); });
    return sg;
}

// Call it once per window, after the grid exists: a widget takes only one layout. The stretch of 1
// gives the grid all the height the other parts leave.
void TFigureWindow::Auslegen(StringGrid* tabelle, QWidget* ueberTabelle)
{
    auto* vl = new QVBoxLayout(this);
    vl->setContentsMargins(0, 0, 0, 0);
    vl->setSpacing(0);
    vl->setMenuBar(MainMenu);
    vl->addWidget(ToolDock1);
    if (ueberTabelle) vl->addWidget(ueberTabelle);
    vl->addWidget(tabelle, 1);
}
