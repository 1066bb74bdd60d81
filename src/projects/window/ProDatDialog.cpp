/*
 * Shows customers and their projects in a tree and edits the selected one on a page of the stack
 * PC1. ZeigeKnoten reads the node's record by its key, sets KnrId or ProId and ProNr, and shows
 * the page; LeaveNode saves the page being left. The customer and general project pages are saved
 * here through record bindings, the other pages by their TProFrame. The tree is read in one go,
 * but a customer's nodes are built only when needed. A hidden PC1 means that no page is active,
 * and the saving code relies on that.
 */
#include "projects/window/ProDatDialog.h"
#include "platform/DateEdit.h"
#include "core/app/MainForm.h"
#include "core/data/DM1.h"
#include "core/data/DmProDb.h"
#include "core/forms/ImageLists.h"
#include "core/forms/WindowParts.h"
#include "core/messages/MessAlgText.h"
#include "core/messages/MessProText.h"
#include "platform/MsgBox.h"
#include "platform/LineFile.h"
#include "platform/RecordBinding.h"
#include "platform/db/WithoutAfterPost.h"
#include "projects/numbering/KnrNrDialog.h"
#include "projects/numbering/ProNeuDialog.h"
#include "projects/window/KonAusDialog.h"
#include "projects/window/ProDatStore.h"
#include "projects/window/ProFrame.h"
#include "projects/window/ProSuchDialog.h"
#include "shared/VarGlobal.h"
#include "platform/WaitCursor.h"
#include <QtCore/QDir>
#include <QtCore/QFile>
#include <QtCore/QFileInfo>
#include <QtCore/QTimer>
#include <QtGui/QAction>
#include <QtGui/QImage>
#include <QtGui/QPainter>
#include <QtGui/QPixmap>
#include <QtGui/QTextDocument>
#include <QtWidgets/QApplication>
#include <QtWidgets/QComboBox>
#include <QtWidgets/QGridLayout>
#include <QtWidgets/QGroupBox>
#include <QtWidgets/QHBoxLayout>
#include <QtWidgets/QLabel>
#include <QtWidgets/QLineEdit>
#include <QtWidgets/QMenu>
#include <QtWidgets/QMenuBar>
#include <QtWidgets/QPlainTextEdit>
#include <QtWidgets/QPushButton>
#include <QtWidgets/QScrollArea>
#include <QtWidgets/QSplitter>
#include <QtWidgets/QStackedWidget>
#include <QtWidgets/QStyle>
#include <QtWidgets/QToolBar>
#include <QtWidgets/QTreeWidget>
#include <QtWidgets/QVBoxLayout>

// Static hooks shared by the windows of this class; the click handlers do nothing while they are
// empty.
std::function<void(TProDatDlg&)> TProDatDlg::ProjektkostenOeffnen;
std::function<void(TProDatDlg&)> TProDatDlg::KosGraphOeffnen;

namespace {
constexpr int kMenNr = 10;

// True when the data set holds something not yet stored: a row being edited or inserted, or
// pending updates. The save methods need this beside the binding's own test, because the customer
// number and logo are written straight to the data set. A closed data set counts as having nothing
// to save.
bool offen(const zdb::DataSet& ds)
{
    return ds.isOpen() && (ds.state() != zdb::DataSet::State::Browse || ds.hasPendingUpdates());
}

QString knrText(const zdb::Value& nummer)
{
    return nummer.isNull() ? QString() : TDBPro::ErstelleKnrNr(nummer.toInt());
}

QString proNrText(int nummer) { return TDBPro::ErstelleProNr(nummer); }

// The tree's pictures, one per node kind; a closed project carries a mark in its corner.
QIcon bild(int kind, bool abgeschlossen, QStyle* st)
{
    static QHash<int, QIcon> cache;
    // Two keys per kind: kind 3 gives 6 for the plain picture and 7 for the marked one, so no two
    // pictures share a key.
    const int key = kind * 2 + (abgeschlossen ? 1 : 0);
    if (cache.contains(key)) return cache.value(key);
    QStyle::StandardPixmap sp = QStyle::SP_FileIcon;
    switch (kind) {
    case TProDatDlg::KRoot: sp = QStyle::SP_ComputerIcon; break;
    case TProDatDlg::KKunde: sp = QStyle::SP_DirHomeIcon; break;
    case TProDatDlg::KOrdner: sp = QStyle::SP_DirIcon; break;
    case TProDatDlg::KProjekt: sp = QStyle::SP_FileDialogDetailedView; break;
    case TProDatDlg::KAdressen: sp = QStyle::SP_FileDialogContentsView; break;
    case TProDatDlg::KKostenstruktur: sp = QStyle::SP_FileDialogListView; break;
    case TProDatDlg::KZahlungsplan: sp = QStyle::SP_DialogApplyButton; break;
    case TProDatDlg::KTeilAuftraege: sp = QStyle::SP_FileDialogNewFolder; break;
    case TProDatDlg::KKostenuebersicht: sp = QStyle::SP_FileDialogInfoView; break;
    case TProDatDlg::KDienstleistungen: sp = QStyle::SP_BrowserReload; break;
    case TProDatDlg::KExterneKosten: sp = QStyle::SP_DriveNetIcon; break;
    default: break;
    }
    QPixmap pm = st->standardIcon(sp).pixmap(16, 16);
    if (abgeschlossen) {
        // The painter lives only in this block, so it has finished with the pixmap before the icon
        // is made from it. The disc covers the lower right of the 16 by 16 picture.
        QPainter p(&pm);
        p.setRenderHint(QPainter::Antialiasing);
        p.setBrush(QColor(200, 30, 30));
        p.setPen(Qt::white);
        p.drawEllipse(QRectF(7.5, 7.5, 8, 8));
        p.drawLine(QPointF(9.5, 9.5), QPointF(13.5, 13.5));
        p.drawLine(QPointF(13.5, 9.5), QPointF(9.5, 13.5));
    }
    const QIcon icon(pm);
    cache.insert(key, icon);
    return icon;
}

// Captions of the page nodes below a project. Customers, projects and folders get their text
// elsewhere and yield an empty string here.
QString seitenText(int kind)
{
    switch (kind) {
    case TProDatDlg::KAdressen: return "Projektadressen";
    case TProDatDlg::KKostenstruktur: return "Kostenstruktur";
    case TProDatDlg::KZahlungsplan: return "Zahlungsplan";
    case TProDatDlg::KTeilAuftraege: return "Teil-Aufträge";
    case TProDatDlg::KKostenuebersicht: return "Kostenübersicht";
    case TProDatDlg::KDienstleistungen: return "Restkost. Dienstl.";
    case TProDatDlg::KExterneKosten: return "Externe Kosten";
    default: return {};
    }
}

// Translates a node kind into a page number of PC1. Root and folder nodes have no page and give
// -1.
int seiteVonKind(int kind)
{
    switch (kind) {
    case TProDatDlg::KProjekt: return TProFrame::SeiteAllgemein;
    case TProDatDlg::KAdressen: return TProFrame::SeiteAdressen;
    case TProDatDlg::KKostenstruktur: return TProFrame::SeiteKostenstruktur;
    case TProDatDlg::KZahlungsplan: return TProFrame::SeiteZahlungsplan;
    case TProDatDlg::KTeilAuftraege: return TProFrame::SeiteAuftraege;
    case TProDatDlg::KKostenuebersicht: return TProFrame::SeiteKostenuebersicht;
    case TProDatDlg::KDienstleistungen: return TProFrame::SeiteDienstleistungen;
    case TProDatDlg::KExterneKosten: return TProFrame::SeiteHardware;
    case TProDatDlg::KKunde: return TProFrame::SeiteKunde;
    default: return -1;
    }
}

// Makes a node without a parent, so a whole branch can be put together before it is hung into the
// visible tree. The caller has to attach it.
QTreeWidgetItem* knoten(const QString& text, int kind, int data, QStyle* st, bool abgeschlossen = false)
{
    return TTreeWindow::MakeNode(nullptr, text, kind, data, bild(kind, abgeschlossen, st));
}

}

QString TProDatDlg::KundeWegText(const QString& name)
{
    return QString("Der Kunde <%1> wurde zwischenzeitlich von einem andern Benutzer gelöscht!").arg(name.left(60));
}

