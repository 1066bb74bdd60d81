/*
 * Drives the window for departments, employees and cost centres: a tree chooses a node, and a
 * stack of pages shows its data. ZeigeKnoten loads what belongs to the node and sets m_kind,
 * m_grpId and m_mabId, on which saving, deleting and the state of the commands rely. Before the
 * node, the display mode or a record changes, DatenSichern settles pending edits, and false stops
 * the change. PruefeMitarbeiter marks nodes that may not be deleted, and SetzeBefehle turns marks
 * and state into enabled commands. Code that alters the tree itself works under Silent and then
 * calls ZeigeKnoten by hand.
 */
#include "timerecording/employees/MabDatDialog.h"
#include "platform/DateEdit.h"

#include "core/app/MainForm.h"
#include "core/data/DM1.h"
#include "core/data/DmMabDb.h"
#include "core/data/DmZefDb.h"
#include "core/data/ProfilDatei.h"
#include "core/data/Settings.h"
#include "core/forms/ImageLists.h"
#include "core/forms/OpenFile.h"
#include "core/forms/EditSet.h"
#include "core/forms/WindowParts.h"
#include "core/messages/MessAlgText.h"
#include "platform/Clock.h"
#include "platform/GridBinding.h"
#include "platform/MsgBox.h"
#include "platform/RecordBinding.h"
#include "platform/StringGrid.h"
#include "platform/ValueKind.h"
#include "platform/db/DataSet.h"
#include "platform/db/WithoutAfterPost.h"
#include "shared/VarGlobal.h"
#include "core/messages/MessMabText.h"
#include "timerecording/employees/PrinterMabDialog.h"
#include "platform/WaitCursor.h"
#include <QtCore/QTimer>
#include <QtCore/QUrl>
#include <QtGui/QAction>
#include <QtGui/QCloseEvent>
#include <QtGui/QMouseEvent>
#include <QtGui/QPainter>
#include <QtWidgets/QApplication>
#include <QtWidgets/QCheckBox>
#include <QtWidgets/QComboBox>
#include <QtWidgets/QGridLayout>
#include <QtWidgets/QLabel>
#include <QtWidgets/QLineEdit>
#include <QtWidgets/QMenu>
#include <QtWidgets/QMenuBar>
#include <QtWidgets/QPushButton>
#include <QtWidgets/QScrollArea>
#include <QtWidgets/QSplitter>
#include <QtWidgets/QStackedWidget>
#include <QtWidgets/QStyle>
#include <QtWidgets/QToolBar>
#include <QtWidgets/QTreeWidget>
#include <QtWidgets/QVBoxLayout>
#include <algorithm>
#include <optional>
#include <utility>

namespace {
constexpr int kMenNr = 6;

QString mabWeg(const QString& name)
{
    return QString("Der Mitarbeiter <%1> wurde zwischenzeitlich von einem andern Benutzer gelöscht!").arg(name.trimmed());
}
QString grpWeg(const QString& name)
{
    return QString("Die Abteilung <%1> wurde zwischenzeitlich von einem andern Benutzer gelöscht!").arg(name.trimmed());
}

// A node's icon with a small mark in its lower right corner (the overlays of the tree).
QIcon mitMarke(const QIcon& basis, const QColor& farbe)
{
    QPixmap p = basis.pixmap(16, 16);
    QPainter g(&p);
    g.setRenderHint(QPainter::Antialiasing);
    g.setPen(Qt::white);
    g.setBrush(farbe);
    // The circle spans 8.5 to 15.5 in both directions, so with half of its one pixel outline it
    // just reaches the edge of the 16 pixel icon.
    g.drawEllipse(QRectF(8.5, 8.5, 7, 7));
    return QIcon(p);
}
}

// ---------------------------------------------------------------- creation

TMabDatDlg::TMabDatDlg(QWidget* owner) : TTreeWindow("MabDatDlg", owner)
{
    SetHilfeNr(21);
    AktHilfeNr = 21;
    BuildUi();
    SetCaption("Abteilungen / Mitarbeiter / Kostenstellen");
    setWindowIcon(ILZeltoKlein(kMenNr));
    // The combo boxes get their entries before they are bound by key, so that an employee's key
    // finds its entry when the record is shown.
    FuelleListen();
    BindeFelder();
    if (ReadOnly()) {
        // Write access is closed in each place that can change data: the plain fields, the two
        // record bindings, the two pages with their own grids, and dropping on the tree.
        SetFieldsReadOnly(PC1);
        m_grpBind->setReadOnly(true);
        m_mabBind->setReadOnly(true);
        TsAnstellung->SetReadOnly();
        TsKst->SetReadOnly();
        TV1->viewport()->setAcceptDrops(false);
    }
    LadeBaum();
    PTreeFaktor = 0.3;
    // This has to follow LadeBaum, which builds the nodes to choose from and clears m_gemerkt. The
    // node is only selected at the first activation.
    m_gemerkt = RememberedNode();
    InitFonts();
}

TMabDatDlg::~TMabDatDlg() = default;

void TMabDatDlg::BuildUi()
{
    QVBoxLayout* top = WindowLayout();

    using WindowParts::action;
    WindowParts::editSet(BuildEditMenus(top, "Bearbeiten"), this, "Neu", MnuLoeschen, ToolBar1, BtnNeu, BtnSichern,
                         BtnLoeschen);

    BtnUndo = action(ToolBar1, "BtnUndo", QStyle::SP_ArrowBack, "Rückgängig machen");
    BtnHelp = action(ToolBar1, "BtnHelp", QStyle::SP_DialogHelpButton, "Hilfe zum Thema");
    BtnDrucken = action(ToolBar1, "BtnDrucken", QStyle::SP_FileDialogDetailedView, "Daten drucken");
    ToolBar1->addSeparator();
    CB0 = WindowParts::comboBox(ToolBar1, "CB0");
    // The position of an entry is the display mode itself: LadeBaum shows departments for 0 and 1
    // and cost centres for 0 and 2. Reordering the texts would change what they select.
    CB0->addItems({"Mitarbeiter,  Kostenstellen", "Mitarbeiterdaten", "Kostenstellen"});
    CB0->setCurrentIndex(0);
    ToolBar1->addWidget(CB0);
    ToolBar1->addSeparator();
    BtnEhemalige = action(ToolBar1, "BtnEhemalige", QStyle::SP_FileDialogContentsView, "Ehemalige Mitarbeiter anzeigen");
    BtnEhemalige->setCheckable(true);
    BtnEhemalige->setChecked(true);
    BtnAlt = action(ToolBar1, "BtnAlt", QStyle::SP_DialogNoButton, "Alte Gleizeit- und Feriendaten sperren");
    BtnAlt->setCheckable(true);
    BtnTage = action(ToolBar1, "BtnTage", QStyle::SP_FileDialogListView, "Anzeige Ferien in Tage");
    BtnTage->setCheckable(true);
    top->addWidget(ToolBar1);

    const WindowParts::TreeSplit split = BuildTreeSplit(top, "Organisation", Settings::colorFromStored(TitelFarbe));
    PnlTree = split.treePanel;
    PnlTitel = split.title;
    // A tree, not a list: an employee is dragged onto a department.
    TV1->viewport()->installEventFilter(this);

    // The cost centre page is handed ToolBar1, so the toolbar has to exist before the pages are
    // built.
    BaueSeiten();

    PmTree = new QMenu(this);
    PmTree->setObjectName("PmTree");
    PmNeu = action(PmTree, "PmNeu", "Neues Objekt");
    PmVerschieben = PmTree->addMenu("verschieben nach");
    PmVerschieben->setObjectName("PmVerschieben");
    PmLoeschen = action(PmTree, "PmLoeschen", "Löschen");

    // The commands are connected last because one command is shared by a menu entry, a toolbar
    // button and a pop-up entry, and all of these have to exist by now.
    VerbindeBefehle();
    KeepTreeShare(Splitter1, PnlTree, &PTreeFaktor);
    SetTree(TV1);
}

