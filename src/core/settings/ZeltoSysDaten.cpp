/*
 * Builds the settings dialog in code, fills it from a ZelToSysStore and hands the edits back to
 * that store as one save. The constructor creates the ten pages, loads the store, fills fields and
 * grids and then takes a snapshot of the settings as the fields show them; a save compares with it
 * to mark what the user changed. Setting fields are kept in a map by setting number, so loading,
 * collecting and locking run over lists of numbers. Both grids edit datasets owned by the store,
 * and their checks together decide whether the save button is enabled. Until the first show
 * m_laden holds back the checks started by cell edits.
 */
#include "core/settings/ZeltoSysDaten.h"
#include "core/data/DmZefDb.h"
#include "platform/db/Columns.h"
#include "core/app/MainForm.h"
#include "core/data/DM1.h"
#include "core/data/DmMabDb.h"
#include "core/data/Nummern.h"
#include "core/forms/ChildWindow.h"
#include "core/forms/FmBldDialog.h"
#include "core/forms/ImageLists.h"
#include "core/forms/WindowParts.h"
#include "core/messages/MessAlgText.h"
#include "core/settings/SysGknFrame.h"
#include "core/settings/ZelToSysStore.h"
#include "platform/GridBinding.h"
#include "platform/MsgBox.h"
#include "platform/StringGrid.h"
#include "platform/db/DataSet.h"
#include "platform/db/DbError.h"
#include "platform/ValueKind.h"
#include "shared/VarGlobal.h"
#include <QtCore/QDir>
#include <algorithm>
#include <QtGui/QAction>
#include <QtGui/QKeyEvent>
#include <QtGui/QPixmap>
#include <QtWidgets/QComboBox>
#include <QtWidgets/QGridLayout>
#include <QtWidgets/QHBoxLayout>
#include <QtWidgets/QLabel>
#include <QtWidgets/QLineEdit>
#include <QtWidgets/QMenu>
#include <QtWidgets/QPushButton>
#include <QtWidgets/QTabBar>
#include <QtWidgets/QTabWidget>
#include <QtWidgets/QToolButton>
#include <QtWidgets/QVBoxLayout>

namespace {

// Index into Men for the write permission, and the number of the window icon set in the
// constructor.
constexpr int kMenNr = 5;
// Help page of each tab, in tab order.
constexpr int kHilfe[10] = {6, 6, 7, 7, 8, 8, 9, 10, 10, 11};

// Columns of the weekly hours grid.
enum { KStd = 0, KVon = 1, KBis = 2, KId = 3, KFrei = 4, KFehler = 5, KSpalten = 6 };
// Position of the GK-Positionen page, which follows from the order of the Baue calls in BuildUi.
// Moving a page means changing this number, the order of kHilfe and the literal 7 used for the
// Nummern-Bänder page while saving.
constexpr int kGkTab = 8;

// Settings whose stored text goes into a line edit and back unchanged. Each number here needs a
// QLineEdit in m_felder, because the loops that load and collect the values use the cast without
// checking it. The internal project's number (Sys44) is missing on purpose: it belongs to the
// project, not to the settings.
const int kTextFelder[] = {1, 2, 10, 11, 12, 13, 14, 15, 16, 17, 18, 19, 38, 39, 40, 41, 42, 43,
                           45, 46, 47, 48, 49, 55, 80, 81, 82};
// Settings stored as the position in a combo box, counted from 0. They are compared as
// Vergleich::Position when saving. 37 and 64 store a position too, but have their own reading rule
// and are compared as text.
const int kListen[] = {3, 4, 5, 6, 50, 51, 52, 53, 54, 91};

QColor cream() { return TChildWindow::ReadOnlyColor(); }

// Changes only the Base role, the background of an input field, in a copy of the widget's palette;
// its other colours stay as they were.
void faerbe(QWidget* w, const QColor& c)
{
    QPalette p = w->palette();
    p.setColor(QPalette::Base, c);
    w->setPalette(p);
}

QString waehrung()
{
    const QString s = MFormat.currencySymbol();
    return s.isEmpty() ? QStringLiteral("CHF") : s;
}

// A page with a heading and a grid of label / field / unit rows.
QString SysName(int nr) { return QString("Sys%1").arg(nr, 2, 10, QChar('0')); }

// A tab with its heading (none when empty) over the rows of its fields; the labels stand as
// plain labels before their fields.
WindowParts::FieldRows neueSeite(QTabWidget* tabs, const QString& tab, const QString& heading)
{
    // The page has no parent until addTab hands it to the tab widget. Pages are appended, so the
    // order of the calls to this function is the order of the tabs.
    auto* w = new QWidget;
    auto* v = new QVBoxLayout(w);
    if (!heading.isEmpty()) {
        auto* h = new QLabel(heading, w);
        QFont f = h->font();
        f.setBold(true);
        h->setFont(f);
        v->addWidget(h);
    }
    auto* g = new QGridLayout;
    g->setHorizontalSpacing(8);
    v->addLayout(g);
    // The stretch takes up the spare height, so that the rows stay together at the top of the
    // page.
    v->addStretch(1);
    tabs->addTab(w, tab);
    return WindowParts::FieldRows(g, false);
}

} // namespace

// ---------------------------------------------------------------- creation

TZelToSysDlg::TZelToSysDlg(QWidget* owner)
    : QDialog(owner, Qt::Dialog | Qt::MSWindowsFixedSizeDialogHint | Qt::WindowTitleHint | Qt::WindowSystemMenuHint |
                         Qt::WindowCloseButtonHint),
      m_store(std::make_unique<ZelToSysStore>(*DM1))
{
    setObjectName("ZelToSysDlg");
    m_schreibrecht = Men[kMenNr].MenRw;
    setWindowTitle(m_schreibrecht ? QStringLiteral("Allgemeine Einstellungen") : QStringLiteral("Allgemeine Einstellungen (RO)"));
    setWindowIcon(ILZeltoKlein(kMenNr));
    BuildUi();
    TFmBldDlg::InitFormFonts(this);
    // Holds back the weekly-hours check on cell edits until the first showEvent, which clears the
    // flag and runs the checks of both grids once.
    m_laden = true;
    AktHilfeNr = 6;
    // No field takes more than its column holds: a save is never refused for a text too long.
    const int sysLaenge = zdb::charLength(DM1->IB1, "SYSDATEN", "SYS_PARWERT");
    // A length of zero or below is no usable limit and is skipped; setting 0 would block typing
    // altogether. The minimum keeps a tighter limit that a field already has, such as a number
    // field.
    if (sysLaenge > 0)
        for (int nr : kTextFelder)
            if (auto* e = qobject_cast<QLineEdit*>(Feld(nr))) e->setMaxLength(std::min(e->maxLength(), sysLaenge));
    if (const int n = zdb::charLength(DM1->IB1, "ABTDATEN", "ABT_BEZEICHNUNG"); n > 0)
        for (QLineEdit* e : Abt) e->setMaxLength(std::min(e->maxLength(), n));

    // Must come before anything is filled, since the grids and LadeEinstellungen read only what
    // the store holds. The weekly-hours binding was given the address of the store's dataset in
    // BuildUi, so the store has to go on using that same object when it reads afresh.
    m_store->Laden();
    DM1->InitGrid(*SgWoc);
    DM1->InitGrid(*SgGkn);
    m_gknSeite->LadePositionen();
    LadeWochen();
    PC1->setCurrentIndex(0);
    LPW->setText(waehrung() + " / km");
    LadeEinstellungen();
    // Taken from the fields after loading, not from the stored texts, so that a mere change of
    // form is not marked as an edit. A stored "8" in setting 24 appears with two decimals and
    // enters the snapshot as "8.00"; if the user leaves it alone, the save finds "8.00" again and
    // geaendert stays false.
    m_geladen = SysWerte();

    // Without write permission the controls are locked but still show their values. The colour
    // fields and context menus are not covered here; their handlers ask m_schreibrecht themselves.
    if (!m_schreibrecht) {
        for (auto& [nr, w] : m_felder) TChildWindow::SetFieldsReadOnly(w);
        TChildWindow::SetFieldsReadOnly(Sys44);
        for (QLineEdit* e : Abt) TChildWindow::SetFieldsReadOnly(e);
        for (QToolButton* b : {SpeedButton1, SpeedButton2, SB3, SB4}) b->setEnabled(false);
        SgWoc->setEditable(false);
        m_woc->setReadOnly(true);
        m_gknSeite->SetReadOnly();
        BtnUebernehmen->setEnabled(false);
    }
    // Wide enough for all ten tabs side by side in the program's font: none behind a scroll arrow.
    const QMargins rand = layout()->contentsMargins();
    // The tab bar's own width plus the layout margins and 16 pixels to spare. A bar of 950 with
    // margins of 9 on both sides gives 984, which wins over the minimum of 920 in the next step.
    const int reiter = PC1->tabBar()->sizeHint().width() + rand.left() + rand.right() + 16;
    setFixedSize(std::max(920, reiter), 600);
}

