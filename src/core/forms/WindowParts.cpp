#include "core/forms/WindowParts.h"
#include "core/data/DM1.h"
#include "platform/StringGrid.h"
#include <QtGui/QAction>
#include <QtWidgets/QComboBox>
#include <QtWidgets/QDialog>
#include <QtWidgets/QGroupBox>
#include <QtWidgets/QPushButton>
#include <QtWidgets/QBoxLayout>
#include <QtWidgets/QLabel>
#include <QtWidgets/QMenu>
#include <QtWidgets/QSplitter>
#include <QtWidgets/QStackedWidget>
#include <QtWidgets/QToolBar>
#include <QtWidgets/QTreeWidget>

namespace WindowParts {

QColor creme() { return QColor(0xff, 0xfb, 0xf0); }

void setCreme(QWidget* w)
{
    QPalette p = w->palette();
    p.setColor(QPalette::Base, creme());
    w->setPalette(p);
}

QAction* action(QMenu* menu, const char* name, const QString& text)
{
    QAction* a = menu->addAction(text);
    a->setObjectName(name);
    return a;
}

QAction* action(QToolBar* bar, const char* name, QStyle::StandardPixmap icon, const QString& text)
{
    QAction* a = bar->addAction(bar->style()->standardIcon(icon), text);
    a->setObjectName(name);
    return a;
}

QComboBox* comboBox(QWidget* parent, const char* name)
{
    auto* c = new QComboBox(parent);
    c->setObjectName(name);
    return c;
}

TreeSplit treeSplit(QWidget* owner, QBoxLayout* into, const QString& treeTitleText, const QColor& titleColour,
                    const TreeSplitNames& names)
{
    TreeSplit t;
    t.splitter = new QSplitter(Qt::Horizontal, owner);
    t.splitter->setObjectName("Splitter1");
    into->addWidget(t.splitter, 1);

    t.treePanel = new QWidget(t.splitter);
    t.treePanel->setObjectName(names.treePanel);
    auto* tl = new QVBoxLayout(t.treePanel);
    tl->setContentsMargins(0, 0, 0, 0);
    tl->setSpacing(0);
    t.treeTitle = new QLabel(treeTitleText, t.treePanel);
    t.treeTitle->setObjectName(names.treeTitle);
    t.tree = new QTreeWidget(t.treePanel);
    t.tree->setObjectName("TV1");
    t.tree->setHeaderHidden(true);
    t.tree->setEditTriggers(QAbstractItemView::NoEditTriggers);
    t.tree->setContextMenuPolicy(Qt::CustomContextMenu);
    setCreme(t.tree);
    tl->addWidget(t.treeTitle);
    tl->addWidget(t.tree, 1);

    t.rightPanel = new QWidget(t.splitter);
    t.rightPanel->setObjectName(names.rightPanel);
    auto* rl = new QVBoxLayout(t.rightPanel);
    rl->setContentsMargins(0, 0, 0, 0);
    rl->setSpacing(0);
    t.title = new QLabel(t.rightPanel);
    t.title->setObjectName(names.title);
    for (QLabel* l : {t.treeTitle, t.title}) {
        l->setAutoFillBackground(true);
        QPalette p = l->palette();
        p.setColor(QPalette::Window, titleColour);
        l->setPalette(p);
        l->setMinimumHeight(26);
        l->setContentsMargins(6, 0, 6, 0);
    }
    t.pages = new QStackedWidget(t.rightPanel);
    t.pages->setObjectName("PC1");
    rl->addWidget(t.title);
    rl->addWidget(t.pages, 1);
    return t;
}

PickerBody pickerBody(QDialog* dlg, const QString& boxTitle, const char* gridName, const QStringList& headings)
{
    PickerBody b;
    auto* top = new QVBoxLayout(dlg);
    b.box = new QGroupBox(boxTitle, dlg);
    b.box->setObjectName("GroupBox1");
    auto* gl = new QVBoxLayout(b.box);
    b.grid = new StringGrid(int(headings.size()), 2, b.box);
    b.grid->setObjectName(gridName);
    if (DM1) DM1->InitGrid(*b.grid);
    else ApplyStandardGridLook(*b.grid);
    b.grid->setRowSelect(true);
    b.grid->setRowTexts(0, headings);
    b.grid->setEmptyHiddenRow();
    gl->addWidget(b.grid);
    top->addWidget(b.box, 1);
    auto* bl = new QHBoxLayout;
    bl->addStretch();
    b.abbrechen = new QPushButton("Abbrechen", dlg);
    b.abbrechen->setObjectName("BtnAbbrechen");
    bl->addWidget(b.abbrechen);
    top->addLayout(bl);
    QObject::connect(b.abbrechen, &QPushButton::clicked, dlg, &QDialog::reject);
    return b;
}

}  // namespace WindowParts