void TMabDatDlg::BaueSeiten()
{
    auto seite = [this](const char* name) {
        auto* w = new QWidget;
        w->setObjectName(name);
        PC1->addWidget(w);
        return w;
    };
    // Builds a page with a single name field and returns both; departments and employees use it,
    // and std::tie below puts the pair into the members.
    auto nameSeite = [&](const char* name, const QString& label, const char* feldName) {
        QWidget* w = seite(name);
        auto* g = new QGridLayout(w);
        QLineEdit* e = WindowParts::lineEdit(w, feldName, 60);
        g->addWidget(WindowParts::fieldLabel(label, w), 0, 0);
        g->addWidget(e, 0, 1);
        g->setColumnStretch(1, 1);
        g->setRowStretch(1, 1);
        return std::pair{w, e};
    };
    TsLeer = seite("TsLeer");
    auto* ll = new QVBoxLayout(TsLeer);
    ll->addStretch();
    std::tie(TsAbteilung, EdGrpName) = nameSeite("TsAbteilung", "Abteilungsname:", "EdGrpName");
    std::tie(TsMitarbeiter, EdMabName) = nameSeite("TsMitarbeiter", "Mitarbeitername:", "EdMabName");
    // The page is created without a parent; adding it to PC1 hands it over to the stack. The
    // private and bank pages below are treated the same way.
    TsAnstellung = new TMabAnsFrm(m_store);
    PC1->addWidget(TsAnstellung);
    TsPrivat = new TMabPrivFrm;
    PC1->addWidget(TsPrivat);
    TsBank = new TMabBankFrm;
    PC1->addWidget(TsBank);
    TsGleitzeit = seite("TsGleitzeit");
    FrmGlaz = new MabHistFrame(MabHistFrame::Art::Gleitzeit, TsGleitzeit);
    (new QVBoxLayout(TsGleitzeit))->addWidget(FrmGlaz);
    TsFerien = seite("TsFerien");
    FrmFer = new MabHistFrame(MabHistFrame::Art::Ferien, TsFerien);
    (new QVBoxLayout(TsFerien))->addWidget(FrmFer);
    // Either history page can report a newly set balance. Flextime is reloaded each time and
    // holidays only when the signal says both, for the employee whose history was loaded last.
    for (MabHistFrame* f : {FrmGlaz, FrmFer})
        connect(f, &MabHistFrame::gesetzt, this, [this](bool beide) {
            LadeGleitzeit(m_histMab);
            if (beide) LadeFerien(m_histMab);
        });
    TsKst = new TMabKstFrm(m_store, this, ToolBar1);
    PC1->addWidget(TsKst);
    connect(TsAnstellung, &TMabAnsFrm::befehleGeaendert, this, &TMabDatDlg::SetzeBefehle);
    connect(TsKst, &TMabKstFrm::befehleGeaendert, this, &TMabDatDlg::SetzeBefehle);
}

void TMabDatDlg::VerbindeBefehle()
{
    for (QAction* a : {MnuNeu, BtnNeu, PmNeu}) connect(a, &QAction::triggered, this, &TMabDatDlg::NeuClick);
    for (QAction* a : {MnuSichern, BtnSichern}) connect(a, &QAction::triggered, this, [this] {
        // Moving the focus to the tree ends an edit still open in a field or cell, so that its
        // text is part of what is saved. The save then runs without asking, since the user has
        // just asked for it.
        TV1->setFocus();
        DatenSichern(false);
        SetzeBefehle();
    });
    for (QAction* a : {MnuLoeschen, BtnLoeschen, PmLoeschen})
        connect(a, &QAction::triggered, this, &TMabDatDlg::LoeschenClick);
    connect(BtnUndo, &QAction::triggered, this, &TMabDatDlg::UndoClick);
    connect(BtnHelp, &QAction::triggered, this, &TMabDatDlg::HilfeClick);
    for (QAction* a : {MnuDrucken, BtnDrucken}) connect(a, &QAction::triggered, this, &TMabDatDlg::DruckenClick);
    // activated is sent only for a choice by the user, so the setCurrentIndex calls in
    // SetAnzeigeModus do not lead back here.
    connect(CB0, &QComboBox::activated, this, [this](int i) { SetAnzeigeModus(i); });
    connect(BtnEhemalige, &QAction::triggered, this, [this](bool on) { SetEhemaligeAnzeigen(on); });
    connect(BtnAlt, &QAction::triggered, this, [this](bool on) {
        // Rows that close keep no typed value: what is pending is saved (or dropped) first.
        if (!DatenSichern(true)) {
            // The click has already switched the button, so a refused change has to switch it
            // back. setChecked does not send triggered, so this handler is not run again.
            BtnAlt->setChecked(!on);
            return;
        }
        HistNeuLaden();
    });
    connect(BtnTage, &QAction::triggered, this, [this] { HistNeuLaden(); });
    connect(TV1, &QWidget::customContextMenuRequested, this, [this](const QPoint& p) {
        SetzeBefehle();
        // The list of target departments is made for each opening, since it depends on the
        // selected employee and on the departments now in the tree.
        PmVerschiebenFuellen();
        PmTree->popup(TV1->viewport()->mapToGlobal(p));
    });
}

void TMabDatDlg::FuelleListen()
{
    if (!DBMab) return;
    auto fuelle = [](QComboBox* cb, zdb::DataSet& ds, const char* key, const std::function<QString(int)>& text) {
        cb->clear();
        if (!ds.isOpen()) ds.open();
        // Each entry carries its row's key as data, and the key combos bound later work with that;
        // the text function receives the row number, not the key.
        for (int r = 0; r < ds.rowCount(); ++r) cb->addItem(text(r), QVariant(int(ds.value(r, key).toInt())));
    };
    fuelle(TsAnstellung->CbZrf, DBMab->IBQZrf, "ZRF_ID", [](int r) { return DBMab->IBQZrf.value(r, "ZRF_BEZEICHNUNG").toString(); });
    fuelle(TsPrivat->CbAnr, DBMab->IBQAnr, "ANR_ID", [](int r) { return DBMab->IBQAnr.value(r, "ANR_BEZEICHNUNG").toString(); });
    fuelle(TsPrivat->CbZvs, DBMab->IBQZvs, "ZVS_ID", [](int r) { return DBMab->IBQZvs.value(r, "ZVS_BEZEICHNUNG").toString(); });
    DBMab->IBQASts.open();
    fuelle(TsAnstellung->CbSts, DBMab->IBQASts, "STS_ID", [](int r) {
        return TDBMab::StsAnzeige(DBMab->IBQASts.value(r, "STS_NAME").toString(), DBMab->IBQASts.value(r, "STS_ANSATZ"));
    });
}