// Stands in this file because deleting what the unique_ptr members hold needs the complete types,
// which are included here.
TZelToSysDlg::~TZelToSysDlg() = default;

// Gives nullptr for a number without a field in the map. That includes 44, whose edit is kept only
// in Sys44, and 90, whose value is the text of the label LLogo.
QWidget* TZelToSysDlg::Feld(int nr) const
{
    auto it = m_felder.find(nr);
    return it == m_felder.end() ? nullptr : it->second;
}

void TZelToSysDlg::BuildUi()
{
    auto* top = new QVBoxLayout(this);
    PC1 = new QTabWidget(this);
    PC1->setObjectName("PC1");
    top->addWidget(PC1, 1);
    auto* knoepfe = new QHBoxLayout;
    knoepfe->addStretch(1);
    BtnUebernehmen = new QPushButton("Sichern", this);
    BtnHilfe = new QPushButton("Hilfe", this);
    BtnBeenden = new QPushButton("Abbrechen", this);
    BtnUebernehmen->setObjectName("BtnUebernehmen");
    BtnHilfe->setObjectName("BtnHilfe");
    BtnBeenden->setObjectName("BtnBeenden");
    for (QPushButton* b : {BtnUebernehmen, BtnHilfe, BtnBeenden}) {
        // Push buttons in a QDialog are auto-default unless told otherwise, and Enter in an input
        // field would then press one of them, for instance the save button.
        b->setAutoDefault(false);
        b->setMinimumWidth(100);
        knoepfe->addWidget(b);
    }
    top->addLayout(knoepfe);
    connect(BtnUebernehmen, &QPushButton::clicked, this, &TZelToSysDlg::BtnUebernehmenClick);
    connect(BtnHilfe, &QPushButton::clicked, this, &TZelToSysDlg::BtnHilfeClick);
    connect(BtnBeenden, &QPushButton::clicked, this, &TZelToSysDlg::BtnBeendenClick);
    // Connected before the pages exist, so adding the first page already calls PC1Change. That
    // handler must therefore not rely on fields or pages.
    connect(PC1, &QTabWidget::currentChanged, this, &TZelToSysDlg::PC1Change);

    // The order fixes the tab positions and also carries dependencies: BaueBriefe creates Sys55,
    // which BaueNummern colours, and BaueNummern creates Sys44, which BaueGkPositionen passes to
    // its page.
    BaueFirma();
    BaueAllgemein();
    BaueArbeitszeiten();
    BaueBriefe();
    BaueAbsenzen();
    BaueDrucken();
    BaueFirmenlogo();
    BaueNummern();
    BaueGkPositionen();
    BaueLohn();
}

// ---- the fields of the settings, each named after its setting ("Sys05") and kept by number.

QLineEdit* TZelToSysDlg::Text(int nr)
{
    // Created without a parent; the layout of the page it is added to takes it over. The entry in
    // m_felder is what makes the field reachable for loading, saving and locking.
    QLineEdit* e = WindowParts::lineEdit(nullptr, SysName(nr));
    m_felder[nr] = e;
    return e;
}

QLineEdit* TZelToSysDlg::Zahl(int nr, int dezimalen)
{
    QLineEdit* e = WindowParts::numberEdit(nullptr, SysName(nr), 7, dezimalen);
    m_felder[nr] = e;
    // The entry does more than hold the decimals: its presence makes BtnUebernehmenClick compare
    // the setting as a number, and ZahlText needs it to read the field.
    m_dezimalen[nr] = dezimalen;
    return e;
}

QLineEdit* TZelToSysDlg::Ganz(int nr)
{
    // Unlike Zahl this leaves no entry in m_dezimalen. Such a setting is loaded, stored and
    // compared as plain text through kTextFelder, although only whole numbers are meant to be
    // typed.
    QLineEdit* e = WindowParts::numberEdit(nullptr, SysName(nr), 9, 0);
    m_felder[nr] = e;
    return e;
}

QLineEdit* TZelToSysDlg::Alnum(int nr)
{
    QLineEdit* e = Text(nr);
    // Letters and digits of any script pass, umlauts included; blanks, hyphens and other signs do
    // not. An empty field is allowed.
    WindowParts::allowOnly(e, "^[\\p{L}\\p{N}]*$");
    return e;
}

QComboBox* TZelToSysDlg::Liste(int nr, const QStringList& eintraege)
{
    // For the settings stored by position the order of the entries is the meaning of the stored
    // value. Swapping or inserting entries would change what existing data says; only 65 and 66
    // are stored by their text.
    QComboBox* c = WindowParts::comboBox(nullptr, SysName(nr), eintraege);
    m_felder[nr] = c;
    return c;
}

namespace {
// The position is what gets stored, so kNeinJa and kJaNein are not interchangeable: 0 means no in
// the first and yes in the second. With kEingeblendet 0 stands for shown.
const QStringList kNeinJa{"Nein", "Ja"}, kEingeblendet{"Eingeblendet", "Ausgeblendet"}, kJaNein{"Ja", "Nein"};

QToolButton* knopf(const char* name, const QString& tip = {})
{
    auto* b = new QToolButton;
    b->setObjectName(name);
    b->setText("...");
    if (!tip.isEmpty()) b->setToolTip(tip);
    return b;
}
}  // namespace

