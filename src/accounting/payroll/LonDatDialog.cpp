#include "accounting/payroll/LonDatDialog.h"
#include "accounting/payroll/LonDatStore.h"
#include "accounting/payroll/LonDruck.h"
#include "accounting/payroll/LonLohnSeite.h"
#include "core/app/MainForm.h"
#include "core/data/DM1.h"
#include "core/data/DmMabDb.h"
#include "core/data/DmZefDb.h"
#include "core/data/ProfilDatei.h"
#include "core/data/Settings.h"
#include "core/forms/ImageLists.h"
#include "core/forms/EditSet.h"
#include "core/forms/WindowParts.h"
#include "core/messages/MessAlgText.h"
#include "platform/MsgBox.h"
#include "platform/DateEdit.h"
#include "platform/RecordBinding.h"
#include "platform/StringGrid.h"
#include "platform/ValueKind.h"
#include "platform/db/DataSet.h"
#include "platform/db/Database.h"
#include "shared/VarGlobal.h"
#include "core/messages/MessMabText.h"
#include <QtGui/QAction>
#include <QtGui/QCloseEvent>
#include <QtWidgets/QApplication>
#include <QtWidgets/QCheckBox>
#include <QtWidgets/QFormLayout>
#include <QtWidgets/QGridLayout>
#include <QtWidgets/QLabel>
#include <QtWidgets/QLineEdit>
#include <QtWidgets/QMenu>
#include <QtWidgets/QPushButton>
#include <QtWidgets/QScrollArea>
#include <QtWidgets/QStackedWidget>
#include <QtWidgets/QStyle>
#include <QtWidgets/QToolBar>
#include <QtWidgets/QToolButton>
#include <QtWidgets/QTreeWidget>
#include <QtWidgets/QVBoxLayout>
#include <QtCore/QHash>
#include <set>

namespace {

constexpr int kMenNr = 33;

QString datumText(const QDateTime& d) { return d.isValid() ? ValueKind::date().display(d.date()) : QString(); }

QString laufText(const QDateTime& datum, const QString& name) { return datumText(datum) + " " + name; }

QString lonWeg(const QString& name)
{
    return QString("Die Lohndaten von <%1> wurden zwischenzeitlich von einem andern Benutzer gelöscht!").arg(name.left(60));
}
QString laufWeg(const QString& name)
{
    return QString("Der Lohnlauf <%1> wurde zwischenzeitlich von einem andern Benutzer gelöscht!").arg(name.left(60));
}
QString laufGeaendert(const QString& name)
{
    return QString("Der Lohnlauf <%1> wurde zwischenzeitlich von einem andern Benutzer geändert (generiert, zurückgesetzt "
                   "oder abgeschlossen). Die Anzeige wurde aufgefrischt.")
        .arg(name.left(60));
}

// A field of the wage page and the column it edits.
struct Feld {
    QLineEdit* LonLohnSeite::*ed;
    const char* spalte;
    int stellen;   // 0: text
};

const Feld kLohnFelder[] = {
    {&LonLohnSeite::EdMonatslohnT, "MONATSLOHNT", 0}, {&LonLohnSeite::EdStunden, "STUNDEN", 2},
    {&LonLohnSeite::EdStdAnsatz, "STDANSATZ", 2},     {&LonLohnSeite::EdMonatslohn, "MONATSLOHN", 2},
    {&LonLohnSeite::EdZul1T, "ZUL1T", 0},             {&LonLohnSeite::EdZul1, "ZUL1", 2},
    {&LonLohnSeite::EdZul2T, "ZUL2T", 0},             {&LonLohnSeite::EdZul2, "ZUL2", 2},
    {&LonLohnSeite::EdPSpesen, "PSPESEN", 2},         {&LonLohnSeite::EdKZulagen, "KZULAGEN", 2},
    {&LonLohnSeite::EdSpesen, "SPESEN", 2},           {&LonLohnSeite::EdSatzKtg, "ABZPKTG", 3},
    {&LonLohnSeite::EdSatzNbu, "ABZPNBU", 3},         {&LonLohnSeite::EdAbzPk, "ABZBPK", 2},
    {&LonLohnSeite::EdAbz1T, "ABZ1T", 0},             {&LonLohnSeite::EdAbz1, "ABZ1", 2},
    {&LonLohnSeite::EdAbz2T, "ABZ2T", 0},             {&LonLohnSeite::EdAbz2, "ABZ2", 2},
    {&LonLohnSeite::EdBemerkung, "BEMERKUNG", 0},
};

const char* const kSummenSpalten[][2] = {
    {"LGN_SUMLOHN", "Summe ausbezahlter Lohn:"},
    {"LGN_SUMPSPESEN", "Summe ausbezahlter Pauschalspesen:"},
    {"LGN_SUMKZULAGEN", "Summe ausbezahlter Kinderzulagen:"},
    {"LGN_SUMZULAGEN", "Summe ausbezahlter allgemeinen Zulagen:"},
    {"LGN_BRUTTO", "Summe Brutto:"},
    {"LGN_SUMSPESEN", "Summe ausbezahlter Individualspesen:"},
    {"LGN_NETTO", "Summe Netto (Brutto + Individualspesen - Abzüge):"},
    {"LGN_SUMAHV", "Summe Abzug AHV / IV / EO:"},
    {"LGN_SUMALV", "Summe Abzug ALV:"},
    {"LGN_SUMKTG", "Summe Abzug Krankentaggeld:"},
    {"LGN_SUMNBU", "Summe Abzug Nichtbetriebsunfall:"},
    {"LGN_SUMPK", "Summe Abzug Pensionskasse"},
    {"LGN_SUMABZUEGE", "Summe Abzug allg. Abzüge:"},
    {"LGN_SUMALLEABZUEGE", "Summe Abzüge:"},
};

} // namespace

TLonDatDlg::TLonDatDlg(QWidget* owner) : TTreeWindow("LonDatDlg", owner), m_store(std::make_unique<LonDatStore>(DM1->IB1))
{
    SetHilfeNr(54);
    PTreeFaktor = 0.3;
    BuildUi();
    SetCaption("Lohnbuchhaltung");
    setWindowIcon(ILZeltoKlein(kMenNr));
    // The wage rows the tree needs: written only by a user who may write.
    if (!ReadOnly()) DM1->RunSave([this] { m_store->ErgaenzeLohnzeilen(); });
    // The payslips (years of them) are read only when something asks for them: the window reads
    // a payslip by its key.
    for (zdb::DataSet* ds : {&DBMab->IBQLon, &DBMab->IBQLGN})
        if (!ds->isOpen()) ds->open();
    if (!DBMab->IBQLol.isOpen()) DBMab->IBQLol.openLazily();
    BindeLohn();
    BindeLauf();
    PTreeFaktor = 0.3;
    // Ten years of payslips are most of the tree and of its reading: the window shows without
    // them and adds them once it is visible; a search for them adds them at once.
    BaueBaum(false);
    m_gemerkt = RememberedNode();
    InitFonts();
    WindowParts::afterFirstPaint(TV1->viewport(), [this] { AuszahlungenEinfuegen(); });
}

TLonDatDlg::~TLonDatDlg() = default;

QString TLonDatDlg::ZustandsDatei() const { return ProfilDateiMitNummer("LOHN", ".ini"); }

// ---------------------------------------------------------------- building

