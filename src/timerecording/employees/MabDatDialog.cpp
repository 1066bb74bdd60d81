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
#include "timerecording/employees/MessMabText.h"
#include "timerecording/employees/PrinterMabDialog.h"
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
    g.drawEllipse(QRectF(8.5, 8.5, 7, 7));
    return QIcon(p);
}

// An e-mail address that may be handed to the mail program: an "@" before the last character,
// and nothing that would add headers or arguments to the link.
bool mailAdresse(const QString& t)
{
    const int at = t.indexOf('@');
    return at >= 0 && at < t.size() - 1;
}
bool mailSicher(const QString& t)
{
    for (QChar c : t)
        if (c == '?' || c == '&' || c.category() == QChar::Other_Control) return false;
    return true;
}

// A page whose fields scroll when the window is narrower than they need, so that the tree keeps
// its share of the width.
QWidget* rollend(QWidget* innen, const char* name)
{
    auto* s = new QScrollArea;
    s->setObjectName(name);
    s->setWidgetResizable(true);
    s->setFrameShape(QFrame::NoFrame);
    s->setWidget(innen);
    return s;
}

QLabel* beschriftung(const QString& text, QWidget* parent)
{
    auto* l = new QLabel(text, parent);
    l->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    return l;
}
QLineEdit* feld(QWidget* parent, const char* name, int maxLen)
{
    auto* e = new QLineEdit(parent);
    e->setObjectName(name);
    if (maxLen > 0) e->setMaxLength(maxLen);
    return e;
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
    FuelleListen();
    BindeFelder();
    if (ReadOnly()) {
        SetFieldsReadOnly(PC1);
        m_grpBind->setReadOnly(true);
        m_mabBind->setReadOnly(true);
        m_ansBind->setReadOnly(true);
        m_kstBind->setReadOnly(true);
        SgAns->setEditable(false);
        SgDat->setEditable(false);
        TV1->viewport()->setAcceptDrops(false);
    }
    LadeBaum();
    PTreeFaktor = 0.3;
    m_gemerkt = RememberedNode();
    InitFonts();
}

TMabDatDlg::~TMabDatDlg() = default;

void TMabDatDlg::BuildUi()
{
    QVBoxLayout* top = WindowLayout();

    using WindowParts::action;
    MnuLoeschen = action(BuildEditMenus(top, "Bearbeiten"), "MnuLoeschen", "Löschen");
    MnuLoeschen->setShortcut(QKeySequence("Ctrl+X"));

    ToolBar1 = new QToolBar(this);
    ToolBar1->setObjectName("ToolBar1");
    BtnNeu = action(ToolBar1, "BtnNeu", QStyle::SP_FileIcon, "Neu");
    BtnSichern = action(ToolBar1, "BtnSichern", QStyle::SP_DialogSaveButton, "Daten sichern");
    BtnLoeschen = action(ToolBar1, "BtnLoeschen", QStyle::SP_TrashIcon, "Daten löschen");
    BtnUndo = action(ToolBar1, "BtnUndo", QStyle::SP_ArrowBack, "Rückgängig machen");
    BtnHelp = action(ToolBar1, "BtnHelp", QStyle::SP_DialogHelpButton, "Hilfe zum Thema");
    BtnDrucken = action(ToolBar1, "BtnDrucken", QStyle::SP_FileDialogDetailedView, "Daten drucken");
    ToolBar1->addSeparator();
    CB0 = WindowParts::comboBox(ToolBar1, "CB0");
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
    TV1->viewport()->installEventFilter(this);

    auto seite = [this](const char* name) {
        auto* w = new QWidget;
        w->setObjectName(name);
        PC1->addWidget(w);
        return w;
    };
    TsLeer = seite("TsLeer");
    auto* ll = new QVBoxLayout(TsLeer);
    ll->addStretch();

    TsAbteilung = seite("TsAbteilung");
    {
        auto* g = new QGridLayout(TsAbteilung);
        EdGrpName = feld(TsAbteilung, "EdGrpName", 60);
        g->addWidget(beschriftung("Abteilungsname:", TsAbteilung), 0, 0);
        g->addWidget(EdGrpName, 0, 1);
        g->setColumnStretch(1, 1);
        g->setRowStretch(1, 1);
    }
    TsMitarbeiter = seite("TsMitarbeiter");
    {
        auto* g = new QGridLayout(TsMitarbeiter);
        EdMabName = feld(TsMitarbeiter, "EdMabName", 60);
        g->addWidget(beschriftung("Mitarbeitername:", TsMitarbeiter), 0, 0);
        g->addWidget(EdMabName, 0, 1);
        g->setColumnStretch(1, 1);
        g->setRowStretch(1, 1);
    }
    TsAnstellung = BaueAnstellung();
    PC1->addWidget(TsAnstellung);
    TsPrivat = BauePrivat();
    PC1->addWidget(TsPrivat);
    TsBank = BaueBank();
    PC1->addWidget(TsBank);
    TsGleitzeit = seite("TsGleitzeit");
    FrmGlaz = new MabHistFrame(MabHistFrame::Art::Gleitzeit, TsGleitzeit);
    (new QVBoxLayout(TsGleitzeit))->addWidget(FrmGlaz);
    TsFerien = seite("TsFerien");
    FrmFer = new MabHistFrame(MabHistFrame::Art::Ferien, TsFerien);
    (new QVBoxLayout(TsFerien))->addWidget(FrmFer);
    for (MabHistFrame* f : {FrmGlaz, FrmFer})
        connect(f, &MabHistFrame::gesetzt, this, [this](bool beide) {
            LadeGleitzeit(m_histMab);
            if (beide) LadeFerien(m_histMab);
        });
    TsKst = BaueKst();
    PC1->addWidget(TsKst);

    PmTree = new QMenu(this);
    PmTree->setObjectName("PmTree");
    PmNeu = action(PmTree, "PmNeu", "Neues Objekt");
    PmVerschieben = PmTree->addMenu("verschieben nach");
    PmVerschieben->setObjectName("PmVerschieben");
    PmLoeschen = action(PmTree, "PmLoeschen", "Löschen");

    for (QAction* a : {MnuNeu, BtnNeu, PmNeu}) connect(a, &QAction::triggered, this, &TMabDatDlg::NeuClick);
    for (QAction* a : {MnuSichern, BtnSichern}) connect(a, &QAction::triggered, this, [this] {
        TV1->setFocus();
        DatenSichern(false);
        SetzeBefehle();
    });
    for (QAction* a : {MnuLoeschen, BtnLoeschen, PmLoeschen})
        connect(a, &QAction::triggered, this, &TMabDatDlg::LoeschenClick);
    connect(BtnUndo, &QAction::triggered, this, &TMabDatDlg::UndoClick);
    connect(BtnHelp, &QAction::triggered, this, &TMabDatDlg::HilfeClick);
    for (QAction* a : {MnuDrucken, BtnDrucken}) connect(a, &QAction::triggered, this, &TMabDatDlg::DruckenClick);
    connect(CB0, &QComboBox::activated, this, [this](int i) { SetAnzeigeModus(i); });
    connect(BtnEhemalige, &QAction::triggered, this, [this](bool on) { SetEhemaligeAnzeigen(on); });
    connect(BtnAlt, &QAction::triggered, this, [this](bool on) {
        // Rows that close keep no typed value: what is pending is saved (or dropped) first.
        if (!DatenSichern(true)) {
            BtnAlt->setChecked(!on);
            return;
        }
        HistNeuLaden();
    });
    connect(BtnTage, &QAction::triggered, this, [this] { HistNeuLaden(); });
    connect(TV1, &QWidget::customContextMenuRequested, this, [this](const QPoint& p) {
        SetzeBefehle();
        PmVerschiebenFuellen();
        PmTree->popup(TV1->viewport()->mapToGlobal(p));
    });
    KeepTreeShare(Splitter1, PnlTree, &PTreeFaktor);
    SetTree(TV1);
}

