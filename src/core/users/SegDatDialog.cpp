/*
 * Edits user groups, their menu rights and users in a window with a tree and one page per kind of
 * node. Selecting a node reads its row afresh into the shared datasets IBQSeg or IBQBen of DM1;
 * m_seg and m_ben carry the edits of the bound fields. Before a node is left, LeaveNode sends
 * pending edits through DatenSichern. A save tests changed names, asks if needed and writes
 * through SpeichereZeile, whose outcome renames the node, removes it or refreshes the page. Rights
 * and passwords bypass the bindings and go straight into the dataset row.
 */
#include "core/users/SegDatDialog.h"
#include "core/forms/WindowParts.h"
#include "core/data/DM1.h"
#include "core/data/DmZefDb.h"
#include "core/app/MainForm.h"
#include "core/messages/MessAlgText.h"
#include "core/messages/MessBenText.h"
#include "core/forms/ImageLists.h"
#include "core/app/NavBar.h"
#include "core/users/PrinterSegDialog.h"
#include "core/print/PrintForms.h"
#include "core/print/PrnLbDialog.h"
#include "platform/Clock.h"
#include "platform/MsgBox.h"
#include "platform/PasswordHash.h"
#include "platform/RecordBinding.h"
#include "platform/db/WithoutAfterPost.h"
#include "platform/StringGrid.h"
#include "shared/VarGlobal.h"
#include "platform/WaitCursor.h"
#include <QtCore/QPointer>
#include <QtCore/QTimer>
#include <QtGui/QAction>
#include <QtGui/QCloseEvent>
#include <QtWidgets/QApplication>
#include <QtWidgets/QComboBox>
#include <QtWidgets/QFormLayout>
#include <QtWidgets/QHBoxLayout>
#include <QtWidgets/QLabel>
#include <QtWidgets/QLineEdit>
#include <QtWidgets/QMdiArea>
#include <QtWidgets/QMdiSubWindow>
#include <QtWidgets/QMenu>
#include <QtWidgets/QMenuBar>
#include <QtWidgets/QPushButton>
#include <QtWidgets/QSplitter>
#include <QtWidgets/QStackedWidget>
#include <QtWidgets/QStyle>
#include <QtWidgets/QToolBar>
#include <QtWidgets/QTreeWidget>
#include <QtWidgets/QVBoxLayout>
#include <optional>

namespace {
// Index of this window in Men, where DlgDDat and DlgCDat are stamped, and the number of its icon.
constexpr int kMenNr = 3;

// Colours are kept as the system writes them: $00BBGGRR.
QColor bgr(int v) { return QColor(v & 0xff, (v >> 8) & 0xff, (v >> 16) & 0xff); }

// Both spellings occur: NeuClick fills a new group with "Y", the rights grid writes "T" and "F".
// Blanks and case are ignored, and other text means that the right is not granted.
bool rightSet(const zdb::Value& v)
{
    const QString s = v.toString().trimmed().toUpper();
    return s == "T" || s == "Y";
}

// The navigation number k of a navigation group named "G" + k.
int groupNumber(const QString& name)
{
    // "G12" gives 12. A name without the leading capital G, or with something other than a number
    // behind it, gives -1.
    bool ok = false;
    const int k = name.mid(1).toInt(&ok);
    return name.startsWith('G') && ok ? k : -1;
}

// Serves as the message for a save or delete that finds its row gone, and is shown directly when a
// fresh read finds nothing.
QString deletedText(bool gruppe, const QString& name)
{
    return gruppe ? QString("Die Benutzergruppe <%1> wurde zwischenzeitlich von einem andern Benutzer gelöscht!").arg(name)
                  : QString("Der Benutzer <%1> wurde zwischenzeitlich von einem andern Benutzer gelöscht!").arg(name);
}
}

// ---------------------------------------------------------------- creation

TSegDatDlg::TSegDatDlg(QWidget* owner) : TTreeWindow("SegDatDlg", owner), m_store(DM1->IB1)
{
    SetHilfeNr(17);
    BuildUi();
    SetCaption("Benutzer / Gruppen bearbeiten");
    setWindowIcon(ILZeltoKlein(kMenNr));
    PTreeFaktor = 0.3;

    // Opened before the bindings are attached to them; closeEvent closes both again.
    DM1->IBQSeg.open();
    DM1->IBQBen.open();
    // The fields edit the row of the selected node; the rights grid writes into the group's row
    // itself. A save writes what the user changed, to the row the page was loaded from.
    m_seg = std::make_unique<RecordBinding>(this);
    m_seg->setDataSet(&DM1->IBQSeg);
    m_seg->bindText(EdSegName, "SEG_NAME", 60);
    m_ben = std::make_unique<RecordBinding>(this);
    m_ben->setDataSet(&DM1->IBQBen);
    m_ben->bindText(EdBenName, "BEN_NAME", 60);
    m_ben->bindText(EdPerNr, "BEN_PERNR", 20);
    // The entries of this combo carry the group id as item data, see FuelleGruppenAuswahl.
    m_ben->bindKeyCombo(CbSegId, "BEN_SEGID");
    m_seg->setReadOnly(ReadOnly());
    m_ben->setReadOnly(ReadOnly());
    LadeBaum();

    // The bindings take care of their own fields. The password button and the rights grid are not
    // bound, so they are disabled by hand.
    if (ReadOnly()) {
        BtnPasswort->setEnabled(false);
        Sg1->setEnabled(false);
    }

    if (MainForm && MainForm->Mdi()) {
        // The time is stamped only on the change from active to inactive. m_wasActive holds the
        // last state, so switching between two other windows changes nothing; a null sub, meaning
        // that no subwindow is active, counts as leaving this one.
        connect(MainForm->Mdi(), &QMdiArea::subWindowActivated, this, [this](QMdiSubWindow* sub) {
            const bool mine = sub && sub->widget() == this;
            if (m_wasActive && !mine) Men[kMenNr].DlgDDat = QDateTime::currentDateTime();
            m_wasActive = mine;
        });
    }
}

TSegDatDlg::~TSegDatDlg() = default;

