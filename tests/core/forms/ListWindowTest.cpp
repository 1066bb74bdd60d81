// The base of the list windows on a list of its own, without data: "Beenden", the tool bar that
// ends in "Daten drucken" and "Hilfe zum Thema", the grid of the standard look, the list
// recalculated on activation and its columns laid out whenever the grid's width changes.
#include "core/forms/ListWindow.h"
#include "platform/StringGrid.h"
#include "shared/VarGlobal.h"
#include <QtGui/QAction>
#include <QtWidgets/QApplication>
#include <QtWidgets/QLabel>
#include <QtWidgets/QMenu>
#include <QtWidgets/QMenuBar>
#include <QtWidgets/QToolBar>
#include <gtest/gtest.h>

namespace {

// A list of three columns with a menu and a button of its own and a panel above the grid; it
// counts its recalculations and notes the grid's width at every layout of its columns.
class Liste : public TListWindow {
public:
    Liste() : TListWindow("ListeDlg", "Sg1", 3)
    {
        QMenu* ansicht = Menu("&Ansicht");
        MnuSortiert = Entry(ansicht, "Sortiert", "MnuSortiert");
        BtnSortiert = Button(QIcon(), "Sortiert", "BtnSortiert");
        PrintAndHelp(BtnDrucken, BtnHilfe);
        Panel = new QLabel("Filter", this);
        Arrange({Panel});
        Present("Liste", 42, 900, 500);
        setAttribute(Qt::WA_DeleteOnClose, false);   // the tests keep it on the stack
    }

    StringGrid* Grid() const { return ListGrid(); }
    using TListWindow::EmptyList;
    using TListWindow::WidthScale;

    QAction *MnuSortiert = nullptr, *BtnSortiert = nullptr, *BtnDrucken = nullptr, *BtnHilfe = nullptr;
    QLabel* Panel = nullptr;
    int gerechnet = 0;
    QList<int> breiten;   // the grid's width at each layout of the columns

protected:
    void Rechne() override
    {
        ++gerechnet;
        ListGrid()->setRowCount(4);
        for (int r = 1; r < 4; ++r) ListGrid()->setCell(0, r, QString::number(r));
    }
    void Spaltenbreiten() override
    {
        const int w = ListGrid()->viewport()->width();
        if (breiten.isEmpty() || breiten.last() != w) breiten << w;
    }
};

class ListWindowTest : public ::testing::Test {
protected:
    void SetUp() override { AktMenNr = 0; }
    static void settle()
    {
        for (int i = 0; i < 3; ++i) QApplication::processEvents();
    }
};

} // namespace

TEST_F(ListWindowTest, MenuToolBarAndGridStandInTheirPlacesWithTheirNames)
{
    Liste w;
    QStringList menus;
    for (QAction* a : w.MainMenu->actions()) menus << a->text();
    EXPECT_EQ(menus, (QStringList{"&Datei", "&Ansicht"}));
    EXPECT_EQ(w.findChild<QAction*>("MnuBeenden"), w.MnuBeenden);
    EXPECT_EQ(w.MnuBeenden->text(), "Beenden");
    EXPECT_EQ(w.findChild<QAction*>("MnuSortiert"), w.MnuSortiert);

    QStringList knoepfe;
    for (QAction* a : w.ToolBar1->actions()) knoepfe << a->objectName() + " " + a->text();
    EXPECT_EQ(knoepfe, (QStringList{"BtnSortiert Sortiert", "BtnDrucken Daten drucken", "BtnHilfe Hilfe zum Thema"}));
    EXPECT_EQ(w.ToolBar1->objectName(), "ToolBar1");

    StringGrid* g = w.findChild<StringGrid*>("Sg1");
    ASSERT_EQ(g, w.Grid());
    EXPECT_EQ(g->colCount(), 3);
    EXPECT_EQ(g->selectionBehavior(), QAbstractItemView::SelectRows);
    EXPECT_EQ(g->editTriggers(), QAbstractItemView::NoEditTriggers);
    // The panel given stands between the tool bar and the grid.
    w.show();
    settle();
    EXPECT_LT(w.ToolBar1->geometry().bottom(), w.Panel->geometry().top());
    EXPECT_LE(w.Panel->geometry().bottom(), g->geometry().top());
}

TEST_F(ListWindowTest, PresentSetsCaptionHelpAndAnEmptyListAndActivationRecalculates)
{
    AktHilfeNr = 1;
    Liste w;
    EXPECT_EQ(w.Caption(), "Liste");
    EXPECT_EQ(w.HilfeNr(), 42);
    EXPECT_EQ(AktHilfeNr, 42);
    EXPECT_EQ(w.size(), QSize(900, 500));
    EXPECT_EQ(w.Grid()->rowCount(), 2);   // the header and one empty hidden row
    EXPECT_TRUE(w.Grid()->isRowHidden(1));
    EXPECT_EQ(w.gerechnet, 0);

    AktHilfeNr = 1;
    w.FormActivate();
    EXPECT_EQ(w.gerechnet, 1);
    EXPECT_EQ(AktHilfeNr, 42);
    EXPECT_EQ(w.Grid()->rowCount(), 4);
    w.EmptyList();
    EXPECT_EQ(w.Grid()->rowCount(), 2);
    EXPECT_TRUE(w.Grid()->isRowHidden(1));
}

TEST_F(ListWindowTest, TheColumnsAreLaidOutAnewWheneverTheGridsWidthChanges)
{
    Liste w;
    w.show();
    settle();
    ASSERT_FALSE(w.breiten.isEmpty());
    EXPECT_EQ(w.breiten.last(), w.Grid()->viewport()->width());

    // The window grows: the grid with it.
    w.resize(1400, 500);
    settle();
    EXPECT_EQ(w.breiten.last(), w.Grid()->viewport()->width());
    EXPECT_GT(w.breiten.last(), 1000);
    EXPECT_DOUBLE_EQ(w.WidthScale(), w.Grid()->viewport()->width() / 1000.0);

    // The grid's width changes while the window's stays (its vertical scroll bar comes).
    const int vorher = w.Grid()->viewport()->width();
    w.Grid()->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    settle();
    ASSERT_LT(w.Grid()->viewport()->width(), vorher);
    EXPECT_EQ(w.breiten.last(), w.Grid()->viewport()->width());

    w.resize(700, 500);
    settle();
    EXPECT_EQ(w.breiten.last(), w.Grid()->viewport()->width());
    EXPECT_DOUBLE_EQ(w.WidthScale(), 1.0);   // no narrower than the fixed widths
}

TEST_F(ListWindowTest, BeendenClosesTheWindow)
{
    Liste w;
    w.show();
    settle();
    w.MnuBeenden->trigger();
    EXPECT_FALSE(w.isVisible());
}
