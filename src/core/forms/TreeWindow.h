#pragma once
// Base of the child windows with a tree on the left and the page of the selected node on the
// right (users, definitions, projects, and the windows to come on the same plan). It holds what
// they share:
// - nodes that carry their kind and their key (RoleKind, RoleData), found again by both;
// - selecting a node silently (the program moves the highlight, nothing is saved or shown) or
//   as the user does: the page of the node being left is saved first (LeaveNode), and when the
//   user stays or the save fails, the highlight goes back to that node, also after a mouse
//   click, whose selection Qt sets only after the change was refused;
// - the remembered node: one line in a file of the window, written on closing, read on opening;
// - the tree/page splitter: the tree keeps a share of the window's width, or a width of its own.
#include "core/forms/ChildWindow.h"
#include "core/forms/WindowParts.h"
#include <QtGui/QIcon>

class QAction;
class QBoxLayout;
class QMenu;
class QMenuBar;
class QSplitter;
class QStackedWidget;
class QTreeWidget;
class QTreeWidgetItem;
class QVBoxLayout;

class TTreeWindow : public TChildWindow {
    Q_OBJECT
public:
    explicit TTreeWindow(const QString& formName, QWidget* owner = nullptr);
    ~TTreeWindow() override;

    // The menu bar and its common entries, made by BuildEditMenus; a window with a menu of another
    // plan sets what it has of them, the rest stays null.
    QMenuBar* MainMenu = nullptr;
    QAction *MnuNeu = nullptr, *MnuSichern = nullptr, *MnuBeenden = nullptr;
    QAction *MnuAutoSichern = nullptr, *MnuNavigation = nullptr, *MnuDrucken = nullptr;
    // The tree and the page stack beside it, made by BuildTreeSplit.
    QSplitter* Splitter1 = nullptr;
    QTreeWidget* TV1 = nullptr;
    QStackedWidget* PC1 = nullptr;

    // Roles of a node's item data; a window adds its own from RoleFirstFree on.
    enum NodeRole { RoleKind = 0x0100 + 1, RoleData, RoleFirstFree };

    // A node's kind (-1: none) and key (-1: none).
    static int NodeKind(const QTreeWidgetItem* n);
    static int NodeData(const QTreeWidgetItem* n);
    // A new node; under parent (at index, -1 at the end) when one is given.
    static QTreeWidgetItem* MakeNode(QTreeWidgetItem* parent, const QString& text, int kind, int data,
                                     const QIcon& icon = {}, int index = -1);
    // The first node of this kind in tree order whose key is data (any key when data < 0). A window
    // that builds parts of its tree only when they are first shown builds what the search needs.
    QTreeWidgetItem* FindNode(int kind, int data = -1) const;
    // The first child of parent of this kind.
    static QTreeWidgetItem* FindChild(QTreeWidgetItem* parent, int kind);
    // Whether n is node or lies below it.
    static bool IsUnder(const QTreeWidgetItem* n, const QTreeWidgetItem* node);

    // Selects a node as the user would: the page being left is saved first. False when the
    // selection stayed where it was.
    bool SelectNode(QTreeWidgetItem* n);
    // The program moves the highlight (current node and selection) without saving or showing.
    void MarkNode(QTreeWidgetItem* n);
    // The program selects a node and shows its page, without saving the page being left.
    void SelectSilently(QTreeWidgetItem* n);

    // The file that remembers the selected node of this window (empty: none).
    virtual QString ZustandsDatei() const { return {}; }

    // Closing: the tree takes the focus (an editor open on the page commits), the selected node
    // is remembered, and what is pending is saved (SichernBeimSchliessen); when it was, the
    // window's own work on closing follows under the wait cursor (NachDemSchliessen).
    void FormCloseQuery(bool& CanClose) override;

protected:
    // Call once the tree exists: its changes of the current node run the protocol from then on.
    void SetTree(QTreeWidget* tree);
    QTreeWidget* Tree() const { return m_tree; }