void TSegDatDlg::BuildUi()
{
    QVBoxLayout* top = WindowLayout();

    using WindowParts::action;
    QMenu* bearb = BuildEditMenus(top, "Bearbeiten");
    MnuKopieren = action(bearb, "MnuKopieren", "Kopieren");
    MnuLoeschen = action(bearb, "MnuLoeschen", "Löschen");

    ToolBar1 = new QToolBar(this);
    ToolBar1->setObjectName("ToolBar1");
    BtnNeu = action(ToolBar1, "BtnNeu", QStyle::SP_FileIcon, "Neues Objekt");
    BtnSichern = action(ToolBar1, "BtnSichern", QStyle::SP_DialogSaveButton, "Daten sichern");
    BtnLoeschen = action(ToolBar1, "BtnLoeschen", QStyle::SP_TrashIcon, "Objekt löschen");
    BtnDrucken = action(ToolBar1, "BtnDrucken", QStyle::SP_FileDialogDetailedView, "Daten drucken");
    BtnHilfe = action(ToolBar1, "BtnHilfe", QStyle::SP_DialogHelpButton, "Hilfe zum Thema");
    ToolBar1->addSeparator();
    CbAnsicht = new QComboBox(ToolBar1);
    CbAnsicht->setObjectName("CbAnsicht");
    CbAnsicht->addItems({"Benutzer und Benutzergruppen", "Benutzergruppen", "Benutzer"});
    ToolBar1->addWidget(CbAnsicht);
    top->addWidget(ToolBar1);

    const WindowParts::TreeSplit split = BuildTreeSplit(top, "Übersicht Benutzer / Gruppen", bgr(TitelFarbe));
    PnlTree = split.treePanel;
    PnlTreeTitel = split.treeTitle;
    PnlTitel = split.title;

    // Shown for nodes that have nothing to edit and for rows that can no longer be read.
    TsLeer = new QWidget;
    TsLeer->setObjectName("TsLeer");

    TsGruppe = new QWidget;
    TsGruppe->setObjectName("TsGruppe");
    auto* gl = new QFormLayout(TsGruppe);
    EdSegName = new QLineEdit(TsGruppe);
    EdSegName->setObjectName("EdSegName");
    // The constructor passes the same 60 to bindText for SEG_NAME, so the two belong together when
    // the length changes.
    EdSegName->setMaxLength(60);
    gl->addRow("Name der Benutzergruppe:", EdSegName);

    TsRechte = new QWidget;
    TsRechte->setObjectName("TsRechte");
    auto* rgl = new QVBoxLayout(TsRechte);
    // Columns: 0 number and icon, 1 read, 2 write, 3 caption, 4 the number of the right. Column 4
    // has width 0 and exists so that Sg1CheckBoxClick can tell which fields a row stands for.
    Sg1 = new StringGrid(5, 3, TsRechte);
    Sg1->setObjectName("Sg1");
    rgl->addWidget(Sg1);

    TsBenutzer = new QWidget;
    TsBenutzer->setObjectName("TsBenutzer");
    auto* bl = new QFormLayout(TsBenutzer);
    EdBenName = new QLineEdit(TsBenutzer);
    EdBenName->setObjectName("EdBenName");
    EdBenName->setMaxLength(60);
    EdPasswort = new QLineEdit(TsBenutzer);
    EdPasswort->setObjectName("EdPasswort");
    // For display only: ZeigePasswort puts a mask here, and no binding reads the field back.
    EdPasswort->setReadOnly(true);
    EdPasswort->setFocusPolicy(Qt::NoFocus);
    BtnPasswort = new QPushButton("Passwort zurücksetzen", TsBenutzer);
    BtnPasswort->setObjectName("BtnPasswort");
    auto* pw = new QWidget(TsBenutzer);
    auto* pwl = new QHBoxLayout(pw);
    pwl->setContentsMargins(0, 0, 0, 0);
    pwl->addWidget(EdPasswort, 1);
    pwl->addWidget(BtnPasswort);
    CbSegId = new QComboBox(TsBenutzer);
    CbSegId->setObjectName("CbSegId");
    EdPerNr = new QLineEdit(TsBenutzer);
    EdPerNr->setObjectName("EdPerNr");
    EdPerNr->setMaxLength(20);
    bl->addRow("Loginname :", EdBenName);
    bl->addRow("Passwort:", pw);
    bl->addRow("Benutzergrp.:", CbSegId);
    bl->addRow("Per.-Nr. :", EdPerNr);

    for (QWidget* p : {TsLeer, TsGruppe, TsRechte, TsBenutzer}) PC1->addWidget(p);

    PopupMenu1 = new QMenu(this);
    PopupMenu1->setObjectName("PopupMenu1");
    PmNeu = action(PopupMenu1, "PmNeu", "Neues Objekt");
    PmKopieren = action(PopupMenu1, "PmKopieren", "Kopieren");
    PmLoeschen = action(PopupMenu1, "PmLoeschen", "Löschen");

    // The rights grid.
    Sg1->setFixedRows(1);
    // The common look comes first, so that the settings of this window below have the last word.
    if (DM1) DM1->InitGrid(*Sg1);
    else ApplyStandardGridLook(*Sg1);
    Sg1->setRowSelect(false);
    Sg1->setDefaultRowHeight(70);
    Sg1->setFixedRowHeight(26);
    Sg1->setIconSize(QSize(60, 46));
    for (int c = 0; c <= 2; ++c) Sg1->setColAlignment(c, Qt::AlignCenter);
    Sg1->setColWidth(4, 0);
    Sg1->setCanEditHook([](int col, int) { return col == 1 || col == 2; });
    Sg1->setCell(1, 0, "Lesen");
    Sg1->setCell(2, 0, "Schreiben");
    Sg1->setCell(3, 0, "Menüpunkt");

    // Events.
    for (QAction* a : {MnuNeu, BtnNeu, PmNeu}) connect(a, &QAction::triggered, this, &TSegDatDlg::NeuClick);
    for (QAction* a : {MnuSichern, BtnSichern}) connect(a, &QAction::triggered, this, &TSegDatDlg::SichernClick);
    for (QAction* a : {MnuKopieren, PmKopieren}) connect(a, &QAction::triggered, this, &TSegDatDlg::KopierenClick);
    for (QAction* a : {BtnLoeschen, PmLoeschen}) connect(a, &QAction::triggered, this, &TSegDatDlg::LoeschenClick);
    for (QAction* a : {MnuDrucken, BtnDrucken}) connect(a, &QAction::triggered, this, &TSegDatDlg::DruckenClick);
    connect(BtnHilfe, &QAction::triggered, this, &TSegDatDlg::HilfeClick);
    // A new view rebuilds the tree, so pending edits are dealt with first. If that fails, the
    // combo returns to the index kept in "last", and busy stops this step back from running the
    // handler again. Example: last is 0, the user picks 2 and the save fails; the index goes back
    // to 0 and the tree stays as it was.
    connect(CbAnsicht, &QComboBox::currentIndexChanged, this, [this](int) {
        static bool busy = false;
        if (busy) return;
        if (!DatenSichern(true)) {
            busy = true;
            CbAnsicht->setCurrentIndex(CbAnsicht->property("last").toInt());
            busy = false;
            return;
        }
        CbAnsicht->setProperty("last", CbAnsicht->currentIndex());
        LadeBaum();
    });
    // A combo box selects index 0 when it gets its first entries, and "last" has to start with the
    // same value.
    CbAnsicht->setProperty("last", 0);
    KeepTreeShare(Splitter1, PnlTree, &PTreeFaktor);
    SetTree(TV1);
    connect(TV1, &QWidget::customContextMenuRequested, this, [this](const QPoint& p) {
        // Run before the menu opens, so that its texts and enabled states fit the node selected
        // now.
        SetzeBefehle();
        PopupMenu1->popup(TV1->viewport()->mapToGlobal(p));
    });
    connect(Sg1, &StringGrid::checkBoxClicked, this, &TSegDatDlg::Sg1CheckBoxClick);
    connect(BtnPasswort, &QPushButton::clicked, this, &TSegDatDlg::PasswortZuruecksetzenClick);

    // editingFinished comes with Return and when the field loses the focus. That is the moment at
    // which a user without a password gets the login name as the first one.
    connect(EdBenName, &QLineEdit::editingFinished, this, &TSegDatDlg::ErstpasswortSetzen);
    connect(EdPerNr, &QLineEdit::editingFinished, this, &TSegDatDlg::ErstpasswortSetzen);
    // The rights grid is laid out from its real width, also on its first display.
    Sg1->installEventFilter(this);
}