void TLonDatDlg::BuildUi()
{
    QVBoxLayout* top = WindowLayout();
    using WindowParts::action;
    WindowParts::editSet(BuildEditMenus(top, "Bearbeiten"), this, "Neuer Lohnlauf", MnuLoeschen, ToolBar1, BtnNeu, BtnSichern,
                         BtnLoeschen);
    MnuNeu->setText("&Neuer Lohnlauf");

    BtnHelp = action(ToolBar1, "BtnHelp", QStyle::SP_DialogHelpButton, "Hilfe zum Thema");
    BtnDrucken = action(ToolBar1, "BtnDrucken", QStyle::SP_FileDialogDetailedView, "Daten drucken");
    top->addWidget(ToolBar1);

    WindowParts::TreeSplitNames names;
    names.treePanel = "PTree";
    names.title = "TitelRechts";
    const WindowParts::TreeSplit split = BuildTreeSplit(top, "Übersicht", Settings::colorFromStored(TitelFarbe), names);
    TitelRechts = split.title;
    TitelRechts->setTextFormat(Qt::PlainText);

    TSLeer = new QWidget;
    TSLeer->setObjectName("TSLeer");
    const auto namensSeite = [](const char* seite, const char* feld, const QString& label, QLineEdit*& ed) {
        auto* w = new QWidget;
        w->setObjectName(seite);
        auto* f = new QFormLayout(w);
        ed = new QLineEdit(w);
        ed->setObjectName(feld);
        ed->setReadOnly(true);
        WindowParts::setCreme(ed);
        f->addRow(label, ed);
        return w;
    };
    TSGrp = namensSeite("TSGrp", "EdGrpName", "Abteilung:", EdGrpName);
    TSMab = namensSeite("TSMab", "EdMabName", "Mitarbeiter:", EdMabName);
    TsLohn = new LonLohnSeite(false);
    TsLohn->setObjectName("TsLohn");
    tsAuszahlen = new LonLohnSeite(true);
    tsAuszahlen->setObjectName("tsAuszahlen");
    for (QLineEdit* e : tsAuszahlen->findChildren<QLineEdit*>()) {
        e->setReadOnly(true);
        WindowParts::setCreme(e);
    }
    for (QCheckBox* c : tsAuszahlen->findChildren<QCheckBox*>()) c->setEnabled(false);
    tsLolOffen = BaueLaufSeite();
    for (QWidget* w : {TSLeer, TSGrp, TSMab, static_cast<QWidget*>(TsLohn), tsLolOffen, static_cast<QWidget*>(tsAuszahlen)})
        PC1->addWidget(w);
    TsLohn->BtnSpesen->setEnabled(Settings::text(64).trimmed() == "1");

    PM1 = new QMenu(this);
    PM1->setObjectName("PM1");
    PmNeu = action(PM1, "PmNeu", "Neues Objekt");
    RsLohnlauf = action(PM1, "RsLohnlauf", "Erl. Lohnlauf zurücksetzen");
    PMAusschneiden = action(PM1, "PMAusschneiden", "Löschen");
    PmDrucken = action(PM1, "PmDrucken", "Drucken");

    for (QAction* a : {MnuNeu, BtnNeu, PmNeu}) connect(a, &QAction::triggered, this, &TLonDatDlg::NeuClick);
    for (QAction* a : {MnuSichern, BtnSichern})
        connect(a, &QAction::triggered, this, [this] {
            TV1->setFocus();
            DatenSichern(false);
        });
    for (QAction* a : {MnuLoeschen, BtnLoeschen, PMAusschneiden}) connect(a, &QAction::triggered, this, &TLonDatDlg::LoeschenClick);
    for (QAction* a : {MnuDrucken, BtnDrucken, PmDrucken}) connect(a, &QAction::triggered, this, &TLonDatDlg::DruckenClick);
    connect(BtnHelp, &QAction::triggered, this, &TLonDatDlg::HilfeClick);
    connect(RsLohnlauf, &QAction::triggered, this, &TLonDatDlg::ErledigtRuecksetzenClick);
    KeepTreeShare(Splitter1, split.treePanel, &PTreeFaktor);
    SetTree(TV1);
    connect(TV1, &QWidget::customContextMenuRequested, this, [this](const QPoint& p) {
        SetzeBefehle();
        RsLohnlauf->setVisible(NodeKind(TV1->currentItem()) == KLaufErledigt);
        PM1->popup(TV1->viewport()->mapToGlobal(p));
    });
    if (ReadOnly()) {
        SetFieldsReadOnly(TsLohn);
        SetFieldsReadOnly(tsLolOffen);
    }
}

QWidget* TLonDatDlg::BaueLaufSeite()
{
    // The page scrolls rather than squeezing the tree beside it.
    auto* seite = new QScrollArea;
    seite->setObjectName("tsLolOffen");
    seite->setWidgetResizable(true);
    seite->setFrameShape(QFrame::NoFrame);
    auto* w = new QWidget;
    seite->setWidget(w);
    auto* v = new QVBoxLayout(w);
    auto* kopf = new QGridLayout;
    v->addLayout(kopf);
    const auto feld = [w](const char* name, bool nurLesen) {
        auto* e = new QLineEdit(w);
        e->setObjectName(name);
        if (nurLesen) {
            e->setReadOnly(true);
            WindowParts::setCreme(e);
        }
        return e;
    };
    EdLgnBezeichnung = feld("EdLgnBezeichnung", false);
    EdLgnBezeichnung->setMaxLength(60);
    EdLgnDatum = WindowParts::dateEdit(w, "EdLgnDatum");
    EdLgnDatum->setMaximumWidth(140);
    EdLgnGDatum = feld("EdLgnGDatum", true);
    EdLgnGDatum->setMaximumWidth(120);
    BtnDatum = new QToolButton(w);
    BtnDatum->setObjectName("BtnDatum");
    BtnDatum->setText("...");
    BtnDatum->setToolTip("Aktualles Datum setzen");
    BtnRuecksetzen = new QPushButton("Generierungslauf rücksetzen", w);
    BtnRuecksetzen->setObjectName("BtnRuecksetzen");
    BtnRuecksetzen->setToolTip("Generierungslauf rücksetzen");
    BtnGenerieren = new QPushButton("Lohnabrechnung Generieren", w);
    BtnGenerieren->setObjectName("BtnGenerieren");
    kopf->addWidget(new QLabel("Lohnlaufbezeichnung:", w), 0, 0);
    kopf->addWidget(EdLgnBezeichnung, 0, 1, 1, 3);
    kopf->addWidget(new QLabel("Ausführung am:", w), 1, 0);
    kopf->addWidget(EdLgnDatum, 1, 1);
    kopf->addWidget(BtnDatum, 1, 2, Qt::AlignLeft);
    kopf->addWidget(new QLabel("Generiert am:", w), 2, 0);
    kopf->addWidget(EdLgnGDatum, 2, 1);
    kopf->addWidget(BtnRuecksetzen, 2, 2);
    kopf->addWidget(BtnGenerieren, 2, 3, Qt::AlignLeft);
    kopf->setColumnStretch(3, 1);

    v->addWidget(new QLabel("Mitarbeiterliste:", w));
    SgMab = new StringGrid(4, 2, w);
    SgMab->setObjectName("SgMab");
    SgMab->setFixedRows(1);
    if (DM1) DM1->InitGrid(*SgMab);
    SgMab->setRowTexts(0, {"Anwahl", " Mitarbeiter", " Abteilung", ""});
    SgMab->setColAlignment(0, Qt::AlignCenter);
    SgMab->setColWidth(0, 90);
    SgMab->setColWidth(1, 260);
    SgMab->setColWidth(2, 260);
    SgMab->setColWidth(3, 0);
    SgMab->setCellStyleHook([this](int col, int row, bool, StringGrid::CellStyle& s) {
        if (row < 1) return;
        const bool waehlbar = col == 0 && !ReadOnly() && NodeKind(TV1->currentItem()) == KLaufOffen && EdLgnGDatum->text().isEmpty();
        s.background = waehlbar ? palette().color(QPalette::Base) : WindowParts::creme();
    });
    v->addWidget(SgMab, 1);
    connect(SgMab, &StringGrid::checkBoxClicked, this, &TLonDatDlg::MitgliedGeklickt);

    auto* summen = new QGridLayout;
    v->addLayout(summen);
    int links = 0, rechts = 0;
    for (const auto& s : kSummenSpalten) {
        const QString col = s[0];
        const bool rechtsSpalte = col.contains("SUMAHV") || col.contains("SUMALV") || col.contains("SUMKTG") ||
                                  col.contains("SUMNBU") || col.contains("SUMPK") || col.endsWith("ABZUEGE");
        auto* e = feld(("Ed" + col.mid(4)).toLatin1().constData(), true);
        e->setAlignment(Qt::AlignRight);
        e->setMaximumWidth(130);
        int& r = rechtsSpalte ? rechts : links;
        // Gross and all deductions stand on one line, as do the free deductions and a gap.
        if (col == "LGN_BRUTTO") r = std::max(links, rechts);
        if (col == "LGN_SUMALLEABZUEGE") r = std::max(r, links - 1);
        const int c = rechtsSpalte ? 3 : 0;
        summen->addWidget(new QLabel(s[1], w), r, c);
        summen->addWidget(e, r, c + 1);
        summen->addWidget(new QLabel(MFormat.currencySymbol(), w), r, c + 2);
        ++r;
        Summen.emplace_back(col, e);
    }
    summen->setColumnStretch(6, 1);

    connect(BtnDatum, &QToolButton::clicked, this, &TLonDatDlg::DatumClick);
    connect(BtnGenerieren, &QPushButton::clicked, this, &TLonDatDlg::GenerierenClick);
    connect(BtnRuecksetzen, &QPushButton::clicked, this, &TLonDatDlg::RuecksetzenClick);
    return seite;
}