// Firma: a left column, then a right column.
void TZelToSysDlg::BaueFirma()
{
    WindowParts::FieldRows s = neueSeite(PC1, "Firma", {});
    const std::pair<int, const char*> links[] = {{10, "Firma :"}, {19, "Bearbeiter :"}, {11, "Strasse :"},
                                                 {12, "Plz/Ort :"}, {13, "Telefon :"}, {14, "Fax :"}};
    for (auto& [nr, label] : links) s.add(label, Text(nr));
    s.column(3);
    const std::pair<int, const char*> rechts[] = {{15, "EMail:"}, {16, "Hausbank:"}, {17, "Konto:"}, {18, "MwSt-Nr:"}};
    for (auto& [nr, label] : rechts) s.add(label, Text(nr));
    s.add("MwSt-Satz:", Zahl(24, 2), new QLabel("in %"));
    LPW = new QLabel;
    LPW->setObjectName("LPW");
    s.add("Ansatz PW:", Zahl(25, 2), LPW);
    // Columns 1 and 4 hold the input fields of the two halves and share the spare width; column 2
    // is the gap between them.
    s.grid()->setColumnStretch(1, 1);
    s.grid()->setColumnStretch(4, 1);
    s.grid()->setColumnMinimumWidth(2, 20);
}

void TZelToSysDlg::BaueAllgemein()
{
    WindowParts::FieldRows s = neueSeite(PC1, "Allgemein", "Allgemeine Einstellungen");
    SpeedButton1 = knopf("SpeedButton1");
    QLineEdit* e1 = Text(1);
    // The path comes from the folder button only. Read-only stops typing, while setText from the
    // click handler still works.
    e1->setReadOnly(true);
    s.add("Projektablageverzeichnis:", e1, SpeedButton1);
    SpeedButton2 = knopf("SpeedButton2");
    // The right-click menu on this button is the way to empty the update path: the field takes no
    // typing, and a cancelled folder choice leaves the old path in place.
    SpeedButton2->setContextMenuPolicy(Qt::CustomContextMenu);
    PmUpdate = new QMenu(this);
    PmUpdate->setObjectName("PmUpdate");
    QAction* loeschen = PmUpdate->addAction("Updatepfad löschen");
    loeschen->setObjectName("UpdLoeschen");
    connect(loeschen, &QAction::triggered, this, &TZelToSysDlg::UpdLoeschenClick);
    connect(SpeedButton2, &QWidget::customContextMenuRequested, this,
            [this](const QPoint& p) { if (m_schreibrecht) PmUpdate->popup(SpeedButton2->mapToGlobal(p)); });
    QLineEdit* e2 = Text(2);
    e2->setReadOnly(true);
    s.add("Updatepfad Zelto Programm:", e2, SpeedButton2);
    s.add("Automatisch sichern:", Liste(3, kNeinJa), WindowParts::hint("Sichern ohne Abfrage (neue Formulare)"));
    s.add("Systemlogin verwenden:", Liste(4, kNeinJa), WindowParts::hint("kein Login im Netzwerkbetrieb"));
    s.add("Zeiterfassung mit Projekte:", Liste(5, kNeinJa));
    s.add("Zeiterfassung \"lückenlos\":", Liste(6, kNeinJa), WindowParts::hint("bei Nein wird bei Leerwochen Glaz-Alt=Glaz-Neu"));
    s.grid()->setColumnStretch(1, 1);
    connect(SpeedButton1, &QToolButton::clicked, this, &TZelToSysDlg::SpeedButton1Click);
    connect(SpeedButton2, &QToolButton::clicked, this, &TZelToSysDlg::SpeedButton2Click);
}

void TZelToSysDlg::BaueArbeitszeiten()
{
    WindowParts::FieldRows s = neueSeite(PC1, "Arbeitszeiten", "Wochenarbeitszeiten");
    // The columns from KId on are not for the eye: KId carries the key of the stored row, KFehler
    // the error mark "1". SgWocResize gives them width 0.
    SgWoc = new StringGrid(KSpalten, 2);
    SgWoc->setObjectName("SgWoc");
    SgWoc->setFixedRows(1);
    SgWoc->setRowSelect(false);
    SgWoc->setEditable(true);
    SgWoc->setCell(KStd, 0, "Wochenarbeitszeit [Std]");
    SgWoc->setCell(KVon, 0, "von [Datum]");
    SgWoc->setCell(KBis, 0, "bis [Datum]");
    SgWoc->setColAlignment(KStd, Qt::AlignRight | Qt::AlignVCenter);
    SgWoc->setColAlignment(KVon, Qt::AlignCenter);
    SgWoc->setColAlignment(KBis, Qt::AlignCenter);
    // Runs whenever a cell is drawn and reads the mark that SgWocPruefen left in KFehler, so one
    // bad cell turns its whole row red. Row 0 holds the headings and is only centred.
    SgWoc->setCellStyleHook([this](int col, int row, bool, StringGrid::CellStyle& st) {
        if (row == 0) { st.alignment = Qt::AlignCenter; return; }
        st.background = palette().color(QPalette::Base);
        st.text = SgWoc->cell(KFehler, row) == "1" ? QColor(Qt::red) : QColor(Qt::black);
        (void)col;
    });
    SgWoc->setContextMenuPolicy(Qt::CustomContextMenu);
    SgWoc->installEventFilter(this);
    connect(SgWoc, &StringGrid::widthChanged, this, &TZelToSysDlg::SgWocResize);
    SgWoc->setMinimumHeight(360);
    s.grid()->addWidget(SgWoc, 0, 0);
    PmWoc = new QMenu(this);
    PmWoc->setObjectName("PmWoc");
    QAction* einf = PmWoc->addAction("Zeile einfügen");
    einf->setObjectName("MnuWocEinfuegen");
    QAction* loe = PmWoc->addAction("Position löschen");
    loe->setObjectName("MnuWocLoeschen");
    connect(einf, &QAction::triggered, this, &TZelToSysDlg::MnuWocEinfuegenClick);
    connect(loe, &QAction::triggered, this, &TZelToSysDlg::MnuWocLoeschenClick);
    connect(SgWoc, &QWidget::customContextMenuRequested, this, [this, einf, loe](const QPoint& p) {
        if (!m_schreibrecht) return;
        einf->setEnabled(true);
        const int r = SgWoc->currentRow();
        // Only a stored row has a key and can be deleted in the database. A row that was merely
        // typed is dropped by emptying its cells, since empty rows pass the check.
        loe->setEnabled(r >= 1 && !SgWoc->cell(KId, r).isEmpty());
        PmWoc->popup(SgWoc->viewport()->mapToGlobal(p));
    });
    BindeWochen();
    connect(SgWoc, &StringGrid::cellEdited, this, [this] { if (!m_laden) SgWocPruefen(); });
}

ValueKind TZelToSysDlg::WocStunden() { return ValueKind::amount(2, 9); }

void TZelToSysDlg::BindeWochen()
{
    m_woc = std::make_unique<GridBinding>(SgWoc);
    m_woc->setDataSet(&m_store->WocDaten());
    m_woc->setKeyColumn(KId);
    m_woc->setFirstRow(1);
    m_woc->bind(KStd, "WOC_STD", WocStunden());
    // The hours as stored: two decimals with the point.
    m_woc->setDisplay(KStd, [](const zdb::Value& v) {
        // A null stays an empty cell. Shown as 0.00, the hours of a blank row would look like an
        // entry.
        return v.isNull() ? QString() : ValueKind::numberText(v.toDecimal(2), 2, QLocale::c());
    });
    m_woc->bind(KVon, "WOC_SDATUM", ValueKind::date());
    m_woc->bind(KBis, "WOC_EDATUM", ValueKind::date());
    // A refused cell keeps its text and its row stays red until it is mended.
    m_woc->setKeepsRefusedText(true);
}

