/*
 * Guards each change of the current tree node by a save of the page being left, and carries the
 * node and the splitter position from one use of the window to the next. A change arrives in
 * OnCurrentChanged, which asks LeaveNode and then either shows the new page through ZeigeKnoten or
 * puts the highlight back. The flag m_silent, raised by Silent, switches this off for moves made
 * by the program. SetTree must have run before nodes are selected, and KeepTreeShare or
 * KeepTreeWidth decides what a resize does to the panels.
 */
#include "core/forms/TreeWindow.h"
#include "core/forms/WindowParts.h"
#include "platform/LineFile.h"
#include "shared/VarGlobal.h"
#include "platform/WaitCursor.h"
#include <QtCore/QDir>
#include <QtCore/QFileInfo>
#include <QtCore/QItemSelectionModel>
#include <QtCore/QPersistentModelIndex>
#include <QtCore/QPointer>
#include <QtCore/QTimer>
#include <QtGui/QAction>
#include <QtGui/QCloseEvent>
#include <QtGui/QResizeEvent>
#include <QtWidgets/QApplication>
#include <QtWidgets/QBoxLayout>
#include <QtWidgets/QMdiSubWindow>
#include <QtWidgets/QMenu>
#include <QtWidgets/QMenuBar>
#include <QtWidgets/QSplitter>
#include <QtWidgets/QTreeWidget>
#include <cmath>

TTreeWindow::TTreeWindow(const QString& formName, QWidget* owner) : TChildWindow(formName, owner) {}

TTreeWindow::~TTreeWindow() = default;

// ---------------------------------------------------------------- nodes

int TTreeWindow::NodeKind(const QTreeWidgetItem* n) { return n ? n->data(0, RoleKind).toInt() : -1; }
int TTreeWindow::NodeData(const QTreeWidgetItem* n) { return n ? n->data(0, RoleData).toInt() : -1; }

QTreeWidgetItem* TTreeWindow::MakeNode(QTreeWidgetItem* parent, const QString& text, int kind, int data,
                                       const QIcon& icon, int index)
{
    // Kind, key and icon are set before the node joins a tree, so the tree reports no item changes
    // for them. Without a parent the node stays loose and the caller has to insert it.
    auto* n = new QTreeWidgetItem(QStringList{text});
    n->setData(0, RoleKind, kind);
    n->setData(0, RoleData, data);
    if (!icon.isNull()) n->setIcon(0, icon);
    if (parent) {
        if (index >= 0) parent->insertChild(index, n);
        else parent->addChild(n);
    }
    return n;
}

QTreeWidgetItem* TTreeWindow::FindNode(int kind, int data) const
{
    if (!m_tree) return nullptr;
    // Must run before the iterator starts, since nodes not built yet would not be met.
    BuildForFind(kind, data);
    // The iterator visits a parent before its children and goes down before it goes on to the next
    // sibling, so an upper match wins over a deeper one in the same branch.
    for (QTreeWidgetItemIterator it(m_tree); *it; ++it)
        if (NodeKind(*it) == kind && (data < 0 || NodeData(*it) == data)) return *it;
    return nullptr;
}

QTreeWidgetItem* TTreeWindow::FindChild(QTreeWidgetItem* parent, int kind)
{
    if (!parent) return nullptr;
    for (int i = 0; i < parent->childCount(); ++i)
        if (NodeKind(parent->child(i)) == kind) return parent->child(i);
    return nullptr;
}

bool TTreeWindow::IsUnder(const QTreeWidgetItem* n, const QTreeWidgetItem* node)
{
    // Climbs from n to the root, n itself included. A null n or a null node gives false.
    for (; n; n = n->parent())
        if (n == node) return true;
    return false;
}

// ---------------------------------------------------------------- selection

void TTreeWindow::SetTree(QTreeWidget* tree)
{
    m_tree = tree;
    connect(tree, &QTreeWidget::currentItemChanged, this, &TTreeWindow::OnCurrentChanged);
}

bool TTreeWindow::SelectNode(QTreeWidgetItem* n)
{
    // The signal runs OnCurrentChanged inside this call. When LeaveNode refuses, the old node is
    // current again on return, and the comparison below gives false. If n was current already,
    // nothing is saved and the answer is true.
    m_tree->setCurrentItem(n);
    return m_tree->currentItem() == n;
}