QString TProDatDlg::ProjektWegText(const QString& name)
{
    return QString("Das Projekt <%1> wurde zwischenzeitlich von einem andern Benutzer gelöscht!").arg(name.left(60));
}

// ---------------------------------------------------------------- creation

TProDatDlg::TProDatDlg(QWidget* owner) : TTreeWindow("ProDatDlg", owner), m_store(std::make_unique<ProDatStore>(DM1->IB1))
{
    // The order of the steps below matters: the frames go into pages made by BuildUi, and the node
    // to restore can only be found once the tree is loaded. It is kept in m_restore and selected
    // at the first activation, not here.
    SetHilfeNr(34);
    AktHilfeNr = 34;
    BuildUi();
    SetCaption("Projektdaten bearbeiten");
    setWindowIcon(ILZeltoKlein(kMenNr));
    ErstelleFrames();
    LadeProjektBaum();
    ProNr = ProId = KnrId = 0;
    m_restore = RememberedNode();
    FuelleListen();
    VersteckeSeiten();
    LWar1->setText(MFormat.currencySymbol());
    RechteAnwenden();
    InitFonts();
    // The invoice address in its program font: company, addition, person, street and town whole.
    const int zeilen = 5;
    // Must follow InitFonts, since it measures the final font. With a line spacing of 16, a frame
    // of 1 and a document margin of 4 the height is 80 + 2 + 8 + 4 = 94 pixels.
    Memo1->setFixedHeight(Memo1->fontMetrics().lineSpacing() * zeilen + 2 * Memo1->frameWidth()
                          + 2 * int(Memo1->document()->documentMargin()) + 4);
}

// Defined here, where ProDatStore is a complete type, because the unique_ptr member needs that to
// delete the store.
TProDatDlg::~TProDatDlg() = default;

void TProDatDlg::BuildUi()
{
    QVBoxLayout* top = WindowLayout();

    MainMenu = new QMenuBar(this);
    MainMenu->setObjectName("MainMenu");
    QMenu* datei = MainMenu->addMenu("&Datei");
    MnuBeenden = datei->addAction("Beenden");
    MnuBeenden->setObjectName("MnuBeenden");
    QMenu* ansicht = MainMenu->addMenu("Ansicht");
    MnuKnrAusblenden = ansicht->addAction("Kunden ohne Aufträge ausblenden");
    MnuKnrAusblenden->setObjectName("MnuKnrAusblenden");
    MnuAufAusblenden = ansicht->addAction("Abgeschlossene Aufträge ausblenden");
    MnuAufAusblenden->setObjectName("MnuAufAusblenden");
    // Both filters start switched on. The menu items hold the state that LadeProjektBaum reads,
    // and the tool bar buttons further down start with the same value to match.
    for (QAction* a : {MnuKnrAusblenden, MnuAufAusblenden}) {
        a->setCheckable(true);
        a->setChecked(true);
    }
    QMenu* drucken = MainMenu->addMenu("Drucken");
    MnuDrucken = drucken->addAction("Projektdaten drucken");
    MnuDrucken->setObjectName("MnuDrucken");
    top->addWidget(MainMenu);

    using WindowParts::action;
    ToolBar1 = new QToolBar(this);
    ToolBar1->setObjectName("ToolBar1");
    BtnSichern = action(ToolBar1, "BtnSichern", QStyle::SP_DialogSaveButton, "Daten sichern");
    BtnSuchen = action(ToolBar1, "BtnSuchen", QStyle::SP_FileDialogContentsView, "Gehe zu Projekt");
    ToolBar1->addSeparator();
    BtnOKunden = action(ToolBar1, "BtnOKunden", QStyle::SP_DirHomeIcon, "Nur Kunden mit Aufträgen werden angezeigt ");
    BtnOAuftraege = action(ToolBar1, "BtnOAuftraege", QStyle::SP_DialogOkButton,
                           "Nur offene Aufträge einblenden (abgeschlossene Aufträge werden ausgeblendet)");
    ToolBar1->addSeparator();
    BtnProjektkosten = action(ToolBar1, "BtnProjektkosten", QStyle::SP_FileDialogInfoView, "Projektosten drucken");
    BtnDrucken = action(ToolBar1, "BtnDrucken", QStyle::SP_FileDialogDetailedView, "Daten drucken");
    BtnKosGraph = action(ToolBar1, "BtnKosGraph", QStyle::SP_MediaSeekForward, "Kostengrafik");
    ToolBar1->addSeparator();
    BtnHilfe = action(ToolBar1, "BtnHilfe", QStyle::SP_DialogHelpButton, "Hilfe zum Thema");
    for (QAction* a : {BtnOKunden, BtnOAuftraege}) {
        a->setCheckable(true);
        a->setChecked(true);
    }
    // Both stay off until ZeigeKnoten has a project to show.
    BtnProjektkosten->setEnabled(false);
    BtnKosGraph->setEnabled(false);
    top->addWidget(ToolBar1);

    WindowParts::TreeSplitNames names;
    names.treePanel = "Ptree";
    names.treeTitle = "PTreeTitel";
    names.rightPanel = "TitelRechts";
    names.title = "LProjekt";
    const WindowParts::TreeSplit split =
        BuildTreeSplit(top, "Kunden / Projekte", Settings::colorFromStored(TitelFarbe), names);
    Ptree = split.treePanel;
    PTreeTitel = split.treeTitle;
    TitelRechts = split.rightPanel;
    LProjekt = split.title;
    TV1->setUniformRowHeights(true);
    KeepTreeWidth(Splitter1, Ptree, 415, &ProTreeBreite);

    tsAllgemein = BuildProjektSeite();
    // An empty page with a layout of its own; ErstelleFrames adds the frame to that layout, so a
    // page without one would fail there.
    auto leer = [](const char* name) {
        auto* w = new QWidget;
        w->setObjectName(name);
        auto* l = new QVBoxLayout(w);
        l->setContentsMargins(0, 0, 0, 0);
        return w;
    };
    tsAdressen = leer("tsAdressen");
    tsKostenstruktur = leer("tsKostenstruktur");
    tsZahlungsplan = leer("tsZahlungsplan");
    tsAuftraege = leer("tsAuftraege");
    tsKostenuebersicht = leer("tsKostenuebersicht");
    tsDienstleistungen = leer("tsDienstleistungen");
    tsHardware = leer("tsHardware");
    tsKundenNr = BuildKundenSeite();
    // The order here must match the page numbers in TProFrame, because ZeigeSeite passes such a
    // number straight to the stack and the help table in BtnHilfeClick is indexed by it.
    for (QWidget* w : {tsAllgemein, tsAdressen, tsKostenstruktur, tsZahlungsplan, tsAuftraege, tsKostenuebersicht,
                       tsDienstleistungen, tsHardware, tsKundenNr})
        PC1->addWidget(w);

    PmTree = new QMenu(this);
    PmTree->setObjectName("PmTree");
    PmNeuerKunde = PmTree->addAction("Neuer Kunde");
    PmNeuerAuftrag = PmTree->addAction("Neuer Auftrag");
    PmTree->addSeparator();
    PmNeueAdressen = PmTree->addAction("Neue Projektadressen");
    PmNeueDienstleistungen = PmTree->addAction("Neue offene Dienstleistungen");
    PmNeueKosten = PmTree->addAction("Neue externe Kosten");
    PmTree->addSeparator();
    PmKundeLoeschen = PmTree->addAction("Kunde löschen");
    PmAuftragLoeschen = PmTree->addAction("Auftrag löschen");
    PmNeuerKunde->setObjectName("PmNeuerKunde");
    PmNeuerAuftrag->setObjectName("PmNeuerAuftrag");
    PmNeueAdressen->setObjectName("PmNeueAdressen");
    PmNeueDienstleistungen->setObjectName("PmNeueDienstleistungen");
    PmNeueKosten->setObjectName("PmNeueKosten");
    PmKundeLoeschen->setObjectName("PmKundeLoeschen");
    PmAuftragLoeschen->setObjectName("PmAuftragLoeschen");

    Timer2 = new QTimer(this);
    Timer2->setObjectName("Timer2");
    Timer2->setSingleShot(true);
    Timer2->setInterval(20);

    connect(BtnSichern, &QAction::triggered, this, &TProDatDlg::BtnSichernClick);
    connect(BtnSuchen, &QAction::triggered, this, &TProDatDlg::BtnSuchenClick);
    connect(BtnHilfe, &QAction::triggered, this, &TProDatDlg::BtnHilfeClick);
    // The filters listen to triggered, which comes from the user's click and not from setChecked.
    // The handlers can therefore set button and menu item to the same state without being called
    // again.
    connect(BtnOKunden, &QAction::triggered, this, [this] { FilterKundenClick(); });
    connect(MnuKnrAusblenden, &QAction::triggered, this, [this] { FilterKundenClick(); });
    connect(BtnOAuftraege, &QAction::triggered, this, [this] { FilterAuftraegeClick(); });
    connect(MnuAufAusblenden, &QAction::triggered, this, [this] { FilterAuftraegeClick(); });
    connect(BtnProjektkosten, &QAction::triggered, this, &TProDatDlg::BtnProjektkostenClick);
    connect(BtnKosGraph, &QAction::triggered, this, &TProDatDlg::BtnKosGraphClick);
    connect(MnuBeenden, &QAction::triggered, this, &TProDatDlg::BeendenClick);
    connect(PmNeuerKunde, &QAction::triggered, this, &TProDatDlg::NeuerKundeClick);
    connect(PmNeuerAuftrag, &QAction::triggered, this, &TProDatDlg::NeuerAuftragClick);
    connect(PmNeueAdressen, &QAction::triggered, this, &TProDatDlg::NeueAdressenClick);
    connect(PmNeueDienstleistungen, &QAction::triggered, this, &TProDatDlg::NeueDienstleistungenClick);
    connect(PmNeueKosten, &QAction::triggered, this, &TProDatDlg::NeueKostenClick);
    connect(PmKundeLoeschen, &QAction::triggered, this, &TProDatDlg::KundeLoeschenClick);
    connect(PmAuftragLoeschen, &QAction::triggered, this, &TProDatDlg::AuftragLoeschenClick);
    // A customer's own nodes are made when it is first expanded or selected; before the page is
    // shown, which may take a node whose row is gone out of the tree.
    connect(TV1, &QTreeWidget::itemExpanded, this, [this](QTreeWidgetItem* n) { KundeAufbauen(n); });
    connect(TV1, &QTreeWidget::currentItemChanged, this, [this](QTreeWidgetItem* n) { KundeAufbauen(n); });
    // Stays behind the connection above, because Qt calls slots in the order in which they were
    // connected.
    SetTree(TV1);
    // The entries are enabled for the current node just before the menu opens.
    connect(TV1, &QWidget::customContextMenuRequested, this, [this](const QPoint& p) {
        PmTreePopup();
        PmTree->popup(TV1->viewport()->mapToGlobal(p));
    });
    connect(Timer2, &QTimer::timeout, this, &TProDatDlg::Timer2Timer);
}

