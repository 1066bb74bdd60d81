// The base of the tree windows on a window of its own, without data: what every tree window
// inherits (the select-and-save protocol, the silent moves of the program, the remembered node,
// the menus, the tree's share of the width) shown once here, not only through the windows.
#include "core/forms/TreeWindow.h"
#include "shared/VarGlobal.h"
#include <QtCore/QTemporaryDir>
#include <QtGui/QAction>
#include <QtTest/QTest>
#include <QtWidgets/QApplication>
#include <QtWidgets/QMenuBar>
#include <QtWidgets/QSplitter>
#include <QtWidgets/QStackedWidget>
#include <QtWidgets/QTreeWidget>
#include <QtWidgets/QVBoxLayout>
#include <gtest/gtest.h>

namespace {

enum { KGruppe = 1, KEintrag = 2 };

// Two groups with two entries each; a third group whose entries are built only when FindNode
// asks for them. Every call of the protocol is written into the log.
class Baum : public TTreeWindow {
public:
    explicit Baum(const QString& zustand = {}) : TTreeWindow("BaumDlg"), m_zustand(zustand)
    {
        QVBoxLayout* top = WindowLayout();
        BuildEditMenus(top);
        const WindowParts::TreeSplit split = BuildTreeSplit(top, "Übersicht", QColor(Qt::yellow));
        KeepTreeShare(Splitter1, split.treePanel, &anteil);
        {
            Silent still(this);
            for (int g = 1; g <= 3; ++g) {
                QTreeWidgetItem* gruppe = MakeNode(nullptr, QString("Gruppe %1").arg(g), KGruppe, g);
                TV1->addTopLevelItem(gruppe);
                if (g < 3)
                    for (int e = 1; e <= 2; ++e) MakeNode(gruppe, QString("Eintrag %1").arg(g * 10 + e), KEintrag, g * 10 + e);
            }
        }
        SetTree(TV1);
        resize(800, 500);
        setAttribute(Qt::WA_DeleteOnClose, false);   // the tests keep it on the stack
    }

    QTreeWidgetItem* knoten(int data) const { return FindNode(data < 10 ? KGruppe : KEintrag, data); }

    QStringList log;
    bool bleiben = false;        // LeaveNode keeps the node (a failed save, or the user stays)
    bool zeileWeg = false;       // LeaveNode finds the node's row gone and removes the node
    bool schliessenOk = true;
    double anteil = 0.25;

    QString ZustandsDatei() const override { return m_zustand; }
    using TTreeWindow::RememberedNode;
    using TTreeWindow::IsSilent;

protected:
    bool LeaveNode(QTreeWidgetItem* prev) override
    {
        log << "verlassen " + prev->text(0);
        if (zeileWeg) {
            Silent still(this);
            delete prev;
            return false;
        }
        return !bleiben;
    }
    void ZeigeKnoten(QTreeWidgetItem* n) override { log << "zeigen " + (n ? n->text(0) : QString("-")); }
    void NodeKept(QTreeWidgetItem* n) override { log << "geblieben " + n->text(0); }
    bool SichernBeimSchliessen() override
    {
        log << "sichern";
        return schliessenOk;
    }
    void NachDemSchliessen() override { log << "danach"; }
    QString NodeLine(QTreeWidgetItem* n) const override { return n ? QString::number(NodeData(n)) : QString(); }
    QTreeWidgetItem* LineNode(const QString& line) const override { return knoten(line.toInt()); }
    void BuildForFind(int kind, int data) const override
    {
        if (kind != KEintrag || data / 10 != 3) return;
        QTreeWidgetItem* gruppe = FindChildOfTop(3);
        if (gruppe->childCount() == 0) {
            Silent still(const_cast<Baum*>(this));
            for (int e = 1; e <= 2; ++e) MakeNode(gruppe, QString("Eintrag %1").arg(30 + e), KEintrag, 30 + e);
        }
    }

private:
    QTreeWidgetItem* FindChildOfTop(int g) const { return TV1->topLevelItem(g - 1); }
    QString m_zustand;
};

class TreeWindowTest : public ::testing::Test {
protected:
    void SetUp() override { AktMenNr = 0; }
    // A mouse click on the node's row, as the user selects it.
    static void klicke(QTreeWidget* tv, QTreeWidgetItem* n)
    {
        tv->scrollToItem(n);
        QTest::mouseClick(tv->viewport(), Qt::LeftButton, {}, tv->visualItemRect(n).center());
        QApplication::processEvents();
        QApplication::processEvents();
    }
};

} // namespace