void TMabDatDlg::BindeFelder()
{
    m_grpBind = std::make_unique<RecordBinding>();
    m_grpBind->setDataSet(&DBMab->IBQGrp);
    m_grpBind->bindText(EdGrpName, "GRP_NAME", 60);
    m_grpBind->setSaver([](zdb::DataSet& ds) {
        // Any result other than Saved makes the binding's save fail. The text is the message for a
        // department that another user has deleted meanwhile. The employee binding below follows
        // the same pattern.
        return DM1->RunSave([&ds] { ds.applyUpdates(); }, grpWeg(ds.field("GRP_NAME").toString())) ==
               TDM1::SaveResult::Saved;
    });

    m_mabBind = std::make_unique<RecordBinding>();
    m_mabBind->setDataSet(&DBMab->IBQMab);
    m_mabBind->bindText(EdMabName, "MAB_NAME", 60);
    // The three pages add their fields to the same binding as the name, so one save or cancel
    // covers the whole employee row, whichever page was edited.
    TsAnstellung->BindeFelder(*m_mabBind);
    TsPrivat->BindeFelder(*m_mabBind);
    TsBank->BindeFelder(*m_mabBind);
    m_mabBind->setSaver([](zdb::DataSet& ds) {
        return DM1->RunSave([&ds] { ds.applyUpdates(); }, mabWeg(ds.field("MAB_NAME").toString())) ==
               TDM1::SaveResult::Saved;
    });
}

// ---------------------------------------------------------------- the tree

int TMabDatDlg::NodeOverlay(const QTreeWidgetItem* n)
{
    // -1 means no mark, 0 the blue mark of a department with employees, 1 the red mark of an
    // employee in use. A null node counts as unmarked.
    return n && n->data(0, RoleOverlay).isValid() ? n->data(0, RoleOverlay).toInt() : -1;
}

void TMabDatDlg::SetzeUeberlagerung(QTreeWidgetItem* n, int overlay)
{
    if (NodeOverlay(n) == overlay) return;
    // No mark is stored as an invalid variant, which NodeOverlay reads back as -1.
    n->setData(0, RoleOverlay, overlay < 0 ? QVariant() : QVariant(overlay));
    // Marks are set on departments and employees only, so whatever is not a department gets the
    // employee's icon.
    const bool abteilung = NodeKind(n) == KAbteilung;
    n->setIcon(0, Symbol(abteilung ? KAbteilung : KMitarbeiter, overlay));
    n->setToolTip(0, overlay == 1 ? "In Gebrauch: kann nicht gelöscht werden" : QString());
}

QIcon TMabDatDlg::Symbol(int kind, int overlay)
{
    // Combines kind and mark into one cache key. Adding 1 turns the marks -1, 0 and 1 into the
    // last digit 0, 1 and 2, so a kind with value 12 uses 120 to 122. The keys stay distinct as
    // long as no mark exceeds 8.
    const int schluessel = kind * 10 + overlay + 1;
    auto it = m_symbole.constFind(schluessel);
    if (it != m_symbole.constEnd()) return *it;
    QStyle::StandardPixmap p = QStyle::SP_FileIcon;
    switch (kind) {
    case KRoot: p = QStyle::SP_DirHomeIcon; break;
    case KAbteilungen: p = QStyle::SP_DirIcon; break;
    case KAbteilung: p = QStyle::SP_DirClosedIcon; break;
    case KAnstellung: p = QStyle::SP_FileDialogInfoView; break;
    case KPrivat: p = QStyle::SP_DirHomeIcon; break;
    case KBank: p = QStyle::SP_DriveHDIcon; break;
    case KGleitzeit: p = QStyle::SP_BrowserReload; break;
    case KFerien: p = QStyle::SP_DialogYesButton; break;
    case KKostenstellen: p = QStyle::SP_FileDialogDetailedView; break;
    default: break;
    }
    const QIcon basis = style()->standardIcon(p);
    const QIcon icon = overlay < 0 ? basis : mitMarke(basis, overlay == 0 ? QColor(0, 120, 215) : QColor(200, 0, 0));
    m_symbole.insert(schluessel, icon);
    return icon;
}

QTreeWidgetItem* TMabDatDlg::NeuerMitarbeiterKnoten(QTreeWidgetItem* grp, int mabId, const QString& name, int index)
{
    QTreeWidgetItem* m = MakeNode(grp, name, KMitarbeiter, mabId, Symbol(KMitarbeiter), index);
    // The five sub-nodes carry the employee's id like the employee node itself, so the id can be
    // read from whichever of them is selected, without going to the parent.
    MakeNode(m, "Anstellungsdaten", KAnstellung, mabId, Symbol(KAnstellung));
    MakeNode(m, "Private Daten", KPrivat, mabId, Symbol(KPrivat));
    MakeNode(m, "Bankdaten", KBank, mabId, Symbol(KBank));
    MakeNode(m, "Gleizeitdaten", KGleitzeit, mabId, Symbol(KGleitzeit));
    MakeNode(m, "Feriendaten", KFerien, mabId, Symbol(KFerien));
    return m;
}

void TMabDatDlg::SetAnzeigeModus(int mode)
{
    if (mode == m_modus) return;
    if (!DatenSichern(true)) {
        // The combo box already shows the new choice when this runs; after a refused save it goes
        // back to the mode still in force.
        CB0->setCurrentIndex(m_modus);
        return;
    }
    m_modus = mode;
    CB0->setCurrentIndex(mode);
    // The remembered node belongs to the tree that is about to be deleted.
    m_gemerkt = nullptr;
    LadeBaum();
}

void TMabDatDlg::SetEhemaligeAnzeigen(bool on)
{
    if (on == m_ehemalige) return;
    if (!DatenSichern(true)) {
        // As with the display mode, the button has switched before the save was refused and is set
        // back to the valid state.
        BtnEhemalige->setChecked(m_ehemalige);
        return;
    }
    m_ehemalige = on;
    BtnEhemalige->setChecked(on);
    m_gemerkt = nullptr;
    LadeBaum();
}