// Creates the frames of the seven pages that are not built in this class. A page whose factory is
// missing or returns null stays empty, and its place in m_frames holds no frame. Initialising
// waits for the second loop, when the frames that could be made all exist.
void TProDatDlg::ErstelleFrames()
{
    const std::pair<int, QWidget*> seiten[] = {
        {TProFrame::SeiteAdressen, tsAdressen}, {TProFrame::SeiteKostenstruktur, tsKostenstruktur},
        {TProFrame::SeiteZahlungsplan, tsZahlungsplan}, {TProFrame::SeiteAuftraege, tsAuftraege},
        {TProFrame::SeiteKostenuebersicht, tsKostenuebersicht}, {TProFrame::SeiteDienstleistungen, tsDienstleistungen},
        {TProFrame::SeiteHardware, tsHardware}};
    for (auto [nr, ts] : seiten) {
        const ProFrameFactory f = ProFrames::Factory(nr);
        if (!f) continue;
        TProFrame* frame = f(*this);
        if (!frame) continue;
        frame->setParent(ts);
        ts->layout()->addWidget(frame);
        m_frames[size_t(nr)] = frame;
    }
    // The order in which the frames are first initialised.
    for (int nr : {TProFrame::SeiteAdressen, TProFrame::SeiteKostenuebersicht, TProFrame::SeiteKostenstruktur,
                   TProFrame::SeiteZahlungsplan, TProFrame::SeiteDienstleistungen, TProFrame::SeiteHardware,
                   TProFrame::SeiteAuftraege})
        if (m_frames[size_t(nr)]) m_frames[size_t(nr)]->InitFrame();
}

// Returns null for a number out of range and for a page without a frame. The general project page
// and the customer page get none in ErstelleFrames, and BtnSichernClick uses this to tell the two
// groups apart.
TProFrame* TProDatDlg::Frame(int seite) const
{
    return seite >= 0 && seite < int(m_frames.size()) ? m_frames[size_t(seite)] : nullptr;
}

void TProDatDlg::FuelleListen()
{
    // The record's key goes into the item data behind the text. Index -1 leaves the box empty, so
    // the first entry does not look like a stored value.
    auto fuelle = [](QComboBox* c, const std::vector<ProDatStore::Eintrag>& e) {
        c->clear();
        for (const auto& x : e) c->addItem(x.text, x.id);
        c->setCurrentIndex(-1);
    };
    fuelle(DBLookupComboBox5, m_store->Projektleiter());
    fuelle(DBLookupComboBox2, m_store->Auftragsarten());
    fuelle(DBLookupComboBox1, m_store->Projektstatus());
    fuelle(DBLookupComboBox4, m_store->Preisstellungen());
    fuelle(DBLookupComboBox3, m_store->Abrechnungsarten());
    const auto saetze = m_store->Regiesaetze(MFormat.currencySymbol());
    fuelle(CBKnrBeratung, saetze);
    fuelle(CBKnrAusfuehrung, saetze);
}

// Locks the two pages of this class for a user without write access. Search and help stay usable.
// The tree menu is handled separately in PmTreePopup, and the handlers that change a record test
// ReadOnly again.
void TProDatDlg::RechteAnwenden()
{
    if (!ReadOnly()) return;
    m_knrBind->setReadOnly(true);
    m_proBind->setReadOnly(true);
    for (QWidget* w : {static_cast<QWidget*>(tsKundenNr), static_cast<QWidget*>(tsAllgemein)}) SetFieldsReadOnly(w);
    for (QPushButton* b : {BtnKnr, BtnKon, BtnLogo, SB3}) b->setEnabled(false);
    BtnSichern->setEnabled(false);
}

// ---------------------------------------------------------------- the tree

void TProDatDlg::SetzeUeberlagerung(QTreeWidgetItem* n, int pstId)
{
    // Status 5 and above is a closed project.
    n->setIcon(0, bild(KProjekt, pstId >= 5, style()));
}

// A page node carries the id of its project, not one of its own, so ZeigeKnoten can load the
// project from whichever page is selected.
QTreeWidgetItem* TProDatDlg::NeuerSeitenKnoten(QTreeWidgetItem* projekt, int kind)
{
    QTreeWidgetItem* n = knoten(seitenText(kind), kind, NodeData(projekt), style());
    projekt->addChild(n);
    return n;
}

// Without a folder the node is returned unattached and the caller owns it.
QTreeWidgetItem* TProDatDlg::NeuerProjektKnoten(QTreeWidgetItem* ordner, int id, int nummer, const QString& bez, int pstId)
{
    QTreeWidgetItem* n = knoten(proNrText(nummer) + " " + bez, KProjekt, id, style(), pstId >= 5);
    if (ordner) ordner->addChild(n);
    return n;
}