void TLonDatDlg::BindeLohn()
{
    m_lonBind = std::make_unique<RecordBinding>(this);
    m_lonBind->setDataSet(&DBMab->IBQLon);
    m_lonBind->setSaver([this](zdb::DataSet& ds) { return DM1->Save(ds, lonWeg(EdMabName->text())); });
    // Rates are 0 to 100 %; wages, allowances and flat-rate expenses are never below 0. The
    // individual expenses may be: the expense calculation stores what was paid too much as such.
    static const QStringList kNichtNegativ{"LON_STUNDEN", "LON_STDANSATZ", "LON_MONATSLOHN", "LON_ZUL1",
                                           "LON_ZUL2",    "LON_PSPESEN",   "LON_KZULAGEN"};
    for (const Feld& f : kLohnFelder) {
        QLineEdit* e = TsLohn->*(f.ed);
        const QString col = QString("LON_") + f.spalte;
        if (f.stellen == 0)
            m_lonBind->bindText(e, col, col == "LON_BEMERKUNG" ? 249 : 60);
        else if (f.stellen == 3)
            m_lonBind->bindKind(e, col, ValueKind::percent(3, 9));
        else if (kNichtNegativ.contains(col))
            m_lonBind->bindKind(e, col, ValueKind::amountNotNegative(2, 12));
        else
            m_lonBind->bindDecimal(e, col, 2, 12);
    }
    // The base amounts the page works out go into the row through fields of their own, set only
    // after a change of the user; the shown bases are always computed.
    for (const char* col : {"LON_ANSAHV", "LON_ANSALV", "LON_ANSKTG", "LON_ANSNBU"}) {
        auto* versteckt = new QLineEdit(TsLohn);
        versteckt->setObjectName(QString("Gespeichert_") + col);
        versteckt->hide();
        m_lonBind->bindDecimal(versteckt, col, 2, 12);
    }
    m_lonBind->bindCheck(TsLohn->CbStdMon, "LON_STDMON", 1, 0);
    m_lonBind->bindCheck(TsLohn->CbZul1A, "LON_ZUL1A", 1, 0);
    m_lonBind->bindCheck(TsLohn->CbZul2A, "LON_ZUL2A", 1, 0);
    m_lonBind->setReadOnly(ReadOnly());
    connect(m_lonBind.get(), &RecordBinding::fieldEdited, this, [this](const QString& col) {
        if (col == "LON_STDMON") TsLohn->Stundenlohn(TsLohn->CbStdMon->isChecked(), !ReadOnly());
        BerechneLohn(true);
    });
    connect(TsLohn->BtnSpesen, &QToolButton::clicked, this, &TLonDatDlg::SpesenClick);
}

void TLonDatDlg::BindeLauf()
{
    m_lgnBind = std::make_unique<RecordBinding>(this);
    m_lgnBind->setDataSet(&DBMab->IBQLGN);
    m_lgnBind->setSaver([this](zdb::DataSet& ds) { return DM1->Save(ds, laufWeg(EdLgnBezeichnung->text())); });
    m_lgnBind->bindText(EdLgnBezeichnung, "LGN_BEZEICHNUNG", 60);
    m_lgnBind->bindDate(EdLgnDatum, "LGN_DATUM");
    m_lgnBind->setReadOnly(ReadOnly());
}

QIcon TLonDatDlg::Bild(int kind) const
{
    // Each standard picture is made once: a tree of ten years of payslips has tens of thousands of nodes.
    QStyle::StandardPixmap p = QStyle::SP_FileIcon;
    switch (kind) {
    case KRoot: p = QStyle::SP_DirHomeIcon; break;
    case KAbteilungen:
    case KLaeufe:
    case KPruefung:
    case KErledigt: p = QStyle::SP_DirIcon; break;
    case KAbteilung: p = QStyle::SP_DirClosedIcon; break;
    case KMitarbeiter: p = QStyle::SP_FileDialogInfoView; break;
    case KLohndaten: p = QStyle::SP_FileDialogDetailedView; break;
    case KAuszahlungen: p = QStyle::SP_DialogOpenButton; break;
    default: break;
    }
    return WindowParts::standardIcon(p);
}

QTreeWidgetItem* TLonDatDlg::LaufKnoten(QTreeWidgetItem* unter, int id, const QString& text, int kind, int index)
{
    return MakeNode(unter, text, kind, id, Bild(kind), index);
}

// ---------------------------------------------------------------- the tree

void TLonDatDlg::LadeBaum() { BaueBaum(true); }