    // Saves what belongs to the node being left (prev); false keeps prev selected. A save may
    // remove prev from the tree (its row was gone): the selection then goes on.
    virtual bool LeaveNode(QTreeWidgetItem* prev) { Q_UNUSED(prev); return true; }
    // Shows the page of n (none: an empty page).
    virtual void ZeigeKnoten(QTreeWidgetItem* n) = 0;
    // After the user stayed on n, with the highlight back on it (the page may show the row anew).
    virtual void NodeKept(QTreeWidgetItem* n) { Q_UNUSED(n); }
    // What closing saves, with the save question; false keeps the window open.
    virtual bool SichernBeimSchliessen() { return true; }
    // After the save on closing (the staff windows make the week rows of new personnel numbers).
    virtual void NachDemSchliessen() {}
    // Closed: the help goes back to the main window's page.
    void closeEvent(QCloseEvent* e) override;
    // Before FindNode looks: a window whose tree is built part by part builds the nodes of this
    // kind and key (any key when data < 0) that are not built yet.
    virtual void BuildForFind(int kind, int data) const { Q_UNUSED(kind); Q_UNUSED(data); }

    // While one of these lives, changes of the current node are the program's own: no save, no
    // page (filling the tree, removing a node).
    class Silent {
    public:
        explicit Silent(TTreeWindow* w) : m_w(w), m_was(w->m_silent) { w->m_silent = true; }
        ~Silent() { m_w->m_silent = m_was; }
        Silent(const Silent&) = delete;
        Silent& operator=(const Silent&) = delete;
    private:
        TTreeWindow* m_w;
        bool m_was;
    };
    bool IsSilent() const { return m_silent; }

    // The window's layout from top to bottom (menu, tool bar, tree split), without margins.
    QVBoxLayout* WindowLayout();
    // The menu bar MainMenu of the windows that edit their nodes, added to layout: "&Datei" with
    // "&Neu", "Daten &Sichern" and "&Beenden"; the window's own menu where it names one (returned,
    // for the window to fill); "Extras" with "Autosichern" and "Navigationsmenü"; "Drucken" with
    // "Daten drucken". "Beenden" closes the window, "Autosichern" toggles the user's autosave and
    // "Navigationsmenü" shows the tick of the main window's item; the window connects the rest.
    QMenu* BuildEditMenus(QBoxLayout* layout, const QString& ownMenu = {});
    // The tree split of WindowParts::treeSplit added to layout; Splitter1, TV1 and PC1 are its
    // parts, the window takes the others from the answer.
    WindowParts::TreeSplit BuildTreeSplit(QBoxLayout* layout, const QString& treeTitle, const QColor& titleColour,
                                          const WindowParts::TreeSplitNames& names = {});

    // The remembered node: the window gives a node its line and finds a node by a line.
    virtual QString NodeLine(QTreeWidgetItem* n) const { Q_UNUSED(n); return {}; }
    virtual QTreeWidgetItem* LineNode(const QString& line) const { Q_UNUSED(line); return nullptr; }
    // Writes the selected node's line into ZustandsDatei (a failure to write is of no matter).
    void RememberNode() const;
    // The node the file names, or none.
    QTreeWidgetItem* RememberedNode() const;

    // The tree panel keeps the share *share of the window's width: set on every resize, taken
    // from the splitter when the user moves it.
    void KeepTreeShare(QSplitter* splitter, QWidget* treePanel, double* share);
    // The tree panel starts width pixels wide and keeps its width on resizes; a move of the
    // splitter is noted in *width.
    void KeepTreeWidth(QSplitter* splitter, QWidget* treePanel, int width, int* noted);

    void resizeEvent(QResizeEvent* e) override;

private:
    void OnCurrentChanged(QTreeWidgetItem* cur, QTreeWidgetItem* prev);

    QTreeWidget* m_tree = nullptr;
    QSplitter* m_splitter = nullptr;
    QWidget* m_treePanel = nullptr;
    double* m_share = nullptr;
    bool m_silent = false;
};