void TZelToSysDlg::BaueBriefe()
{
    WindowParts::FieldRows s = neueSeite(PC1, "Briefe", "Einstellungen Geschäftsbriefe");
    s.add("Sichtfenster Couvert :", Liste(50, {"Links", "Rechts"}));
    s.add("Absendername :", Liste(51, kEingeblendet));
    s.add("Telefon-Nr. Bearbeiter :", Liste(52, kEingeblendet));
    s.add("Drucken mit Fusszeile :", Liste(53, kJaNein));
    s.add("Drucken mit Logo :", Liste(54, kJaNein));
    Sys55 = Text(55);
    Sys55->setReadOnly(true);
    SB3 = knopf("SB3", "Rechnungsvorlage auswählen");
    connect(SB3, &QToolButton::clicked, this, &TZelToSysDlg::SB3Click);
    s.add("Druckvorlage Rechnungen:", Sys55, SB3);
    s.grid()->setColumnStretch(1, 1);
}

void TZelToSysDlg::BaueAbsenzen()
{
    WindowParts::FieldRows s = neueSeite(PC1, "Absenzen", "Kundenspezifische Absenz- Wartungstexte");
    s.grid()->addWidget(new QLabel("Farbe:"), 0, 2);
    for (int k = 0; k < 9; ++k) {
        // The index is the id of the absence type, 0 to 8, both when loading and when saving; only
        // the label counts from 1.
        Abt[size_t(k)] = new QLineEdit;
        Abt[size_t(k)]->setObjectName(QString("Abt%1").arg(k, 2, 10, QChar('0')));
        auto* c = new QLabel;
        c->setObjectName(QString("Abc%1").arg(k, 2, 10, QChar('0')));
        // Without this a label does not paint its Window colour. That palette role is also where
        // the chosen colour is kept until the save reads it through AbcFarbe.
        c->setAutoFillBackground(true);
        c->setFrameShape(QFrame::Box);
        c->setFixedSize(60, 22);
        // A QLabel has no signal for a double click, so eventFilter catches it and opens the
        // colour choice.
        c->installEventFilter(this);
        Abc[size_t(k)] = c;
        s.grid()->addWidget(new QLabel(QString("Absenztext %1 :").arg(k + 1)), k + 1, 0);
        s.grid()->addWidget(Abt[size_t(k)], k + 1, 1);
        s.grid()->addWidget(c, k + 1, 2);
    }
    // The public-holiday entry keeps its name.
    Abt[5]->setEnabled(false);
    // Name only: the colour of this entry can still be changed by a double click. Its unchanged
    // text goes to the store together with the others.
    Abt[5]->setReadOnly(true);
    faerbe(Abt[5], cream());
    s.grid()->setColumnStretch(1, 1);
}

void TZelToSysDlg::BaueDrucken()
{
    WindowParts::FieldRows s = neueSeite(PC1, "Drucken", "Drucktitel für interne Dokumente");
    s.add("Firmenname :", Text(80));
    s.add("Bereichsname :", Text(81));
    s.add("Abteilung :", Text(82));
    s.grid()->setColumnStretch(1, 1);
}

void TZelToSysDlg::BaueFirmenlogo()
{
    WindowParts::FieldRows s = neueSeite(PC1, "Firmenlogo", "Firmenlogo für Druckerausgabe");
    P0 = new QLabel;
    P0->setObjectName("P0");
    P0->setFrameShape(QFrame::Panel);
    P0->setFrameShadow(QFrame::Sunken);
    P0->setAlignment(Qt::AlignCenter);
    P0->setFixedSize(320, 180);
    IM1 = new QLabel(P0);
    IM1->setObjectName("IM1");
    IM1->setScaledContents(true);
    // Lies on top of P0 and leaves 2 pixels on each side for the frame: 320 - 4 = 316 wide, 180 -
    // 4 = 176 high. When it has no picture, the text of P0 shows through.
    IM1->setGeometry(2, 2, 316, 176);
    SB4 = knopf("SB4", "Firmenlogo auswählen");
    connect(SB4, &QToolButton::clicked, this, &TZelToSysDlg::SB4Click);
    s.add("Logo :", P0, SB4);
    s.add("Position:", Liste(91, {"Oben Links", "Oben Mitte", "Oben Rechts"}));
    // This label is the only place that holds the path for setting 90. SysWerte reads its text
    // directly.
    LLogo = new QLabel;
    LLogo->setObjectName("LLogo");
    LLogo->setTextInteractionFlags(Qt::TextSelectableByMouse);
    s.add("Datei:", LLogo);
    s.grid()->setColumnStretch(3, 1);
}

// Nummern-Bänder: two columns, each with "Bereich:" and "Nummer:" above.
void TZelToSysDlg::BaueNummern()
{
    WindowParts::FieldRows s = neueSeite(PC1, "Nummern-Bänder", {});
    for (int spalte : {0, 3}) {
        s.grid()->addWidget(new QLabel("<b>Bereich:</b>"), 0, spalte);
        s.grid()->addWidget(new QLabel("<b>Nummer:</b>"), 0, spalte + 1);
    }
    // Row 0 is taken by the two headings, so the fields of both halves start in row 1.
    s.column(0, 1);
    s.add("Angebot erste Nummer:", Alnum(40));
    s.add("Angebot letzte Nummer:", Alnum(41));
    QLineEdit* s47 = Ganz(47);
    s.add("Kunden-Nr. Anz. Stellen:", s47);
    QLineEdit* s45 = Ganz(45);
    s.add("Kunden-Nr. erste Lauf-Nr.:", s45);
    QLineEdit* s46 = Ganz(46);
    s.add("Kunden-Nr. letzte Lauf-Nr.:", s46);
    QLineEdit* s48 = Text(48);
    s.add("Kunden-Nr. Vorangestellt:", s48);
    QLineEdit* s49 = Text(49);
    s.add("Kunden-Nr. Nachgestellt:", s49);
    KnrBsp = new QLineEdit;
    KnrBsp->setObjectName("KnrBsp");
    KnrBsp->setReadOnly(true);
    s.add("Kunden-Nr. Beispiel:", KnrBsp);
    Sys44 = new QLineEdit;
    Sys44->setObjectName("Sys44");
    // The internal project's number is a project number: digits only.
    WindowParts::allowOnly(Sys44, "^\\d{0,9}$");
    s.add("GK-Nummer (Intern)", Sys44);
    s.column(3, 1);
    Sys37 = Liste(37, {"Nummernband", "Jahr / fortlaufend"});
    s.add("Auftragsnummerierung:", Sys37);
    QLineEdit* s42 = Alnum(42);
    s.add("Aufträge erste Nummer:", s42);
    QLineEdit* s43 = Alnum(43);
    s.add("Aufträge letzte Nummer:", s43);
    QLineEdit* s38 = Text(38);
    s.add("Aufträge Vorangestellt:", s38);
    QLineEdit* s39 = Text(39);
    s.add("Aufträge Nachgestellt:", s39);
    ProBsp = new QLineEdit;
    ProBsp->setObjectName("ProBsp");
    ProBsp->setReadOnly(true);
    s.add("Auftrags-Nr. Beispiel::", ProBsp);
    s.grid()->setColumnMinimumWidth(2, 20);
    for (QLineEdit* e : {KnrBsp, ProBsp, Sys55}) faerbe(e, cream());
    connect(Sys37, &QComboBox::currentIndexChanged, this, &TZelToSysDlg::Sys37Change);
    // textEdited fires for typing but not for setText, which is why LadeEinstellungen calls the
    // example handlers itself after filling the fields.
    for (QLineEdit* e : {s42, s43, s38, s39}) connect(e, &QLineEdit::textEdited, this, &TZelToSysDlg::Sys42KeyUp);
    for (QLineEdit* e : {s45, s46, s48, s49}) connect(e, &QLineEdit::textEdited, this, &TZelToSysDlg::Sys45KeyUp);
    connect(s47, &QLineEdit::textEdited, this, &TZelToSysDlg::Sys47KeyUp);
}