void TLonDatDlg::BaueBaum(bool mitAuszahlungen)
{
    Silent still(this);
    QApplication::setOverrideCursor(Qt::WaitCursor);
    TV1->setUpdatesEnabled(false);
    TV1->clear();
    QTreeWidgetItem* root = MakeNode(nullptr, "LOHNBUCHHALTUNG", KRoot, -1, Bild(KRoot));
    TV1->addTopLevelItem(root);
    QTreeWidgetItem* abt = MakeNode(root, "ABTEILUNGEN", KAbteilungen, -1, Bild(KAbteilungen));
    m_auszahlungenFehlen = !mitAuszahlungen;
    for (const LonAbteilung& a : m_store->Abteilungen(mitAuszahlungen)) {
        QTreeWidgetItem* g = MakeNode(abt, a.Name, KAbteilung, a.GrpId, Bild(KAbteilung));
        for (const LonAbteilung::Person& m : a.Mitarbeiter) {
            QTreeWidgetItem* mn = MakeNode(g, m.Name, KMitarbeiter, m.MabId, Bild(KMitarbeiter));
            MakeNode(mn, "Lohndaten", KLohndaten, m.MabId, Bild(KLohndaten));
            QTreeWidgetItem* aus = MakeNode(mn, "Auszahlungen", KAuszahlungen, m.MabId, Bild(KAuszahlungen));
            for (const auto& [lol, bez] : m.Auszahlungen) MakeNode(aus, bez, KLohnzettel, lol, Bild(KLohnzettel));
        }
    }
    QTreeWidgetItem* laeufe = MakeNode(root, "LOHNLÄUFE", KLaeufe, -1, Bild(KLaeufe));
    QTreeWidgetItem* pruefung = MakeNode(laeufe, "In Prüfung", KPruefung, -1, Bild(KPruefung));
    for (const LonLauf& l : m_store->Laeufe(1)) {
        QTreeWidgetItem* ln = LaufKnoten(pruefung, l.LgnId, laufText(l.Datum, l.Bezeichnung), KLaufOffen);
        for (const auto& [lol, name] : l.Lohnzettel) MakeNode(ln, name, KLohnzettel, lol, Bild(KLohnzettel));
    }
    QTreeWidgetItem* erledigt = MakeNode(laeufe, "Erledigt", KErledigt, -1, Bild(KErledigt));
    for (const LonLauf& l : m_store->Laeufe(2)) LaufKnoten(erledigt, l.LgnId, l.Bezeichnung, KLaufErledigt);
    for (QTreeWidgetItem* n : {root, abt, laeufe, pruefung, erledigt}) n->setExpanded(true);
    TV1->setUpdatesEnabled(true);
    QApplication::restoreOverrideCursor();
    MarkNode(root);
}

void TLonDatDlg::AuszahlungenEinfuegen() const
{
    if (!m_auszahlungenFehlen) return;
    // Read first: when the reading fails, the next search tries again.
    const std::vector<LonAuszahlung> auszahlungen = m_store->Auszahlungen();
    m_auszahlungenFehlen = false;
    QHash<int, QTreeWidgetItem*> ordner;   // MAB_ID -> its "Auszahlungen"
    QTreeWidgetItem* abt = FindChild(TV1->topLevelItem(0), KAbteilungen);
    for (int g = 0; abt && g < abt->childCount(); ++g)
        for (int m = 0; m < abt->child(g)->childCount(); ++m)
            if (QTreeWidgetItem* aus = FindChild(abt->child(g)->child(m), KAuszahlungen)) ordner.insert(NodeData(aus), aus);
    QHash<QTreeWidgetItem*, QList<QTreeWidgetItem*>> neu;
    const QIcon bild = Bild(KLohnzettel);
    for (const LonAuszahlung& a : auszahlungen) {
        const auto it = ordner.constFind(a.MabId);
        if (it != ordner.constEnd()) neu[it.value()] << MakeNode(nullptr, a.Bezeichnung, KLohnzettel, a.LolId, bild);
    }
    TV1->setUpdatesEnabled(false);
    for (auto it = neu.cbegin(); it != neu.cend(); ++it) it.key()->addChildren(it.value());
    TV1->setUpdatesEnabled(true);
}

void TLonDatDlg::BuildForFind(int kind, int) const
{
    if (kind == KAuszahlungen || kind == KLohnzettel) AuszahlungenEinfuegen();
}

QString TLonDatDlg::NodeLine(QTreeWidgetItem* n) const
{
    switch (NodeKind(n)) {
    case KRoot: return "0_ROOT";
    case KAbteilungen: return "10_GRPFOLD";
    case KAbteilung: return QString("11_GRPID=%1").arg(NodeData(n));
    case KMitarbeiter:
    case KLohndaten:
    case KAuszahlungen: return QString("%1_MABID=%2").arg(NodeKind(n)).arg(NodeData(n));
    case KLaeufe: return "30_LOLFOLD";
    case KPruefung: return "31_PRUEFUNG";
    case KErledigt: return "32_ERLEDIGT";
    case KLaufOffen:
    case KLaufErledigt: return QString("%1_LGNID=%2").arg(NodeKind(n)).arg(NodeData(n));
    case KLohnzettel: return QString("40_LOLID=%1").arg(NodeData(n));
    default: return {};
    }
}

QTreeWidgetItem* TLonDatDlg::LineNode(const QString& line) const
{
    if (line.startsWith("0_")) return FindNode(KRoot);
    static const std::pair<const char*, int> ordner[] = {
        {"10_GRPFOLD", KAbteilungen}, {"30_LOLFOLD", KLaeufe}, {"31_PRUEFUNG", KPruefung}, {"32_ERLEDIGT", KErledigt}};
    for (const auto& [kopf, kind] : ordner)
        if (line.startsWith(kopf)) return FindNode(kind);
    static const std::pair<const char*, int> mitSchluessel[] = {
        {"11_GRPID=", KAbteilung}, {"12_MABID=", KMitarbeiter}, {"13_MABID=", KLohndaten}, {"14_MABID=", KAuszahlungen},
        {"35_LGNID=", KLaufOffen}, {"36_LGNID=", KLaufErledigt}, {"40_LOLID=", KLohnzettel}};
    for (const auto& [kopf, kind] : mitSchluessel) {
        if (!line.startsWith(kopf)) continue;
        bool ok = false;
        const int key = line.mid(9).trimmed().toInt(&ok);
        return ok ? FindNode(kind, key) : nullptr;
    }
    return nullptr;
}

// ---------------------------------------------------------------- selection

bool TLonDatDlg::LeaveNode(QTreeWidgetItem*)
{
    if (TV1->isVisible()) TV1->setFocus();
    return DatenSichern(true);
}

void TLonDatDlg::ZeigeLeer(const QString& titel)
{
    PC1->setCurrentWidget(TSLeer);
    TitelRechts->setText(titel);
}

void TLonDatDlg::ZeigeKnoten(QTreeWidgetItem* n)
{
    const int kind = NodeKind(n);
    const int id = NodeData(n);
    m_mabLoeschbar = false;
    QString druck;
    switch (kind) {
    case KRoot: ZeigeLeer("Rootverzeichnis ...."); break;
    case KAbteilungen: ZeigeLeer("Abteilungen ...."); break;
    case KAbteilung: {
        const std::optional<QString> name = m_store->AbteilungsName(id);
        if (!name) {
            ZeigeLeer("Abteilung ist unbekannt ...");
            break;
        }
        EdGrpName->setText(*name);
        PC1->setCurrentWidget(TSGrp);
        TitelRechts->setText(QString("Name der Abteilung \"%1\" bearbeiten ....").arg(*name));
        break;
    }
    case KMitarbeiter:
    case KLohndaten: {
        druck = kind == KMitarbeiter ? "Lohnabrechnung pro Mitarbeiter / pro Jahr" : QString();
        const std::optional<QString> gefunden = m_store->MitarbeiterName(id);
        if (!gefunden) {
            ZeigeLeer("Mitarbeiter ist unbekannt ...");
            break;
        }
        const QString name = *gefunden;
        EdMabName->setText(name);
        if (kind == KMitarbeiter) {
            PC1->setCurrentWidget(TSMab);
            TitelRechts->setText(QString("Mitarbeiterdaten \"%1\" bearbeiten ....").arg(name));
            m_mabLoeschbar = !ReadOnly() && DM1->DelTest("MAB_DEL_TST", id);
        } else {
            ZeigeLohn(n);
        }
        break;
    }
    case KAuszahlungen:
        ZeigeLeer(QString("Lohnauszahlungen von \"%1\" sichten ....").arg(n->parent() ? n->parent()->text(0) : QString()));
        break;
    case KLaeufe:
        ZeigeLeer("Lohnläufe");
        druck = "AHV Auszug pro Jalederjahr";
        PmNeu->setText("Neuer Lohnlauf");
        break;
    case KPruefung: ZeigeLeer("Lohnläufe in Prüfung"); break;
    case KErledigt: ZeigeLeer("Abgeschlossene Lohnläufe"); break;
    case KLaufOffen:
    case KLaufErledigt:
        druck = kind == KLaufOffen ? "Lohnabrechnung alle Mitarbeiter" : "Lohnüberweisungsliste";
        ZeigeLauf(n, kind == KLaufOffen);
        break;
    case KLohnzettel:
        druck = "Lohnabrechnung alle Mitarbeiter";
        ZeigeLohnzettel(n);
        break;
    default: ZeigeLeer(QString()); break;
    }
    if (!druck.isEmpty()) {
        BtnDrucken->setToolTip(druck);
        PmDrucken->setText(druck);
    }
    MnuNeu->setText("&Neuer Lohnlauf");
    const int page = PC1->currentWidget() == TsLohn ? 54 : PC1->currentWidget() == tsLolOffen ? 55
                                                      : PC1->currentWidget() == tsAuszahlen ? 56 : 54;
    SetHilfeNr(page);
    SetzeBefehle();
}