void TMabDatDlg::LadeBaum()
{
    // Clearing the tree and setting the root would otherwise count as changes of selection and try
    // to save the page left behind. The optional allows Silent to be ended below, before the root
    // is shown, and not only at the end of the method.
    std::optional<Silent> still(this);
    m_gemerkt = nullptr;
    TV1->clear();
    m_verborgen.clear();
    QTreeWidgetItem* root = MakeNode(nullptr, "ORGANISATION", KRoot, 0, Symbol(KRoot));
    TV1->addTopLevelItem(root);
    if (m_modus == 0 || m_modus == 1) {
        QTreeWidgetItem* ordner = MakeNode(root, "ABTEILUNGEN", KAbteilungen, 0, Symbol(KAbteilungen));
        QHash<int, QTreeWidgetItem*> abteilungen;
        for (const MabDatStore::Abteilung& a : m_store.Abteilungen())
            abteilungen.insert(a.id, MakeNode(ordner, a.name, KAbteilung, a.id, Symbol(KAbteilung)));
        // Employees of no known department are not shown.
        const QDate heute = QDate::currentDate();
        for (const MabDatStore::Mitarbeiter& m : m_store.AlleMitarbeiter()) {
            QTreeWidgetItem* g = abteilungen.value(m.grpId);
            if (!g) continue;
            // A hidden former employee leaves the department's id in m_verborgen. Such a
            // department can have no visible child and must still count as occupied, or it would
            // be offered for deletion.
            if (!m_ehemalige && m.Ehemalig(heute)) m_verborgen.insert(m.grpId);
            else NeuerMitarbeiterKnoten(g, m.id, m.name);
        }
        root->setExpanded(true);
        ordner->setExpanded(true);
    }
    if (m_modus == 0 || m_modus == 2) {
        MakeNode(root, "KOSTENSTELLEN", KKostenstellen, 0, Symbol(KKostenstellen));
        root->setExpanded(true);
    }
    TV1->setCurrentItem(root);
    still.reset();
    ZeigeKnoten(root);
    // Comes after the nodes are in place, because the marks are worked out from the tree and from
    // the ids found in it.
    PruefeMitarbeiter();
}

void TMabDatDlg::PruefeMitarbeiter()
{
    QList<int> ids;
    QList<QTreeWidgetItem*> mabs;
    for (QTreeWidgetItemIterator it(TV1); *it; ++it) {
        QTreeWidgetItem* n = *it;
        // A department's mark needs no query: visible children or hidden former employees are
        // enough to set it.
        if (NodeKind(n) == KAbteilung)
            SetzeUeberlagerung(n, n->childCount() > 0 || m_verborgen.contains(NodeData(n)) ? 0 : -1);
        else if (NodeKind(n) == KMitarbeiter) {
            ids << NodeData(n);
            mabs << n;
        }
    }
    if (!DM1) return;
    // All employees are asked about in one call instead of one for each node; mabs keeps the nodes
    // so that the tree need not be walked a second time.
    const QSet<int> belegt = m_store.BelegteMitarbeiter(ids);
    for (QTreeWidgetItem* n : mabs) SetzeUeberlagerung(n, belegt.contains(NodeData(n)) ? 1 : -1);
    SetzeBefehle();
}

int TMabDatDlg::MabIdOf(QTreeWidgetItem* n) const
{
    const int k = NodeKind(n);
    // Relies on the order of the kinds: the employee node and its five sub-nodes lie together from
    // KMitarbeiter to KFerien. A new kind placed between them would be taken for an employee's.
    return k >= KMitarbeiter && k <= KFerien ? NodeData(n) : -1;
}

// ---------------------------------------------------------------- selection

bool TMabDatDlg::LeaveNode(QTreeWidgetItem*)
{
    // m_aufbau holds until the first activation is done, and until then the focus is left where it
    // is.
    if (!m_aufbau) TV1->setFocus();
    return DatenSichern(true);
}

void TMabDatDlg::NodeKept(QTreeWidgetItem*) { SetzeBefehle(); }

void TMabDatDlg::ZeigeLeer(const QString& titel)
{
    PnlTitel->setText(titel);
    PC1->setCurrentWidget(TsLeer);
}

bool TMabDatDlg::LadeMitarbeiter(int mabId)
{
    zdb::DataSet& ds = DBMab->IBQMab;
    if (!ds.isOpen()) ds.open();
    const bool da = ds.fetchRow(mabId);
    m_mabBind->load();
    // An employee who can no longer be fetched leaves -1 here, and that switches off saving,
    // deleting and the date buttons' subject until another employee is shown.
    m_mabId = da ? mabId : -1;
    TsAnstellung->DatumKnoepfe();
    TsAnstellung->EmailAussehen();
    return da;
}

void TMabDatDlg::KnotenWeg(QTreeWidgetItem* n, const QString& meldung)
{
    MsgBox::error(meldung, this);
    // The parent is taken before the node is deleted. It becomes the selection under Silent, so
    // nothing tries to save the record that is gone, and is then shown by hand.
    QTreeWidgetItem* parent = n ? n->parent() : nullptr;
    {
        Silent still(this);
        delete n;
        TV1->setCurrentItem(parent);
    }
    ZeigeKnoten(parent);
    PruefeMitarbeiter();
}

void TMabDatDlg::ZeigeKnoten(QTreeWidgetItem* n)
{
    const int kind = NodeKind(n);
    m_kind = kind;
    TsKst->SetAktiv(kind == KKostenstellen);
    TsKst->SgDat->setVisible(kind == KKostenstellen);
    // Cleared for each node; only a department whose row was really fetched sets it again below. A
    // value above 0 therefore means that the department page holds a record.
    m_grpId = -1;
    if (kind != KKostenstellen) SetHilfeNr(21);
    switch (kind) {
    case KAbteilungen:
        MnuNeu->setText("Neue Abteilung");
        PmNeu->setText("Neue Abteilung");
        ZeigeLeer("Abteilungen ....");
        break;
    case KAbteilung: {
        MnuNeu->setText("Neuer Mitarbeiter");
        PmNeu->setText("Neuer Mitarbeiter");
        zdb::DataSet& ds = DBMab->IBQGrp;
        if (!ds.isOpen()) ds.open();
        const bool da = ds.fetchRow(NodeData(n));
        m_grpBind->load();
        if (!da) {
            // Deleted by another workstation: the node stays and its page says so.
            ZeigeLeer("Abteilung ist unbekannt ...");
            break;
        }
        m_grpId = NodeData(n);
        PnlTitel->setText(QString("Name der Abteilung \"%1\" bearbeiten ....").arg(ds.field("GRP_NAME").toString()));
        PC1->setCurrentWidget(TsAbteilung);
        break;
    }
    case KMitarbeiter:
    case KAnstellung:
    case KPrivat:
    case KBank:
        ZeigeMitarbeiterSeite(n, kind);
        break;
    case KGleitzeit:
        // The history pages do not fetch the employee row here, so the name in the title comes
        // from the parent node.
        PnlTitel->setText(QString("Gleitzeitdaten von \"%1\" bearbeiten ....").arg(n->parent() ? n->parent()->text(0) : QString()));
        PC1->setCurrentWidget(TsGleitzeit);
        m_mabId = NodeData(n);
        LadeGleitzeit(NodeData(n));
        break;
    case KFerien:
        PnlTitel->setText(QString("Feriendaten von \"%1\" bearbeiten ....").arg(n->parent() ? n->parent()->text(0) : QString()));
        PC1->setCurrentWidget(TsFerien);
        m_mabId = NodeData(n);
        LadeFerien(NodeData(n));
        break;
    case KKostenstellen:
        MnuNeu->setText("Neue Kostenstelle");
        PmNeu->setText("Neue Kostenstelle");
        PnlTitel->setText("Kostenstellendaten bearbeiten ....");
        PC1->setCurrentWidget(TsKst);
        SetHilfeNr(27);
        AktHilfeNr = 27;
        TsKst->LadeKostenstellen();
        break;
    default:
        MnuNeu->setText("Neu");
        PmNeu->setText("Neu");
        ZeigeLeer("Rootverzeichnis ....");
        break;
    }
    SetzeBefehle();
}