bool TSegDatDlg::eventFilter(QObject* o, QEvent* e)
{
    if (Sg1 && o == Sg1 && (e->type() == QEvent::Resize || e->type() == QEvent::Show)) {
        // The grid places its viewport after this event: lay the columns out once it has.
        QPointer<StringGrid> sg(Sg1);
        // With this as its context the call is dropped if the window is destroyed first, and the
        // QPointer covers a grid that goes before the window. The event itself is not consumed but
        // passed on to the base class.
        QTimer::singleShot(0, this, [this, sg] { if (sg) RechteSpalten(); });
    }
    return TTreeWindow::eventFilter(o, e);
}

// ---------------------------------------------------------------- tree

bool TSegDatDlg::NodeInUse(const QTreeWidgetItem* n) { return n && n->data(0, RoleInUse).toBool(); }
// LadeBaum sets this flag on the node of AktBenId; SetzeBefehle and LoeschenClick use it to keep
// users from deleting themselves.
bool TSegDatDlg::NodeOwnUser(const QTreeWidgetItem* n) { return n && n->data(0, RoleOwnUser).toBool(); }

namespace {
QTreeWidgetItem* makeNode(QTreeWidgetItem* parent, const QString& text, int kind, int data, QStyle::StandardPixmap icon,
                          QStyle* st, int index = -1)
{
    return TTreeWindow::MakeNode(parent, text, kind, data, st->standardIcon(icon), index);
}
}

QTreeWidgetItem* TSegDatDlg::NeuerGruppenKnoten(QTreeWidgetItem* parent, int segId, const QString& name, int index)
{
    QTreeWidgetItem* n = makeNode(parent, name, KGruppe, segId, QStyle::SP_DirClosedIcon, style(), index);
    LadeBereiche(n);
    return n;
}

// Adds a node for each navigation group with at least one item that is no separator. Items belong
// to a group by name: the prefix for "G1" is "G1_", and the underscore keeps items of "G12" out.
// The node stores the group number, from which LadeRechte builds the prefix again. Without a
// navigation bar the group node gets no children.
void TSegDatDlg::LadeBereiche(QTreeWidgetItem* groupNode)
{
    if (!MainForm || !MainForm->NB1) return;
    NavBar* nb = MainForm->NB1;
    for (int g = 0; g < nb->GroupCount(); ++g) {
        const QString prefix = nb->GroupName(g) + "_";
        bool any = false;
        for (NavBarItem* it : nb->Items())
            if (!it->IsSeparator() && it->Name().startsWith(prefix)) any = true;
        if (!any) continue;
        makeNode(groupNode, nb->GroupCaption(g), KBereich, groupNumber(nb->GroupName(g)), QStyle::SP_FileDialogListView,
                 style());
    }
}

void TSegDatDlg::LadeBaum()
{
    // Covers clearing and refilling the tree, where selection changes must not load pages or
    // trigger saves. It sits in an optional so that it can be ended before ZeigeKnoten shows the
    // root page explicitly.
    std::optional<Silent> still(this);
    TV1->clear();
    // 0 shows both lists, 1 leaves out the users and 2 leaves out the groups.
    const int mode = AnzeigeModus();
    QTreeWidgetItem* root = makeNode(nullptr, "BENUTZERVERWALTUNG", KRoot, 0, QStyle::SP_ComputerIcon, style());
    TV1->addTopLevelItem(root);
    if (mode != 2) {
        QTreeWidgetItem* gs = makeNode(root, "BENUTZERGRUPPEN", KGruppen, 0, QStyle::SP_DirIcon, style());
        for (const SegDatStore::Eintrag& g : m_store.Gruppen()) NeuerGruppenKnoten(gs, g.id, g.name);
    }
    if (mode != 1) {
        QTreeWidgetItem* us = makeNode(root, "BENUTZER", KBenutzerListe, 0, QStyle::SP_DirIcon, style());
        for (const SegDatStore::Eintrag& b : m_store.Benutzer()) {
            QTreeWidgetItem* n = makeNode(us, b.name, KBenutzer, b.id, QStyle::SP_FileIcon, style());
            // The user who is logged in is shown in italics and flagged, which blocks deleting
            // that node.
            if (b.id == AktBenId) {
                n->setData(0, RoleOwnUser, true);
                QFont f = n->font(0);
                f.setItalic(true);
                n->setFont(0, f);
            }
        }
    }
    TV1->expandItem(root);
    for (int i = 0; i < root->childCount(); ++i) TV1->expandItem(root->child(i));
    TV1->setCurrentItem(root);
    still.reset();
    ZeigeKnoten(root);
    // Group nodes are created with the closed icon and without the usage flag; both are brought up
    // to date here in one pass.
    PruefeGruppenBelegung();
}

// Flags the groups that have users and sets their icon to match. GruppenBelegung is asked once for
// all groups, and an id missing from its result counts as 0 users. The flag decides whether a
// group may be deleted, so this has to run again after group nodes are added or a user's group is
// saved.
void TSegDatDlg::PruefeGruppenBelegung()
{
    const QHash<int, int> count = m_store.GruppenBelegung();
    for (QTreeWidgetItemIterator it(TV1); *it; ++it) {
        if (NodeKind(*it) != KGruppe) continue;
        const bool used = count.value(NodeData(*it)) > 0;
        (*it)->setData(0, RoleInUse, used);
        (*it)->setIcon(0, style()->standardIcon(used ? QStyle::SP_DirOpenIcon : QStyle::SP_DirClosedIcon));
    }
    // Needed after the loop, because the delete command of the selected group depends on the flag
    // just set.
    SetzeBefehle();
}

// The index of the combo is the mode itself and is also handed to the print dialog as AnzTyp. The
// order of the entries in CbAnsicht therefore must not change on its own.
int TSegDatDlg::AnzeigeModus() const { return CbAnsicht->currentIndex(); }
// Goes through the change handler of the combo: pending edits are saved first, and if that fails
// the old mode remains.
void TSegDatDlg::SetAnzeigeModus(int mode) { CbAnsicht->setCurrentIndex(mode); }