void TTreeWindow::MarkNode(QTreeWidgetItem* n)
{
    // The guard ends with this function and restores the former state, so a call inside another
    // Silent leaves the outer one in force.
    Silent still(this);
    m_tree->setCurrentItem(n);
}

void TTreeWindow::SelectSilently(QTreeWidgetItem* n)
{
    // The guard of MarkNode is gone before ZeigeKnoten runs: a page that moves the current node
    // itself starts the normal protocol, unless the caller holds a Silent of its own.
    MarkNode(n);
    ZeigeKnoten(n);
}

void TTreeWindow::OnCurrentChanged(QTreeWidgetItem* cur, QTreeWidgetItem* prev)
{
    if (m_silent) return;
    // Nothing was selected before, so there is no page to save.
    if (!prev) {
        ZeigeKnoten(cur);
        return;
    }
    // Taken before LeaveNode, which may delete prev. The persistent index turns invalid with the
    // row, whereas the pointer would dangle; prev may be used again only after the check below.
    const QPersistentModelIndex prevIndex = m_tree->indexFromItem(prev);
    const bool weiter = LeaveNode(prev);
    if (!prevIndex.isValid()) {
        // The row being left was gone: its node left the tree, and the selection goes on to
        // whatever is current now.
        ZeigeKnoten(m_tree->currentItem());
        return;
    }
    if (weiter) {
        // The current item is read anew instead of using cur, because the save may have moved the
        // selection or replaced nodes.
        ZeigeKnoten(m_tree->currentItem());
        return;
    }
    // Silent, or going back would itself count as leaving the new node and ask LeaveNode again.
    MarkNode(prev);
    NodeKept(prev);
    // A mouse click selects the clicked row only after this change has run: put the highlight
    // back once it has, so that the tree shows the node whose page is still being edited.
    QPointer<QTreeWidget> tv(m_tree);
    // The tree or the row may be gone by the time this runs, hence the two checks; with this as
    // context, the call is dropped when the window is destroyed first.
    QTimer::singleShot(0, this, [this, tv, prevIndex] {
        if (!tv || !prevIndex.isValid()) return;
        Silent still(this);
        tv->selectionModel()->setCurrentIndex(prevIndex, QItemSelectionModel::ClearAndSelect);
    });
}

// ---------------------------------------------------------------- the menu bar

QVBoxLayout* TTreeWindow::WindowLayout()
{
    auto* top = new QVBoxLayout(this);
    top->setContentsMargins(0, 0, 0, 0);
    top->setSpacing(0);
    return top;
}

QMenu* TTreeWindow::BuildEditMenus(QBoxLayout* layout, const QString& ownMenu)
{
    using WindowParts::action;
    MainMenu = new QMenuBar(this);
    MainMenu->setObjectName("MainMenu");
    QMenu* datei = MainMenu->addMenu("&Datei");
    MnuNeu = action(datei, "MnuNeu", "&Neu");
    MnuSichern = action(datei, "MnuSichern", "Daten &Sichern");
    datei->addSeparator();
    MnuBeenden = action(datei, "MnuBeenden", "&Beenden");
    // Null when no own menu is named; the caller gets the same pointer back. Its place between
    // "&Datei" and "Extras" follows from the order of the addMenu calls.
    QMenu* own = ownMenu.isEmpty() ? nullptr : MainMenu->addMenu(ownMenu);
    QMenu* extras = MainMenu->addMenu("Extras");
    MnuAutoSichern = action(extras, "MnuAutoSichern", "Autosichern");
    MnuAutoSichern->setCheckable(true);
    MnuAutoSichern->setChecked(AutoSichern);
    MnuNavigation = action(extras, "MnuNavigation", "Navigationsmenü");
    MnuNavigation->setCheckable(true);
    QMenu* drucken = MainMenu->addMenu("Drucken");
    MnuDrucken = action(drucken, "MnuDrucken", "Daten drucken");
    layout->addWidget(MainMenu);

    // The main window's item cannot be changed from here: a click leaves its tick as it is.
    auto navigationZeigen = [this] {
        // Without a NavigationShown handler the entry stays unticked.
        MnuNavigation->setChecked(NavigationShown && NavigationShown());
    };
    navigationZeigen();
    connect(MnuBeenden, &QAction::triggered, this, &TChildWindow::CloseFrame);
    connect(MnuAutoSichern, &QAction::triggered, this, [this] {
        AutoSichern = !AutoSichern;
        // Qt has already flipped the tick of a checkable entry when triggered arrives; setting it
        // from the flag keeps the two equal.
        MnuAutoSichern->setChecked(AutoSichern);
    });
    connect(MnuNavigation, &QAction::triggered, this, [navigationZeigen] {
        // The click is passed on first, so that the tick read afterwards shows its result.
        if (NavigationClick) NavigationClick();
        navigationZeigen();
    });
    return own;
}