void TMabDatDlg::ZeigeMitarbeiterSeite(QTreeWidgetItem* n, int kind)
{
    const int id = NodeData(n);
    if (!LadeMitarbeiter(id)) {
        ZeigeLeer("Mitarbeiter ist unbekannt ...");
        return;
    }
    // The periods are loaded for each of the four employee pages, so the employment page follows
    // the employee even when another page is the one shown.
    TsAnstellung->LadeAnstellungen(id);
    const QString name = DBMab->IBQMab.field("MAB_NAME").toString();
    const char* titel = kind == KMitarbeiter  ? "Mitarbeiterdaten \"%1\" bearbeiten ...."
                        : kind == KAnstellung ? "Anstellungsdaten von \"%1\" bearbeiten ...."
                        : kind == KPrivat     ? "Private Daten von \"%1\" bearbeiten ...."
                                              : "Bankdaten von \"%1\" bearbeiten ....";
    PnlTitel->setText(QString(titel).arg(name));
    PC1->setCurrentWidget(kind == KMitarbeiter  ? TsMitarbeiter
                          : kind == KAnstellung ? static_cast<QWidget*>(TsAnstellung)
                          : kind == KPrivat     ? static_cast<QWidget*>(TsPrivat)
                                                : static_cast<QWidget*>(TsBank));
}

void TMabDatDlg::SetzeBefehle()
{
    QTreeWidgetItem* n = TV1->currentItem();
    const int kind = NodeKind(n);
    const bool rw = !ReadOnly();
    bool neu = false, loeschen = false;
    switch (kind) {
    case KAbteilungen: neu = true; break;
    // A department gone meanwhile takes no new employee: there is nothing to store it under.
    case KAbteilung: neu = m_grpId > 0; loeschen = m_grpId > 0 && n->childCount() == 0 && !m_verborgen.contains(m_grpId); break;
    case KMitarbeiter:
    case KAnstellung:
    case KPrivat:
    case KBank: {
        // The mark is kept on the employee node, so the sub-pages ask their parent. Any mark, such
        // as the red one for use elsewhere, closes the delete command.
        QTreeWidgetItem* mab = kind == KMitarbeiter ? n : n->parent();
        loeschen = m_mabId > 0 && NodeOverlay(mab) < 0;
        break;
    }
    case KKostenstellen:
        neu = true;
        loeschen = TsKst->LoeschenErlaubt();
        break;
    default: break;
    }
    for (QAction* a : {BtnNeu, MnuNeu, PmNeu}) a->setEnabled(rw && neu);
    for (QAction* a : {BtnLoeschen, MnuLoeschen, PmLoeschen}) a->setEnabled(rw && loeschen);
    // An incomplete period disables saving, but only while the employment page is in view. The
    // check is the last operand because it also rewrites the red marks, which is pointless for a
    // grid nobody sees.
    const bool ansOk = kind != KAnstellung || !TsAnstellung->SgAns->isVisible() || TsAnstellung->PruefeAnstellungen();
    for (QAction* a : {BtnSichern, MnuSichern}) a->setEnabled(rw && ansOk);
    TsKst->SetzeBefehle(rw, kind == KKostenstellen);
    TsAnstellung->SetzeBefehle(m_mabId > 0);
    UndoStatus();
}

void TMabDatDlg::FokusSpaeter(QWidget* w)
{
    // The delay lets the focus changes of the save in progress finish first; DatenSichern itself
    // puts the focus on the tree. With the window as context the timer is dropped when the window
    // is destroyed.
    QTimer::singleShot(Clock::interval(50), this, [w] {
        if (w) w->setFocus();
    });
}

bool TMabDatDlg::AnstellungenOffen() const
{
    // Goes by m_kind, the page that is shown and edited, not by the tree's current node.
    return m_mabId > 0 && m_kind == KAnstellung && TsAnstellung->Geaendert();
}

// ---------------------------------------------------------------- saving

bool TMabDatDlg::PruefeNamen(bool& speichern)
{
    bool ergebnis = true;
    // The department's name.
    if (m_grpId > 0 && m_grpBind->hasRecord() && m_grpBind->field("GRP_NAME")->changed()) {
        const QString name = EdGrpName->text();
        if (!m_store.GrpNameFrei(m_grpId, name)) {
            speichern = false;
            const int a = MsgBox::show(MsgBox::Kind::Error, MabMeldungText(2, name), MsgBox::Abort | MsgBox::Retry, this);
            if (a == MsgBox::mrRetry) {
                ergebnis = false;
                FokusSpaeter(EdGrpName);
            } else {
                // Abort brings the stored name back, so the department no longer counts as changed
                // when DatenSichern looks for pending edits.
                m_grpBind->cancel();
            }
        }
    }
    // The employee's name and personnel number.
    if (m_mabId > 0 && m_mabBind->hasRecord() && m_mabBind->isModified()) {
        const int err = m_store.DatTest(m_mabId, EdMabName->text(), TsAnstellung->EdPerNr->text());
        // The results 1 to 3 have messages of their own below; a higher one has none here and
        // simply keeps the user on the page with the edits intact.
        if (err > 3) {
            speichern = false;
            ergebnis = false;
        } else if (err > 0) {
            speichern = false;
            const QString text = err == 1 ? MabMeldungText(8, EdMabName->text())
                                 : err == 2 ? MabMeldungText(9)
                                            : MabMeldungText(10, EdMabName->text());
            MsgBox::show(MsgBox::Kind::Error, text, MsgBox::Abort | MsgBox::Retry, this);
            // The user's answer is read from DlgErgebnis before that variable is reused to hand on
            // the error number; swapping the two lines would lose the answer.
            const int antwort = DlgErgebnis;
            DlgErgebnis = err;
            if (antwort == MsgBox::mrRetry) {
                ergebnis = false;
                // Result 2 concerns the personnel number, the other two the name, so the focus
                // goes to the field that needs correcting.
                FokusSpaeter(err == 2 ? TsAnstellung->EdPerNr : EdMabName);
            } else {
                m_mabBind->cancel();
                // cancel only resets the employee row. The periods are in a data set of their own,
                // so their edits are dropped by loading them again.
                if (m_kind == KAnstellung) TsAnstellung->LadeAnstellungen(m_mabId);
            }
        }
    }
    return ergebnis;
}