void TProDatDlg::LadeProjektBaum()
{
    WaitCursor busy;
    Silent still(this);
    TV1->setUpdatesEnabled(false);
    TV1->hide();
    TV1->clear();
    // Both tables describe the tree being cleared: the first holds the projects whose nodes are
    // still to be built, the second the customer of each loaded project.
    m_offeneKunden.clear();
    m_projektKunde.clear();
    QStyle* st = style();
    QTreeWidgetItem* root = knoten("Kunden", KRoot, -1, st);
    const bool nurOffene = MnuAufAusblenden->isChecked();
    const bool ohneLeere = MnuKnrAusblenden->isChecked();
    const ProDatStore::Baum b = m_store->LadeBaum(nurOffene);
    // Projects by customer, in the order of the project list, with the pages each one shows.
    m_projektKunde.reserve(int(b.projekte.size()));
    for (const auto& p : b.projekte) {
        OffenesProjekt o{p.id, p.nummer, p.bezeichnung, p.pstId, {}};
        // Addresses are counted by project number, the other pages by project id; a key without an
        // entry counts as 0. A project with zamId 5, three orders, two external costs and nothing
        // else gets the cost structure, payment plan, cost overview and external costs, but no
        // orders page.
        if (b.adressen.value(p.nummer) > 0) o.seiten.push_back(KAdressen);
        o.seiten.push_back(KKostenstruktur);
        o.seiten.push_back(KZahlungsplan);
        if (p.zamId != 5 && b.auftraege.value(p.id) > 0) o.seiten.push_back(KTeilAuftraege);
        o.seiten.push_back(KKostenuebersicht);
        if (b.dienstleistungen.value(p.id) > 0) o.seiten.push_back(KDienstleistungen);
        if (b.externeKosten.value(p.id) > 0) o.seiten.push_back(KExterneKosten);
        m_offeneKunden[p.knrId].push_back(std::move(o));
        m_projektKunde.insert(p.id, p.knrId);
    }
    // Only the customers now: a customer's own nodes follow when it is first shown.
    QList<QTreeWidgetItem*> kunden;
    kunden.reserve(int(b.kunden.size()));
    for (const auto& k : b.kunden) {
        const bool hat = m_offeneKunden.contains(k.id);
        if (!hat && ohneLeere) continue;
        QTreeWidgetItem* kn = knoten(k.firma, KKunde, k.id, st);
        // The node has no children yet. Without the forced arrow the user could not expand it, and
        // expanding is one of the events that build them.
        if (hat) kn->setChildIndicatorPolicy(QTreeWidgetItem::ShowIndicator);
        kunden << kn;
    }
    root->addChildren(kunden);
    TV1->addTopLevelItem(root);
    root->setExpanded(true);
    TV1->setCurrentItem(nullptr);
    TV1->show();
    TV1->setUpdatesEnabled(true);
}

// Builds the folder, project and page nodes of one customer, once. The waiting entry is taken out
// of m_offeneKunden first, so a later expansion or selection finds nothing and returns. Other node
// kinds are ignored.
void TProDatDlg::KundeAufbauen(QTreeWidgetItem* kunde) const
{
    if (NodeKind(kunde) != KKunde) return;
    const auto it = m_offeneKunden.find(NodeData(kunde));
    if (it == m_offeneKunden.end()) return;
    // Moved out before the erase, which destroys the entry.
    const std::vector<OffenesProjekt> projekte = std::move(*it);
    m_offeneKunden.erase(it);
    // From here on the arrow depends on real children again.
    kunde->setChildIndicatorPolicy(QTreeWidgetItem::DontShowIndicatorWhenChildless);
    if (projekte.empty()) return;
    QStyle* st = style();
    QTreeWidgetItem* ordner = knoten("Aufträge", KOrdner, NodeData(kunde), st);
    QList<QTreeWidgetItem*> knotenListe;
    knotenListe.reserve(int(projekte.size()));
    for (const OffenesProjekt& p : projekte) {
        QTreeWidgetItem* pn = knoten(proNrText(p.nummer) + " " + p.bezeichnung, KProjekt, p.id, st, p.pstId >= 5);
        QList<QTreeWidgetItem*> seiten;
        for (int kind : p.seiten) seiten << knoten(seitenText(kind), kind, p.id, st);
        pn->addChildren(seiten);
        knotenListe << pn;
    }
    // The branch is complete before it is added to the visible customer node, so the tree takes it
    // in one step.
    ordner->addChildren(knotenListe);
    kunde->addChild(ordner);
}

// Makes the nodes a search may look for, since a project below an unopened customer does not exist
// in the tree yet. Only the customer concerned is built if it can be told from the arguments.
void TProDatDlg::BuildForFind(int kind, int data) const
{
    if (m_offeneKunden.isEmpty() || kind == KRoot || (kind == KKunde && data < 0)) return;
    // The customer whose nodes the search needs; -1: every customer not built yet.
    int knrId = data;
    // Customer and folder nodes carry the customer's id, the other kinds a project id that has to
    // be translated. For project 70 of customer 12 only customer 12 is built.
    if (kind != KKunde && kind != KOrdner && data >= 0) {
        const auto it = m_projektKunde.constFind(data);
        // A project not listed here was left out when the tree was read or was added to the tree
        // later with its nodes complete, so there is nothing to build.
        if (it == m_projektKunde.constEnd()) return;
        knrId = it.value();
    }
    QTreeWidgetItem* root = TV1->topLevelItem(0);
    for (int i = 0; root && i < root->childCount(); ++i) {
        QTreeWidgetItem* k = root->child(i);
        if (knrId >= 0 && NodeData(k) != knrId) continue;
        KundeAufbauen(k);
        if (knrId >= 0) return;
    }
}

// The reverse of NodeLine. Folders and pages have no id of their own and are found as a child of
// their customer or project. A line of an unknown kind gives null.
QTreeWidgetItem* TProDatDlg::LineNode(const QString& zeile) const
{
    const ProDatStore::Zustand z = ProDatStore::LeseZustand(zeile);
    switch (z.art) {
    case ProDatStore::Zustand::Wurzel: return TV1->topLevelItem(0);
    case ProDatStore::Zustand::Kunde: return FindNode(KKunde, z.id);
    case ProDatStore::Zustand::Ordner: return FindChild(FindNode(KKunde, z.id), KOrdner);
    case ProDatStore::Zustand::Projekt: return FindNode(KProjekt, z.id);
    case ProDatStore::Zustand::Seite: return FindChild(FindNode(KProjekt, z.id), z.kind);
    default: return nullptr;
    }
}

QString TProDatDlg::ZustandsDatei() const { return ProDatStore::ZustandsDatei(PfadDB, AktPwPerNr); }

// Describes a node by kind and database key rather than by position, so the line can still be
// resolved after the tree has been read again. A page needs both its project's id and its kind; no
// node gives an empty line.
QString TProDatDlg::NodeLine(QTreeWidgetItem* n) const
{
    ProDatStore::Zustand z;
    switch (NodeKind(n)) {
    case KRoot: z.art = ProDatStore::Zustand::Wurzel; break;
    case KKunde: z = {ProDatStore::Zustand::Kunde, NodeData(n), 0}; break;
    case KOrdner: z = {ProDatStore::Zustand::Ordner, NodeData(n->parent()), 0}; break;
    case KProjekt: z = {ProDatStore::Zustand::Projekt, NodeData(n), 0}; break;
    case -1: return {};
    default: z = {ProDatStore::Zustand::Seite, NodeData(n), NodeKind(n)}; break;
    }
    return ProDatStore::ZustandsZeile(z);
}

// ---------------------------------------------------------------- selection

// The page being left is saved; a failed or refused save keeps its node selected.
bool TProDatDlg::LeaveNode(QTreeWidgetItem*)
{
    // Taking the focus ends the edit in the field last used before the page is examined for
    // changes. It is left out while the first node is being selected.
    if (!m_firstActivation) TV1->setFocus();
    return SeiteSichern(true);
}

// Hiding the stack also switches off saving: SeiteSichern, BtnSichernClick and AktSeite take a
// hidden PC1 as no page.
void TProDatDlg::VersteckeSeiten()
{
    PC1->hide();
    LProjekt->hide();
}

void TProDatDlg::ZeigeSeite(int seite)
{
    PC1->setCurrentIndex(seite);
    PC1->show();
    LProjekt->show();
}

// isHidden asks about the stack itself; isVisible would also be false while the window around it
// is not shown.
int TProDatDlg::AktSeite() const { return PC1->isHidden() ? -1 : PC1->currentIndex(); }