void TLonDatDlg::SetzeBefehle()
{
    QTreeWidgetItem* n = TV1->currentItem();
    const int kind = NodeKind(n);
    const bool schreiben = !ReadOnly();
    const bool gefunden = PC1->currentWidget() != TSLeer;
    const bool neu = kind == KAuszahlungen || kind == KLaeufe;
    const bool loeschen = (kind == KLaufOffen) || (kind == KMitarbeiter && m_mabLoeschbar && gefunden);
    bool drucken = false;
    switch (kind) {
    case KMitarbeiter: drucken = true; break;   // also when the employee is unknown
    case KLaeufe: drucken = true; break;
    case KLaufOffen:
    case KLaufErledigt:
    case KLohnzettel: drucken = gefunden; break;
    default: break;
    }
    drucken = drucken && static_cast<bool>(LonDruck::Dialog);
    for (QAction* a : {BtnNeu, MnuNeu, PmNeu}) a->setEnabled(schreiben && neu);
    for (QAction* a : {BtnLoeschen, MnuLoeschen, PMAusschneiden}) a->setEnabled(schreiben && loeschen);
    for (QAction* a : {BtnSichern, MnuSichern}) a->setEnabled(schreiben);
    for (QAction* a : {BtnDrucken, MnuDrucken, PmDrucken}) a->setEnabled(drucken);
    RsLohnlauf->setEnabled(schreiben && kind == KLaufErledigt && gefunden);
}

void TLonDatDlg::ZeigeLohn(QTreeWidgetItem* n)
{
    const int mabId = NodeData(n);
    m_alter = Lohn::AlterAm(m_store->Geburtsdatum(mabId), LonDatStore::Jetzt().date());
    const int lonId = m_store->LonIdVon(mabId);
    if (lonId <= 0 || !m_lonBind->loadByKey(lonId)) {
        ZeigeLeer("Mitarbeiter ist unbekannt ...");
        return;
    }
    PC1->setCurrentWidget(TsLohn);
    TitelRechts->setText(QString("Lohndaten von \"%1\" bearbeiten ....").arg(EdMabName->text()));
    TsLohn->Stundenlohn(TsLohn->CbStdMon->isChecked(), !ReadOnly());
    BerechneLohn(false);
}

void TLonDatDlg::BerechneLohn(bool eingabe)
{
    if (m_rechnet || PC1->currentWidget() != TsLohn || !m_lonBind->hasRecord()) return;
    m_rechnet = true;
    Lohn::Saetze ohne;
    const Lohn::Ergebnis r = Lohn::Berechne(TsLohn->Eingabe(), m_alter.value_or(Lohn::Alter::Normal), m_saetze ? *m_saetze : ohne);
    const bool stdMon = TsLohn->CbStdMon->isChecked();
    const auto anders = [this](const char* col, const Decimal& d) {
        const zdb::Value alt = m_lonBind->value(col);
        return alt.isNull() || alt.toDecimal(2) != d;
    };
    // Paid by the hour, the monthly wage is hours x rate: shown, and a row that holds another
    // (none yet, or hours changed elsewhere) takes it, with its base amounts, as a change to save.
    bool lohnNeu = false;
    if (stdMon && anders("LON_MONATSLOHN", r.monatsLohn)) {
        if (ReadOnly()) {
            const QSignalBlocker still(TsLohn->EdMonatslohn);
            TsLohn->EdMonatslohn->setText(ValueKind::amount(2).display(r.monatsLohn));
        } else {
            m_lonBind->setValue("LON_MONATSLOHN", r.monatsLohn);
            lohnNeu = true;
        }
    }
    // Otherwise only a change of the user writes the base amounts into the wage row: what the
    // page works out on showing a row leaves them as stored. Without a birth date there are none.
    if ((eingabe || lohnNeu) && !ReadOnly() && m_alter) {
        for (const auto& [col, d] : {std::pair{"LON_ANSAHV", r.ansAhv}, {"LON_ANSALV", r.ansAlv}, {"LON_ANSKTG", r.ansKtg},
                                     {"LON_ANSNBU", r.ansNbu}})
            if (anders(col, d)) m_lonBind->setValue(col, d);
    }
    if (!m_alter) {
        TsLohn->ZeigeErgebnis(r, std::nullopt, Lohn::OhneGeburtsdatumText(EdMabName->text()));
        for (QLineEdit* e : {TsLohn->EdAnsAhv, TsLohn->EdAnsAlv, TsLohn->EdAnsKtg, TsLohn->EdAnsNbu}) e->setText("--");
    } else {
        TsLohn->ZeigeErgebnis(r, m_saetze, m_saetze ? QString() : m_satzFehler);
    }
    TsLohn->PruefeTitel();
    m_rechnet = false;
}

void TLonDatDlg::ZeigeLauf(QTreeWidgetItem* n, bool offen)
{
    const int id = NodeData(n);
    if (!m_lgnBind->loadByKey(id)) {
        ZeigeLeer("Unbekannt");
        return;
    }
    PC1->setCurrentWidget(tsLolOffen);
    TitelRechts->setText(QString(offen ? "Lohnlauf \"%1\" bearbeiten ...." : "Lohnlauf \"%1\" sichten").arg(n->text(0)));
    const bool schreiben = offen && !ReadOnly();
    m_lgnBind->setReadOnly(!schreiben);
    for (QLineEdit* e : {EdLgnBezeichnung, static_cast<QLineEdit*>(EdLgnDatum)}) {
        if (schreiben)
            e->setPalette(QPalette());
        else
            WindowParts::setCreme(e);
    }
    ZeigeSummen();
    LadeMitarbeiterListe();
}