QWidget* TMabDatDlg::BaueAnstellung()
{
    auto* w = new QWidget;

    auto* g = new QGridLayout(w);
    auto datum = [&](const char* name, const char* knopf, const QString& hint, DateEdit*& ed, QPushButton*& btn) {
        auto* box = new QWidget(w);
        auto* h = new QHBoxLayout(box);
        h->setContentsMargins(0, 0, 0, 0);
        ed = new DateEdit(box);
        ed->setObjectName(name);
        ed->setPlaceholderText("TT.MM.JJJJ");
        btn = new QPushButton(style()->standardIcon(QStyle::SP_ArrowDown), QString(), box);
        btn->setObjectName(knopf);
        btn->setToolTip(hint);
        h->addWidget(ed, 1);
        h->addWidget(btn);
        return box;
    };
    int r = 0;
    g->addWidget(beschriftung("Eintrittsdatum:", w), r, 0);
    g->addWidget(datum("EdEintritt", "BtnEintritt", "Als Eintrittsdatum das aktuelle Datum setzen", EdEintritt, BtnEintritt), r, 1);
    g->addWidget(beschriftung("Austrittsdatum:", w), r, 2);
    g->addWidget(datum("EdAustritt", "BtnAustritt", "Als Austrittsdatum das aktuelle Datum setzen", EdAustritt, BtnAustritt), r++, 3);
    g->addWidget(beschriftung("Status:", w), r, 0);
    CbAktiv = new QCheckBox("(aktiv / passiv)", w);
    CbAktiv->setObjectName("CbAktiv");
    g->addWidget(CbAktiv, r, 1);
    g->addWidget(beschriftung("Personal Nr. :", w), r, 2);
    EdPerNr = feld(w, "EdPerNr", 12);
    g->addWidget(EdPerNr, r++, 3);
    g->addWidget(beschriftung("Angestellt als:", w), r, 0);
    EdAnstellung = feld(w, "EdAnstellung", 60);
    g->addWidget(EdAnstellung, r, 1);
    g->addWidget(beschriftung("Zeiterfassung ab:", w), r, 2);
    g->addWidget(datum("EdStartZef", "BtnStartZef", "Als Startdatum der Zeiterfassung das aktuelle Datum setzen",
                       EdStartZef, BtnStartZef), r++, 3);
    g->addWidget(beschriftung("Typ:", w), r, 0);
    CbZrf = WindowParts::comboBox(w, "CbZrf");
    g->addWidget(CbZrf, r, 1);
    g->addWidget(beschriftung("Int. Stundensatz:", w), r, 2);
    CbSts = WindowParts::comboBox(w, "CbSts");
    g->addWidget(CbSts, r++, 3);
    g->addWidget(beschriftung("E-Mail-Adresse:", w), r, 0);
    EdEmail = feld(w, "EdEmail", 100);
    EdEmail->installEventFilter(this);
    g->addWidget(EdEmail, r, 1);
    g->addWidget(beschriftung("Int. Tel. Nr.:", w), r, 2);
    EdTel = feld(w, "EdTel", 30);
    g->addWidget(EdTel, r++, 3);
    auto* lb = beschriftung("Beschäftigung:", w);
    lb->setAlignment(Qt::AlignRight | Qt::AlignTop);
    g->addWidget(lb, r, 0);

    SgAns = new StringGrid(6, 2, w);
    SgAns->setObjectName("SgAns");
    SgAns->setFixedRows(1);
    if (DM1) DM1->InitGrid(*SgAns);
    else ApplyStandardGridLook(*SgAns);
    SgAns->setRowSelect(false);
    SgAns->setSortOnHeaderClick(false);
    SgAns->setEditable(true);
    SgAns->setContextMenuPolicy(Qt::CustomContextMenu);
    const QStringList kopf{"Anstellung [%]   (0=Std.Basis)", "von [Datum]", "bis [Datum]", "", "", ""};
    for (int c = 0; c < kopf.size(); ++c) SgAns->setCell(c, 0, kopf[c]);
    for (int c = 0; c < 3; ++c) {
        SgAns->setColAlignment(c, Qt::AlignCenter);
        SgAns->setCellAlignment(c, 0, Qt::AlignCenter);
    }
    for (int c = 3; c < 6; ++c) SgAns->setColWidth(c, 0);
    SgAns->setCellStyleHook([this](int, int row, bool, StringGrid::CellStyle& s) {
        if (row < 1) return;
        s.background = palette().color(QPalette::Base);
        s.text = SgAns->cell(5, row) == "1" ? QColor(255, 0, 0) : QColor(Qt::black);
    });
    g->addWidget(SgAns, r++, 1, 1, 3);
    g->setRowStretch(r - 1, 1);
    g->setColumnStretch(1, 1);
    g->setColumnStretch(3, 1);
    SgAns->setMinimumHeight(160);
    SgAns->viewport()->installEventFilter(this);

    PmAns = new QMenu(this);
    PmAns->setObjectName("PmAns");
    PmZeileEinfuegen = WindowParts::action(PmAns, "PmZeileEinfuegen", "Zeile einfügen");
    PmPosLoeschen = WindowParts::action(PmAns, "PmPosLoeschen", "Position löschen");
    connect(PmZeileEinfuegen, &QAction::triggered, this, &TMabDatDlg::ZeileEinfuegenClick);
    connect(PmPosLoeschen, &QAction::triggered, this, &TMabDatDlg::PositionLoeschenClick);
    connect(SgAns, &QWidget::customContextMenuRequested, this, [this](const QPoint& p) {
        SetzeBefehle();
        PmAns->popup(SgAns->viewport()->mapToGlobal(p));
    });
    connect(SgAns, &QTableWidget::currentCellChanged, this, [this](int, int, int, int) { SetzeBefehle(); });

    connect(BtnEintritt, &QPushButton::clicked, this, [this] { m_mabBind->setValue("MAB_EINTRITT", QDate::currentDate()); });
    connect(BtnAustritt, &QPushButton::clicked, this, [this] { m_mabBind->setValue("MAB_AUSTRITT", QDate::currentDate()); });
    connect(BtnStartZef, &QPushButton::clicked, this, [this] { m_mabBind->setValue("MAB_STARTZEF", QDate::currentDate()); });
    connect(EdEmail, &QLineEdit::textChanged, this, [this] { EmailAussehen(); });
    return rollend(w, "TsAnstellung");
}