// Reads the customer's row by its key and fills the fields from it. The result is false when the
// row cannot be fetched, and the caller then has to deal with its node. An unsaved logo mark is
// dropped, since the row now comes from the database. m_fuellt marks the changes made by loading,
// as opposed to the user's.
bool TProDatDlg::LadeKunde(int knrId)
{
    zdb::DataSet& ds = DBPro->IBQKnr;
    if (!ds.isOpen()) ds.open();
    m_logoNeu = false;
    const bool da = ds.fetchRow(knrId);
    m_fuellt = true;
    m_knrBind->load();
    m_fuellt = false;
    return da;
}

bool TProDatDlg::LadeProjekt(int proId)
{
    zdb::DataSet& ds = DBPro->IBQPro;
    if (!ds.isOpen()) ds.open();
    const bool da = ds.fetchRow(proId);
    m_fuellt = true;
    m_proBind->load();
    m_fuellt = false;
    return da;
}

// Removes a node whose record no longer exists, with its children, and makes the parent current.
// The parent is fetched before the delete, and n must not be used by the caller afterwards.
// Callers reset their own ids.
void TProDatDlg::KnotenWeg(QTreeWidgetItem* n, const QString& meldung)
{
    MsgBox::error(meldung, this);
    QTreeWidgetItem* parent = n ? n->parent() : nullptr;
    {
        Silent still(this);
        delete n;
        TV1->setCurrentItem(parent);
    }
    VersteckeSeiten();
    BtnProjektkosten->setEnabled(false);
    BtnKosGraph->setEnabled(false);
}

// Loads and shows what belongs to the selected node. The ids are set only after the row was read,
// so they do not point to a record that failed to load.
void TProDatDlg::ZeigeKnoten(QTreeWidgetItem* n)
{
    const int kind = NodeKind(n);
    BtnKosGraph->setEnabled(false);
    // Root and folder have nothing to edit. The project ids are reset, while KnrId keeps its
    // value.
    if (kind == KRoot || kind == KOrdner || kind < 0) {
        VersteckeSeiten();
        ProId = ProNr = 0;
    } else if (kind == KKunde) {
        // The customer is read by its key each time; one deleted meanwhile leaves the tree.
        if (!LadeKunde(NodeData(n))) {
            KnrId = 0;
            KnotenWeg(n, KundeWegText(n->text(0)));
            return;
        }
        KnrId = NodeData(n);
        ProNr = ProId = 0;
        ZeigeKunde();
        LProjekt->setText(n->text(0));
        ZeigeSeite(TProFrame::SeiteKunde);
    } else if (kind == KProjekt || kind > 9) {
        const int id = NodeData(n);
        if (!LadeProjekt(id)) {
            ProNr = ProId = 0;
            // When a page node was selected, the whole project goes, not just that page.
            QTreeWidgetItem* projekt = kind == KProjekt ? n : n->parent();
            KnotenWeg(projekt, ProjektWegText(projekt ? projekt->text(0) : QString()));
            return;
        }
        ProId = id;
        ProNr = int(DBPro->IBQPro.field("PRO_NUMMER").toInt());
        // A project without a positive number shows no page.
        if (ProNr > 0) {
            DBPro->CheckProKosten(QString::number(ProNr));
            BtnKosGraph->setEnabled(true);
            const int seite = seiteVonKind(kind);
            LProjekt->setText(kind == KProjekt ? QString("Allgemein") : n->text(0));
            ZeigeSeite(seite);
            if (kind == KProjekt) ZeigeProjekt();
            else if (TProFrame* f = Frame(seite)) f->Laden(ProNr, ProId);
        } else {
            VersteckeSeiten();
        }
    }
    BtnProjektkosten->setEnabled(kind == KProjekt || kind > 9);
}

// The number and logo are shown by hand, straight from the data set, so they need refreshing
// beside the binding.
void TProDatDlg::ZeigeKunde()
{
    EdKnr->setText(knrText(DBPro->IBQKnr.field("KNR_NUMMER")));
    ZeigeLogo();
}

void TProDatDlg::ZeigeLogo()
{
    QImage img;
    const QByteArray bytes = DBPro->IBQKnr.field("KNR_LOGO").toBytes();
    if (!bytes.isEmpty() && img.loadFromData(bytes)) {
        // The target follows the label but stays between 160 by 90 and 400 by 200. A label of 500
        // by 300 gives 400 by 200, and a logo of 800 by 200 is then drawn at 400 by 100.
        const QSize ziel = DBImage1->size().boundedTo(QSize(400, 200)).expandedTo(QSize(160, 90));
        DBImage1->setPixmap(QPixmap::fromImage(img.scaled(ziel, Qt::KeepAspectRatio, Qt::SmoothTransformation)));
    } else {
        DBImage1->setPixmap(QPixmap());
    }
}

void TProDatDlg::ZeigeProjekt() { ZeigeRechAdresse(); }

// ---------------------------------------------------------------- saving

bool TProDatDlg::SeiteSichern(bool Fragen)
{
    // True means that the caller may go on, whether the page was saved, had no changes or the user
    // declined to save; false means that the page has to stay. Callers test this before they
    // change the selection, rebuild the tree or close.
    if (PC1->isHidden()) return true;
    const int seite = PC1->currentIndex();
    if (seite == TProFrame::SeiteAllgemein) return SpeichereProjekt(Fragen);
    if (seite == TProFrame::SeiteKunde) return SpeichereKunde(Fragen);
    TProFrame* f = Frame(seite);
    if (!f) return true;
    // The positions, the payment plan and the planned services and external costs are saved
    // without a question; the orders and the addresses ask where the window asks.
    const bool fragen = Fragen && (seite == TProFrame::SeiteAuftraege || seite == TProFrame::SeiteAdressen);
    return f->Sichern(fragen, ProNr, ProId);
}

// Saves the general project page. It returns false only when the save failed and the row still
// exists.
bool TProDatDlg::SpeichereProjekt(bool Fragen)
{
    zdb::DataSet& ds = DBPro->IBQPro;
    if (!m_proBind->hasRecord() || (!m_proBind->isModified() && !offen(ds))) return true;
    // Declining drops the input and still returns true, so the user can leave the page.
    if (Fragen && !MsgBox::confirm(AlgMeldungText(10), this)) {
        m_proBind->cancel();
        return true;
    }
    const FieldBinding* status = m_proBind->field("PRO_PSTID");
    // Set only if the status was changed in this edit, otherwise 0. It is valid just for the save
    // below and reset after it, so a later save does not carry an old status.
    m_freigabeStatus = status->changed() ? int(m_proBind->value("PRO_PSTID").toInt()) : 0;
    // The window saves the row itself (with the release of the positions), not the module's post.
    m_proErgebnis = TDM1::SaveResult::Failed;
    bool ok = false;
    {
        // The block ends the guard right after the save, before the row is loaded again.
        zdb::WithoutAfterPost ohne(ds);
        ok = m_proBind->save();
    }
    m_freigabeStatus = 0;
    if (!ok) {
        // Deleted by another workstation: nothing is left to save (the message was shown); the
        // node goes when it is selected again.
        if (m_proErgebnis == TDM1::SaveResult::RowGone) {
            LadeProjekt(ProId);
            return true;
        }
        return false;
    }
    // The page shows the row as stored now, with the changes of other workstations to other fields.
    LadeProjekt(ProId);
    ZeigeRechAdresse();
    // The tree shows the new name and whether the project is closed.
    if (QTreeWidgetItem* n = FindNode(KProjekt, ProId)) {
        n->setText(0, proNrText(ProNr) + " " + ds.field("PRO_BEZEICHNUNG").toString());
        // Only the picture changes. A project closed here stays in the tree, even with closed ones
        // hidden, until LadeProjektBaum runs again.
        SetzeUeberlagerung(n, int(ds.field("PRO_PSTID").toInt()));
    }
    return true;
}