// Settles everything pending on the current page: names are checked, the open parts are found, the
// user is asked once at most, and each part is then saved or dropped. True means that the caller
// may go on, which includes the user answering no; false means that a check or a save failed and
// the page should stay.
bool TMabDatDlg::DatenSichern(bool Fragen)
{
    bool speichern = true;
    // Taking the focus away from the page ends an open edit, so the checks below see the last text
    // typed.
    if (!m_aufbau) TV1->setFocus();
    if (ReadOnly()) return true;
    const bool aufKst = m_kind == KKostenstellen;
    bool ergebnis = PruefeNamen(speichern);
    // The cost centres.
    if (aufKst && TsKst->Bearbeitet() && !TsKst->PruefeKstListe()) {
        speichern = false;
        ergebnis = false;
    }

    // These flags are read after PruefeNamen, because an abort there has already cancelled edits
    // that would otherwise still count as pending.
    const bool grp = m_grpId > 0 && m_grpBind->isModified();
    const bool mab = m_mabId > 0 && m_mabBind->isModified();
    const bool ans = AnstellungenOffen();
    const bool kst = aufKst && TsKst->Geaendert();
    MabHistFrame* hist = m_kind == KGleitzeit ? FrmGlaz : m_kind == KFerien ? FrmFer : nullptr;
    const bool histOffen = hist && hist->Geaendert();
    if (speichern && (grp || mab || ans || kst || histOffen)) {
        // One question covers all parts. A no sets speichern to false, which sends each branch
        // below to its cancel or reload; automatic saving and the explicit save command go
        // straight on.
        if (Fragen && !AutoSichern)
            speichern = MsgBox::show(MsgBox::Kind::Confirmation, AlgMeldungText(10), MsgBox::Yes | MsgBox::No, this) ==
                        MsgBox::mrYes;
        if (grp) {
            if (!speichern) {
                m_grpBind->cancel();
            } else {
                // The module's own save after each post would save twice.
                bool ok = false;
                {
                    zdb::WithoutAfterPost ohne(DBMab->IBQGrp);
                    ok = m_grpBind->save();
                }
                if (!ok) {
                    ergebnis = false;
                } else if (QTreeWidgetItem* n = FindNode(KAbteilung, m_grpId)) {
                    // The node takes its text from the saved record, not from the field, so tree
                    // and data set agree.
                    n->setText(0, DBMab->IBQGrp.field("GRP_NAME").toString());
                    if (n == TV1->currentItem())
                        PnlTitel->setText(QString("Name der Abteilung \"%1\" bearbeiten ....").arg(n->text(0)));
                }
            }
        }
        if (mab) {
            if (!speichern) {
                m_mabBind->cancel();
                // Dropping the edits may empty an entry or leaving date again, so the buttons for
                // today's date are set anew.
                TsAnstellung->DatumKnoepfe();
            } else {
                bool ok = false;
                {
                    zdb::WithoutAfterPost ohne(DBMab->IBQMab);
                    ok = m_mabBind->save();
                }
                if (!ok) {
                    ergebnis = false;
                } else {
                    if (QTreeWidgetItem* n = FindNode(KMitarbeiter, m_mabId)) n->setText(0, DBMab->IBQMab.field("MAB_NAME").toString());
                    PruefeMitarbeiter();
                    DBMab->IBQAMab.open();
                }
            }
        }
        // The periods come after the employee row on purpose. Storing them makes target hours
        // under the personnel number read from the store, so a number changed in the same round
        // has to be saved first.
        if (ans) {
            if (!speichern) TsAnstellung->LadeAnstellungen(m_mabId);
            else if (!TsAnstellung->SpeichereAnstellungen()) ergebnis = false;
        }
        if (kst) {
            if (!speichern) TsKst->LadeKostenstellen();
            else if (!TsKst->SpeichereKstListe()) ergebnis = false;
        }
        if (histOffen) {
            if (!speichern) hist->Verwerfen();
            else if (!hist->Speichern()) ergebnis = false;
        }
    }
    // After a failed save on the cost centre page the change stays noted, so the next attempt
    // still finds it. In all other cases it is settled or does not belong to this page.
    if (!aufKst || ergebnis) TsKst->VergissAenderung();
    return ergebnis;
}

// ---------------------------------------------------------------- commands

void TMabDatDlg::NeuClick()
{
    if (ReadOnly()) return;
    QTreeWidgetItem* sel = TV1->currentItem();
    const int kind = NodeKind(sel);
    if (kind == KKostenstellen) {
        TsKst->KstNeu();
        return;
    }
    if (kind != KAbteilungen && kind != KAbteilung) return;
    if (!DatenSichern(true)) return;
    // The node is read again because the save in between may have changed the tree's selection.
    sel = TV1->currentItem();
    if (kind == KAbteilungen) NeueAbteilung(sel);
    else NeuerMitarbeiter(sel);
}

void TMabDatDlg::NeueAbteilung(QTreeWidgetItem* sel)
{
    zdb::DataSet& ds = DBMab->IBQGrp;
    ds.append();
    ds.post();
    if (!DM1->Save(ds)) {
        // Removes the row that was appended but not stored; without this it would stay pending and
        // go along with the next save.
        ds.cancelUpdates();
        return;
    }
    // Key and name are read back from the data set after the save, as neither is set here.
    const int id = int(ds.field("GRP_ID").toInt());
    QTreeWidgetItem* n =
        MakeNode(sel, ds.field("GRP_NAME").toString(), KAbteilung, id, Symbol(KAbteilung));
    sel->setExpanded(true);
    // The new node is selected before the focus moves, since that brings up its page. The whole
    // name is then marked, so typing replaces it.
    SelectSilently(n);
    EdGrpName->setFocus();
    EdGrpName->selectAll();
}

void TMabDatDlg::NeuerMitarbeiter(QTreeWidgetItem* sel)
{
    const int grpId = NodeData(sel);
    zdb::DataSet& ds = DBMab->IBQMab;
    {
        // Keeps post from saving by itself, so that SaveMab below is the single save and its
        // result decides whether the node is made.
        zdb::WithoutAfterPost ohne(ds);
        ds.append();
        ds.setField("MAB_GRPID", grpId);
        // The time of day serves as a first personnel number, for example 14:05:09. Its 8
        // characters fit the field's 12, and the user can replace it on the employment page.
        ds.setField("MAB_PERNR", QTime::currentTime().toString("HH:mm:ss"));
        ds.setField("MAB_AKTIV", QString("1"));
        ds.post();
    }
    if (!DBMab->SaveMab()) {
        ds.cancelUpdates();
        return;
    }
    const int id = int(ds.field("MAB_ID").toInt());
    QTreeWidgetItem* n = NeuerMitarbeiterKnoten(sel, id, ds.field("MAB_NAME").toString());
    sel->setExpanded(true);
    SelectSilently(n);
    // The department may just have received its first employee and then needs its mark, which also
    // closes its delete command.
    PruefeMitarbeiter();
    EdMabName->setFocus();
    EdMabName->selectAll();
}