QWidget* TMabDatDlg::BauePrivat()
{
    auto* w = new QWidget;

    auto* g = new QGridLayout(w);
    int r = 0;
    auto zeile = [&](const QString& text, QWidget* f) {
        g->addWidget(beschriftung(text, w), r, 0);
        g->addWidget(f, r++, 1);
    };
    CbAnr = WindowParts::comboBox(w, "CbAnr");
    zeile("Anrede:", CbAnr);
    zeile("Berufsangabe:", EdBeruf = feld(w, "EdBeruf", 60));
    zeile("Strasse:", EdStrasse = feld(w, "EdStrasse", 60));
    auto* plzOrt = new QWidget(w);
    auto* h = new QHBoxLayout(plzOrt);
    h->setContentsMargins(0, 0, 0, 0);
    EdPlz = feld(plzOrt, "EdPlz", 10);
    EdPlz->setMaximumWidth(90);
    EdOrt = feld(plzOrt, "EdOrt", 60);
    h->addWidget(EdPlz);
    h->addWidget(EdOrt, 1);
    zeile("PLZ / Ort:", plzOrt);
    zeile("Tel. Privat:", EdPrivTel = feld(w, "EdPrivTel", 30));
    zeile("Mobiltelefon::", EdNatel = feld(w, "EdNatel", 30));
    EdGebDatum = new DateEdit(w);
    EdGebDatum->setObjectName("EdGebDatum");
    EdGebDatum->setPlaceholderText("TT.MM.JJJJ");
    zeile("Geburtsdatum:", EdGebDatum);
    CbZvs = WindowParts::comboBox(w, "CbZvs");
    zeile("Zivilstand:", CbZvs);
    zeile("AHV-Nummer:", EdAhv = feld(w, "EdAhv", 20));
    zeile("Krankenkasse:", EdKk = feld(w, "EdKk", 60));
    zeile("Nationalität:", EdNation = feld(w, "EdNation", 40));
    zeile("Kant.Ref.:Nr:", EdKtRef = feld(w, "EdKtRef", 30));
    zeile("Bewilligung:", EdBewill = feld(w, "EdBewill", 30));
    g->setColumnStretch(1, 1);
    g->setRowStretch(r, 1);
    return rollend(w, "TsPrivat");
}

QWidget* TMabDatDlg::BaueBank()
{
    auto* w = new QWidget;

    auto* g = new QGridLayout(w);
    int r = 0;
    auto zeile = [&](const QString& text, QLineEdit* f) {
        g->addWidget(beschriftung(text, w), r, 0);
        g->addWidget(f, r++, 1);
    };
    zeile("Bank:", EdBank = feld(w, "EdBank", 60));
    zeile("Bankadresse:", EdBankStr = feld(w, "EdBankStr", 60));
    zeile("PLZ und Ort:", EdBankOrt = feld(w, "EdBankOrt", 60));
    zeile("Kontonummer", EdBankKonto = feld(w, "EdBankKonto", 40));
    zeile("IBAN:", EdBankIban = feld(w, "EdBankIban", 40));
    g->setColumnStretch(1, 1);
    g->setRowStretch(r, 1);
    return rollend(w, "TsBank");
}

QWidget* TMabDatDlg::BaueKst()
{
    auto* w = new QWidget;
    w->setObjectName("TsKst");
    auto* l = new QVBoxLayout(w);
    l->setContentsMargins(0, 0, 0, 0);
    SgDat = new StringGrid(9, 2, w);
    SgDat->setObjectName("SgDat");
    SgDat->setFixedRows(1);
    if (DM1) DM1->InitGrid(*SgDat);
    else ApplyStandardGridLook(*SgDat);
    SgDat->setRowSelect(false);
    SgDat->setEditable(true);
    SgDat->setSortOnHeaderClick(false);
    SgDat->setContextMenuPolicy(Qt::CustomContextMenu);
    for (int c = 1; c <= 3; ++c) SgDat->setColSortType(c, StringGrid::SortType::Text);
    SgDat->setCellStyleHook([this](int col, int row, bool, StringGrid::CellStyle& s) {
        if (row < 1) return;
        if (col == 0) {
            s.text = QColor(0, 0, 0, 0);   // the status shows as its image
            s.background = Settings::colorFromStored(15793151);
        } else {
            s.background = palette().color(QPalette::Base);
        }
    });
    l->addWidget(SgDat);

    PmKst = new QMenu(this);
    PmKst->setObjectName("PmKst");
    PmKstNeu = WindowParts::action(PmKst, "PmKstNeu", "Neues Objekt");
    PmKstLoeschen = WindowParts::action(PmKst, "PmKstLoeschen", "Objekt löschen");
    connect(PmKstNeu, &QAction::triggered, this, &TMabDatDlg::KstNeu);
    connect(PmKstLoeschen, &QAction::triggered, this, &TMabDatDlg::KstLoeschen);
    connect(SgDat, &QWidget::customContextMenuRequested, this, [this](const QPoint& p) {
        SetzeBefehle();
        PmKst->popup(SgDat->viewport()->mapToGlobal(p));
    });
    connect(SgDat, &QTableWidget::currentCellChanged, this, [this](int, int, int, int) { SetzeBefehle(); });
    // Sorting by a header takes the number, name or leader; the undo steps no longer fit the rows.
    connect(SgDat, &StringGrid::fixedCellClicked, this, [this](int col, int) {
        if (col < 1 || col > 3) return;
        const bool auf = !(SgDat->sortColumn() == col && SgDat->sortAscending());
        SgDat->sortRows(col, auf);
        m_kstBind->clearUndo();
        UndoStatus();
    });
    return w;
}

void TMabDatDlg::FuelleListen()
{
    if (!DBMab) return;
    auto fuelle = [](QComboBox* cb, zdb::DataSet& ds, const char* key, const std::function<QString(int)>& text) {
        cb->clear();
        if (!ds.isOpen()) ds.open();
        for (int r = 0; r < ds.rowCount(); ++r) cb->addItem(text(r), QVariant(int(ds.value(r, key).toInt())));
    };
    fuelle(CbZrf, DBMab->IBQZrf, "ZRF_ID", [](int r) { return DBMab->IBQZrf.value(r, "ZRF_BEZEICHNUNG").toString(); });
    fuelle(CbAnr, DBMab->IBQAnr, "ANR_ID", [](int r) { return DBMab->IBQAnr.value(r, "ANR_BEZEICHNUNG").toString(); });
    fuelle(CbZvs, DBMab->IBQZvs, "ZVS_ID", [](int r) { return DBMab->IBQZvs.value(r, "ZVS_BEZEICHNUNG").toString(); });
    DBMab->IBQASts.open();
    fuelle(CbSts, DBMab->IBQASts, "STS_ID", [](int r) {
        return TDBMab::StsAnzeige(DBMab->IBQASts.value(r, "STS_NAME").toString(), DBMab->IBQASts.value(r, "STS_ANSATZ"));
    });
}