// The node of a row that is gone leaves the tree; when the selection was on it (or below it),
// its parent is shown, with nothing editable.
void TSegDatDlg::EntferneKnoten(QTreeWidgetItem* n)
{
    if (!n) return;
    // Tells LeaveNode that the save removed a node, so that it lets the selection move on although
    // the save did not succeed.
    m_entfernt = true;
    QTreeWidgetItem* parent = n->parent();
    const bool aktuell = IsUnder(TV1->currentItem(), n);
    {
        Silent still(this);
        // The selection moves to the parent before the delete, so that the tree does not pick a
        // neighbour itself. Deleting the item also takes it out of the tree together with its
        // rights nodes.
        if (aktuell) TV1->setCurrentItem(parent);
        delete n;
    }
    // The selection was moved silently, so the page of the parent has to be shown by hand.
    if (aktuell) ZeigeKnoten(TV1->currentItem());
    PruefeGruppenBelegung();
}

bool TSegDatDlg::LeaveNode(QTreeWidgetItem*)
{
    // Reset before the save, because EntferneKnoten may set it while DatenSichern runs.
    m_entfernt = false;
    // Save what belongs to the node being left; a refused or failed save keeps it selected.
    bool ok = DatenSichern(true);
    // A change left pending by an abort of the other name is saved by the next save.
    if (ok && !m_entfernt && (m_seg->isModified() || m_ben->isModified())) ok = DatenSichern(true);
    // A row being left that was gone has left the tree: the selection goes on.
    return ok || m_entfernt;
}

void TSegDatDlg::NodeKept(QTreeWidgetItem*) { ZeigeSeiteNeu(); }

// The selected group's row (of a group or rights node), the one the page was loaded from, as it
// stands in the dataset.
bool TSegDatDlg::AufGruppe()
{
    // The key held by the binding must match the id of the node, so that a write cannot reach the
    // row of another group. A true result also leaves IBQSeg standing on that row, and callers
    // read and write its fields right afterwards.
    const int id = AktGruppenId();
    return id > 0 && m_seg->hasRecord() && m_seg->key().toInt() == id && DM1->IBQSeg.isOpen()
        && DM1->IBQSeg.locate("SEG_ID", id);
}

// Works like AufGruppe: a true result means that IBQBen now stands on the user's row, which
// SetzePasswort needs when it writes the hash.
bool TSegDatDlg::AufBenutzer()
{
    QTreeWidgetItem* n = TV1->currentItem();
    return NodeKind(n) == KBenutzer && m_ben->hasRecord() && m_ben->key().toInt() == NodeData(n) && DM1->IBQBen.isOpen()
        && DM1->IBQBen.locate("BEN_ID", NodeData(n));
}

// Reads the row of the key afresh and stands on it; false when it is gone.
bool TSegDatDlg::Frisch(zdb::DataSet& ds, int id)
{
    if (!ds.isOpen()) ds.open();
    return ds.fetchRow(id);
}

void TSegDatDlg::ZeigeLeer(const QString& titel)
{
    PC1->setCurrentWidget(TsLeer);
    PnlTitel->setText(titel);
}

// Fetches the row first and loads the binding afterwards, so the fields show what is stored now
// and not what was read with the tree. If the row cannot be fetched, the empty page takes its
// place. SetzeBefehle comes last because it looks at the current page: on the empty page neither
// copy nor delete is offered.
void TSegDatDlg::ZeigeKnoten(QTreeWidgetItem* n)
{
    // -1 means that no rights page is shown; LadeRechte sets the number of the section.
    m_rechteBereich = -1;
    switch (NodeKind(n)) {
    case KRoot: ZeigeLeer("Rootverzeichnis ...."); break;
    case KGruppen: ZeigeLeer("Benutzergruppen ...."); break;
    case KBenutzerListe: ZeigeLeer("Benutzer ...."); break;
    case KGruppe:
        if (!Frisch(DM1->IBQSeg, NodeData(n))) {
            ZeigeLeer("Benutzergruppe ist unbekannt ...");
            break;
        }
        m_seg->load();
        PC1->setCurrentWidget(TsGruppe);
        PnlTitel->setText("Name der Benutzergruppe \"" + DM1->IBQSeg.field("SEG_NAME").toString() + "\" bearbeiten ....");
        break;
    case KBereich:
        // A rights node has no row of its own. Its data is the number of the navigation group,
        // while the row to edit is that of the parent group node.
        if (!Frisch(DM1->IBQSeg, NodeData(n->parent()))) {
            ZeigeLeer("Benutzergruppe ist unbekannt ...");
            break;
        }
        m_seg->load();
        PC1->setCurrentWidget(TsRechte);
        LadeRechte(NodeData(n));
        PnlTitel->setText("Menüpunkte des Bereichs \"" + n->text(0) + "\" festlegen");
        break;
    case KBenutzer:
        if (!Frisch(DM1->IBQBen, NodeData(n))) {
            ZeigeLeer("Benutzergruppe ist unbekannt ...");
            break;
        }
        ZeigeBenutzer(NodeData(n));
        PC1->setCurrentWidget(TsBenutzer);
        PnlTitel->setText("Benutzerdaten bearbeiten ....");
        break;
    default: ZeigeLeer({}); break;
    }
    SetzeBefehle();
}

// After a save that met a change of another workstation, or one the user dropped: the fields
// show the row as it is now with the user's edits on top (their bindings did so); the rights
// grid and the password follow the row.
void TSegDatDlg::ZeigeSeiteNeu()
{
    QTreeWidgetItem* n = TV1->currentItem();
    switch (NodeKind(n)) {
    case KBereich:
        if (AufGruppe()) LadeRechte(NodeData(n));
        break;
    case KBenutzer:
        if (AufBenutzer()) ZeigePasswort();
        break;
    default: break;
    }
}

// Reads the row on which IBQBen stands, so the caller must have fetched the user before.
void TSegDatDlg::ZeigeBenutzer(int)
{
    zdb::DataSet& ben = DM1->IBQBen;
    // A user without a group is passed on as -1, which matches no group, so the rule for group 1
    // applies as usual.
    FuelleGruppenAuswahl(ben.field("BEN_SEGID").isNull() ? -1 : int(ben.field("BEN_SEGID").toInt()));
    m_ben->load();
    ZeigePasswort();
}

void TSegDatDlg::ZeigePasswort()
{
    // The mask has a fixed length: it tells whether a password is stored, not how long it is.
    EdPasswort->setText(DM1->IBQBen.field("BEN_PASSWORT").toString().isEmpty() ? QString() : QString("************"));
}

void TSegDatDlg::FuelleGruppenAuswahl(int currentSegId)
{
    // Group 1 (administrators) is offered only to administrators, so that no one can raise
    // himself into it; a user already in it keeps showing it. The list is filled before the
    // row is shown: the binding shows the stored group in it.
    const QSignalBlocker still(CbSegId);
    CbSegId->clear();
    for (const SegDatStore::Eintrag& g : m_store.GruppenAuswahl()) {
        // Example: for someone in group 2 who looks at a user of group 3, group 1 is left out; if
        // that user is in group 1, it is listed.
        if (g.id == 1 && AktSegId != 1 && currentSegId != 1) continue;
        CbSegId->addItem(g.name, g.id);
    }
}