// Saves the customer page by the same rules as SpeichereProjekt, but with more sources of change:
// the bound fields, the logo marked by m_logoNeu, and a number that BtnKnrClick put into the data
// set.
bool TProDatDlg::SpeichereKunde(bool Fragen)
{
    zdb::DataSet& ds = DBPro->IBQKnr;
    if (!m_knrBind->hasRecord() || (!m_knrBind->isModified() && !m_logoNeu && !offen(ds))) return true;
    if (Fragen && !MsgBox::confirm(AlgMeldungText(10), this)) {
        // Cancelling resets the bound fields; ZeigeKunde then redraws the number and logo, which
        // the binding does not show.
        m_knrBind->cancel();
        m_logoNeu = false;
        ZeigeKunde();
        return true;
    }
    const int id = int(ds.field("KNR_ID").toInt());
    // Preset to failure, so that a save which stops early does not leave the result of an earlier
    // one to be tested below.
    m_knrErgebnis = TDM1::SaveResult::Failed;
    bool ok = false;
    {
        zdb::WithoutAfterPost ohne(ds);
        ok = m_knrBind->save();
    }
    if (!ok) {
        if (m_knrErgebnis == TDM1::SaveResult::RowGone) {
            LadeKunde(id);
            return true;
        }
        return false;
    }
    m_logoNeu = false;
    LadeKunde(id);
    ZeigeLogo();
    if (QTreeWidgetItem* n = FindNode(KKunde, id)) {
        n->setText(0, ds.field("KNR_FIRMA").toString());
        // The heading belongs to the current node and changes only if that is the customer just
        // saved.
        if (n == TV1->currentItem()) LProjekt->setText(n->text(0));
    }
    EdKnr->setText(knrText(ds.field("KNR_NUMMER")));
    return true;
}

void TProDatDlg::BtnSichernClick()
{
    // Takes the focus out of the field being edited before the page is saved.
    ToolBar1->setFocus();
    if (PC1->isHidden()) return;
    const int seite = PC1->currentIndex();
    if (TProFrame* f = Frame(seite)) {
        // Pages with a frame save through their own DatenSichern; only the two pages of this class
        // go through SeiteSichern, here without a question.
        f->DatenSichern(ProNr, ProId);
        return;
    }
    SeiteSichern(false);
}

// ---------------------------------------------------------------- the customer and project pages

void TProDatDlg::ZeigeRechAdresse()
{
    // Cleared first, so a project without an invoice address shows an empty box. The keys come
    // from the binding, so an address just chosen appears before it is saved.
    Memo1->clear();
    if (!m_proBind->hasRecord()) return;
    const zdb::Value kon = m_proBind->value("PRO_RECKONID");
    if (kon.isNull()) return;
    Memo1->setPlainText(m_store->RechAdresse(int(kon.toInt()), int(m_proBind->value("PRO_RECKOPID").toInt())).join('\n'));
}

void TProDatDlg::SB3Click()
{
    if (ReadOnly() || ProId <= 0 || !m_proBind->hasRecord()) return;
    int konId = int(m_proBind->value("PRO_RECKONID").toInt());
    int kopId = int(m_proBind->value("PRO_RECKOPID").toInt());
    // A registered hook replaces the built-in picker; both work on the same two keys. After a
    // cancelled picker the old values are written back unchanged.
    if (const auto& wahl = ProFrames::RechAdressWahl()) {
        wahl(this, konId, kopId);
    } else {
        TKonAusDlg d(this);
        d.KonId = konId;
        d.KopId = kopId;
        if (TMainForm::ExecModal(d) == QDialog::Accepted) {
            konId = d.KonId;
            kopId = d.KopId;
        }
    }
    // Zero is not written, so a project without an address keeps NULL, which is what
    // ZeigeRechAdresse tests for.
    if (konId != 0) m_proBind->setValue("PRO_RECKONID", konId);
    if (kopId != 0) m_proBind->setValue("PRO_RECKOPID", kopId);
    ZeigeRechAdresse();
    DBEdit8->setFocus();
}

void TProDatDlg::StatusGewaehlt()
{
    // The positions follow the status when the page is saved, in the same unit as the project.
}

void TProDatDlg::AbrechnungGewaehlt()
{
    // Billing type 5 is refused while orders exist: with an order total of 1200 the message
    // appears and the value goes to 4; with a total of 0 it stays 5. m_fuellt marks the correction
    // as the program's own change.
    if (m_proBind->value("PRO_ZAMID").toInt() == 5 && m_store->BestellSumme(ProId) > Decimal()) {
        MsgBox::error(ProMeldungText(9), this);
        m_fuellt = true;
        m_proBind->setValue("PRO_ZAMID", 4);
        m_fuellt = false;
    }
    QTreeWidgetItem* projekt = TV1->currentItem();
    if (NodeKind(projekt) != KProjekt) return;
    QTreeWidgetItem* teil = FindChild(projekt, KTeilAuftraege);
    // Keeps to the rule of LadeProjektBaum that type 5 has no orders page. Deleting a null node
    // does nothing, so it need not be tested.
    if (m_proBind->value("PRO_ZAMID").toInt() == 5) delete teil;
    else if (!teil) NeuerSeitenKnoten(projekt, KTeilAuftraege);
}

void TProDatDlg::BtnKnrClick()
{
    // Pending input is settled first, because the number is then saved at once together with the
    // row.
    if (ReadOnly() || !SeiteSichern(true)) return;
    zdb::DataSet& ds = DBPro->IBQKnr;
    // The data set must stand on the customer shown, or the number would go to another row.
    if (KnrId <= 0 || ds.recNo() < 0 || ds.field("KNR_ID").toInt() != KnrId) return;
    TKnrNrDlg d(this);
    d.Nummer = ds.field("KNR_NUMMER").isNull() ? QString() : QString::number(ds.field("KNR_NUMMER").toInt());
    WindowParts::placeDialog(&d, ClientLinks + (ClientRechts - ClientLinks - d.width()) / 2, ClientOben + (ClientUnten - ClientOben - d.height()) / 4);
    if (TMainForm::ExecModal(d) != QDialog::Accepted) return;
    bool zahl = false;
    const int n = d.Nummer.toInt(&zahl);
    if (!zahl) return;
    // Written to the data set and not through the binding; SpeichereKunde notices it because offen
    // reports the open edit.
    ds.setField("KNR_NUMMER", n);
    SpeichereKunde(false);
    EdKnr->setText(knrText(ds.field("KNR_NUMMER")));
}

void TProDatDlg::BtnKonClick()
{
    zdb::DataSet& ds = DBPro->IBQKnr;
    if (ReadOnly() || KnrId <= 0 || ds.recNo() < 0 || ds.field("KNR_ID").toInt() != KnrId) return;
    TKonAusDlg d(this);
    if (TMainForm::ExecModal(d) != QDialog::Accepted) return;
    // A customer still named "Neuer Kunde" is filled without a question; for another name the user
    // must agree to the overwriting.
    if (!ds.field("KNR_FIRMA").toString().startsWith("Neuer Kunde")
        && MsgBox::show(MsgBox::Kind::Error, ProMeldungText(19, {}, {}), MsgBox::Yes | MsgBox::No, this) != MsgBox::mrYes)
        return;
    const auto firma = m_store->Firma(d.KonId);
    if (!firma) return;
    const std::pair<const char*, const char*> paare[] = {
        {"KNR_FIRMA", "KON_FIRMA"}, {"KNR_ZUSATZ", "KON_ZUSATZ"}, {"KNR_STRASSE", "KON_STRASSE"}, {"KNR_PLZ", "KON_PLZ"},
        {"KNR_ORT", "KON_ORT"},     {"KNR_TEL", "KON_TEL"},       {"KNR_FAX", "KON_FAX"},         {"KNR_EMAIL", "KON_EMAIL"},
        {"KNR_URL", "KON_URL"},     {"KNR_INFO", "KON_INFO"}};
    for (auto [knr, kon] : paare) {
        // An empty source value becomes NULL and clears the field. The values go only into the
        // bound fields and reach the database with the next save of the page.
        const QString v = firma->value(kon);
        m_knrBind->setValue(knr, v.isEmpty() ? zdb::Value() : zdb::Value(v));
    }
}