void TMabDatDlg::LoeschenClick()
{
    if (ReadOnly()) return;
    QTreeWidgetItem* sel = TV1->currentItem();
    const int kind = NodeKind(sel);
    if (kind == KKostenstellen) {
        TsKst->KstLoeschen();
        return;
    }
    if (kind == KAbteilung) {
        // Hidden former employees do not show up as children here; the check handed to DeleteRow
        // below asks the store about the department.
        if (sel->childCount() > 0) return;
        const int id = NodeData(sel);
        const QString name = sel->text(0);
        if (MsgBox::show(MsgBox::Kind::Warning, MabMeldungText(4, name), MsgBox::Yes | MsgBox::No, this) != MsgBox::mrYes)
            return;
        // Typed edits are dropped before the row is fetched for deletion, so they are not left
        // pending on a row that disappears.
        m_grpBind->cancel();
        zdb::DataSet& ds = DBMab->IBQGrp;
        if (!ds.fetchRow(id)) {
            KnotenWeg(sel, grpWeg(name));
            return;
        }
        // Another workstation may have put an employee into it meanwhile.
        const auto r = DM1->DeleteRow(ds, [&] { return m_store.AbteilungFrei(id); }, grpWeg(name));
        if (r == TDM1::DeleteResult::InUse) {
            MsgBox::error(AlgMeldungText(2), this);
            // An employee added elsewhere is missing from this tree, so the tree is loaded anew
            // instead of only being marked.
            LadeBaum();
            return;
        }
        if (r == TDM1::DeleteResult::Failed) return;
        m_grpId = -1;
        QTreeWidgetItem* parent = sel->parent();
        {
            // The block ends Silent before the parent is shown. The node is deleted without the
            // usual save on leaving, because its record no longer exists.
            Silent still(this);
            delete sel;
            TV1->setCurrentItem(parent);
        }
        ZeigeKnoten(parent);
        return;
    }
    if (kind == KMitarbeiter) {
        // The red mark dates from the last PruefeMitarbeiter and is only a first filter; DeleteRow
        // is given a check of its own for the present state.
        if (NodeOverlay(sel) >= 0) return;
        const int id = NodeData(sel);
        const QString name = sel->text(0);
        if (MsgBox::show(MsgBox::Kind::Warning, MabMeldungText(11, name), MsgBox::Yes | MsgBox::No, this) != MsgBox::mrYes)
            return;
        m_mabBind->cancel();
        zdb::DataSet& ds = DBMab->IBQMab;
        if (!ds.fetchRow(id)) {
            KnotenWeg(sel, mabWeg(name));
            return;
        }
        const auto r = DM1->DeleteRow(ds, [id] { return MabDatStore::MitarbeiterFrei(id); }, mabWeg(name));
        if (r == TDM1::DeleteResult::InUse) {
            MsgBox::error(AlgMeldungText(2), this);
            // The employee is still in the tree and only the mark was out of date, so refreshing
            // the marks is enough here.
            PruefeMitarbeiter();
            return;
        }
        if (r == TDM1::DeleteResult::Failed) return;
        // ZeigeKnoten does not reset m_mabId for a department, so it is cleared here; otherwise
        // the window would still count the deleted employee as loaded.
        m_mabId = -1;
        DBMab->IBQAMab.open();
        QTreeWidgetItem* parent = sel->parent();
        {
            Silent still(this);
            delete sel;
            TV1->setCurrentItem(parent);
        }
        ZeigeKnoten(parent);
        PruefeMitarbeiter();
    }
}

void TMabDatDlg::PmVerschiebenFuellen()
{
    // The entries hold pointers to the selected employee and to the target nodes, so they are
    // valid only for the tree as it is now and are made anew each time.
    PmVerschieben->clear();
    QTreeWidgetItem* sel = TV1->currentItem();
    const bool mab = NodeKind(sel) == KMitarbeiter && !ReadOnly();
    QTreeWidgetItem* ordner = FindNode(KAbteilungen);
    if (mab && ordner) {
        PmVerschieben->setTitle(sel->text(0) + " verschieben nach");
        for (int i = 0; i < ordner->childCount(); ++i) {
            QTreeWidgetItem* g = ordner->child(i);
            // The employee's present department is left out, so with a single department the
            // submenu stays empty and is hidden below.
            if (g == sel->parent()) continue;
            QAction* a = PmVerschieben->addAction(ILMenus(125), g->text(0));
            a->setObjectName(QString("PmNach%1").arg(NodeData(g)));
            connect(a, &QAction::triggered, this, [this, sel, g] { VerschiebeMitarbeiter(sel, g, false); });
        }
    }
    PmVerschieben->menuAction()->setVisible(mab && !PmVerschieben->isEmpty());
}

void TMabDatDlg::VerschiebeMitarbeiter(QTreeWidgetItem* mab, QTreeWidgetItem* ziel, bool alsErstes)
{
    if (ReadOnly() || NodeKind(mab) != KMitarbeiter || NodeKind(ziel) != KAbteilung) return;
    // fetchRow below uses the data set that the employee binding edits, so pending edits have to
    // be settled before it.
    if (!DatenSichern(true)) return;
    const int id = NodeData(mab);
    const int grpId = NodeData(ziel);
    zdb::DataSet& ds = DBMab->IBQMab;
    if (!ds.fetchRow(id)) {
        KnotenWeg(mab, mabWeg(mab->text(0)));
        return;
    }
    ds.edit();
    ds.setField("MAB_GRPID", grpId);
    // Here the module's save after post is left in force, and it is what stores the move. The tree
    // is changed only after that has succeeded.
    if (!ds.post()) {
        ds.cancelUpdates();
        // The row is fetched again after the failed post, so that the data set shows the stored
        // department, and the page is reloaded if it holds this employee.
        ds.fetchRow(id);
        if (m_mabId > 0 && m_mabId == id) LadeMitarbeiter(id);
        return;
    }
    {
        Silent still(this);
        // Asked before the node is taken out, because removing it moves the selection. The current
        // node may be the employee or one of the sub-nodes; it is selected again once the branch
        // is in its new place.
        const bool gewaehlt = TV1->currentItem() && IsUnder(TV1->currentItem(), mab);
        QTreeWidgetItem* aktuell = TV1->currentItem();
        // The view forgets the expanded state of a node that is removed, so it is noted here and
        // restored after the insertion.
        const bool offen = mab->isExpanded();
        mab->parent()->removeChild(mab);
        if (alsErstes) ziel->insertChild(0, mab);
        else ziel->addChild(mab);
        mab->setExpanded(offen);
        ziel->setExpanded(true);
        if (gewaehlt) TV1->setCurrentItem(aktuell);
    }
    if (m_mabId == id) LadeMitarbeiter(id);
    PruefeMitarbeiter();
}

void TMabDatDlg::UndoStatus() { BtnUndo->setEnabled(!ReadOnly() && TsKst && TsKst->KannRueckgaengig()); }

void TMabDatDlg::UndoClick() { TsKst->Rueckgaengig(); }