void TZelToSysDlg::BaueLohn()
{
    WindowParts::FieldRows s = neueSeite(PC1, "Lohnbuchhaltung", "Einstellungen Lohnbuchhaltung");
    s.add("Spesenberechnung:", Liste(64, {"Manuell", "Automatisch"}));
    // Stays empty here because the years on offer depend on settings 60 and 61, which are known
    // only after the store has been loaded.
    Sys65 = Liste(65, {});
    s.add("Startjahr Spesenerfassung:", Sys65);
    Sys66 = Liste(66, {});
    s.add("KW:", Sys66);
    LWar = new QLabel;
    LWar->setObjectName("LWar");
    s.add("AHV Freigrenze ab Pension:", Zahl(21, 3), LWar);
    s.add("AHV/IV/EO:", Zahl(22, 3), new QLabel("in %"));
    s.add("ALV", Zahl(23, 3), new QLabel("in %"));
    // An entry that does not fit the percent kind is noticed again by refusedByKind when saving,
    // which then stops on the page of that field.
    for (int nr : {22, 23}) WindowParts::refuseByKind(qobject_cast<QLineEdit*>(Feld(nr)), ValueKind::percent(3));
    s.grid()->setColumnStretch(3, 1);
}

// ---------------------------------------------------------------- loading

void TZelToSysDlg::LadeEinstellungen()
{
    const ZelToSysStore& st = *m_store;
    // A setting whose row is missing is skipped, so its field stays as it was built. The same
    // holds for the loops below.
    for (int nr : kTextFelder)
        if (auto w = st.Wert(nr)) qobject_cast<QLineEdit*>(Feld(nr))->setText(*w);
    for (int nr : kListen) {
        auto w = st.Wert(nr);
        if (!w) continue;
        auto* c = qobject_cast<QComboBox*>(Feld(nr));
        bool ok = false;
        const int i = w->trimmed().toInt(&ok);
        // Text that is no number, or a position outside the list, falls back to the first entry.
        // In a list of two, " 1 " selects the second entry, while "7" and an empty text select the
        // first.
        c->setCurrentIndex(ok && i >= 0 && i < c->count() ? i : 0);
    }
    // The texts are the defaults for a stored value that cannot be read as a number. If setting 25
    // is present but empty, 0.75 is shown; if its row is missing altogether, the field stays
    // empty.
    const std::pair<int, const char*> zahlen[] = {{24, "8"}, {21, "0"}, {22, "0"}, {23, "0"}, {25, "0.75"}};
    for (auto& [nr, leer] : zahlen) {
        auto w = st.Wert(nr);
        if (!w) continue;
        bool ok = false;
        Decimal d = Decimal::parse(w->trimmed(), &ok);
        if (!ok) d = Decimal::parse(QString::fromLatin1(leer));
        qobject_cast<QLineEdit*>(Feld(nr))->setText(ValueKind::numberText(d, m_dezimalen[nr], MFormat));
    }
    if (auto w = st.Wert(37)) Sys37->setCurrentIndex(*w == "1" ? 1 : 0);
    if (auto w = st.Wert(64)) {
        bool ok = false;
        const int i = w->trimmed().toInt(&ok);
        qobject_cast<QComboBox*>(Feld(64))->setCurrentIndex(ok && i == 1 ? 1 : 0);
    }
    if (auto w = st.Wert(90)) LLogo->setText(*w);

    // Without an internal project the field shows 0. The check for an empty number when saving
    // applies only if the project exists.
    Sys44->setText(st.GkNummer() ? QString::number(*st.GkNummer()) : QStringLiteral("0"));
    Sys45KeyUp();
    Sys42KeyUp();

    for (const ZelToSysStore::Absenz& a : st.Absenzen()) {
        // There are nine fields, for the ids 0 to 8. An absence type with any other id has no
        // place here and would reach outside the arrays.
        if (a.id < 0 || a.id > 8) continue;
        Abt[size_t(a.id)]->setText(a.name);
        SetzeAbcFarbe(a.id, Settings::colorFromStored(a.farbe));
    }

    // The years of the time tables; the yearly tables are named by two digits, so at most a
    // hundred years from the first year that has tables on are offered.
    bool ok = false;
    int erstes = st.Wert(60).value_or(QString()).trimmed().toInt(&ok);
    if (!ok) erstes = 1999;
    int letztes = st.Wert(61).value_or(QString()).trimmed().toInt(&ok);
    if (!ok) letztes = 2019;
    erstes = qMax(erstes, TDBZef::ErstesJahr);
    // With a first year of 2000 the list ends in 2099 at the latest, even if setting 61 names a
    // later year. If the last year lies before the first, the list stays empty.
    letztes = qMin(letztes, erstes + 99);
    Sys65->clear();
    for (int j = erstes; j <= letztes; ++j) Sys65->addItem(QString::number(j));
    // Searched by the year itself, not by its position, because the list may begin with another
    // year next time. A stored year that is not on offer selects the first one.
    const int i65 = Sys65->findText(st.Wert(65).value_or(QString()).trimmed());
    Sys65->setCurrentIndex(i65 >= 0 ? i65 : (Sys65->count() ? 0 : -1));
    Sys66->clear();
    for (int k = 1; k <= 53; ++k) Sys66->addItem(QString::number(k));
    const int i66 = Sys66->findText(st.Wert(66).value_or(QString()).trimmed());
    Sys66->setCurrentIndex(i66 >= 0 ? i66 : 0);

    LWar->setText(waehrung());
    // Called directly because the combo box signals only a real change of position. If it stays on
    // 0, the enabling of fields 42 and 43 would otherwise not be set.
    Sys37Change();
    LogoVorschau();
}

void TZelToSysDlg::LadeWochen()
{
    // Keeps the caller's state: the flag is already set when the constructor calls this and stays
    // so until the first show, while after a save it returns to off.
    const bool war = m_laden;
    m_laden = true;
    // Ten empty rows below the stored ones to type new periods into.
    m_woc->load(10);
    // Row 0 is the heading, so the number of stored periods is also the row of the last one: three
    // periods put the cursor in row 3, none in row 1.
    SgWoc->setCurrentCell(qMax(1, int(m_store->Wochen().size())), KStd);
    m_laden = war;
    SgWocResize();
}

void TZelToSysDlg::showEvent(QShowEvent* e)
{
    QDialog::showEvent(e);
    setWindowIcon(ILZeltoKlein(AktMenNr));
    m_gknSeite->SgGknResize();
    // Only the first show gets here. When the window is hidden and shown again, focus and edits
    // stay untouched.
    if (m_laden) {
        if (QWidget* f = Feld(10)) f->setFocus();
        m_laden = false;
        m_gknSeite->SetLaden(false);
        SgGknPruefen();
        SgWocPruefen();
    }
}


// ---------------------------------------------------------------- the fields

void TZelToSysDlg::PC1Change(int index)
{
    if (index >= 0 && index < 10) AktHilfeNr = kHilfe[index];
}

void TZelToSysDlg::BtnHilfeClick()
{
    if (MainForm) MainForm->HilfethemenClick();
}