void TLonDatDlg::ZeigeSummen()
{
    const zdb::DataSet& ds = DBMab->IBQLGN;
    const zdb::Value g = ds.field("LGN_GDATUM");
    EdLgnGDatum->setText(datumText(g.toDateTime()));
    for (const auto& [col, e] : Summen) {
        const zdb::Value v = ds.field(col);
        const bool strich = col != "LGN_SUMPSPESEN" && col != "LGN_SUMKZULAGEN" && col != "LGN_SUMZULAGEN" &&
                            col != "LGN_BRUTTO" && col != "LGN_SUMSPESEN" && col != "LGN_NETTO";
        e->setText(v.isNull() ? (strich ? QString("--") : QString()) : LonLohnSeite::Betrag(v.toDecimal(2)));
    }
    const bool offen = NodeKind(TV1->currentItem()) == KLaufOffen && !ReadOnly();
    const bool generiert = !g.isNull();
    BtnDatum->setEnabled(offen);
    BtnGenerieren->setEnabled(offen && !generiert);
    BtnRuecksetzen->setEnabled(offen && generiert && ds.field("LGN_STATUS").toInt() != 2);
}

void TLonDatDlg::LadeMitarbeiterListe()
{
    const int id = NodeData(TV1->currentItem());
    const std::vector<LonMitglied> l = m_store->Mitglieder(id);
    SgMab->clearNormalCells();
    if (l.empty()) {
        SgMab->setRowCount(2);
        SgMab->setEmptyHiddenRow();
        return;
    }
    SgMab->setRowCount(int(l.size()) + 1);
    int r = 1;
    for (const LonMitglied& m : l) {
        SgMab->setRowHeight(r, SgMab->defaultRowHeight());
        SgMab->addCheckBox(0, r, m.Angewaehlt);
        SgMab->setCell(1, r, m.Name);
        SgMab->setCell(2, r, m.Abteilung);
        SgMab->setCellInt(3, r, m.MabId);
        ++r;
    }
}

void TLonDatDlg::MitgliedGeklickt(int col, int row, bool an)
{
    const int mab = SgMab->cellInt(3, row);
    const int lgn = NodeData(TV1->currentItem());
    const bool erlaubt = col == 0 && row >= 1 && mab > 0 && !ReadOnly() && NodeKind(TV1->currentItem()) == KLaufOffen &&
                         EdLgnGDatum->text().isEmpty();
    if (!erlaubt) {
        SgMab->setChecked(col, row, !an);
        return;
    }
    bool ok = false;
    if (DM1->RunSave([&] { ok = m_store->SetzeMitglied(lgn, mab, an); }) != TDM1::SaveResult::Saved) {
        SgMab->setChecked(col, row, !an);
        return;
    }
    if (!ok) {
        // Generated, completed or deleted elsewhere meanwhile: the page shows how it is now.
        MsgBox::error(laufGeaendert(EdLgnBezeichnung->text()), this);
        SelectSilently(TV1->currentItem());
    }
}

void TLonDatDlg::ZeigeLohnzettel(QTreeWidgetItem* n)
{
    const LonDatStore::Zeile z = m_store->LohnzettelZeile(NodeData(n));
    if (!z.da) {
        ZeigeLeer("Unbekannt");
        return;
    }
    PC1->setCurrentWidget(tsAuszahlen);
    TitelRechts->setText(QString("Lohnlauf \"%1\" sichten").arg(n->text(0)));
    LonLohnSeite* s = tsAuszahlen;
    for (const Feld& f : kLohnFelder) {
        const zdb::Value v = z.wert(QString("LOL_") + f.spalte);
        (s->*(f.ed))->setText(f.stellen == 0 ? v.toString() : v.isNull() ? QString() : ValueKind::numberText(v.toDecimal(f.stellen), f.stellen));
    }
    s->CbStdMon->setChecked(z.wert("LOL_STDMON").toInt() == 1);
    s->CbZul1A->setChecked(z.wert("LOL_ZUL1A").toInt() == 1);
    s->CbZul2A->setChecked(z.wert("LOL_ZUL2A").toInt() == 1);
    s->Stundenlohn(s->CbStdMon->isChecked(), false);
    const auto betrag = [&](const char* col) { return LonLohnSeite::Betrag(z.wert(col).toDecimal(2)); };
    s->EdBrutto->setText(betrag("LOL_BRUTTOLOHN"));
    s->EdAnsAhv->setText(betrag("LOL_ANSAHV"));
    s->EdAnsAlv->setText(betrag("LOL_ANSALV"));
    s->EdAnsKtg->setText(betrag("LOL_ANSKTG"));
    s->EdAnsNbu->setText(betrag("LOL_ANSNBU"));
    s->EdSatzAhv->setText(ValueKind::numberText(z.wert("LOL_ABZPAHV").toDecimal(3), 3));
    s->EdSatzAlv->setText(ValueKind::numberText(z.wert("LOL_ABZPALV").toDecimal(3), 3));
    s->EdAbzAhv->setText(betrag("LOL_ABZBAHV"));
    s->EdAbzAlv->setText(betrag("LOL_ABZBALV"));
    s->EdAbzKtg->setText(betrag("LOL_ABZBKTG"));
    s->EdAbzNbu->setText(betrag("LOL_ABZBNBU"));
    s->EdAbzuege->setText(betrag("LOL_ABZUEGE"));
    s->EdNetto->setText(betrag("LOL_NETTOLOHN"));
    const zdb::Value status = z.wert("LOL_FERIENSTATUS");
    s->EdFerienDatum->setText(datumText(z.wert("LOL_FERIENSALDODATUM").toDateTime()));
    s->EdFerienSaldo->setText(!status.isNull() ? status.toString()
                              : z.wert("LOL_FERIENSALDO").isNull() ? QString()
                                                                   : ValueKind::numberText(z.wert("LOL_FERIENSALDO").toDecimal(2), 2));
    s->LblHinweis->hide();
    s->PruefeTitel();
}

// ---------------------------------------------------------------- saving

bool TLonDatDlg::DatenSichern(bool Fragen)
{
    if (TV1->isVisible()) TV1->setFocus();
    const bool lon = m_lonBind->isModified(), lgn = m_lgnBind->isModified();
    if (!lon && !lgn) return true;
    if (ReadOnly()) {
        m_lonBind->cancel();
        m_lgnBind->cancel();
        return true;
    }
    if (Fragen && !AutoSichern &&
        MsgBox::show(MsgBox::Kind::Confirmation, AlgMeldungText(10), MsgBox::Yes | MsgBox::No, this) != MsgBox::mrYes) {
        m_lonBind->cancel();
        m_lgnBind->cancel();
        if (PC1->currentWidget() == TsLohn) BerechneLohn(false);
        return true;
    }
    if (lon && !m_lonBind->save()) return false;
    if (lgn) {
        if (!m_lgnBind->save()) return false;
        // The node of the run shows its date and name as stored now (another workstation may
        // have changed the one this one did not).
        const int id = int(m_lgnBind->key().toInt());
        const LonDatStore::LaufStand st = m_store->Stand(id);
        for (QTreeWidgetItem* n = FindNode(KLaufOffen, id); n && st.da; n = nullptr) n->setText(0, laufText(st.datum, st.bezeichnung));
    }
    return true;
}

// ---------------------------------------------------------------- commands