void TMabDatDlg::BindeFelder()
{
    m_grpBind = std::make_unique<RecordBinding>();
    m_grpBind->setDataSet(&DBMab->IBQGrp);
    m_grpBind->bindText(EdGrpName, "GRP_NAME", 60);
    m_grpBind->setSaver([](zdb::DataSet& ds) {
        return DM1->RunSave([&ds] { ds.applyUpdates(); }, grpWeg(ds.field("GRP_NAME").toString())) ==
               TDM1::SaveResult::Saved;
    });

    m_mabBind = std::make_unique<RecordBinding>();
    m_mabBind->setDataSet(&DBMab->IBQMab);
    m_mabBind->bindText(EdMabName, "MAB_NAME", 60);
    m_mabBind->bindDate(EdEintritt, "MAB_EINTRITT");
    m_mabBind->bindDate(EdAustritt, "MAB_AUSTRITT");
    m_mabBind->bindDate(EdStartZef, "MAB_STARTZEF");
    m_mabBind->bindCheck(CbAktiv, "MAB_AKTIV", QString("1"), QString("0"));
    m_mabBind->bindKeyCombo(CbZrf, "MAB_ZRFID");
    m_mabBind->bindKeyCombo(CbSts, "MAB_STSID");
    m_mabBind->bindKeyCombo(CbAnr, "MAB_ANRID");
    m_mabBind->bindKeyCombo(CbZvs, "MAB_ZVSID");
    m_mabBind->bindDate(EdGebDatum, "MAB_GEBDATUM");
    const std::pair<QLineEdit*, const char*> texte[] = {
        {EdPerNr, "MAB_PERNR"},       {EdAnstellung, "MAB_ANSTELLUNG"}, {EdEmail, "MAB_EMAIL"},
        {EdTel, "MAB_TEL"},           {EdBeruf, "MAB_BERUF"},           {EdStrasse, "MAB_PRIVSTRASSE"},
        {EdPlz, "MAB_PRIVPLZ"},       {EdOrt, "MAB_PRIVORT"},           {EdPrivTel, "MAB_PRIVTEL"},
        {EdNatel, "MAB_NATEL"},       {EdAhv, "MAB_AHVNR"},             {EdKk, "MAB_KK"},
        {EdNation, "MAB_NATION"},     {EdKtRef, "MAB_KTREF"},           {EdBewill, "MAB_BEWILL"},
        {EdBank, "MAB_BANK"},         {EdBankStr, "MAB_BANKSTR"},       {EdBankOrt, "MAB_BANKORT"},
        {EdBankKonto, "MAB_BANKKONTO"}, {EdBankIban, "MAB_BANKIBAN"}};
    for (auto [e, spalte] : texte) m_mabBind->bindText(e, spalte, e->maxLength());
    m_mabBind->setSaver([](zdb::DataSet& ds) {
        return DM1->RunSave([&ds] { ds.applyUpdates(); }, mabWeg(ds.field("MAB_NAME").toString())) ==
               TDM1::SaveResult::Saved;
    });
    connect(m_mabBind.get(), &RecordBinding::fieldEdited, this, [this](const QString& spalte) {
        if (spalte == "MAB_EINTRITT" || spalte == "MAB_AUSTRITT" || spalte == "MAB_STARTZEF") DatumKnoepfe();
    });

    m_ansBind = std::make_unique<GridBinding>(SgAns);
    m_ansBind->setDataSet(&m_store.Anstellungen());
    m_ansBind->setKeyColumn(3);
    m_ansBind->setFirstRow(1);
    m_ansBind->bind(0, "ANS_PROZENT", ValueKind::amount(2, 5));
    m_ansBind->bind(1, "ANS_SDATUM", ValueKind::date());
    m_ansBind->bind(2, "ANS_EDATUM", ValueKind::date());
    m_ansBind->bindComputed("ANS_MABID", ValueKind::integer(), [this](int) { return zdb::Value(m_mabId); });
    m_ansBind->setCanEditHook([](int col, int) { return col >= 0 && col <= 2; });
    m_ansBind->setSaver([](zdb::DataSet& ds) { return DM1->Save(ds); });
    connect(m_ansBind.get(), &GridBinding::cellChanged, this, [this](int, int) {
        PruefeAnstellungen();
        SetzeBefehle();
    });

    m_kstBind = std::make_unique<GridBinding>(SgDat);
    m_kstBind->setDataSet(&DBMab->IBQKst);
    m_kstBind->setKeyColumn(4);
    m_kstBind->setFirstRow(1);
    m_kstBind->bind(1, "KST_NUMMER", ValueKind::text(12), 5);
    m_kstBind->bind(2, "KST_NAME", ValueKind::text(30), 6);
    m_kstBind->bind(3, "KST_LEITER", ValueKind::text(30), 7);
    m_kstBind->setCanEditHook([](int col, int) { return col >= 1 && col <= 3; });
    m_kstBind->setSaver([](zdb::DataSet& ds) {
        return DM1->Save(ds, "Eine Kostenstelle wurde zwischenzeitlich von einem andern Benutzer gelöscht!");
    });
    connect(m_kstBind.get(), &GridBinding::cellChanged, this, &TMabDatDlg::KstZellBearbeitet);
}

// ---------------------------------------------------------------- the tree

int TMabDatDlg::NodeOverlay(const QTreeWidgetItem* n)
{
    return n && n->data(0, RoleOverlay).isValid() ? n->data(0, RoleOverlay).toInt() : -1;
}

void TMabDatDlg::SetzeUeberlagerung(QTreeWidgetItem* n, int overlay)
{
    if (NodeOverlay(n) == overlay) return;
    n->setData(0, RoleOverlay, overlay < 0 ? QVariant() : QVariant(overlay));
    const bool abteilung = NodeKind(n) == KAbteilung;
    n->setIcon(0, Symbol(abteilung ? KAbteilung : KMitarbeiter, overlay));
    n->setToolTip(0, overlay == 1 ? "In Gebrauch: kann nicht gelöscht werden" : QString());
}

QIcon TMabDatDlg::Symbol(int kind, int overlay)
{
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
        CB0->setCurrentIndex(m_modus);
        return;
    }
    m_modus = mode;
    CB0->setCurrentIndex(mode);
    m_gemerkt = nullptr;
    LadeBaum();
}