// Three columns get a fifth of the width each, and the caption column takes the rest including the
// rounding remainder: 503 pixels become 100, 100, 100 and 203. Before the grid has a width nothing
// is done; the event filter calls again on show and resize.
void TSegDatDlg::RechteSpalten()
{
    const int w = Sg1->viewport()->width();
    if (w <= 0) return;
    Sg1->setColWidth(0, w / 5);
    Sg1->setColWidth(1, w / 5);
    Sg1->setColWidth(2, w / 5);
    Sg1->setColWidth(3, w - 3 * (w / 5));
    Sg1->setColWidth(4, 0);
}

// Fills the grid with the menu items of navigation group k that have a Tag above 0. The rights
// come from the row on which IBQSeg stands, so callers place the dataset first, by Frisch or
// AufGruppe.
void TSegDatDlg::LadeRechte(int k)
{
    m_rechteBereich = k;
    zdb::DataSet& seg = DM1->IBQSeg;
    QList<NavBarItem*> items;
    if (MainForm && MainForm->NB1) {
        const QString prefix = QString("G%1_").arg(k);
        for (NavBarItem* it : MainForm->NB1->Items())
            if (!it->IsSeparator() && it->Name().startsWith(prefix) && it->Tag() > 0) items << it;
    }
    // One heading row and at least two more: no items give 3 rows with two of them blank, and 4
    // items give 5 rows.
    Sg1->setRowCount(1 + std::max<qsizetype>(items.size(), 2));
    Sg1->clearNormalCells();
    // Rows are reused between sections, so icons and check boxes of the section shown before are
    // removed; otherwise they would stay in rows that are blank now.
    for (int r = 1; r < Sg1->rowCount(); ++r) {
        if (QTableWidgetItem* i = Sg1->item(r, 0)) i->setData(Qt::DecorationRole, QVariant());
        Sg1->removeCheckBox(1, r);
        Sg1->removeCheckBox(2, r);
    }
    RechteSpalten();
    int r = 1;
    for (NavBarItem* it : items) {
        const int n = it->Tag();
        // The Tag picks the pair of columns: item 7 reads SEG_MR7 and SEG_MB7. Above MaxMen no
        // column is read, both boxes stay empty, and Sg1CheckBoxClick ignores clicks on such a
        // row.
        const bool lesen = n <= MaxMen && rightSet(seg.field(QString("SEG_MR%1").arg(n)));
        const bool schreiben = n <= MaxMen && rightSet(seg.field(QString("SEG_MB%1").arg(n)));
        Sg1->addCheckBox(1, r, lesen);
        Sg1->addCheckBox(2, r, schreiben);
        Sg1->setCell(3, r, " " + it->Caption());
        Sg1->setCellInt(4, r, n);
        // The number is shown when one of the two rights is granted, otherwise "0".
        // Sg1CheckBoxClick applies the same rule after a click.
        Sg1->setCell(0, r, (lesen || schreiben) ? QString::number(n) : QString("0"));
        if (QTableWidgetItem* i = Sg1->item(r, 0)) i->setData(Qt::DecorationRole, ILZeltiGr(n));
        SetzeRechteZeile(r);
        ++r;
    }
}

void TSegDatDlg::SetzeRechteZeile(int row)
{
    const bool set = Sg1->isChecked(1, row) || Sg1->isChecked(2, row);
    Sg1->setRowColor(row, WindowParts::creme());
    Sg1->setRowFontColor(row, set ? QColor(Qt::black) : bgr(8421504));
}

// Read and write exclude each other: ticking one clears the other, while clearing one leaves the
// other alone. Ticking write in the row of right 7 puts "F" into SEG_MR7 and "T" into SEG_MB7. The
// values go into the dataset row at once but reach the database only with the next save.
void TSegDatDlg::Sg1CheckBoxClick(int col, int row, bool checked)
{
    const int n = Sg1->cellInt(4, row);
    if (n <= 0 || n > MaxMen || ReadOnly()) return;
    if (checked) Sg1->setChecked(col == 1 ? 2 : 1, row, false);
    const bool lesen = Sg1->isChecked(1, row), schreiben = Sg1->isChecked(2, row);
    Sg1->setCell(0, row, (lesen || schreiben) ? QString::number(n) : QString("0"));
    SetzeRechteZeile(row);
    // This also moves IBQSeg onto the group, so that both setField calls hit the right row.
    if (!AufGruppe()) return;
    zdb::DataSet& seg = DM1->IBQSeg;
    seg.setField(QString("SEG_MR%1").arg(n), lesen ? "T" : "F");
    seg.setField(QString("SEG_MB%1").arg(n), schreiben ? "T" : "F");
}

// A rights node answers with the id of its parent, since both edit the same row. Other kinds of
// node give -1.
int TSegDatDlg::AktGruppenId() const
{
    QTreeWidgetItem* n = TV1->currentItem();
    if (NodeKind(n) == KGruppe) return NodeData(n);
    if (NodeKind(n) == KBereich) return NodeData(n->parent());
    return -1;
}

// ---------------------------------------------------------------- commands enabled

void TSegDatDlg::SetzeBefehle()
{
    QTreeWidgetItem* n = TV1->currentItem();
    const int kind = NodeKind(n);
    const bool rw = Schreibrecht();
    bool neu = false, kopie = false, loeschen = false;
    QString neuText = "Neu", kopieText = "Kopie erstellen";
    // New is offered on the two list nodes, delete on a single group or user, and copy on a group.
    // What is found here is combined with the write permission afterwards, so without it these
    // commands stay off.
    switch (kind) {
    case KRoot: break;
    case KGruppen:
        neu = true;
        neuText = "Neue Benutzergruppe";
        break;
    case KGruppe:
        neuText = "Neue Benutzergruppe";
        kopieText = "Kopie von \"" + n->text(0) + "\" erstellen";
        // The page is compared too: when the row of the group could not be read, the empty page is
        // shown and there is nothing to copy or delete.
        if (PC1->currentWidget() == TsGruppe) {
            kopie = true;
            loeschen = !NodeInUse(n);
        }
        break;
    case KBenutzerListe:
        neu = true;
        neuText = "Neuer Benutzer";
        break;
    case KBenutzer:
        neuText = "Neuer Benutzer";
        // The flag dates from the last build of the tree while AktBenId is shared state, so the id
        // is compared as well.
        loeschen = PC1->currentWidget() == TsBenutzer && !NodeOwnUser(n) && NodeData(n) != AktBenId;
        break;
    default: break;
    }
    neu = neu && rw;
    kopie = kopie && rw;
    loeschen = loeschen && rw;
    for (QAction* a : {BtnNeu, MnuNeu, PmNeu}) a->setEnabled(neu);
    for (QAction* a : {MnuKopieren, PmKopieren}) a->setEnabled(kopie);
    for (QAction* a : {BtnLoeschen, PmLoeschen}) a->setEnabled(loeschen);
    MnuLoeschen->setEnabled(loeschen);
    for (QAction* a : {BtnSichern, MnuSichern}) a->setEnabled(rw);
    MnuNeu->setText(neuText);
    PmNeu->setText(neuText);
    MnuKopieren->setText(kopieText);
    PmKopieren->setText(kopieText);
}

// ---------------------------------------------------------------- saving