void TLonDatDlg::NeuClick()
{
    const int kind = NodeKind(TV1->currentItem());
    if (ReadOnly() || (kind != KLaeufe && kind != KAuszahlungen)) return;
    if (!DatenSichern(true)) return;
    std::set<int> bekannt;
    if (QTreeWidgetItem* p = FindNode(KPruefung))
        for (int i = 0; i < p->childCount(); ++i) bekannt.insert(NodeData(p->child(i)));
    LonNeuerLauf neu;
    const QDateTime jetzt = LonDatStore::Jetzt();
    QApplication::setOverrideCursor(Qt::WaitCursor);
    const TDM1::SaveResult r = DM1->RunSave([&] { neu = m_store->NeuerLaufEinmal(jetzt, bekannt); });
    QApplication::restoreOverrideCursor();
    if (r != TDM1::SaveResult::Saved) return;
    if (neu.AndererBeschaeftigt) {
        MsgBox::error("Ein anderer Arbeitsplatz legt eben einen neuen Lohnlauf an. Es wurde kein Lohnlauf angelegt; "
                      "bitte in einem Moment nachsehen, ob er unter \"In Prüfung\" steht.",
                      this);
        return;
    }
    if (neu.VonAnderem) {
        // The tree shows the runs as they are now, with the other workstation's new one selected.
        LadeBaum();
        QTreeWidgetItem* n = FindNode(KLaufOffen, neu.LgnId);
        const QString name = n ? n->text(0) : QString();
        MsgBox::info(QString("Ein anderer Arbeitsplatz hat soeben den Lohnlauf <%1> angelegt. Er wird angezeigt; es wurde "
                             "kein weiterer angelegt. Für einen weiteren Lohnlauf nochmals \"Neuer Lohnlauf\" wählen.")
                         .arg(name.left(60)),
                     this);
        if (n) {
            for (QTreeWidgetItem* p = n->parent(); p; p = p->parent()) p->setExpanded(true);
            SelectSilently(n);
        }
        return;
    }
    const int id = neu.LgnId;
    QTreeWidgetItem* pruefung = FindNode(KPruefung);
    if (!pruefung) return;
    // The newest run stands first, as the tree lists runs by date, latest first.
    QTreeWidgetItem* n = LaufKnoten(pruefung, id, laufText(jetzt, "Monatslauf"), KLaufOffen, 0);
    pruefung->setExpanded(true);
    SelectSilently(n);
}

void TLonDatDlg::LoeschenClick()
{
    QTreeWidgetItem* sel = TV1->currentItem();
    const int kind = NodeKind(sel);
    const int id = NodeData(sel);
    if (ReadOnly() || !sel) return;
    if (kind == KLaufOffen) {
        const QString name = sel->text(0);
        if (MsgBox::show(MsgBox::Kind::Warning, MabMeldungText(50, name), MsgBox::Yes | MsgBox::No, this) != MsgBox::mrYes) return;
        m_lgnBind->cancel();
        bool ok = false;
        if (DM1->RunSave([&] { ok = m_store->LoescheLauf(id); }) != TDM1::SaveResult::Saved) return;
        if (!ok) {
            const LonDatStore::LaufStand st = m_store->Stand(id);
            MsgBox::error(st.da ? laufGeaendert(name) : laufWeg(name), this);
            if (st.da) {
                LadeBaum();
                SelectSilently(FindNode(st.status == 2 ? KLaufErledigt : KLaufOffen, id));
                return;
            }
        }
        DBMab->IBQLGN.refresh();
        EntferneKnoten(sel);
        return;
    }
    if (kind == KMitarbeiter && m_mabLoeschbar) {
        const QString name = EdMabName->text();
        if (MsgBox::show(MsgBox::Kind::Warning, MabMeldungText(11, name), MsgBox::Yes | MsgBox::No, this) != MsgBox::mrYes) return;
        zdb::DataSet& ds = DBMab->IBQMab;
        const QString weg = QString("Der Mitarbeiter <%1> wurde zwischenzeitlich von einem andern Benutzer gelöscht!").arg(name.left(60));
        if (!ds.fetchRow(id)) {
            MsgBox::error(weg, this);
            EntferneKnoten(sel);
            return;
        }
        // The wage row goes with the employee (the schema cascades), in the same unit.
        const auto r = DM1->DeleteRow(ds, [id] { return DM1->DelTest("MAB_DEL_TST", id, &DM1->IB1); }, weg);
        if (r == TDM1::DeleteResult::InUse) {
            MsgBox::error(AlgMeldungText(2), this);
            m_mabLoeschbar = false;
            SetzeBefehle();
            return;
        }
        if (r == TDM1::DeleteResult::Failed) return;
        DBMab->IBQAMab.open();
        if (!DBMab->IBQLon.hasPendingUpdates()) DBMab->IBQLon.refresh();
        EntferneKnoten(sel);
    }
}

void TLonDatDlg::EntferneKnoten(QTreeWidgetItem* n)
{
    QTreeWidgetItem* parent = n->parent();
    {
        Silent still(this);
        delete n;
        if (parent) TV1->setCurrentItem(parent);
    }
    ZeigeKnoten(parent);
}

void TLonDatDlg::DatumClick()
{
    if (ReadOnly() || NodeKind(TV1->currentItem()) != KLaufOffen) return;
    m_lgnBind->setValue("LGN_DATUM", LonDatStore::Jetzt());
}

void TLonDatDlg::SpesenClick()
{
    if (ReadOnly() || PC1->currentWidget() != TsLohn || !m_lonBind->hasRecord()) return;
    const int mabId = NodeData(TV1->currentItem());
    QApplication::setOverrideCursor(Qt::WaitCursor);
    const Decimal offen = m_store->OffeneSpesen(mabId, LonDatStore::Jetzt());
    QApplication::restoreOverrideCursor();
    m_lonBind->setValue("LON_SPESEN", offen);
    BerechneLohn(true);
}

void TLonDatDlg::GenerierenClick()
{
    QTreeWidgetItem* lauf = TV1->currentItem();
    if (ReadOnly() || NodeKind(lauf) != KLaufOffen) return;
    ToolBar1->setFocus();
    if (!DatenSichern(true)) return;
    QString fehler;
    const std::optional<Lohn::Saetze> saetze = Lohn::LiesSaetze(&fehler);
    if (!saetze) {
        MsgBox::error(fehler, this);
        return;
    }
    const int id = NodeData(lauf);
    const QString name = EdLgnBezeichnung->text();
    LonGeneriert g;
    QApplication::setOverrideCursor(Qt::WaitCursor);
    const TDM1::SaveResult r = DM1->RunSave([&] { g = m_store->Generiere(id, *saetze, LonDatStore::Jetzt()); });
    QApplication::restoreOverrideCursor();
    if (r != TDM1::SaveResult::Saved) return;
    if (!g.OhneGeburtsdatum.isEmpty()) {
        // Nothing was generated: the run stays as it was.
        QStringList namen;
        for (const QString& n : g.OhneGeburtsdatum) namen << n.left(60);
        MsgBox::error(QString("Der Lohnlauf <%1> wurde nicht generiert: für folgende Mitarbeiter ist kein Geburtsdatum erfasst, "
                              "ohne das keine Abzüge berechnet werden können. Bitte das Geburtsdatum im Mitarbeiterfenster "
                              "eintragen und dann nochmals generieren.\n\n%2")
                          .arg(name.left(60), namen.join("\n")),
                      this);
        return;
    }
    if (g.AndererGeneriert) {
        MsgBox::error(QString("Der Lohnlauf <%1> wird eben an einem anderen Arbeitsplatz generiert. Bitte den Lohnlauf "
                              "in einem Moment nochmals anwählen: dann zeigt er dessen Lohnabrechnungen.")
                          .arg(name.left(60)),
                      this);
        return;
    }
    if (g.LaufFehlt || g.SchonGeneriert) {
        const LonDatStore::LaufStand st = m_store->Stand(id);
        MsgBox::error(g.LaufFehlt           ? laufWeg(name)
                      : st.da && st.status == 1 && st.generiert
                          ? QString("Der Lohnlauf <%1> wurde inzwischen an einem anderen Arbeitsplatz generiert. "
                                    "Seine Lohnabrechnungen werden angezeigt.")
                                .arg(name.left(60))
                          : laufGeaendert(name),
                      this);
        if (g.LaufFehlt) {
            DBMab->IBQLGN.refresh();
            EntferneKnoten(lauf);
            return;
        }
        qDeleteAll(lauf->takeChildren());
        for (const LonDatStore::Zettel& z : m_store->Lohnzettel(id)) MakeNode(lauf, z.Name, KLohnzettel, z.LolId, Bild(KLohnzettel));
        SelectSilently(lauf);
        return;
    }
    qDeleteAll(lauf->takeChildren());
    for (const auto& [lol, mab] : g.Lohnzettel) MakeNode(lauf, mab, KLohnzettel, lol, Bild(KLohnzettel));
    lauf->setExpanded(true);
    SelectSilently(lauf);
    if (!g.Uebergangen.empty()) {
        QStringList zeilen;
        for (const LonUebergangen& u : g.Uebergangen) zeilen << QString("%1: %2").arg(u.Name.left(60), u.Grund);
        MsgBox::info("Folgende Mitarbeiter des Lohnlaufs haben keine Lohnabrechnung erhalten:\n\n" + zeilen.join("\n"), this);
    }
}