void TMabDatDlg::SetEhemaligeAnzeigen(bool on)
{
    if (on == m_ehemalige) return;
    if (!DatenSichern(true)) {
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
    PruefeMitarbeiter();
}

void TMabDatDlg::PruefeMitarbeiter()
{
    QList<int> ids;
    QList<QTreeWidgetItem*> mabs;
    for (QTreeWidgetItemIterator it(TV1); *it; ++it) {
        QTreeWidgetItem* n = *it;
        if (NodeKind(n) == KAbteilung)
            SetzeUeberlagerung(n, n->childCount() > 0 || m_verborgen.contains(NodeData(n)) ? 0 : -1);
        else if (NodeKind(n) == KMitarbeiter) {
            ids << NodeData(n);
            mabs << n;
        }
    }
    if (!DM1) return;
    const QSet<int> belegt = m_store.BelegteMitarbeiter(ids);
    for (QTreeWidgetItem* n : mabs) SetzeUeberlagerung(n, belegt.contains(NodeData(n)) ? 1 : -1);
    SetzeBefehle();
}

int TMabDatDlg::MabIdOf(QTreeWidgetItem* n) const
{
    const int k = NodeKind(n);
    return k >= KMitarbeiter && k <= KFerien ? NodeData(n) : -1;
}

// ---------------------------------------------------------------- selection

bool TMabDatDlg::LeaveNode(QTreeWidgetItem*)
{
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
    m_fuellt = true;
    m_mabBind->load();
    m_fuellt = false;
    m_mabId = da ? mabId : -1;
    DatumKnoepfe();
    EmailAussehen();
    return da;
}

void TMabDatDlg::KnotenWeg(QTreeWidgetItem* n, const QString& meldung)
{
    MsgBox::error(meldung, this);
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
    SgDat->setVisible(kind == KKostenstellen);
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
    case KBank: {
        const int id = NodeData(n);
        if (!LadeMitarbeiter(id)) {
            ZeigeLeer("Mitarbeiter ist unbekannt ...");
            break;
        }
        LadeAnstellungen(id);
        const QString name = DBMab->IBQMab.field("MAB_NAME").toString();
        const char* titel = kind == KMitarbeiter  ? "Mitarbeiterdaten \"%1\" bearbeiten ...."
                            : kind == KAnstellung ? "Anstellungsdaten von \"%1\" bearbeiten ...."
                            : kind == KPrivat     ? "Private Daten von \"%1\" bearbeiten ...."
                                                  : "Bankdaten von \"%1\" bearbeiten ....";
        PnlTitel->setText(QString(titel).arg(name));
        PC1->setCurrentWidget(kind == KMitarbeiter  ? TsMitarbeiter
                              : kind == KAnstellung ? TsAnstellung
                              : kind == KPrivat     ? TsPrivat
                                                    : TsBank);
        break;
    }
    case KGleitzeit:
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
        LadeKostenstellen();
        break;
    default:
        MnuNeu->setText("Neu");
        PmNeu->setText("Neu");
        ZeigeLeer("Rootverzeichnis ....");
        break;
    }
    SetzeBefehle();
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
        QTreeWidgetItem* mab = kind == KMitarbeiter ? n : n->parent();
        loeschen = m_mabId > 0 && NodeOverlay(mab) < 0;
        break;
    }
    case KKostenstellen: {
        neu = true;
        const int r = SgDat->currentRow();
        loeschen = r >= 1 && SgDat->cell(0, r) == "0";
        break;
    }
    default: break;
    }
    for (QAction* a : {BtnNeu, MnuNeu, PmNeu}) a->setEnabled(rw && neu);
    for (QAction* a : {BtnLoeschen, MnuLoeschen, PmLoeschen}) a->setEnabled(rw && loeschen);
    const bool ansOk = kind != KAnstellung || !SgAns->isVisible() || PruefeAnstellungen();
    for (QAction* a : {BtnSichern, MnuSichern}) a->setEnabled(rw && ansOk);
    PmKstNeu->setEnabled(rw && kind == KKostenstellen);
    PmKstNeu->setText(kind == KKostenstellen ? "Neue Kostenstelle" : "Neues Objekt");
    const int kr = SgDat->currentRow();
    const bool kstFrei = kind == KKostenstellen && kr >= 1 && SgDat->cell(0, kr) == "0";
    PmKstLoeschen->setEnabled(rw && kstFrei);
    PmKstLoeschen->setText(kstFrei ? "Kostenstelle löschen" : "Objekt löschen");
    const int ar = SgAns->currentRow();
    PmZeileEinfuegen->setEnabled(rw && m_mabId > 0);
    PmPosLoeschen->setEnabled(rw && ar >= 1 && !SgAns->cell(3, ar).isEmpty());
    UndoStatus();
}

// ---------------------------------------------------------------- employee page

void TMabDatDlg::DatumKnoepfe()
{
    const bool rw = !ReadOnly() && m_mabBind->hasRecord();
    BtnEintritt->setEnabled(rw && m_mabBind->value("MAB_EINTRITT").isNull());
    BtnAustritt->setEnabled(rw && m_mabBind->value("MAB_AUSTRITT").isNull());
    BtnStartZef->setEnabled(rw);
}

void TMabDatDlg::EmailAussehen()
{
    const bool link = mailAdresse(EdEmail->text());
    QFont f = EdEmail->font();
    f.setUnderline(link);
    EdEmail->setFont(f);
    QPalette p = EdEmail->palette();
    p.setColor(QPalette::Text, link ? Settings::colorFromStored(16711680) : QColor(Qt::black));
    EdEmail->setPalette(p);
    EdEmail->setCursor(link ? Qt::PointingHandCursor : Qt::IBeamCursor);
}

void TMabDatDlg::EmailOeffnen()
{
    const QString t = EdEmail->text().trimmed();
    if (!mailAdresse(t) || !mailSicher(t)) return;
    QUrl url;
    url.setScheme("mailto");
    url.setPath(t);
    QApplication::setOverrideCursor(Qt::WaitCursor);
    OpenFile(url.toString());
    QApplication::restoreOverrideCursor();
}

void TMabDatDlg::FokusSpaeter(QWidget* w)
{
    QTimer::singleShot(Clock::interval(50), this, [w] {
        if (w) w->setFocus();
    });
}

// ---------------------------------------------------------------- employment periods

void TMabDatDlg::LadeAnstellungen(int mabId)
{
    m_fuellt = true;
    SgAns->clearNormalCells();
    m_store.LadeAnstellungen(mabId);
    m_ansBind->clear();
    const int n = m_store.Anstellungen().rowCount();
    SgAns->setRowCount(1 + std::max(n, 1) + 5);
    SgAns->clearNormalCells();
    if (n == 0) {
        // The usual period of a new employee, stored by the next save on the employment page.
        SgAns->setCell(0, 1, ValueKind::amount(2, 5).display(zdb::Value(Decimal::fromInt(100))));
        SgAns->setCell(1, 1, "01.01.2000");
        SgAns->setCell(2, 1, "31.12.2030");
    } else {
        for (int r = 0; r < n; ++r) m_ansBind->showRow(r + 1, r);
    }
    m_ansBind->touched();
    m_fuellt = false;
    AnsSpaltenBreiten();
    PruefeAnstellungen();
}

void TMabDatDlg::AnsSpaltenBreiten()
{
    // The two dates a third each, the level the rest.
    const int w = std::max(90, SgAns->viewport()->width());
    SgAns->setColWidth(1, w / 3);
    SgAns->setColWidth(2, w / 3);
    SgAns->setColWidth(0, w - 2 * (w / 3));
    for (int c = 3; c < 6; ++c) SgAns->setColWidth(c, 0);
}

bool TMabDatDlg::PruefeAnstellungen()
{
    bool ok = true;
    for (int r = 1; r < SgAns->rowCount(); ++r) {
        const bool pro = !SgAns->cell(0, r).trimmed().isEmpty();
        const bool von = !SgAns->cell(1, r).trimmed().isEmpty();
        const bool bis = !SgAns->cell(2, r).trimmed().isEmpty();
        // A period needs its level and its first day; without a last day it runs on.
        const bool unvollstaendig = (pro || von || bis) && !(pro && von);
        SgAns->setCell(5, r, unvollstaendig ? "1" : QString());
        ok = ok && !unvollstaendig;
    }
    SgAns->viewport()->update();
    return ok;
}