void TSegDatDlg::SetzePasswort(const QString& klartext, bool zuruecksetzen)
{
    // AufBenutzer places the dataset on the user before the hash is written. A name that is empty
    // or blank leaves the password as it is.
    if (klartext.trimmed().isEmpty() || !AufBenutzer()) return;
    // The trimmed text is hashed, and SpeichereZeile also stores the name trimmed, so the password
    // matches the login name as saved. The hash is in the row only; the next save writes it.
    DM1->IBQBen.setField("BEN_PASSWORT", PasswordHash::hash(klartext.trimmed()));
    EdPasswort->setText("************");
    MsgBox::info(QString(zuruecksetzen ? "Das Passwort des Benutzers <%1> wurde auf den Loginnamen zurückgesetzt."
                                       : "Das Passwort des Benutzers <%1> wurde auf den Loginnamen gesetzt.")
                     .arg(klartext.trimmed()),
                 this);
}

// Acts only while no password is stored, so leaving the field again or renaming the user later
// does not replace one.
void TSegDatDlg::ErstpasswortSetzen()
{
    if (ReadOnly() || PC1->currentWidget() != TsBenutzer || !AufBenutzer()) return;
    if (!DM1->IBQBen.field("BEN_PASSWORT").toString().isEmpty()) return;
    SetzePasswort(m_ben->value("BEN_NAME").toString(), false);
}

// Unlike ErstpasswortSetzen this replaces an existing password. The new hash also waits in the row
// until the user is saved.
void TSegDatDlg::PasswortZuruecksetzenClick()
{
    if (ReadOnly() || PC1->currentWidget() != TsBenutzer || !AufBenutzer()) return;
    SetzePasswort(m_ben->value("BEN_NAME").toString(), true);
}

// The name test of a changed group or user name. A refused name asks B-5 / B-11: Retry keeps
// the change and puts the focus back into the name field (result false), Abort drops the
// changes of the row. Returns true when the name was refused.
bool TSegDatDlg::NameAbgelehnt(RecordBinding& b, const char* proc, const char* nameCol, int meldung, QLineEdit* ed,
                               bool& result)
{
    FieldBinding* f = b.field(nameCol);
    // Only a changed name is tested, so saving other fields of the row does not depend on it.
    if (!f || !b.hasRecord() || !f->changed()) return false;
    const QString name = f->read().toString().trimmed();
    if (DM1->NamTest(proc, int(b.key().toInt()), name)) return false;
    if (MsgBox::show(MsgBox::Kind::Error, BenMeldungText(meldung, name), MsgBox::Abort | MsgBox::Retry, this) ==
        MsgBox::mrRetry) {
        result = false;
        QPointer<QLineEdit> field(ed);
        // The focus is set after a short delay, once this call has returned, and the QPointer
        // covers the case that the field is gone by then.
        QTimer::singleShot(Clock::interval(50), this, [field] { if (field) field->setFocus(); });
    } else {
        // result stays as the caller set it. Sichern can therefore return true after Abort
        // although it saved nothing, which is why LeaveNode looks for remaining changes.
        VerwerfeAenderung(b);
    }
    return true;
}

// Drops the unsaved edits of the bound row: the page shows what is stored now.
void TSegDatDlg::VerwerfeAenderung(RecordBinding& b)
{
    zdb::DataSet& ds = *b.dataSet();
    // The key is read before the binding is cancelled, because the row is fetched by it again
    // below.
    const int id = int(b.key().toInt());
    b.cancel();
    // Other rows cannot hold edits: the window saves before it leaves a row.
    if (ds.isOpen() && ds.hasPendingUpdates()) ds.cancelUpdates();
    // Cancelling only brings back the values read earlier. Fetching the row picks up what other
    // workstations have stored since, and load puts it into the fields.
    if (id > 0 && ds.isOpen() && ds.fetchRow(id)) b.load();
    // The rights grid and the password mask are not bound, so load does not reach them.
    ZeigeSeiteNeu();
}

// Saves the edits of the bound row (group or user) in the one save unit. Saved: the node takes
// the saved name. Gone: the node leaves the tree. Changed meanwhile: the page shows the
// row as stored now with the user's edits, which the next save writes.
TDM1::SaveResult TSegDatDlg::SpeichereZeile(RecordBinding& b, int kind, const char* nameCol)
{
    const bool gruppe = kind == KGruppe;
    const int id = int(b.key().toInt());
    // Names and numbers are stored without the blanks around them.
    for (const auto& f : b.fields()) {
        const zdb::Value v = f->read();
        // Unchanged fields are skipped, so trimming does not turn them into edits. " 4711 "
        // becomes "4711", and a field with nothing but blanks is set to an empty Value.
        if (!f->changed() || v.type() != zdb::Value::Type::Text) continue;
        const QString t = v.toString().trimmed();
        if (t != v.toString()) b.setValue(f->column(), t.isEmpty() ? zdb::Value() : zdb::Value(t));
    }
    QTreeWidgetItem* node = FindNode(kind, id);
    // Taken before the save, because the field may already hold a new name, while the message
    // about a deleted row should give the one known from the tree.
    const QString alterName = node ? node->text(0) : b.value(nameCol).toString();
    TDM1::SaveResult r = TDM1::SaveResult::Failed;
    bool ok = false;
    {
        // The data module would save the posted row at once; the window saves it itself, to
        // tell a row deleted meanwhile by the name the tree shows.
        zdb::WithoutAfterPost ohne(*b.dataSet());
        // save() only reports true or false. The saver therefore leaves the exact outcome in r, so
        // that a row that is gone can be told from a save that failed.
        b.setSaver([&](zdb::DataSet& ds) {
            r = DM1->RunSave([&ds] { ds.applyUpdates(); }, deletedText(gruppe, alterName));
            return r == TDM1::SaveResult::Saved;
        });
        ok = b.save();
        // The saver refers to local variables of this method and must not stay in the binding
        // after it returns.
        b.setSaver({});
    }
    // A successful save() counts as saved even if the saver was not called and r still holds its
    // starting value.
    if (ok) r = TDM1::SaveResult::Saved;
    switch (r) {
    case TDM1::SaveResult::Saved: {
        const QString name = b.value(nameCol).toString();
        if (node) node->setText(0, name);
        // Only the page of the group itself has the name in its title. On a rights node
        // AktGruppenId gives the same id, but the title names the section.
        if (gruppe && AktGruppenId() == id && NodeKind(TV1->currentItem()) == KGruppe)
            PnlTitel->setText("Name der Benutzergruppe \"" + name + "\" bearbeiten ....");
        break;
    }
    case TDM1::SaveResult::RowGone:
        EntferneKnoten(node);
        break;
    case TDM1::SaveResult::Failed:
        // The page is refreshed only if it still belongs to this row; for a group that includes
        // its rights nodes.
        if (gruppe ? AktGruppenId() == id
                   : NodeKind(TV1->currentItem()) == KBenutzer && NodeData(TV1->currentItem()) == id)
            ZeigeSeiteNeu();
        break;
    }
    return r;
}