void TZelToSysDlg::BtnBeendenClick() { reject(); }

void TZelToSysDlg::Sys37Change()
{
    // With numbering by year the two band limits cannot be edited. Their texts stay in the fields
    // and are still collected by SysWerte, so switching back brings them up again.
    const bool jahr = Sys37->currentIndex() == 1;
    for (int nr : {42, 43}) {
        QWidget* w = Feld(nr);
        w->setEnabled(!jahr);
        faerbe(w, jahr ? cream() : palette().color(QPalette::Base));
    }
}

void TZelToSysDlg::Sys42KeyUp()
{
    const QString erste = qobject_cast<QLineEdit*>(Feld(42))->text();
    const QString letzte = qobject_cast<QLineEdit*>(Feld(43))->text();
    // The first number is filled with zeros to the length of the longer limit. With "7" and "9999"
    // the width is 4, and with "A-" in front and nothing behind the example reads A-0007. A longer
    // text is never cut.
    const int breite = qMax(erste.size(), letzte.size());
    ProBsp->setText(qobject_cast<QLineEdit*>(Feld(38))->text() + erste.rightJustified(breite, QChar('0')) +
                    qobject_cast<QLineEdit*>(Feld(39))->text());
}

void TZelToSysDlg::Sys45KeyUp()
{
    // The example is written as the customer numbers will be printed.
    const auto t = [this](int nr) { return qobject_cast<QLineEdit*>(Feld(nr))->text(); };
    const QString vor = Nummern::KnrVorangestellt(t(48), t(47), Nummern::BandLaenge(t(45), t(46)));
    // An empty first number converts to 0, so an example can be shown while the field is still
    // being filled.
    KnrBsp->setText(Nummern::KnrNrText(t(45).trimmed().toLongLong(), vor, t(49)));
}

void TZelToSysDlg::Sys47KeyUp()
{
    auto* e = qobject_cast<QLineEdit*>(Feld(47));
    // Caps the number of digits at 20: typing 25 turns into 20. The setText sends no textEdited,
    // so this handler does not call itself.
    if (e->text().toInt() > 20) e->setText("20");
    Sys45KeyUp();
}

void TZelToSysDlg::SpeedButton1Click()
{
    auto* e = qobject_cast<QLineEdit*>(Feld(1));
    const QString d = MsgBox::getExistingDirectory(this, "Projektablageverzeichnis", e->text());
    // A cancelled choice returns an empty path and must not wipe the current one.
    if (!d.isEmpty()) e->setText(QDir::toNativeSeparators(d));
}

void TZelToSysDlg::SpeedButton2Click()
{
    auto* e = qobject_cast<QLineEdit*>(Feld(2));
    const QString d = MsgBox::getExistingDirectory(this, "Updatepfad Zelto Programm", e->text());
    if (!d.isEmpty()) e->setText(QDir::toNativeSeparators(d));
}

void TZelToSysDlg::UpdLoeschenClick()
{
    if (m_schreibrecht) qobject_cast<QLineEdit*>(Feld(2))->clear();
}

void TZelToSysDlg::SB3Click()
{
    const QString start = PfadDB + "/Vorlagen";
    const QString datei = MsgBox::getOpenFileName(this, "Rechnungsvorlage auswählen", start, "Rechnungsvorlagen (*.vrl)");
    if (datei.isEmpty()) return;
    // A template inside the templates folder is stored without the folder.
    const QString ordner = QDir::cleanPath(start) + "/";
    const QString pfad = QDir::cleanPath(datei);
    // Both paths are cleaned first, so that separators agree, and compared in upper case. The
    // slash at the end of ordner keeps a neighbour such as VorlagenAlt from matching. With the
    // folder C:/Zelto/Vorlagen/, the file C:/Zelto/Vorlagen/Rg/A.vrl is stored as Rg/A.vrl; a file
    // elsewhere keeps its full path.
    Sys55->setText(pfad.toUpper().startsWith(ordner.toUpper()) ? pfad.mid(ordner.size()) : datei);
}

void TZelToSysDlg::SB4Click()
{
    const QString datei = MsgBox::getOpenFileName(
        this, "Firmenlogo bestimmen", LLogo->text(),
        "Alle (*.ani *.jpg *.jpeg *.bmp *.ico *.emf *.wmf *.png);;JPEG-Grafikdatei (*.jpg *.jpeg);;Bitmaps (*.bmp);;"
        "Symbole (*.ico);;Erweiterte Metadateien (*.emf);;Metadateien (*.wmf)");
    if (datei.isEmpty()) return;
    LLogo->setText(datei);
    LogoVorschau();
}

void TZelToSysDlg::LogoVorschau()
{
    if (LLogo->text().isEmpty()) {
        P0->setText("kein Logo geladen");
        IM1->clear();
        return;
    }
    // The text has to go even if the picture turns out to be unreadable, or the page would claim
    // that no logo is chosen although a path is set.
    P0->setText({});
    // A picture that cannot be read leaves the preview empty.
    QPixmap bild(LLogo->text());
    if (bild.isNull()) IM1->clear();
    else IM1->setPixmap(bild);
}

QColor TZelToSysDlg::AbcFarbe(int k) const { return Abc[size_t(k)]->palette().color(QPalette::Window); }

void TZelToSysDlg::SetzeAbcFarbe(int k, const QColor& c)
{
    QPalette p = Abc[size_t(k)]->palette();
    p.setColor(QPalette::Window, c);
    Abc[size_t(k)]->setPalette(p);
}

void TZelToSysDlg::AbcDblClick(int k)
{
    if (!m_schreibrecht) return;
    const QColor c = MsgBox::getColor(this, AbcFarbe(k));
    // Cancelling the colour dialog gives an invalid colour, and the old one stays.
    if (c.isValid()) SetzeAbcFarbe(k, c);
}

bool TZelToSysDlg::eventFilter(QObject* o, QEvent* e)
{
    // The filter sits on the weekly-hours grid and the nine colour fields. Returning true ends the
    // handling of the event; anything not used here goes on to the base class.
    if (e->type() == QEvent::MouseButtonDblClick)
        for (int k = 0; k < 9; ++k)
            if (o == Abc[size_t(k)]) {
                AbcDblClick(k);
                return true;
            }
    if (o == SgWoc && e->type() == QEvent::KeyPress) {
        auto* ke = static_cast<QKeyEvent*>(e);
        // An open cell editor keeps Enter for itself; the grid sees it only between edits.
        if (ke->key() == Qt::Key_Return || ke->key() == Qt::Key_Enter) {
            SgWocWeiter();
            return true;
        }
    }
    return QDialog::eventFilter(o, e);
}

// ---------------------------------------------------------------- the weekly hours grid

void TZelToSysDlg::SgWocResize()
{
    // The hours column gets what two rounded thirds leave over, but at least 20. At a width of 100
    // this gives 34, 33 and 33. At 50 the thirds are 17 each and the hours are raised from 16 to
    // 20, so 4 pixels too many are taken from the last column, leaving it 13.
    if (!SgWoc) return;
    const int breite = SgWoc->viewport()->width();
    const int drittel = qRound(breite / 3.0);
    SgWoc->setColWidth(KVon, drittel);
    SgWoc->setColWidth(KBis, drittel);
    SgWoc->setColWidth(KStd, qMax(20, breite - 2 * drittel));
    for (int c = KId; c < KSpalten; ++c) SgWoc->setColWidth(c, 0);
    int rest = SgWoc->colWidth(KStd) + SgWoc->colWidth(KVon) + SgWoc->colWidth(KBis) - breite;
    while (rest > 0 && SgWoc->colWidth(KBis) > 1) {
        SgWoc->setColWidth(KBis, SgWoc->colWidth(KBis) - 1);
        --rest;
    }
}