void TMabDatDlg::HilfeClick()
{
    const int kind = NodeKind(TV1->currentItem());
    if (kind == KAnstellung) AktHilfeNr = 22;
    else if (kind == KPrivat) AktHilfeNr = 23;
    else if (kind == KBank) AktHilfeNr = 24;
    else if (kind == KGleitzeit) AktHilfeNr = 25;
    else if (kind == KFerien) AktHilfeNr = 26;
    if (MainForm) MainForm->HilfethemenClick();
}

void TMabDatDlg::DruckenClick()
{
    TV1->setFocus();
    // Pending edits are settled before printing, and a refused save also stops the print.
    if (!DatenSichern(true)) return;
    QTreeWidgetItem* n = TV1->currentItem();
    const int kind = n ? NodeKind(n) : KRoot;
    TPrinterMabDlg d(this);
    d.AnzTyp = m_modus;
    d.AnzIcon = kind;
    // Only departments, employees and their sub-nodes stand for a record, and their kinds lie
    // together from KAbteilung to KFerien; other nodes pass 0.
    d.AnzId = kind >= KAbteilung && kind <= KFerien ? NodeData(n) : 0;
    d.Ausfuehren();
}

// ---------------------------------------------------------------- flextime and holiday history

MabHistFrame::Zustand TMabDatDlg::HistZustand() const
{
    MabHistFrame::Zustand z;
    // Year limits that are not set count as 2018, the same fallback as for the employment periods.
    z.erstesJahr = ZefStartJahr > 0 ? ZefStartJahr : 2018;
    z.letztesJahr = ZefEndJahr > 0 ? ZefEndJahr : 2018;
    // The time recording module supplies the current day when it exists; the workstation's clock
    // is only the substitute.
    z.heute = DBZef ? DBZef->Jetzt().date() : QDate::currentDate();
    z.alteGesperrt = BtnAlt->isChecked();
    z.inTagen = BtnTage->isChecked();
    z.schreibrecht = !ReadOnly();
    return z;
}

void TMabDatDlg::LadeGleitzeit(int mabId)
{
    // Remembered for the handler of the gesetzt signal, which reloads without knowing the selected
    // node. LadeFerien does the same.
    m_histMab = mabId;
    FrmGlaz->Lade(mabId, HistZustand());
}

void TMabDatDlg::LadeFerien(int mabId)
{
    m_histMab = mabId;
    FrmFer->Lade(mabId, HistZustand());
}

void TMabDatDlg::HistNeuLaden()
{
    const int kind = NodeKind(TV1->currentItem());
    if (kind != KGleitzeit && kind != KFerien) return;
    const int id = NodeData(TV1->currentItem());
    // Both histories are loaded although only one is in view, so the two frames hold the same
    // employee and the same switch settings.
    LadeGleitzeit(id);
    LadeFerien(id);
}

// ---------------------------------------------------------------- remembered node

QString TMabDatDlg::ZustandsDatei() const { return ProfilDateiMitNummer("MABD", ".ini"); }

QString TMabDatDlg::NodeLine(QTreeWidgetItem* n) const
{
    const int kind = NodeKind(n);
    switch (kind) {
    case KRoot: return "0_ROOT";
    case KAbteilungen: return "10_GRPFOLD";
    case KAbteilung: return QString("11_GRPID=%1").arg(NodeData(n));
    case KKostenstellen: return "30_KSTFOLD";
    default:
        // The number of the kind becomes part of the stored line. Renumbering the employee kinds
        // would make lines written earlier lead to another page or to none.
        if (kind >= KMitarbeiter && kind <= KFerien) return QString("%1_MABID=%2").arg(kind).arg(NodeData(n));
        return {};
    }
}

// Reverses NodeLine: "11_GRPID=7" is split at the equals sign into the head "11_GRPID" and the id
// 7 and leads to department 7. A line without an equals sign or with an id that is no number gives
// a null pointer, and the window then opens on the root.
QTreeWidgetItem* TMabDatDlg::LineNode(const QString& line) const
{
    const QString l = line.trimmed();
    if (l == "0_ROOT") return FindNode(KRoot);
    if (l == "10_GRPFOLD") return FindNode(KAbteilungen);
    if (l == "30_KSTFOLD") return FindNode(KKostenstellen);
    const int gleich = l.indexOf('=');
    if (gleich < 0) return nullptr;
    bool ok = false;
    const int datum = l.mid(gleich + 1).trimmed().toInt(&ok);
    if (!ok) return nullptr;
    const QString kopf = l.left(gleich);
    if (kopf == "11_GRPID") return FindNode(KAbteilung, datum);
    for (int k = KMitarbeiter; k <= KFerien; ++k)
        if (kopf == QString("%1_MABID").arg(k)) return FindNode(k, datum);
    return nullptr;
}

// ---------------------------------------------------------------- window

void TMabDatDlg::FormActivate()
{
    TChildWindow::FormActivate();
    AktHilfeNr = HilfeNr();
    if (m_ersteAktivierung) {
        // The remembered node is used for the first activation only; later ones keep the user's
        // selection.
        QTreeWidgetItem* n = m_gemerkt ? m_gemerkt : TV1->topLevelItem(0);
        if (n) {
            TV1->scrollToItem(n);
            SelectSilently(n);
        }
    }
    MnuAutoSichern->setChecked(AutoSichern);
    m_ersteAktivierung = false;
    // Cleared only after the first selection, so that LeaveNode does not pull the focus to the
    // tree while the window is being set up.
    m_aufbau = false;
    // Runs at each activation, because work in other windows may have changed which employees are
    // in use.
    PruefeMitarbeiter();
    TsKst->PruefeKostenstellen();
}

// New personnel numbers get their week rows.
void TMabDatDlg::NachDemSchliessen()
{
    if (DBZef) DBZef->CheckZeitErfassTabellen(false, true);
}

bool TMabDatDlg::eventFilter(QObject* o, QEvent* e)
{
    // Dragging an employee onto a department moves it there.
    if (o == TV1->viewport() && !ReadOnly()) {
        if (e->type() == QEvent::MouseButtonPress) {
            auto* me = static_cast<QMouseEvent*>(e);
            QTreeWidgetItem* n = TV1->itemAt(me->position().toPoint());
            // A press only notes a possible drag and is passed on, so selecting by click works as
            // usual. Any press that is not the left button on an employee node clears the note.
            m_zieh = me->button() == Qt::LeftButton && NodeKind(n) == KMitarbeiter ? n : nullptr;
        } else if (e->type() == QEvent::MouseButtonRelease && m_zieh) {
            auto* me = static_cast<QMouseEvent*>(e);
            QTreeWidgetItem* ziel = TV1->itemAt(me->position().toPoint());
            // The note is cleared before the move starts, since the save inside it may open a
            // message box; the drag is over whatever the outcome.
            QTreeWidgetItem* quelle = std::exchange(m_zieh, nullptr);
            if (ziel && ziel != quelle && NodeKind(ziel) == KAbteilung && !IsUnder(ziel, quelle)) {
                // A dragged employee becomes the first in the department, while the menu command
                // appends at the end.
                VerschiebeMitarbeiter(quelle, ziel, true);
                return true;
            }
        }
    }
    return TTreeWindow::eventFilter(o, e);
}