// True means that the caller may go on: saved, nothing to save, or edits dropped. False means a
// failed save, or a refused name that the user wants to correct.
bool TSegDatDlg::DatenSichern(bool Fragen) { return Sichern(Fragen, false); }

// Always with the question unless AutoSichern is set, and with Cancel as an extra answer that
// keeps the edits and returns false.
bool TSegDatDlg::SichernVorAnmeldung() { return Sichern(true, true); }

bool TSegDatDlg::Sichern(bool Fragen, bool abbrechbar)
{
    // The bindings do not exist until the constructor has created them, and before that there is
    // nothing to save.
    if (!DM1 || !m_seg) return true;
    bool result = true;
    // Both names are tested before anything is written. One refused name ends this pass for both
    // rows, and result is false only if Retry was chosen.
    const bool segRefused = NameAbgelehnt(*m_seg, "SEG_NAM_TST", "SEG_NAME", 5, EdSegName, result);
    const bool benRefused = NameAbgelehnt(*m_ben, "BEN_NAM_TST", "BEN_NAME", 11, EdBenName, result);
    if (segRefused || benRefused) return result;

    const bool segPend = m_seg->isModified(), benPend = m_ben->isModified();
    if (!segPend && !benPend) return true;
    // The answer stays Yes without a question when AutoSichern is on or the caller passed Fragen
    // as false.
    int antwort = MsgBox::mrYes;
    if (!AutoSichern && Fragen)
        antwort = MsgBox::show(MsgBox::Kind::Confirmation, AlgMeldungText(10),
                               MsgBox::Yes | MsgBox::No | (abbrechbar ? MsgBox::Cancel : 0), this);
    if (antwort == MsgBox::mrCancel) return false;
    const bool ja = antwort == MsgBox::mrYes;

    bool ok = true;
    bool saved = false;
    if (segPend) {
        if (ja) {
            Men[kMenNr].DlgCDat = QDateTime::currentDateTime();
            // A group that could not be saved does not keep the user's row from being tried, but
            // the result is false in the end.
            if (SpeichereZeile(*m_seg, KGruppe, "SEG_NAME") == TDM1::SaveResult::Saved) saved = true;
            else ok = false;
        } else {
            VerwerfeAenderung(*m_seg);
        }
    }
    if (benPend) {
        const int id = int(m_ben->key().toInt());
        if (ja) {
            Men[kMenNr].DlgCDat = QDateTime::currentDateTime();
            // A user never stays without a password: it starts as the login name.
            QTreeWidgetItem* n = TV1->currentItem();
            // SetzePasswort writes to the selected user, so the selection and the row are checked
            // against the id being saved. It runs before SpeichereZeile, so that the hash goes out
            // with the same save.
            if (NodeKind(n) == KBenutzer && NodeData(n) == id && AufBenutzer()
                && DM1->IBQBen.field("BEN_PASSWORT").toString().isEmpty())
                SetzePasswort(m_ben->value("BEN_NAME").toString(), false);
            if (SpeichereZeile(*m_ben, KBenutzer, "BEN_NAME") == TDM1::SaveResult::Saved) {
                saved = true;
                // If users change their own group, AktSegId has to follow, since it decides for
                // example whether group 1 is offered. No group becomes -1.
                if (id == AktBenId) {
                    const zdb::Value segId = m_ben->value("BEN_SEGID");
                    AktSegId = segId.isNull() ? -1 : int(segId.toInt());
                }
                // The save may have moved the user, which can leave one group empty and another in
                // use.
                PruefeGruppenBelegung();
            } else {
                ok = false;
            }
        } else {
            // Answering No drops the edits and leaves ok as it is, so the caller goes on.
            VerwerfeAenderung(*m_ben);
        }
    }
    // Called once at the end, even if both rows were saved.
    if (saved) RechteAnwenden();
    return ok;
}

void TSegDatDlg::RechteAnwenden()
{
    if (MainForm) MainForm->ZeigeAktSegDaten();
}

void TSegDatDlg::SichernClick()
{
    if (ReadOnly()) return;
    // The click is already the decision to save, so no question is asked.
    DatenSichern(false);
}

// ---------------------------------------------------------------- new, copy, delete

void TSegDatDlg::NeuClick()
{
    QTreeWidgetItem* sel = TV1->currentItem();
    const int kind = NodeKind(sel);
    if (ReadOnly() || (kind != KGruppen && kind != KBenutzerListe)) return;
    // The insert must not start while another row holds edits: a failed post is undone with
    // cancelUpdates, which would hit them too.
    if (!DatenSichern(true)) return;
    if (kind == KGruppen) {
        zdb::DataSet& seg = DM1->IBQSeg;
        if (!seg.isOpen()) seg.open();
        seg.append();
        // A new group starts with the read right for the numbers 1 to MaxMen and no write right
        // set here.
        for (int i = 1; i <= MaxMen; ++i) seg.setField(QString("SEG_MR%1").arg(i), "Y");
        // Id and name are taken from the appended row before the post, for the node created after
        // it.
        const int id = int(seg.field("SEG_ID").toInt());
        const QString name = seg.field("SEG_NAME").toString();
        if (!seg.post()) {
            seg.cancelUpdates();   // the failed insert is dropped; X-3 was shown
            return;
        }
        RechteAnwenden();
        QTreeWidgetItem* n = NeuerGruppenKnoten(sel, id, name);
        TV1->expandItem(sel);
        PruefeGruppenBelegung();
        SelectSilently(n);
    } else {
        zdb::DataSet& ben = DM1->IBQBen;
        if (!ben.isOpen()) ben.open();
        ben.append();
        const int id = int(ben.field("BEN_ID").toInt());
        const QString name = ben.field("BEN_NAME").toString();
        if (!ben.post()) {
            // As with a failed group insert, the pending row is dropped and no node is created.
            ben.cancelUpdates();
            return;
        }
        QTreeWidgetItem* n = makeNode(sel, name, KBenutzer, id, QStyle::SP_FileIcon, style());
        TV1->expandItem(sel);
        SelectSilently(n);
    }
}

void TSegDatDlg::KopierenClick()
{
    QTreeWidgetItem* sel = TV1->currentItem();
    if (ReadOnly() || NodeKind(sel) != KGruppe) return;
    if (!DatenSichern(true)) return;
    // The save may have removed the node and freed it, so the old pointer must not be used any
    // more.
    sel = TV1->currentItem();
    if (NodeKind(sel) != KGruppe) return;   // its row was gone: the node left the tree
    const int srcId = NodeData(sel);
    // The source as it stands in the database now.
    const auto src = m_store.GruppenZeile(srcId);
    if (!src) {
        MsgBox::error(deletedText(true, sel->text(0)), this);
        EntferneKnoten(sel);
        return;
    }
    const QString name = m_store.KopieName(src->value("SEG_NAME").toString());
    zdb::DataSet& seg = DM1->IBQSeg;
    if (!seg.isOpen()) seg.open();
    seg.append();
    // Kept because the loop below also copies SEG_ID from the source.
    const int id = int(seg.field("SEG_ID").toInt());
    // Takes over the columns that the source row contains; its keys are looked up in upper case.
    // That includes id and name, so both are set again after the loop, the name to the one from
    // KopieName.
    for (const QString& f : seg.fieldNames())
        if (src->contains(f.toUpper())) seg.setField(f, src->value(f.toUpper()));
    seg.setField("SEG_ID", id);
    seg.setField("SEG_NAME", name);
    if (!seg.post()) {
        seg.cancelUpdates();
        return;
    }
    RechteAnwenden();
    QTreeWidgetItem* parent = sel->parent();
    // The copy goes directly behind its source: if the source is child 2, the copy gets index 3.
    QTreeWidgetItem* n = NeuerGruppenKnoten(parent, id, name, parent->indexOfChild(sel) + 1);
    PruefeGruppenBelegung();
    SelectSilently(n);
}