TEST_F(TreeWindowTest, SelectingANodeSavesThePageBeingLeftFirstThenShowsTheNewOne)
{
    Baum w;
    w.show();
    ASSERT_TRUE(w.SelectNode(w.knoten(11)));
    EXPECT_EQ(w.log, QStringList{"zeigen Eintrag 11"});   // nothing to leave yet
    w.log.clear();
    EXPECT_TRUE(w.SelectNode(w.knoten(12)));
    EXPECT_EQ(w.log, (QStringList{"verlassen Eintrag 11", "zeigen Eintrag 12"}));
    w.log.clear();
    klicke(w.TV1, w.knoten(21));
    EXPECT_EQ(w.log, (QStringList{"verlassen Eintrag 12", "zeigen Eintrag 21"}));
    EXPECT_EQ(w.TV1->currentItem(), w.knoten(21));
}

TEST_F(TreeWindowTest, WhenTheLeftPageIsNotSavedTheHighlightStaysOnItAlsoAfterAMouseClick)
{
    Baum w;
    w.show();
    w.SelectNode(w.knoten(11));
    w.bleiben = true;
    w.log.clear();
    EXPECT_FALSE(w.SelectNode(w.knoten(12)));
    EXPECT_EQ(w.log, (QStringList{"verlassen Eintrag 11", "geblieben Eintrag 11"}));
    EXPECT_EQ(w.TV1->currentItem(), w.knoten(11));

    // Qt selects the clicked row only after the change was refused: the highlight comes back.
    w.log.clear();
    klicke(w.TV1, w.knoten(21));
    EXPECT_EQ(w.log, (QStringList{"verlassen Eintrag 11", "geblieben Eintrag 11"}));
    EXPECT_EQ(w.TV1->currentItem(), w.knoten(11));
    ASSERT_EQ(w.TV1->selectedItems().size(), 1);
    EXPECT_EQ(w.TV1->selectedItems().first(), w.knoten(11));

    // Once the page is saved, the same click goes on.
    w.bleiben = false;
    w.log.clear();
    klicke(w.TV1, w.knoten(21));
    EXPECT_EQ(w.log, (QStringList{"verlassen Eintrag 11", "zeigen Eintrag 21"}));
    EXPECT_EQ(w.TV1->currentItem(), w.knoten(21));
}

TEST_F(TreeWindowTest, ANodeWhoseRowWasGoneLeavesTheTreeAndTheSelectionGoesOn)
{
    Baum w;
    w.show();
    w.SelectNode(w.knoten(11));
    w.zeileWeg = true;
    w.log.clear();
    w.SelectNode(w.knoten(12));
    EXPECT_EQ(w.knoten(11), nullptr);
    ASSERT_EQ(w.log.size(), 2);
    EXPECT_EQ(w.log[0], "verlassen Eintrag 11");
    EXPECT_EQ(w.log[1], "zeigen " + w.TV1->currentItem()->text(0));
}

TEST_F(TreeWindowTest, TheProgramsOwnMovesSaveNothingAndOnlySelectSilentlyShowsThePage)
{
    Baum w;
    w.show();
    w.SelectNode(w.knoten(11));
    w.bleiben = true;   // a save would refuse: the moves below must not ask for one
    w.log.clear();
    w.MarkNode(w.knoten(12));
    EXPECT_EQ(w.TV1->currentItem(), w.knoten(12));
    EXPECT_TRUE(w.log.isEmpty());
    w.SelectSilently(w.knoten(21));
    EXPECT_EQ(w.TV1->currentItem(), w.knoten(21));
    EXPECT_EQ(w.log, QStringList{"zeigen Eintrag 21"});
    EXPECT_FALSE(w.IsSilent());
}