void TZelToSysDlg::SgWocWeiter()
{
    // Enter walks from the hours to the first day, then the last day, then the hours of the next
    // row. Past the last row a new one is added, so periods can be typed without a break.
    int c = SgWoc->currentColumn(), r = SgWoc->currentRow();
    if (r < 1) r = 1;
    if (c < KBis) {
        ++c;
    } else {
        c = KStd;
        ++r;
        if (r >= SgWoc->rowCount()) SgWoc->setRowCount(r + 1);
    }
    SgWoc->setCurrentCell(r, c);
}

bool TZelToSysDlg::SgWocPruefen()
{
    // Writing the marks can trigger signals that lead back here. The inner call returns true
    // without having checked anything; only the result of the outer call counts.
    if (m_pruefen) return true;
    m_pruefen = true;
    const std::vector<bool> fehler = ZelToSysStore::PruefeWochen(GelesenWochen());
    bool gueltig = true;
    // GelesenWochen returns every grid row below the heading, empty ones included. That keeps flag
    // i in step with grid row i + 1; leaving rows out there would mark the wrong ones.
    for (size_t i = 0; i < fehler.size(); ++i) {
        const QString f = fehler[i] ? "1" : QString();
        if (SgWoc->cell(KFehler, int(i) + 1) != f) SgWoc->setCell(KFehler, int(i) + 1, f);
        gueltig = gueltig && !fehler[i];
    }
    SgWoc->viewport()->update();
    m_wocGueltig = gueltig;
    KnoepfePruefen();
    m_pruefen = false;
    return gueltig;
}

std::vector<ZelToSysStore::WocZeile> TZelToSysDlg::GelesenWochen() const
{
    std::vector<ZelToSysStore::WocZeile> zeilen;
    for (int r = 1; r < SgWoc->rowCount(); ++r) {
        // An empty key cell converts to 0, the id of a row that is not stored yet.
        ZelToSysStore::WocZeile z{SgWoc->cell(KId, r).toInt()};
        bool a = true, b = true, c = true;
        z.std = m_woc->value(r, KStd, &a);
        z.von = m_woc->value(r, KVon, &b);
        z.bis = m_woc->value(r, KBis, &c);
        // Keeps a cell with unreadable text apart from an empty one. Without it a row holding only
        // such text could pass for empty and be accepted.
        z.lesbar = a && b && c;
        zeilen.push_back(z);
    }
    return zeilen;
}

void TZelToSysDlg::MnuWocEinfuegenClick()
{
    const int r = qMax(1, SgWoc->currentRow());
    // The new row goes in at the current one, which moves down, and never above the heading.
    // Having no key, it counts as a new period once it is filled.
    SgWoc->insertRows(r, 1);
    SgWoc->setCurrentCell(r, KStd);
    SgWocPruefen();
}

void TZelToSysDlg::MnuWocLoeschenClick()
{
    const int r = SgWoc->currentRow();
    if (r < 1 || SgWoc->cell(KId, r).isEmpty() || !m_schreibrecht) return;
    const int id = SgWoc->cell(KId, r).toInt();
    // Takes effect in the database at once, not with the save: cancelling the dialog does not
    // bring the period back.
    switch (m_store->WocLoeschen(id)) {
    case ZelToSysStore::Loeschung::Geloescht:
        // The binding must let go of the key along with the row, since the period is no longer
        // stored.
        m_woc->forgetKey(id);
        SgWoc->removeRows(r, 1);
        break;
    case ZelToSysStore::Loeschung::SchonWeg:
        MsgBox::error("Die Wochenarbeitszeit wurde zwischenzeitlich von einem andern Benutzer gelöscht!", this);
        m_woc->forgetKey(id);
        SgWoc->removeRows(r, 1);
        break;
    case ZelToSysStore::Loeschung::Konflikt:
        // X-3; the row now shows what the other workstation stored.
        MsgBox::error(AlgMeldungText(3), this);
        for (const ZelToSysStore::Woche& w : m_store->Wochen())
            if (w.id == id) {
                m_woc->setValue(r, KStd, w.std);
                m_woc->setValue(r, KVon, w.von);
                m_woc->setValue(r, KBis, w.bis);
            }
        break;
    }
    // Checked again in each case: a removed period may have ended an overlap that had marked
    // another row, and values read after a conflict may cause a new one.
    SgWocPruefen();
}

// ---------------------------------------------------------------- the internal cost positions grid

void TZelToSysDlg::KnoepfePruefen() { BtnUebernehmen->setEnabled(m_schreibrecht && m_wocGueltig && (!m_gknSeite || m_gknSeite->Gueltig())); }

void TZelToSysDlg::BaueGkPositionen()
{
    // The page shares the dialog's store and the edit for the internal project's number, so both
    // must exist before this call. After each of its own checks it reports back, and
    // KnoepfePruefen weighs its result together with that of the weekly hours.
    m_gknSeite = new TSysGknFrm(*m_store, m_schreibrecht, Sys44);
    SgGkn = m_gknSeite->SgGkn;
    PmGkn = m_gknSeite->PmGkn;
    PC1->addTab(m_gknSeite, "GK-Positionen");
    connect(m_gknSeite, &TSysGknFrm::geprueft, this, &TZelToSysDlg::KnoepfePruefen);
    connect(PC1, &QTabWidget::currentChanged, this, [this](int i) { if (i == kGkTab) m_gknSeite->AdvTabSheet9Show(); });
}

GridBinding* TZelToSysDlg::GknBindung() const { return m_gknSeite->Bindung(); }
void TZelToSysDlg::MnuGknEinfuegenClick() { m_gknSeite->MnuGknEinfuegenClick(); }
void TZelToSysDlg::MnuPosLoeschenClick() { m_gknSeite->MnuPosLoeschenClick(); }
void TZelToSysDlg::SgGknCheckBoxChange(int col, int row, bool checked) { m_gknSeite->SgGknCheckBoxChange(col, row, checked); }
void TZelToSysDlg::SgGknEditCellDone(int col, int row) { m_gknSeite->SgGknEditCellDone(col, row); }
bool TZelToSysDlg::SgGknPruefen() { return m_gknSeite->SgGknPruefen(); }
void TZelToSysDlg::AdvTabSheet9Show() { m_gknSeite->AdvTabSheet9Show(); }

// ---------------------------------------------------------------- saving

QString TZelToSysDlg::ZahlText(int nr) const
{
    // Throws for a number that was not created through Zahl, so only 21 to 25 may be asked for.
    const int stellen = m_dezimalen.at(nr);
    const auto d = ValueKind::parseAmount(qobject_cast<QLineEdit*>(Feld(nr))->text(), stellen, 18);
    // Decimal settings are stored with the point.
    return d ? ValueKind::numberText(*d, stellen, QLocale::c()) : QString();
}