bool TMabDatDlg::AnstellungenOffen() const
{
    return m_mabId > 0 && m_kind == KAnstellung && m_ansBind->isModified() && !ReadOnly();
}

QList<int> TMabDatDlg::BetroffeneJahre(const QList<int>& rows) const
{
    QSet<int> jahre;
    const int erstes = ZefStartJahr > 0 ? ZefStartJahr : 2018;
    const int letztes = ZefEndJahr > 0 ? ZefEndJahr : 2018;
    for (int r : rows) {
        for (bool alt : {true, false}) {
            const zdb::Value v = alt ? m_ansBind->loadedValue(r, 1) : m_ansBind->value(r, 1);
            const zdb::Value b = alt ? m_ansBind->loadedValue(r, 2) : m_ansBind->value(r, 2);
            if (alt && SgAns->cell(3, r).isEmpty()) continue;
            for (int j : MabDatStore::Jahre(v.toDate(), b.toDate(), erstes, letztes)) jahre.insert(j);
        }
    }
    QList<int> l(jahre.begin(), jahre.end());
    std::sort(l.begin(), l.end());
    return l;
}

void TMabDatDlg::GeneriereSollzeiten(const QList<int>& jahre)
{
    if (!DBZef || jahre.isEmpty() || m_mabId <= 0) return;
    const QString perNr = m_store.PerNr(m_mabId);
    if (perNr.trimmed().isEmpty()) return;
    QApplication::setOverrideCursor(Qt::WaitCursor);
    // A number typed just now has no week rows yet: they are made first, as closing would.
    for (int j : jahre)
        if (!DBZef->WochenPerNr(j, perNr)) {
            DBZef->CheckZeitErfassTabellen(false, true);
            break;
        }
    for (int j : jahre) DBZef->SollZeitGenerieren(j, perNr);
    QApplication::restoreOverrideCursor();
}

bool TMabDatDlg::SpeichereAnstellungen()
{
    // New rows that lack their level or first day are not stored.
    for (int r = SgAns->rowCount() - 1; r >= 1; --r)
        if (SgAns->cell(5, r) == "1" && SgAns->cell(3, r).isEmpty()) SgAns->clearRows(r, 1);
    m_ansBind->touched();
    const QList<int> jahre = BetroffeneJahre(m_ansBind->changedRows());
    if (!m_ansBind->save()) return false;
    GeneriereSollzeiten(jahre);
    PruefeAnstellungen();
    return true;
}

void TMabDatDlg::ZeileEinfuegenClick()
{
    if (ReadOnly() || m_mabId <= 0) return;
    const int r = std::max(1, SgAns->currentRow());
    SgAns->insertRows(r, 1);
    m_ansBind->touched();
    PruefeAnstellungen();
    SetzeBefehle();
}

void TMabDatDlg::PositionLoeschenClick()
{
    const int r = SgAns->currentRow();
    if (ReadOnly() || r < 1 || SgAns->cell(3, r).isEmpty()) return;
    const int id = SgAns->cellInt(3, r);
    const QList<int> jahre = BetroffeneJahre({r});
    zdb::DataSet& ds = m_store.Anstellungen();
    if (!ds.locate("ANS_ID", id)) return;
    ds.markDeleted();
    if (!DM1->Save(ds)) {
        ds.cancelUpdates();
        return;
    }
    m_ansBind->forgetKey(id);
    SgAns->removeRows(r, 1);
    m_ansBind->touched();
    GeneriereSollzeiten(jahre);
    PruefeAnstellungen();
    SetzeBefehle();
}

// ---------------------------------------------------------------- saving

bool TMabDatDlg::DatenSichern(bool Fragen)
{
    bool ergebnis = true, speichern = true;
    if (!m_aufbau) TV1->setFocus();
    if (ReadOnly()) return true;
    const bool aufKst = m_kind == KKostenstellen;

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
                m_grpBind->cancel();
            }
        }
    }
    // The employee's name and personnel number.
    if (m_mabId > 0 && m_mabBind->hasRecord() && m_mabBind->isModified()) {
        const int err = m_store.DatTest(m_mabId, EdMabName->text(), EdPerNr->text());
        if (err > 3) {
            speichern = false;
            ergebnis = false;
        } else if (err > 0) {
            speichern = false;
            const QString text = err == 1 ? MabMeldungText(8, EdMabName->text())
                                 : err == 2 ? MabMeldungText(9)
                                            : MabMeldungText(10, EdMabName->text());
            MsgBox::show(MsgBox::Kind::Error, text, MsgBox::Abort | MsgBox::Retry, this);
            const int antwort = DlgErgebnis;
            DlgErgebnis = err;
            if (antwort == MsgBox::mrRetry) {
                ergebnis = false;
                FokusSpaeter(err == 2 ? EdPerNr : EdMabName);
            } else {
                m_mabBind->cancel();
                if (m_kind == KAnstellung) LadeAnstellungen(m_mabId);
            }
        }
    }
    // The cost centres.
    if (aufKst && m_kstGeaendert && !PruefeKstListe()) {
        speichern = false;
        ergebnis = false;
    }

    const bool grp = m_grpId > 0 && m_grpBind->isModified();
    const bool mab = m_mabId > 0 && m_mabBind->isModified();
    const bool ans = AnstellungenOffen();
    const bool kst = aufKst && (m_kstGeaendert || m_kstBind->isModified());
    MabHistFrame* hist = m_kind == KGleitzeit ? FrmGlaz : m_kind == KFerien ? FrmFer : nullptr;
    const bool histOffen = hist && hist->Geaendert();
    if (speichern && (grp || mab || ans || kst || histOffen)) {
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
                    n->setText(0, DBMab->IBQGrp.field("GRP_NAME").toString());
                    if (n == TV1->currentItem())
                        PnlTitel->setText(QString("Name der Abteilung \"%1\" bearbeiten ....").arg(n->text(0)));
                }
            }
        }
        if (mab) {
            if (!speichern) {
                m_mabBind->cancel();
                DatumKnoepfe();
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
        if (ans) {
            if (!speichern) LadeAnstellungen(m_mabId);
            else if (!SpeichereAnstellungen()) ergebnis = false;
        }
        if (kst) {
            if (!speichern) LadeKostenstellen();
            else if (!SpeichereKstListe()) ergebnis = false;
        }
        if (histOffen) {
            if (!speichern) hist->Verwerfen();
            else if (!hist->Speichern()) ergebnis = false;
        }
    }
    if (!aufKst || ergebnis) m_kstGeaendert = false;
    return ergebnis;
}

// ---------------------------------------------------------------- commands