TEST_F(TreeWindowTest, FindNodeFindsByKindAndKeyAndBuildsTheNodesItLooksFor)
{
    Baum w;
    EXPECT_EQ(w.FindNode(KGruppe, 2)->text(0), "Gruppe 2");
    EXPECT_EQ(w.FindNode(KEintrag)->text(0), "Eintrag 11");   // any key: the first in tree order
    EXPECT_EQ(w.FindNode(KEintrag, 99), nullptr);
    QTreeWidgetItem* e = w.FindNode(KEintrag, 32);
    ASSERT_NE(e, nullptr);
    EXPECT_EQ(e->parent(), w.FindNode(KGruppe, 3));
    EXPECT_EQ(TTreeWindow::FindChild(w.FindNode(KGruppe, 1), KEintrag)->text(0), "Eintrag 11");
    EXPECT_TRUE(TTreeWindow::IsUnder(e, w.FindNode(KGruppe, 3)));
    EXPECT_FALSE(TTreeWindow::IsUnder(e, w.FindNode(KGruppe, 1)));
    EXPECT_TRUE(w.log.isEmpty());   // building nodes selects nothing
}

TEST_F(TreeWindowTest, ClosingSavesRemembersTheNodeAndTheNextWindowFindsItAgain)
{
    QTemporaryDir dir;
    const QString datei = dir.path() + "/Baum/zustand.txt";
    {
        Baum w(datei);
        w.show();
        w.SelectNode(w.knoten(21));
        w.schliessenOk = false;
        w.log.clear();
        bool ok = true;
        w.FormCloseQuery(ok);
        EXPECT_FALSE(ok);                                 // the save failed: the window stays
        EXPECT_EQ(w.log, QStringList{"sichern"});         // and its work on closing does not run
        w.schliessenOk = true;
        w.log.clear();
        w.FormCloseQuery(ok);
        EXPECT_TRUE(ok);
        EXPECT_EQ(w.log, (QStringList{"sichern", "danach"}));
    }
    Baum wieder(datei);
    ASSERT_NE(wieder.RememberedNode(), nullptr);
    EXPECT_EQ(wieder.RememberedNode()->text(0), "Eintrag 21");
    EXPECT_EQ(Baum(dir.path() + "/keine.txt").RememberedNode(), nullptr);
}

TEST_F(TreeWindowTest, TheEditMenusCloseTheWindowAndToggleAutosave)
{
    const bool vorher = AutoSichern;
    AutoSichern = false;
    Baum w;
    QStringList menus;
    for (QAction* a : w.MainMenu->actions()) menus << a->text();
    EXPECT_EQ(menus, (QStringList{"&Datei", "Extras", "Drucken"}));
    EXPECT_EQ(w.findChild<QAction*>("MnuSichern"), w.MnuSichern);
    EXPECT_FALSE(w.MnuAutoSichern->isChecked());
    w.MnuAutoSichern->trigger();
    EXPECT_TRUE(AutoSichern);
    EXPECT_TRUE(w.MnuAutoSichern->isChecked());
    AutoSichern = vorher;

    w.show();
    w.log.clear();
    w.MnuBeenden->trigger();
    EXPECT_FALSE(w.isVisible());
    EXPECT_EQ(w.log, (QStringList{"sichern", "danach"}));   // through the close query
}

TEST_F(TreeWindowTest, TheTreeKeepsItsShareOfTheWidthAndAMovedSplitterSetsANewShare)
{
    Baum w;
    w.show();
    // Within the few pixels the splitter's handle takes.
    for (int breite : {800, 1200}) {
        w.resize(breite, 500);
        QApplication::processEvents();
        EXPECT_NEAR(w.Splitter1->sizes().first(), breite * 0.25, 5) << breite;
    }
    w.Splitter1->setSizes({600, 600});
    emit w.Splitter1->splitterMoved(600, 1);
    EXPECT_NEAR(w.anteil, 0.5, 0.01);
    w.resize(1000, 500);
    QApplication::processEvents();
    EXPECT_NEAR(w.Splitter1->sizes().first(), 1000 * w.anteil, 5);
}