std::map<int, QString> TZelToSysDlg::SysWerte() const
{
    // Used for the snapshot after loading and again for the save, so both have the same numbers
    // and the same form. A setting left out here is never stored by this dialog.
    std::map<int, QString> w;
    for (int nr : kTextFelder) w[nr] = qobject_cast<QLineEdit*>(Feld(nr))->text();
    for (int nr : kListen) w[nr] = QString::number(qobject_cast<QComboBox*>(Feld(nr))->currentIndex());
    for (int nr : {21, 22, 23, 24, 25}) w[nr] = ZahlText(nr);
    w[37] = QString::number(Sys37->currentIndex());
    w[64] = QString::number(qobject_cast<QComboBox*>(Feld(64))->currentIndex());
    w[65] = Sys65->currentText();
    w[66] = Sys66->currentText();
    w[90] = LLogo->text();
    return w;
}

void TZelToSysDlg::BtnUebernehmenClick()
{
    // The checks run from left to right and stop at the first failure. All of them come before the
    // grids post anything, so a refusal here needs nothing undone.
    if (!m_schreibrecht || !SgWocPruefen() || !SgGknPruefen() || !m_woc->check() || !GknBindung()->check()) return;
    for (const auto& [nr, w] : m_felder) {
        auto* e = qobject_cast<QLineEdit*>(w);
        if (!e || !WindowParts::refusedByKind(e)) continue;
        // Brings the page with the refused entry to the front, since it may lie behind another
        // tab.
        for (int i = 0; i < PC1->count(); ++i)
            if (PC1->widget(i)->isAncestorOf(e)) PC1->setCurrentIndex(i);
        return;
    }
    if (m_store->GkNummer() && Sys44->text().trimmed().isEmpty()) {
        // The internal project keeps a number: an empty field is refused before anything is written.
        MsgBox::error("Die GK-Nummer (Intern) muss eine ganze Zahl sein!", this);
        PC1->setCurrentIndex(7);
        Sys44->setFocus();
        return;
    }
    using V = ZelToSysStore::Vergleich;
    ZelToSysStore::Aenderungen a;
    // The kind of comparison follows from where the number is listed: 3 is in kListen and compares
    // as a position, 24 has an entry in m_dezimalen and compares as a number, 10 and 65 are in
    // neither and compare as text.
    for (const auto& [nr, wert] : SysWerte()) {
        V art = V::Text;
        if (std::find(std::begin(kListen), std::end(kListen), nr) != std::end(kListen)) art = V::Position;
        else if (m_dezimalen.count(nr)) art = V::Zahl;
        a.sys.push_back({nr, wert, art, wert != m_geladen[nr]});
    }
    // All nine go along, changed or not; finding the differences is left to the store. The order
    // of the values must match the fields of Absenz: id, name, colour.
    for (int k = 0; k < 9; ++k) a.abt.push_back({k, Abt[size_t(k)]->text(), Settings::colorToStored(AbcFarbe(k))});
    a.gkNummer = Sys44->text();
    // The grids' changes into their datasets, from which the store writes them in the unit of
    // the other fields.
    if (!m_woc->postChanges()) return;
    if (!GknBindung()->postChanges()) {
        // The weekly hours are already in their dataset at this point and have to be taken back,
        // or a later save would start from half-posted changes.
        m_woc->finishSave(false);
        return;
    }
    // Read only after both grids have posted, because the rows are taken from the datasets and not
    // from the cells.
    a.woc = ZelToSysStore::WocZeilen(m_store->WocDaten());
    a.gkp = ZelToSysStore::GkpZeilen(m_store->GkpDaten());

    ZelToSysStore::Ergebnis e;
    try {
        e = m_store->Sichern(a);
    } catch (const zdb::Error& fehler) {
        // Both grids are put back before the error is passed on or shown, so every way out of this
        // block leaves the dialog ready for another try.
        m_woc->finishSave(false);
        GknBindung()->finishSave(false);
        // A lost connection and a refused right go to the program's guard, which says so in
        // German and attaches again at the next action; the dialog stays open with the user's edits.
        if (fehler.isConnectionLost() || fehler.isConnectionFailure() || fehler.isNoPermission()) throw;
        MsgBox::error(AlgMeldungText(5) + "\n" + fehler.message().left(300), this);
        return;
    }
    if (e == ZelToSysStore::Ergebnis::Gespeichert) {
        // The store read everything afresh: the grids show the rows as stored now.
        LadeWochen();
        m_gknSeite->LadePositionen();
    } else {
        // Nothing stored: the typed cells stay, the datasets hold the rows as read.
        m_woc->finishSave(false);
        GknBindung()->finishSave(false);
    }
    switch (e) {
    case ZelToSysStore::Ergebnis::Gespeichert:
        break;
    case ZelToSysStore::Ergebnis::Konflikt:
        // If the save path has already told the user the reason, a second message about a conflict
        // would be misleading.
        if (!m_store->Gemeldet()) MsgBox::error(AlgMeldungText(3), this);
        return;
    case ZelToSysStore::Ergebnis::Geloescht:
        MsgBox::error(QString("<%1> wurde zwischenzeitlich von einem andern Benutzer gelöscht!").arg(m_store->KonfliktText()), this);
        return;
    case ZelToSysStore::Ergebnis::Ueberschneidung:
        MsgBox::error("Die Zeiträume der Wochenarbeitszeiten überschneiden sich mit einem Zeitraum, den ein anderer "
                      "Benutzer zwischenzeitlich erfasst hat. Es wurde nichts gespeichert!", this);
        return;
    case ZelToSysStore::Ergebnis::Ungueltig:
        MsgBox::error(AlgMeldungText(5), this);
        return;
    case ZelToSysStore::Ergebnis::PosBelegt: {
        // the position is in use; it comes back into the grid, marked so.
        MsgBox::error(AlgMeldungText(2) + "\n<" + m_store->KonfliktText() + "> ist in Gebrauch.", this);
        // Needed because the user had removed the row from the grid, while the store now knows the
        // position to be in use.
        m_gknSeite->ZeigeBelegte();
        PC1->setCurrentIndex(kGkTab);
        return;
    }
    case ZelToSysStore::Ergebnis::Umnummeriert:
        MsgBox::error(QString("Die Positions-Nummer <%1> ist noch bei einer andern Position gespeichert. Bitte zuerst deren "
                              "Nummer ändern und sichern, dann die Nummer <%1> neu vergeben!").arg(m_store->KonfliktText()), this);
        PC1->setCurrentIndex(kGkTab);
        return;
    case ZelToSysStore::Ergebnis::GkBelegt:
        MsgBox::error("Die GK-Nummer (Intern) kann nicht geändert werden: " + m_store->KonfliktText(), this);
        PC1->setCurrentIndex(7);
        Sys44->setFocus();
        return;
    }
    // The program's copies follow the stored values.
    if (!DM1->IBQSys.hasPendingUpdates()) DM1->IBQSys.open();
    // DBMab may be null. A dataset with pending updates is not reopened, so the changes waiting in
    // it are left alone.
    if (DBMab && !DBMab->IBQAbt.hasPendingUpdates()) {
        DBMab->IBQAbt.open();
        DBMab->IBQAAbt.open();
    }
    // Refreshed only if it is open already; this save is no reason to open it.
    if (DM1->IBQWoc.isOpen() && !DM1->IBQWoc.hasPendingUpdates()) DM1->IBQWoc.open();
    // Comes after the reopening above and repeats the rule of list setting 3, where position 1
    // means yes. The running program thus follows the new choice without a restart.
    AutoSichern = Settings::text(3).trimmed() == "1";
    TMainForm::LeseNummernFormate();
    // Reached only after a successful save; all other outcomes return earlier and keep the dialog
    // open with the user's entries.
    accept();
}