void TMabDatDlg::NeuClick()
{
    if (ReadOnly()) return;
    QTreeWidgetItem* sel = TV1->currentItem();
    const int kind = NodeKind(sel);
    if (kind == KKostenstellen) {
        KstNeu();
        return;
    }
    if (kind != KAbteilungen && kind != KAbteilung) return;
    if (!DatenSichern(true)) return;
    sel = TV1->currentItem();
    if (kind == KAbteilungen) {
        zdb::DataSet& ds = DBMab->IBQGrp;
        ds.append();
        ds.post();
        if (!DM1->Save(ds)) {
            ds.cancelUpdates();
            return;
        }
        const int id = int(ds.field("GRP_ID").toInt());
        QTreeWidgetItem* n =
            MakeNode(sel, ds.field("GRP_NAME").toString(), KAbteilung, id, Symbol(KAbteilung));
        sel->setExpanded(true);
        SelectSilently(n);
        EdGrpName->setFocus();
        EdGrpName->selectAll();
    } else {
        const int grpId = NodeData(sel);
        zdb::DataSet& ds = DBMab->IBQMab;
        {
            zdb::WithoutAfterPost ohne(ds);
            ds.append();
            ds.setField("MAB_GRPID", grpId);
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
        PruefeMitarbeiter();
        EdMabName->setFocus();
        EdMabName->selectAll();
    }
}

void TMabDatDlg::LoeschenClick()
{
    if (ReadOnly()) return;
    QTreeWidgetItem* sel = TV1->currentItem();
    const int kind = NodeKind(sel);
    if (kind == KKostenstellen) {
        KstLoeschen();
        return;
    }
    if (kind == KAbteilung) {
        if (sel->childCount() > 0) return;
        const int id = NodeData(sel);
        const QString name = sel->text(0);
        if (MsgBox::show(MsgBox::Kind::Warning, MabMeldungText(4, name), MsgBox::Yes | MsgBox::No, this) != MsgBox::mrYes)
            return;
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
            LadeBaum();
            return;
        }
        if (r == TDM1::DeleteResult::Failed) return;
        m_grpId = -1;
        QTreeWidgetItem* parent = sel->parent();
        {
            Silent still(this);
            delete sel;
            TV1->setCurrentItem(parent);
        }
        ZeigeKnoten(parent);
        return;
    }
    if (kind == KMitarbeiter) {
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
            PruefeMitarbeiter();
            return;
        }
        if (r == TDM1::DeleteResult::Failed) return;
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
    PmVerschieben->clear();
    QTreeWidgetItem* sel = TV1->currentItem();
    const bool mab = NodeKind(sel) == KMitarbeiter && !ReadOnly();
    QTreeWidgetItem* ordner = FindNode(KAbteilungen);
    if (mab && ordner) {
        PmVerschieben->setTitle(sel->text(0) + " verschieben nach");
        for (int i = 0; i < ordner->childCount(); ++i) {
            QTreeWidgetItem* g = ordner->child(i);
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
    if (!ds.post()) {
        ds.cancelUpdates();
        ds.fetchRow(id);
        if (m_mabId > 0 && m_mabId == id) LadeMitarbeiter(id);
        return;
    }
    {
        Silent still(this);
        const bool gewaehlt = TV1->currentItem() && IsUnder(TV1->currentItem(), mab);
        QTreeWidgetItem* aktuell = TV1->currentItem();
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

void TMabDatDlg::UndoStatus() { BtnUndo->setEnabled(!ReadOnly() && m_kstBind && m_kstBind->canUndo()); }

void TMabDatDlg::UndoClick()
{
    if (!m_kstBind->canUndo()) return;
    m_kstBind->undo();
    m_kstGeaendert = true;
    UndoStatus();
}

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
    if (!DatenSichern(true)) return;
    QTreeWidgetItem* n = TV1->currentItem();
    const int kind = n ? NodeKind(n) : KRoot;
    TPrinterMabDlg d(this);
    d.AnzTyp = m_modus;
    d.AnzIcon = kind;
    d.AnzId = kind >= KAbteilung && kind <= KFerien ? NodeData(n) : 0;
    d.Ausfuehren();
}

// ---------------------------------------------------------------- cost centres

void TMabDatDlg::SetzeKstStatus(int row, const QString& status) { WindowParts::setDeleteState(SgDat, row, status); }

void TMabDatDlg::KstSpaltenBreiten()
{
    const int w = std::max(100, SgDat->viewport()->width());
    SgDat->setColWidth(0, w / 10);
    SgDat->setColWidth(1, w * 20 / 100);
    SgDat->setColWidth(2, w * 35 / 100);
    SgDat->setColWidth(3, std::max(10, w - w / 10 - w * 20 / 100 - w * 35 / 100));
    for (int c = 4; c <= 8; ++c) SgDat->setColWidth(c, 0);
}

void TMabDatDlg::LadeKostenstellen()
{
    QApplication::setOverrideCursor(Qt::WaitCursor);
    zdb::DataSet& ds = DBMab->IBQKst;
    ds.open();
    m_kstBind->clear();
    SgDat->clearNormalCells();
    const QStringList kopf{"", " Nummer", " Name", " Leiter", "", "", "", "", ""};
    for (int c = 0; c < kopf.size(); ++c) SgDat->setCell(c, 0, kopf[c]);
    SgDat->setRowCount(std::max(2, ds.rowCount() + 1));
    SgDat->clearNormalCells();
    for (int r = 0; r < ds.rowCount(); ++r) m_kstBind->showRow(r + 1, r);
    m_kstBind->touched();
    KstSpaltenBreiten();
    PruefeKostenstellen();
    UndoStatus();
    m_kstGeaendert = false;
    SgDat->setSelectedCell(1, 1);
    SetzeBefehle();
    QApplication::restoreOverrideCursor();
}

void TMabDatDlg::PruefeKostenstellen()
{
    if (m_kind != KKostenstellen || !DM1) return;
    QList<int> ids;
    for (int r = 1; r < SgDat->rowCount(); ++r)
        if (SgDat->cellInt(4, r) > 0) ids << SgDat->cellInt(4, r);
    const QSet<int> belegt = m_store.BelegteKostenstellen(ids);
    for (int r = 1; r < SgDat->rowCount(); ++r) {
        const int id = SgDat->cellInt(4, r);
        if (id > 0) SetzeKstStatus(r, belegt.contains(id) ? "1" : "0");
        else if (!SgDat->cell(0, r).isEmpty()) SetzeKstStatus(r, "0");
    }
}

void TMabDatDlg::KstZellBearbeitet()
{
    m_kstGeaendert = true;
    UndoStatus();
}

bool TMabDatDlg::PruefeKstListe()
{
    int fehler = -1;
    QString meldung;
    for (int r = 2; r < SgDat->rowCount() && fehler < 0; ++r)
        for (int v = 1; v < r; ++v)
            if (SgDat->cell(1, r).trimmed() == SgDat->cell(1, v).trimmed()) {
                fehler = r;
                meldung = MabMeldungText(35, SgDat->cell(1, r).trimmed());
                break;
            }
    if (fehler < 0)
        for (int r = 1; r < SgDat->rowCount(); ++r)
            if (SgDat->cell(1, r).trimmed().isEmpty() &&
                (!SgDat->cell(2, r).trimmed().isEmpty() || !SgDat->cell(3, r).trimmed().isEmpty())) {
                fehler = r;
                meldung = MabMeldungText(36);
            }
    if (fehler < 0) return true;
    MsgBox::error(meldung, this);
    SgDat->setSelectedCell(1, fehler);
    FokusSpaeter(SgDat);
    return false;
}

bool TMabDatDlg::SpeichereKstListe()
{
    // A cost centre in use that the user emptied gets its values back instead of going.
    QList<int> geleert;
    for (int r = 1; r < SgDat->rowCount(); ++r)
        if (SgDat->cellInt(4, r) > 0 && SgDat->cell(1, r).trimmed().isEmpty() && SgDat->cell(2, r).trimmed().isEmpty() &&
            SgDat->cell(3, r).trimmed().isEmpty())
            geleert << r;
    if (!geleert.isEmpty()) {
        QList<int> ids;
        for (int r : geleert) ids << SgDat->cellInt(4, r);
        const QSet<int> belegt = m_store.BelegteKostenstellen(ids);
        for (int r : geleert)
            if (belegt.contains(SgDat->cellInt(4, r))) {
                for (int c = 1; c <= 3; ++c) SgDat->setCell(c, r, SgDat->cell(c + 4, r));
                SetzeKstStatus(r, "1");
            }
        m_kstBind->touched();
    }
    if (!m_kstBind->save()) return false;
    LadeKostenstellen();
    return true;
}

void TMabDatDlg::KstNeu()
{
    if (ReadOnly() || NodeKind(TV1->currentItem()) != KKostenstellen) return;
    ToolBar1->setFocus();
    const int r = std::max(1, SgDat->currentRow());
    if (SgDat->rowCount() == 2 && SgDat->cellInt(4, 1) <= 0 && SgDat->cell(1, 1).isEmpty()) {
        SgDat->setSelectedCell(1, 1);
    } else {
        SgDat->insertRows(r, 1);
        SgDat->setSelectedCell(1, r);
    }
    SetzeKstStatus(SgDat->currentRow(), "0");
    m_kstBind->touched();
    m_kstBind->clearUndo();
    UndoStatus();
    SgDat->setFocus();
    SetzeBefehle();
}

void TMabDatDlg::KstLoeschen()
{
    const int r = SgDat->currentRow();
    if (ReadOnly() || r < 1 || SgDat->cell(0, r) == "1") return;
    const int id = SgDat->cellInt(4, r);
    if (id > 0) {
        zdb::DataSet& ds = DBMab->IBQKst;
        if (!ds.fetchRow(id)) {
            MsgBox::error("Die Kostenstelle wurde zwischenzeitlich von einem andern Benutzer gelöscht!", this);
            m_kstBind->forgetKey(id);
        } else {
            if (MsgBox::show(MsgBox::Kind::Warning,
                             MabMeldungText(37, ds.field("KST_NUMMER").toString(), ds.field("KST_NAME").toString()),
                             MsgBox::Yes | MsgBox::No, this) != MsgBox::mrYes)
                return;
            const auto e = DM1->DeleteRow(ds, [id] { return MabDatStore::KostenstelleFrei(id); });
            if (e == TDM1::DeleteResult::InUse) {
                MsgBox::error(AlgMeldungText(2), this);
                SetzeKstStatus(r, "1");
                SetzeBefehle();
                return;
            }
            if (e == TDM1::DeleteResult::Failed) return;
            m_kstBind->forgetKey(id);
        }
    }
    if (SgDat->rowCount() > 2) SgDat->removeRows(r, 1);
    else SgDat->clearRows(1, 1);
    m_kstBind->touched();
    m_kstBind->clearUndo();
    UndoStatus();
    SetzeBefehle();
}

// ---------------------------------------------------------------- flextime and holiday history

MabHistFrame::Zustand TMabDatDlg::HistZustand() const
{
    MabHistFrame::Zustand z;
    z.erstesJahr = ZefStartJahr > 0 ? ZefStartJahr : 2018;
    z.letztesJahr = ZefEndJahr > 0 ? ZefEndJahr : 2018;
    z.heute = DBZef ? DBZef->Jetzt().date() : QDate::currentDate();
    z.alteGesperrt = BtnAlt->isChecked();
    z.inTagen = BtnTage->isChecked();
    z.schreibrecht = !ReadOnly();
    return z;
}

void TMabDatDlg::LadeGleitzeit(int mabId)
{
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
        if (kind >= KMitarbeiter && kind <= KFerien) return QString("%1_MABID=%2").arg(kind).arg(NodeData(n));
        return {};
    }
}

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
        QTreeWidgetItem* n = m_gemerkt ? m_gemerkt : TV1->topLevelItem(0);
        if (n) {
            TV1->scrollToItem(n);
            SelectSilently(n);
        }
    }
    MnuAutoSichern->setChecked(AutoSichern);
    m_ersteAktivierung = false;
    m_aufbau = false;
    PruefeMitarbeiter();
    PruefeKostenstellen();
    QApplication::restoreOverrideCursor();
}