void TProDatDlg::BtnLogoClick()
{
    zdb::DataSet& ds = DBPro->IBQKnr;
    if (ReadOnly() || KnrId <= 0 || ds.recNo() < 0 || ds.field("KNR_ID").toInt() != KnrId) return;
    const QString datei = MsgBox::getOpenFileName(this, "Firmenlogo Auswählen", AktDokuDir,
                                                  "Bilder (*.png *.jpg *.jpeg *.bmp *.gif);;Alle Dateien (*)");
    if (datei.isEmpty()) return;
    QFile f(datei);
    QByteArray bytes;
    if (f.open(QIODevice::ReadOnly)) bytes = f.readAll();
    QImage img;
    // Decoding only checks that the file is a picture; the bytes are stored as read. A file that
    // cannot be opened leaves them empty and gets the same message.
    if (bytes.isEmpty() || !img.loadFromData(bytes)) {
        MsgBox::error(QString("Die Datei <%1> ist kein lesbares Bild.").arg(QFileInfo(datei).fileName().left(60)), this);
        return;
    }
    ds.setField("KNR_LOGO", bytes);
    // The binding does not see this change, so the mark tells SpeichereKunde that there is
    // something to save.
    m_logoNeu = true;
    ZeigeLogo();
}

// ---------------------------------------------------------------- tree actions

void TProDatDlg::PmTreePopup()
{
    // Decides which entries fit the current node and the user's rights. The handlers run it again
    // and test their entry, so the same rule applies however they are called.
    QTreeWidgetItem* n = TV1->currentItem();
    const int k = NodeKind(n);
    const bool rw = Schreibrecht();
    PmNeuerKunde->setEnabled(rw && k == KRoot);
    // A customer takes a first project itself while it has no folder; after that new ones start
    // from the folder. The child count can be relied on because selecting the customer has already
    // built its nodes.
    PmNeuerAuftrag->setEnabled(rw && (k == KOrdner || (k == KKunde && n->childCount() == 0)));
    PmNeueAdressen->setEnabled(rw && k == KProjekt && !FindChild(n, KAdressen));
    PmNeueDienstleistungen->setEnabled(rw && k == KProjekt && !FindChild(n, KDienstleistungen));
    PmNeueKosten->setEnabled(rw && k == KProjekt && !FindChild(n, KExterneKosten));
    PmKundeLoeschen->setEnabled(rw && k == KKunde);
    PmAuftragLoeschen->setEnabled(rw && k == KProjekt);
}

void TProDatDlg::NeuerKundeClick()
{
    PmTreePopup();
    if (!PmNeuerKunde->isEnabled() || !SeiteSichern(true)) return;
    TKnrNrDlg d(this);
    d.Nummer.clear();
    WindowParts::placeDialog(&d, ClientLinks + (ClientRechts - ClientLinks - d.width()) / 2, ClientOben + (ClientUnten - ClientOben - d.height()) / 2);
    if (TMainForm::ExecModal(d) != QDialog::Accepted) return;
    bool zahl = false;
    const int nummer = d.Nummer.toInt(&zahl);
    if (!zahl) return;
    // No id means that another user took the number between the dialog and the insert; the tree is
    // then left as it is.
    const auto id = m_store->NeuerKunde(nummer, AktPwLogin, QDateTime::currentDateTime());
    if (!id) {
        MsgBox::error(QString("Die Kundennummer <%1> wurde zwischenzeitlich von einem andern Benutzer vergeben!")
                          .arg(TDBPro::ErstelleKnrNr(nummer)),
                      this);
        return;
    }
    // No customer is valid until SelectNode has loaded the new one.
    KnrId = -1;
    QTreeWidgetItem* root = TV1->topLevelItem(0);
    QTreeWidgetItem* n = knoten("Neuer Kunde", KKunde, *id, style());
    root->addChild(n);
    TV1->scrollToItem(n);
    SelectNode(n);
}

void TProDatDlg::NeuerAuftragClick()
{
    PmTreePopup();
    if (!PmNeuerAuftrag->isEnabled() || !SeiteSichern(true)) return;
    QTreeWidgetItem* sel = TV1->currentItem();
    // The menu rule leaves only a customer or its folder as the selection, so the parent of
    // anything else here is the customer.
    QTreeWidgetItem* kunde = NodeKind(sel) == KKunde ? sel : sel->parent();
    TProNeuDlg d(this);
    d.setWindowTitle("Neues projekt von \"" + kunde->text(0) + "\" eröffnen");
    WindowParts::placeDialog(&d, ClientLinks + (ClientRechts - ClientLinks - d.width()) / 2, ClientOben + (ClientUnten - ClientOben - d.height()) / 3);
    if (TMainForm::ExecModal(d) != QDialog::Accepted) return;
    const auto id = m_store->NeuesProjekt(NodeData(kunde), d.ProNr, d.Titel, d.Datum, "Hauptauftrag");
    if (!id) {
        MsgBox::error(QString("Die Projektnummer <%1> wurde zwischenzeitlich von einem andern Benutzer vergeben!")
                          .arg(proNrText(d.ProNr)),
                      this);
        return;
    }
    QTreeWidgetItem* ordner = NodeKind(sel) == KOrdner ? sel : FindChild(kunde, KOrdner);
    if (!ordner) {
        ordner = knoten("Aufträge", KOrdner, NodeData(kunde), style());
        kunde->addChild(ordner);
    }
    // Status 1 lies below 5, so the node gets the picture of an open project.
    QTreeWidgetItem* p = NeuerProjektKnoten(ordner, *id, d.ProNr, d.Titel, 1);
    // The same pages, in the same order, that LadeProjektBaum gives a project with neither
    // addresses, services nor external costs.
    for (int k : {KKostenstruktur, KZahlungsplan, KTeilAuftraege, KKostenuebersicht}) NeuerSeitenKnoten(p, k);
    ordner->setExpanded(true);
    kunde->setExpanded(true);
    p->setExpanded(true);
    TV1->scrollToItem(p);
    SelectNode(p);
}

void TProDatDlg::NeueAdressenClick()
{
    PmTreePopup();
    if (!PmNeueAdressen->isEnabled() || !SeiteSichern(true)) return;
    QTreeWidgetItem* p = TV1->currentItem();
    // Only the node is made here. If no address is saved, it is gone after the next reading of the
    // tree, which shows this page only for a count above 0.
    QTreeWidgetItem* n = NeuerSeitenKnoten(p, KAdressen);
    p->setExpanded(true);
    SelectNode(n);
}

void TProDatDlg::NeueDienstleistungenClick()
{
    PmTreePopup();
    if (!PmNeueDienstleistungen->isEnabled() || !SeiteSichern(true)) return;
    QTreeWidgetItem* p = TV1->currentItem();
    // Tested before the node is made, since another user may have deleted the project since the
    // tree was read.
    if (!m_store->ProjektExistiert(NodeData(p))) {
        KnotenWeg(p, ProjektWegText(p->text(0)));
        return;
    }
    // The page begins the new service; it is stored once the user has filled it in.
    QTreeWidgetItem* n = NeuerSeitenKnoten(p, KDienstleistungen);
    p->setExpanded(true);
    // Selecting can be refused, or can end without a page when the project has gone. The new entry
    // is begun only if the page really is on show.
    if (SelectNode(n) && AktSeite() == TProFrame::SeiteDienstleistungen)
        if (TProFrame* f = Frame(TProFrame::SeiteDienstleistungen)) f->NeuerEintrag();
}

void TProDatDlg::NeueKostenClick()
{
    PmTreePopup();
    if (!PmNeueKosten->isEnabled() || !SeiteSichern(true)) return;
    QTreeWidgetItem* p = TV1->currentItem();
    if (!m_store->ProjektExistiert(NodeData(p))) {
        KnotenWeg(p, ProjektWegText(p->text(0)));
        return;
    }
    QTreeWidgetItem* n = NeuerSeitenKnoten(p, KExterneKosten);
    p->setExpanded(true);
    // The same double test as for a new service, before the frame begins its entry.
    if (SelectNode(n) && AktSeite() == TProFrame::SeiteHardware)
        if (TProFrame* f = Frame(TProFrame::SeiteHardware)) f->NeuerEintrag();
}