void TLonDatDlg::RuecksetzenClick()
{
    QTreeWidgetItem* lauf = TV1->currentItem();
    if (ReadOnly() || NodeKind(lauf) != KLaufOffen) return;
    if (MsgBox::show(MsgBox::Kind::Warning, MabMeldungText(51), MsgBox::Yes | MsgBox::No, this) != MsgBox::mrYes) return;
    if (!DatenSichern(false)) return;
    const int id = NodeData(lauf);
    bool ok = false;
    if (DM1->RunSave([&] { ok = m_store->SetzeGenerierungZurueck(id); }) != TDM1::SaveResult::Saved) return;
    if (!ok) MsgBox::error(laufGeaendert(EdLgnBezeichnung->text()), this);
    qDeleteAll(lauf->takeChildren());
    for (const LonDatStore::Zettel& z : m_store->Lohnzettel(id)) MakeNode(lauf, z.Name, KLohnzettel, z.LolId, Bild(KLohnzettel));
    SelectSilently(lauf);
}

void TLonDatDlg::ErledigtRuecksetzenClick()
{
    QTreeWidgetItem* lauf = TV1->currentItem();
    if (ReadOnly() || NodeKind(lauf) != KLaufErledigt) return;
    if (MsgBox::show(MsgBox::Kind::Warning, MabMeldungText(52), MsgBox::Yes | MsgBox::No, this) != MsgBox::mrYes) return;
    if (!DatenSichern(true)) return;
    const int id = NodeData(lauf);
    bool ok = false;
    if (DM1->RunSave([&] { ok = m_store->SetzeErledigtZurueck(id); }) != TDM1::SaveResult::Saved) return;
    const LonDatStore::LaufStand st = m_store->Stand(id);
    if (!ok) {
        MsgBox::error(st.da ? laufGeaendert(lauf->text(0)) : laufWeg(lauf->text(0)), this);
        if (!st.da) {
            EntferneKnoten(lauf);
            return;
        }
        if (st.status != 1) return;
    }
    const std::vector<LonDatStore::Zettel> zettel = m_store->Lohnzettel(id);
    QTreeWidgetItem* pruefung = FindNode(KPruefung);
    {
        Silent still(this);
        for (const LonDatStore::Zettel& z : zettel)
            for (QTreeWidgetItem* aus = FindNode(KAuszahlungen, z.MabId); aus; aus = nullptr)
                for (int i = aus->childCount() - 1; i >= 0; --i)
                    if (NodeData(aus->child(i)) == z.LolId) delete aus->child(i);
        if (!pruefung) return;
        lauf->parent()->removeChild(lauf);
        pruefung->addChild(lauf);
        lauf->setData(0, RoleKind, int(KLaufOffen));
        lauf->setText(0, laufText(st.datum, st.bezeichnung));
        for (const LonDatStore::Zettel& z : zettel) MakeNode(lauf, z.Name, KLohnzettel, z.LolId, Bild(KLohnzettel));
        pruefung->setExpanded(true);
    }
    DBMab->IBQLGN.refresh();
    SelectSilently(lauf);
}

void TLonDatDlg::DruckenClick()
{
    QTreeWidgetItem* n = TV1->currentItem();
    if (!n || !LonDruck::Dialog) return;
    ToolBar1->setFocus();
    if (!DatenSichern(true)) return;
    LonDruckAuftrag a;
    a.Kind = NodeKind(n);
    switch (a.Kind) {
    case KMitarbeiter: a.MabId = NodeData(n); break;
    case KLaeufe: break;
    case KLaufOffen:
    case KLaufErledigt: a.LgnId = NodeData(n); break;
    case KLohnzettel:
        a.LolId = NodeData(n);
        a.LgnId = m_store->LaufVon(a.LolId);
        break;
    default: return;
    }
    LonDruck::Dialog(this, a);
    if (a.Kind == KLaufOffen && m_store->Stand(a.LgnId).status == 2) LaufVerschiebenNachDruck(n);
}

// The whole run was printed and so completed: it moves under "Erledigt", its payslips under
// their employees' "Auszahlungen".
void TLonDatDlg::LaufVerschiebenNachDruck(QTreeWidgetItem* lauf)
{
    const int id = NodeData(lauf);
    const LonDatStore::LaufStand st = m_store->Stand(id);
    QTreeWidgetItem* erledigt = FindNode(KErledigt);
    {
        Silent still(this);
        for (const LonDatStore::Zettel& z : m_store->Lohnzettel(id)) {
            QTreeWidgetItem* aus = FindNode(KAuszahlungen, z.MabId);
            if (aus) MakeNode(aus, st.bezeichnung, KLohnzettel, z.LolId, Bild(KLohnzettel), 0);
        }
        qDeleteAll(lauf->takeChildren());
        if (!erledigt) return;
        lauf->parent()->removeChild(lauf);
        erledigt->insertChild(0, lauf);
        lauf->setData(0, RoleKind, int(KLaufErledigt));
        lauf->setText(0, st.bezeichnung);
        erledigt->setExpanded(true);
    }
    DBMab->IBQLGN.refresh();
    SelectSilently(lauf);
}

void TLonDatDlg::HilfeClick()
{
    AktHilfeNr = HilfeNr();
    if (MainForm) MainForm->HilfethemenClick();
}

// ---------------------------------------------------------------- window

void TLonDatDlg::FormActivate()
{
    TChildWindow::FormActivate();
    m_saetze = Lohn::LiesSaetze(&m_satzFehler);
    if (m_ersteAktivierung) {
        QTreeWidgetItem* n = m_gemerkt ? m_gemerkt : TV1->topLevelItem(0);
        if (n) {
            for (QTreeWidgetItem* p = n->parent(); p; p = p->parent()) p->setExpanded(true);
            TV1->scrollToItem(n);
            SelectSilently(n);
        }
        m_ersteAktivierung = false;
    } else if (PC1->currentWidget() == TsLohn) {
        BerechneLohn(false);
    }
    MnuAutoSichern->setChecked(AutoSichern);
    QApplication::restoreOverrideCursor();
}

// New personnel numbers get their week rows.
void TLonDatDlg::NachDemSchliessen()
{
    if (DBZef) DBZef->CheckZeitErfassTabellen(false, true);
}