// Deleting the row of the selected node, for groups and users alike: confirm; drop its unsaved
// edits; read it fresh by its key (gone: the "gelöscht" message and the node leaves the tree);
// in one save unit the delete test at delete time and the delete; then the node leaves the tree.
void TSegDatDlg::LoescheKnoten(QTreeWidgetItem* sel, zdb::DataSet& ds, const char* delTest, int frage)
{
    // Kind, id and name are read up front, because the node no longer exists after EntferneKnoten,
    // while gruppe is still needed at the end.
    const bool gruppe = NodeKind(sel) == KGruppe;
    const int id = NodeData(sel);
    const QString name = sel->text(0);
    if (MsgBox::show(MsgBox::Kind::Warning, BenMeldungText(frage, name), MsgBox::Yes | MsgBox::No, this) != MsgBox::mrYes)
        return;
    // Its unsaved edits go with it.
    RecordBinding& b = gruppe ? *m_seg : *m_ben;
    // The binding may hold a different row than the one being deleted; then its contents are left
    // alone.
    if (b.hasRecord() && b.key().toInt() == id) b.cancel();
    // Clicked rights and a new password sit in the dataset, not in the binding, and are dropped
    // separately.
    if (ds.isOpen() && ds.hasPendingUpdates()) ds.cancelUpdates();
    if (!Frisch(ds, id)) {
        MsgBox::error(deletedText(gruppe, name), this);
        EntferneKnoten(sel);
        return;
    }
    // Users may have joined the group meanwhile, here or at another workstation.
    switch (DM1->DeleteRow(ds, [&] { return DM1->DelTest(delTest, id, &DM1->IB1); }, deletedText(gruppe, name))) {
    case TDM1::DeleteResult::InUse:
        MsgBox::error(AlgMeldungText(2), this);
        // The flag in the tree was out of date, and refreshing it also turns off the delete
        // command for a group in use.
        PruefeGruppenBelegung();
        return;
    case TDM1::DeleteResult::Failed:
        // X-3 was shown: the row stays, as it is stored now.
        ZeigeKnoten(sel);
        return;
    case TDM1::DeleteResult::Deleted: break;
    }
    EntferneKnoten(sel);
    // Deleting a user does not change the rights of a group, so this is done for groups only.
    if (gruppe) RechteAnwenden();
}

void TSegDatDlg::LoeschenClick()
{
    QTreeWidgetItem* sel = TV1->currentItem();
    const int kind = NodeKind(sel);
    if (ReadOnly() || !sel) return;
    if (kind == KGruppe) {
        // A quick check against the flag from the last count; LoescheKnoten tests again when it
        // deletes.
        if (NodeInUse(sel)) return;
        LoescheKnoten(sel, DM1->IBQSeg, "SEG_DEL_TST", 4);
    } else if (kind == KBenutzer) {
        if (NodeOwnUser(sel) || NodeData(sel) == AktBenId) return;
        LoescheKnoten(sel, DM1->IBQBen, "BEN_DEL_TST", 12);
    }
}

// ---------------------------------------------------------------- print, help, close

void TSegDatDlg::FuelleDruckListe(TPrnGrid& sg)
{
    QList<QStringList> rows;
    if (MainForm && MainForm->NB1) {
        NavBar* nb = MainForm->NB1;
        for (int g = 0; g < nb->GroupCount(); ++g) {
            // A heading row holds the group number less one, so "G3" gives "2", and leaves the
            // third column empty. The rows of its items carry their Tag in the first and third
            // columns.
            rows << QStringList{QString::number(groupNumber(nb->GroupName(g)) - 1), nb->GroupCaption(g), QString(),
                                QString(), QString()};
            const QString prefix = nb->GroupName(g) + "_";
            for (NavBarItem* it : nb->Items())
                if (!it->IsSeparator() && it->Name().startsWith(prefix) && it->Shown() && it->Tag() > 0)
                    rows << QStringList{QString::number(it->Tag()), it->Caption(), QString::number(it->Tag()), QString(),
                                        QString()};
        }
    }
    sg.SetColCount(5);
    sg.Clear();
    // Row 0 is kept free and the data starts at row 1, so an empty list still leaves one row.
    sg.SetRowCount(int(rows.size()) + 1);
    for (int r = 0; r < rows.size(); ++r) sg.SetRow(r + 1, rows[r]);
}

void TSegDatDlg::DruckenClick()
{
    // Printing does not start while a save has failed or a refused name waits for correction.
    if (!DatenSichern(true)) return;
    TPrinterSegDlg dlg(this);
    // Has to be set before Ausfuehren, because the dialog derives its check boxes from it when it
    // is activated.
    dlg.AnzTyp = AnzeigeModus();
    if (PrnLbDlg) FuelleDruckListe(PrnLbDlg->SgDat);
    dlg.Ausfuehren();
}

void TSegDatDlg::HilfeClick()
{
    // The help topic follows the page: 13 for a user, 12 otherwise. FormActivate sets 17 again.
    AktHilfeNr = PC1->currentWidget() == TsBenutzer ? 13 : 12;
    if (MainForm) MainForm->HilfethemenClick();
}

void TSegDatDlg::FormActivate()
{
    TChildWindow::FormActivate();
    AktHilfeNr = 17;
    // AutoSichern is shared beyond this window, so the check mark is read again on activation.
    MnuAutoSichern->setChecked(AutoSichern);
    if (DM1) PruefeGruppenBelegung();
}

void TSegDatDlg::FormCloseQuery(bool& CanClose)
{
    // Moving the focus to the tree ends the editing of a name or number field. editingFinished
    // then runs ErstpasswortSetzen before the edits are saved.
    TV1->setFocus();
    CanClose = DatenSichern(true);
    // Set only after DatenSichern, which may still ask the user something.
    WaitCursor busy;
    if (DBZef) DBZef->CheckZeitErfassTabellen(false, true);
}

void TSegDatDlg::closeEvent(QCloseEvent* e)
{
    TTreeWindow::closeEvent(e);
    // If closing was refused, the window goes on working and needs both datasets open.
    if (!e->isAccepted()) return;
    if (DM1) {
        DM1->IBQBen.close();
        DM1->IBQSeg.close();
    }
    if (MainForm) MainForm->ZeigeAktSegDaten();
}