void TProDatDlg::KundeLoeschenClick()
{
    PmTreePopup();
    if (!PmKundeLoeschen->isEnabled()) return;
    QTreeWidgetItem* n = TV1->currentItem();
    QStringList belegt;
    // What refuses the delete is said before the question; the delete tests it again.
    auto abgelehnt = [&](ProDatStore::Loeschen t) {
        if (t == ProDatStore::Loeschen::Fehlt) {
            KnrId = 0;
            KnotenWeg(n, KundeWegText(n->text(0)));
        } else if (t == ProDatStore::Loeschen::Belegt) {
            MsgBox::error(ProMeldungText(5, knrText(m_store->KundenNummer(NodeData(n))), {}), this);
        }
        return t == ProDatStore::Loeschen::Fehlt || t == ProDatStore::Loeschen::Belegt;
    };
    // A true result may mean that the node was already deleted by KnotenWeg, so the method has to
    // return at once without touching n. The second call covers changes made while the question
    // was open.
    if (abgelehnt(m_store->KundeLoeschbar(NodeData(n), belegt))) return;
    if (!MsgBox::confirm(ProMeldungText(101, n->text(0), {}), this)) return;
    if (abgelehnt(m_store->LoescheKunde(NodeData(n), belegt))) return;
    // Input on the deleted customer's page is dropped and the row read again, so the next
    // SeiteSichern does not try to save a record that is gone.
    m_knrBind->cancel();
    LadeKunde(NodeData(n));
    KnrId = 0;
    // The parent must be fetched before n is deleted.
    QTreeWidgetItem* root = n->parent();
    {
        Silent still(this);
        delete n;
    }
    SelectSilently(root);
}

void TProDatDlg::AuftragLoeschenClick()
{
    PmTreePopup();
    if (!PmAuftragLoeschen->isEnabled()) return;
    QTreeWidgetItem* n = TV1->currentItem();
    const int id = NodeData(n);
    QStringList belegt;
    // P-98 before P-99: what holds the project is said before the question; the delete tests it
    // again in its own unit.
    auto abgelehnt = [&](ProDatStore::Loeschen t) {
        if (t == ProDatStore::Loeschen::Fehlt) {
            // The ids are reset before KnotenWeg shows its message and hides the page.
            ProId = ProNr = 0;
            KnotenWeg(n, ProjektWegText(n->text(0)));
        } else if (t == ProDatStore::Loeschen::Belegt) {
            MsgBox::error(ProMeldungText(98, n->text(0), belegt.join(", ")), this);
        }
        return t == ProDatStore::Loeschen::Fehlt || t == ProDatStore::Loeschen::Belegt;
    };
    if (abgelehnt(m_store->ProjektLoeschbar(id, belegt))) return;
    if (!MsgBox::confirm(ProMeldungText(99, n->text(0), {}), this)) return;
    if (abgelehnt(m_store->LoescheProjekt(id, belegt))) return;
    // What was typed on the page of the deleted project is dropped with it.
    m_proBind->cancel();
    // Fetching the deleted key again takes the project out of the page before another node is
    // selected.
    LadeProjekt(id);
    ProId = ProNr = 0;
    QTreeWidgetItem* ordner = n->parent();
    {
        Silent still(this);
        delete n;
    }
    SelectSilently(ordner);
}

// ---------------------------------------------------------------- filters, search, help

void TProDatDlg::FilterKundenClick()
{
    // The button and the menu item both switch; the item holds the state.
    QAction* a = qobject_cast<QAction*>(sender());
    // Qt has already switched the action that was clicked. A click on the button is copied to the
    // menu item; a click on the item needs no copying.
    if (a == BtnOKunden) MnuKnrAusblenden->setChecked(BtnOKunden->isChecked());
    if (!SeiteSichern(true)) {
        // The page could not be saved, so the filter goes back. With both on, a click on the
        // button turns both off; this line turns the item on again and the next one the button.
        MnuKnrAusblenden->setChecked(!MnuKnrAusblenden->isChecked());
        BtnOKunden->setChecked(MnuKnrAusblenden->isChecked());
        return;
    }
    BtnOKunden->setChecked(MnuKnrAusblenden->isChecked());
    LadeProjektBaum();
    // The old nodes no longer exist after the rebuild, so the root becomes the selection.
    SelectSilently(TV1->topLevelItem(0));
}

void TProDatDlg::FilterAuftraegeClick()
{
    QAction* a = qobject_cast<QAction*>(sender());
    if (a == BtnOAuftraege) MnuAufAusblenden->setChecked(BtnOAuftraege->isChecked());
    // The tree must not be rebuilt under unsaved input; after a failed save the item and button
    // return to their earlier state, as in FilterKundenClick.
    if (!SeiteSichern(true)) {
        MnuAufAusblenden->setChecked(!MnuAufAusblenden->isChecked());
        BtnOAuftraege->setChecked(MnuAufAusblenden->isChecked());
        return;
    }
    BtnOAuftraege->setChecked(MnuAufAusblenden->isChecked());
    LadeProjektBaum();
    SelectSilently(TV1->topLevelItem(0));
}

void TProDatDlg::BtnSuchenClick()
{
    // Saves without asking, and a failed save ends the search before it begins.
    if (!SeiteSichern(false)) return;
    TProSuchDlg d(this);
    d.move(ClientLinks + (ClientRechts - ClientLinks) / 4, ClientOben + (ClientUnten - ClientOben) / 4);
    if (TMainForm::ExecModal(d) != QDialog::Accepted) return;
    // A project hidden by the filters has no node, and the user then gets the message below.
    if (QTreeWidgetItem* n = FindNode(KProjekt, d.ProId)) {
        TV1->scrollToItem(n);
        SelectNode(n);
    } else {
        MsgBox::error(ProMeldungText(26, d.ProNr, {}), this);
    }
}

void TProDatDlg::BtnHilfeClick()
{
    // Indexed by page number in the order of PC1: page 2 gives 40. An entry of -1 leaves the help
    // number as it was.
    static const int seiten[] = {39, -1, 40, 45, 41, 42, 43, 44, 38};
    if (!PC1->isHidden()) {
        const int s = PC1->currentIndex();
        if (s >= 0 && s < 9 && seiten[s] > 0) AktHilfeNr = seiten[s];
    }
    if (MainForm) MainForm->HilfethemenClick();
}

void TProDatDlg::BtnProjektkostenClick()
{
    if (ProjektkostenOeffnen) ProjektkostenOeffnen(*this);
}

void TProDatDlg::BtnKosGraphClick()
{
    if (ProId > 0 && KosGraphOeffnen) KosGraphOeffnen(*this);
}

void TProDatDlg::BeendenClick()
{
    // Asks about unsaved input, while FormCloseQuery saves it without a question.
    if (SeiteSichern(true)) CloseFrame();
}

// ---------------------------------------------------------------- activation and closing

void TProDatDlg::FormActivate()
{
    TChildWindow::FormActivate();
    if (m_firstActivation) {
        // The remembered node is used once and then forgotten; without one the root is selected.
        QTreeWidgetItem* n = m_restore ? m_restore : TV1->topLevelItem(0);
        m_restore = nullptr;
        if (n) {
            // The parents are opened from the inside out, so the node can be scrolled into view.
            for (QTreeWidgetItem* p = n->parent(); p; p = p->parent()) p->setExpanded(true);
            TV1->scrollToItem(n);
            SelectSilently(n);
        }
        if (n && NodeKind(n) != KRoot) Timer2->start();
        ProTreeBreite = Ptree->width();
        // Cleared after the selection above, because LeaveNode reads it to leave the focus alone
        // during the first selection.
        m_firstActivation = false;
    }
    // The number formats may have changed in the settings meanwhile.
    if (m_knrBind->hasRecord()) EdKnr->setText(knrText(DBPro->IBQKnr.field("KNR_NUMMER")));
    TV1->setFocus();
}

void TProDatDlg::Timer2Timer()
{
    // Runs once, 20 milliseconds after a first activation that selected something other than the
    // root. Only the cost structure and payment plan pages get the call; with another page or none
    // it does nothing.
    if (PC1->isHidden()) return;
    const int s = PC1->currentIndex();
    if (s == TProFrame::SeiteKostenstruktur || s == TProFrame::SeiteZahlungsplan)
        if (TProFrame* f = Frame(s)) f->Leerzeilen();
}

void TProDatDlg::FormCloseQuery(bool& CanClose)
{
    // A failed save keeps the window open with the user's edits.
    CanClose = SeiteSichern(false);
    // The node is remembered only if the window may close.
    if (CanClose) RememberNode();
}