WindowParts::TreeSplit TTreeWindow::BuildTreeSplit(QBoxLayout* layout, const QString& treeTitle,
                                                   const QColor& titleColour, const WindowParts::TreeSplitNames& names)
{
    const WindowParts::TreeSplit split = WindowParts::treeSplit(this, layout, treeTitle, titleColour, names);
    Splitter1 = split.splitter;
    TV1 = split.tree;
    PC1 = split.pages;
    return split;
}

// ---------------------------------------------------------------- the remembered node

void TTreeWindow::FormCloseQuery(bool& CanClose)
{
    if (m_tree) m_tree->setFocus();
    // Written before the save question, so the node is remembered even when the window then stays
    // open.
    RememberNode();
    CanClose = SichernBeimSchliessen();
    if (!CanClose) return;
    // Starts after the save, so that its question does not appear under the wait cursor.
    WaitCursor busy;
    NachDemSchliessen();
}

void TTreeWindow::closeEvent(QCloseEvent* e)
{
    TChildWindow::closeEvent(e);
    // The base class decides first whether the event is accepted; a refused close keeps the help
    // number.
    if (e->isAccepted()) AktHilfeNr = 1;
}

void TTreeWindow::RememberNode() const
{
    const QString datei = ZustandsDatei();
    if (datei.isEmpty() || !m_tree) return;
    const QString zeile = NodeLine(m_tree->currentItem());
    // A node without a line leaves the file as it was, with the node remembered earlier.
    if (zeile.isEmpty()) return;
    QDir().mkpath(QFileInfo(datei).absolutePath());
    LineFile::write(datei, {zeile});
}

QTreeWidgetItem* TTreeWindow::RememberedNode() const
{
    const QString datei = ZustandsDatei();
    if (datei.isEmpty()) return nullptr;
    bool gelesen = false;
    const QStringList zeilen = LineFile::read(datei, &gelesen);
    // Just the first line counts. An unreadable or empty file gives no node.
    return gelesen && !zeilen.isEmpty() ? LineNode(zeilen.first()) : nullptr;
}

// ---------------------------------------------------------------- the splitter

void TTreeWindow::KeepTreeShare(QSplitter* splitter, QWidget* treePanel, double* share)
{
    m_splitter = splitter;
    m_treePanel = treePanel;
    m_share = share;
    connect(splitter, &QSplitter::splitterMoved, this, [this](int, int) {
        // A tree panel of 250 in a window of 1000 notes 0.25. The pointer is kept, so the value
        // must live as long as the window.
        if (width() > 0 && m_share) *m_share = double(m_treePanel->width()) / width();
    });
}

void TTreeWindow::KeepTreeWidth(QSplitter* splitter, QWidget* treePanel, int width, int* noted)
{
    m_splitter = splitter;
    m_treePanel = treePanel;
    // Without a share, resizeEvent leaves the splitter alone, and the stretch factors below give
    // the extra width to the page.
    m_share = nullptr;
    splitter->setStretchFactor(0, 0);
    splitter->setStretchFactor(1, 1);
    splitter->setSizes({width, std::max(1, this->width() - width)});
    connect(splitter, &QSplitter::splitterMoved, this, [this, noted](int, int) {
        if (noted) *noted = m_treePanel->width();
    });
}

void TTreeWindow::resizeEvent(QResizeEvent* e)
{
    TChildWindow::resizeEvent(e);
    if (m_splitter && m_share && width() > 0) {
        // At a share of 0.25 a width of 1001 gives 250 for the tree and 751 for the page. setSizes
        // does not emit splitterMoved, so the rounding does not creep into the share.
        const int tree = int(std::lround(width() * *m_share));
        m_splitter->setSizes({tree, std::max(0, width() - tree)});
    }
}