void TMabDatDlg::FormCloseQuery(bool& CanClose)
{
    TV1->setFocus();
    RememberNode();
    CanClose = DatenSichern(true);
    if (!CanClose || !DBZef) return;
    QApplication::setOverrideCursor(Qt::WaitCursor);
    // New personnel numbers get their week rows.
    DBZef->CheckZeitErfassTabellen(false, true);
    QApplication::restoreOverrideCursor();
}

void TMabDatDlg::closeEvent(QCloseEvent* e)
{
    TChildWindow::closeEvent(e);
    if (e->isAccepted()) AktHilfeNr = 1;
}

void TMabDatDlg::resizeEvent(QResizeEvent* e)
{
    TTreeWindow::resizeEvent(e);
    if (!m_aufbau) KstSpaltenBreiten();
}

bool TMabDatDlg::eventFilter(QObject* o, QEvent* e)
{
    if (o == SgAns->viewport() && e->type() == QEvent::Resize) AnsSpaltenBreiten();
    if (o == EdEmail && e->type() == QEvent::MouseButtonDblClick) {
        EmailOeffnen();
        return true;
    }
    // Dragging an employee onto a department moves it there.
    if (o == TV1->viewport() && !ReadOnly()) {
        if (e->type() == QEvent::MouseButtonPress) {
            auto* me = static_cast<QMouseEvent*>(e);
            QTreeWidgetItem* n = TV1->itemAt(me->position().toPoint());
            m_zieh = me->button() == Qt::LeftButton && NodeKind(n) == KMitarbeiter ? n : nullptr;
        } else if (e->type() == QEvent::MouseButtonRelease && m_zieh) {
            auto* me = static_cast<QMouseEvent*>(e);
            QTreeWidgetItem* ziel = TV1->itemAt(me->position().toPoint());
            QTreeWidgetItem* quelle = std::exchange(m_zieh, nullptr);
            if (ziel && ziel != quelle && NodeKind(ziel) == KAbteilung && !IsUnder(ziel, quelle)) {
                VerschiebeMitarbeiter(quelle, ziel, true);
                return true;
            }
        }
    }
    return TTreeWindow::eventFilter(o, e);
}
