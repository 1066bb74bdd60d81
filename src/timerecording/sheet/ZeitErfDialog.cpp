#include "timerecording/sheet/ZeitErfDialog.h"
#include "core/app/MainForm.h"
#include "core/app/ZeltoApp.h"
#include "core/data/DM1.h"
#include "core/data/DmZefDb.h"
#include "core/data/KwFunktionen.h"
#include "core/data/Settings.h"
#include "core/forms/FmBldDialog.h"
#include "core/forms/WindowParts.h"
#include "platform/Clock.h"
#include "platform/GridBinding.h"
#include "platform/MsgBox.h"
#include "platform/StringGrid.h"
#include "platform/db/DataSet.h"
#include "platform/ValueKind.h"
#include "shared/VarGlobal.h"
#include "timerecording/sheet/GeheZuDialog.h"
#include "timerecording/sheet/MabAusDialog.h"
#include "timerecording/sheet/MessZefText.h"
#include "timerecording/sheet/ProPosDialog.h"
#include "timerecording/reports/PrinterZefDialog.h"
#include "timerecording/reports/PrinterZefMDialog.h"
#include <QtCore/QEvent>
#include <QtCore/QTimer>
#include <QtGui/QCloseEvent>
#include <QtGui/QKeyEvent>
#include <QtWidgets/QComboBox>
#include <QtWidgets/QGridLayout>
#include <QtWidgets/QHBoxLayout>
#include <QtWidgets/QLabel>
#include <QtWidgets/QLineEdit>
#include <QtWidgets/QMenuBar>
#include <QtWidgets/QToolBar>
#include <QtWidgets/QToolButton>
#include <QtWidgets/QVBoxLayout>

namespace {

// Colours as the system stores them ($BBGGRR).
QColor farbe(qint64 bgr) { return Settings::colorFromStored(bgr); }
const qint64 kCreme = 15793151;
const qint64 kFeiertag = 12639424;
const qint64 kTrenner = 15780518;

constexpr int kZeilenStart = 2;     // grid row of line position 0
constexpr int kZeilenAnfang = 25;   // rows the grid opens with

const char* const kStatusTexte[4] = {"In Bearbeitung", "In Prüfung", "Geprüft", "Verrechnet"};

// Grid cells hold plain numbers with the point, as the line binding shows its amounts; the
// panels show them grouped.
QString zelle(const Decimal& d) { return ValueKind::numberText(d, 2, QLocale::c()); }
QString zahl(const std::optional<Decimal>& d) { return d ? zelle(*d) : QString(); }
QString gruppiert(const Decimal& d) { return ValueKind::amountText(d, 2, MFormat); }

// Worked time of a day row in hours (seconds dropped).
Decimal stundenAus(const QTime& t) { return Decimal::fromInt(ValueKind::minutesOf(t)).dividedAt(Decimal::fromInt(60), 2); }

// The lines grid's typed columns and what each writes.
constexpr int kSpalteText = 3;
constexpr int kSpalteKm = 14;
constexpr int kSpalteId = 20;
const char* const kGlzSpalten[5] = {"GLZ_START", "GLZ_MITTAG", "GLZ_ENDE", "GLZ_KPLUS", "GLZ_KMINUS"};
constexpr int kGlazSchluessel = 7;   // the day-times grid's hidden key row
const char* const kZpoSpalten[7] = {"ZPO_TMO", "ZPO_TDI", "ZPO_TMI", "ZPO_TDO", "ZPO_TFR", "ZPO_TSA", "ZPO_TSO"};
bool zahlSpalte(int col) { return (col >= 5 && col <= 11) || col == kSpalteKm || (col >= 16 && col <= 18); }

// How each typed column reads its text: a day's hours up to 24, expenses without a daily limit,
// both as decimal numbers with point or comma; the work text up to its column's length.
ValueKind kindOf(int col)
{
    if (col >= 5 && col <= 11) return ValueKind::hours(24, 2, 12);
    if (zahlSpalte(col)) return ValueKind::hours(0, 2, 12);
    return ValueKind::text(60);
}

// Runs a save that Qt's item view started (an edit that ends, the current cell that moves): a
// failure (a lost connection) goes to the program's guard from here instead of unwinding through
// the view's editing, which would leave the cell editor half closed and the next typed value
// unread.
template <class F>
void ausDerAnsicht(F f)
{
    try {
        f();
    } catch (...) {
        ZeltoApplication::reportError(std::current_exception());
    }
}

}  // namespace

// ---------------------------------------------------------------------------------------------
// Creation

TZeitErfDlg::TZeitErfDlg(QWidget* owner) : TChildWindow("ZeitErfDlg", owner), m_store(*DM1, *DBZef)
{
    setAttribute(Qt::WA_DeleteOnClose);
    m_perNr = AktPwPerNr;
    m_interneProNr = m_store.InterneProNr();
    m_kmAnsatz = m_store.KmAnsatz();
    m_glazHart = m_store.LueckenlosErfassen();
    if (auto m = m_store.AktiverMitarbeiter(m_perNr)) {
        m_tageszeiten = m->tageszeiten();
        m_name = m->name;
    }
    // The week of today, in that week's own year.
    m_kw = Kw::DatumToKw(DBZef->Jetzt().date(), m_jahr);

    auto* lay = new QVBoxLayout(this);
    lay->setContentsMargins(0, 0, 0, 0);
    lay->setSpacing(2);
    auto* menu = new QMenuBar(this);
    menu->setObjectName("MainMenu1");
    QMenu* datei = menu->addMenu("&Datei");
    MnuBeenden = WindowParts::action(datei, "MnuBeenden", "Beenden");
    connect(MnuBeenden, &QAction::triggered, this, &TZeitErfDlg::BeendenClick);
    lay->setMenuBar(menu);

    auto* bar = new QToolBar(this);
    bar->setObjectName("ToolBar1");
    TbFerienTage = WindowParts::action(bar, "TbFerienTage", QStyle::SP_FileDialogInfoView, "Anzeige der Ferien in Tage");
    TbFerienTage->setCheckable(true);
    TbFerienTage->setChecked(true);
    connect(TbFerienTage, &QAction::toggled, this, [this] { ZeigeFerien(); });
    TbSollStd = WindowParts::action(bar, "TbSollStd", QStyle::SP_BrowserReload,
                                    "Sollstunden / Gleizzeitsaldo fürs aktuelle Jahr erstellen ");
    connect(TbSollStd, &QAction::triggered, this, &TZeitErfDlg::BtnSollStdClick);
    TbGeheZu = WindowParts::action(bar, "TbGeheZu", QStyle::SP_FileDialogContentsView, "Gehe nach Kalenderwoche");
    connect(TbGeheZu, &QAction::triggered, this, &TZeitErfDlg::BtnGeheZuClick);
    TbDrucken = WindowParts::action(bar, "TbDrucken", QStyle::SP_FileIcon, "Drucken aktueller Wochenbereicht");
    connect(TbDrucken, &QAction::triggered, this, &TZeitErfDlg::BtnDruckenClick);
    TbDruckenM = WindowParts::action(bar, "TbDruckenM", QStyle::SP_FileDialogListView, "Drucken von Wochenberichten (von bis)");
    connect(TbDruckenM, &QAction::triggered, this, &TZeitErfDlg::BtnDruckenMClick);
    bar->addSeparator()->setObjectName("TbTrenner");
    TbMitarbeiter = WindowParts::action(bar, "TbMitarbeiter", QStyle::SP_DirHomeIcon, "Gewünschter Mitarbeiter auswählen");
    connect(TbMitarbeiter, &QAction::triggered, this, &TZeitErfDlg::BtnMitarbeiterClick);
    TbHilfe = WindowParts::action(bar, "TbHilfe", QStyle::SP_DialogHelpButton, "Hilfe");
    connect(TbHilfe, &QAction::triggered, this, &TZeitErfDlg::BtnHilfeClick);
    lay->addWidget(bar);

    BaueOberteil(lay);
    BaueTageszeiten(lay);
    BaueZeilen(lay);
    BaueSummen(lay);

    TFmBldDlg::InitFormFonts(this);
    QFont kwFont = LblKw->font();
    kwFont.setPointSize(15);
    LblKw->setFont(kwFont);
    ModusTexte();
    // The week is read when the window is first shown (ErsteAktivierung).
    if (DBZef) connect(DBZef, &TDBZef::WochenGeaendert, this, &TZeitErfDlg::WochenGeaendert);
}

void TZeitErfDlg::WochenGeaendert()
{
    if (m_ersteAktivierung || m_laden || m_schliessen) return;
    // Another window (the booking run, a reset, a status set there) changed week rows: the sheet
    // shows its week as stored now. Typed cells not written yet stay; their save then says what
    // became of the week. A read that fails here is no failure of that window's work: the sheet
    // reads its week again at its own next action.
    try {
        if (!m_bind->isModified()) {
            LadeWoche();
            return;
        }
        if (!JahrDa(m_jahr)) return;
        // The grid stays open for them (no Freigaben here): the typed cells count as unsaved
        // until that save has told the user.
        if (auto w = m_store.Woche(m_jahr, m_kw, m_perNr)) {
            m_woche = w;
            ZeigeSummen();
        }
    } catch (const zdb::Error&) {
    }
}

TZeitErfDlg::~TZeitErfDlg() = default;

void TZeitErfDlg::BaueOberteil(QVBoxLayout* lay)
{
    auto* kopf = new QWidget(this);
    kopf->setObjectName("PnlOben");
    auto* h = new QHBoxLayout(kopf);
    h->setContentsMargins(6, 2, 6, 2);
    LblMab = new QLabel(kopf);
    LblMab->setObjectName("LblMab");
    PnlName = new QLabel(kopf);
    PnlName->setObjectName("PnlName");
    PnlName->setAutoFillBackground(true);
    PnlName->setMinimumWidth(220);
    PnlName->setFrameShape(QFrame::Panel);
    PnlName->setFrameShadow(QFrame::Sunken);
    QPalette p = PnlName->palette();
    p.setColor(QPalette::Window, farbe(kCreme));
    PnlName->setPalette(p);
    h->addWidget(LblMab);
    h->addSpacing(20);
    h->addWidget(PnlName);
    h->addStretch(1);
    BtnLinks = new QToolButton(kopf);
    BtnLinks->setObjectName("BtnLinks");
    BtnLinks->setArrowType(Qt::LeftArrow);
    connect(BtnLinks, &QToolButton::clicked, this, &TZeitErfDlg::BtnLinksClick);
    LblKw = new QLabel(kopf);
    LblKw->setObjectName("LblKw");
    BtnRechts = new QToolButton(kopf);
    BtnRechts->setObjectName("BtnRechts");
    BtnRechts->setArrowType(Qt::RightArrow);
    connect(BtnRechts, &QToolButton::clicked, this, &TZeitErfDlg::BtnRechtsClick);
    h->addWidget(BtnLinks);
    h->addWidget(LblKw);
    h->addWidget(BtnRechts);
    h->addStretch(1);
    auto* lblStatus = new QLabel("Status Wochenbericht:", kopf);
    lblStatus->setObjectName("LblStatus");
    CbStatus = WindowParts::comboBox(kopf, "CbStatus");
    for (const char* t : kStatusTexte) CbStatus->addItem(QString::fromUtf8(t));
    connect(CbStatus, &QComboBox::activated, this, &TZeitErfDlg::CbStatusChange);
    LblPruefer = new QLabel(kopf);
    LblPruefer->setObjectName("LblPruefer");
    LblPruefer->setMinimumWidth(120);
    h->addWidget(lblStatus);
    h->addWidget(CbStatus);
    h->addWidget(LblPruefer);
    lay->addWidget(kopf);
    LblHinweis = new QLabel(this);
    LblHinweis->setObjectName("LblHinweis");
    LblHinweis->setStyleSheet("color: #b00000;");
    LblHinweis->hide();
    lay->addWidget(LblHinweis);
}

void TZeitErfDlg::BaueTageszeiten(QVBoxLayout* lay)
{
    // Rows 1 to 5 the times, 6 the day's sum, 7 (hidden) the day's key.
    SgGlaz = new StringGrid(8, 8, this);
    SgGlaz->setObjectName("SgGlaz");
    DM1->InitGrid(*SgGlaz);
    SgGlaz->setFixedRows(1);
    SgGlaz->setFixedCols(1);
    SgGlaz->setRowSelect(false);
    SgGlaz->setEditable(true);
    SgGlaz->setRowHidden(kGlazSchluessel, true);
    m_tageDs = std::make_unique<zdb::DataSet>(DM1->IB1, "IBQGlz");
    m_glzBind = std::make_unique<GridBinding>(SgGlaz);
    m_glzBind->setRecordsInColumns(true);
    m_glzBind->setDataSet(m_tageDs.get());
    m_glzBind->setKeyColumn(kGlazSchluessel);
    for (int r = 1; r <= 5; ++r) m_glzBind->bind(r, kGlzSpalten[r - 1], ValueKind::timeOfDay());
    m_glzBind->setCanEditHook([this](int row, int col) {
        return row >= 1 && row <= 5 && col >= 1 && col <= 7 && ZeilenOffen() && ZefModus != 2;
    });
    connect(m_glzBind.get(), &GridBinding::cellChanged, this,
            [this](int row, int col) { ausDerAnsicht([&] { SgGlazEdited(col, row); }); });
    SgGlaz->setContextMenuPolicy(Qt::ActionsContextMenu);
    PmTagLoeschen = new QAction(SgGlaz);
    PmTagLoeschen->setObjectName("PmTagLoeschen");
    SgGlaz->addAction(PmTagLoeschen);
    connect(PmTagLoeschen, &QAction::triggered, this, &TZeitErfDlg::TagLoeschenClick);
    connect(SgGlaz, &QTableWidget::currentCellChanged, this, [this](int, int col) {
        const int c = std::clamp(col, 1, 7);
        const QDate tag = Kw::StartDatum(m_jahr, m_kw).addDays(c - 1);
        PmTagLoeschen->setText("Tageseinträge vom " + MFormat.dayName(tag.dayOfWeek(), QLocale::LongFormat) + " löchen");
        bool text = false;
        for (int r = 1; r <= 6; ++r) text = text || !SgGlaz->cell(c, r).isEmpty();
        PmTagLoeschen->setVisible(text);
    });
    const char* const zeilen[6] = {"Arbeitsbeginn", "Mittagspause", "Arbeitsende", "Zeitkorrektur +", "Zeitkorrektur -",
                                   "Summen:"};
    for (int r = 0; r < 6; ++r) SgGlaz->setCell(0, r + 1, QString::fromUtf8(zeilen[r]));
    SgGlaz->setColWidth(0, 130);
    for (int c = 1; c <= 7; ++c) {
        SgGlaz->setColWidth(c, 50);
        SgGlaz->setColAlignment(c, Qt::AlignCenter);
    }
    // The day heads take two lines ("Di." over "15.1"): one line of 50 pixels cuts them.
    const int kopfHoehe = SgGlaz->fontMetrics().lineSpacing() * 2 + 6;
    SgGlaz->setFixedRowHeight(0, kopfHoehe);
    SgGlaz->setFixedHeight(SgGlaz->defaultRowHeight() * 6 + kopfHoehe + 6);
    SgGlaz->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    SgGlaz->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    lay->addWidget(SgGlaz);
}

void TZeitErfDlg::BaueZeilen(QVBoxLayout* lay)
{
    Sg1 = new StringGrid(22, kZeilenAnfang, this);
    Sg1->setObjectName("Sg1");
    DM1->InitGrid(*Sg1);
    Sg1->setFixedRows(2);
    Sg1->setRowSelect(false);
    Sg1->setEditable(true);
    // A cell opens for typing by a key, F2 or a double click, not by a second click on it.
    Sg1->setEditTriggers(QAbstractItemView::DoubleClicked | QAbstractItemView::EditKeyPressed |
                         QAbstractItemView::AnyKeyPressed);
    Sg1->setGridBackground(farbe(kCreme));
    Sg1->setCell(0, 0, "  Projektdaten");
    Sg1->mergeCells(0, 0, 4, 1);
    Sg1->setRowTexts(1, {"Nr", "Bezeichnung", "Pos", "Arbeit/Tätigkeit"});
    Sg1->setCell(4, 0, "\nVR");
    Sg1->mergeCells(4, 0, 1, 2);
    Sg1->setCell(12, 0, "\nSum.");
    Sg1->mergeCells(12, 0, 1, 2);
    Sg1->setCell(14, 0, "Spesen");
    Sg1->mergeCells(14, 0, 5, 1);
    Sg1->setRowTexts(1, {"km", "Auto", "Bahn", "Aufent.", "Reprä."}, 14);
    Sg1->setFixedRowHeight(0, 36);
    Sg1->setColWidth(0, 60);
    Sg1->setColWidth(2, 65);
    for (int c = 4; c <= 12; ++c) Sg1->setColWidth(c, 50);
    Sg1->setColWidth(13, 2);
    for (int c = 14; c <= 18; ++c) Sg1->setColWidth(c, 55);
    for (int c : {19, 20, 21}) Sg1->setColWidth(c, 0);
    for (int c = 4; c <= 18; ++c) Sg1->setColAlignment(c, Qt::AlignRight | Qt::AlignVCenter);
    Sg1->setColAlignment(0, Qt::AlignCenter);
    Sg1->setColAlignment(2, Qt::AlignCenter);
    Sg1->setCellStyleHook([this](int col, int row, bool, StringGrid::CellStyle& st) {
        if (row < 2) return;
        if (col == 13) { st.background = farbe(kTrenner); return; }
        const bool zu = m_woche && m_woche->status > 1;
        if (zu || col <= 2 || col == 4 || col == 12 || col == 15 || col == 19) {
            st.background = farbe(kCreme);
        } else if (col >= 5 && col <= 11 && Sg1->cell(col, 1) == "FT") {
            st.background = farbe(kFeiertag);
        } else if (ZefModus == 2 || ReadOnly()) {
            st.background = farbe(kCreme);   // nothing to type here
        } else {
            st.background = palette().color(QPalette::Base);
        }
    });
    lay->addWidget(Sg1, 1);

    // Typing: the work text and the numbers of a line, each line written as soon as a cell of it is left.
    m_zeilenDs = std::make_unique<zdb::DataSet>(DM1->IB1, "IBQZpo");
    m_bind = std::make_unique<GridBinding>(Sg1);
    m_bind->setDataSet(m_zeilenDs.get());
    m_bind->setKeyColumn(kSpalteId);
    m_bind->setFirstRow(kZeilenStart);
    // A line whose cells are all emptied stays: lines go only by "Zeile löschen".
    m_bind->setDeletesClearedRows(false);
    m_bind->bind(kSpalteText, "ZPO_BEZEICHNUNG", ValueKind::text(60));
    for (int i = 0; i < 7; ++i) m_bind->bind(5 + i, kZpoSpalten[i], kindOf(5 + i));
    m_bind->bind(kSpalteKm, "ZPO_SPKM", kindOf(kSpalteKm));
    m_bind->bind(16, "ZPO_SPBAHN", kindOf(16));
    m_bind->bind(17, "ZPO_SPESSEN", kindOf(17));
    m_bind->bind(18, "ZPO_SPREP", kindOf(18));
    // What cannot be taken stays in its cell with a message that names it, to be mended.
    m_bind->setKeepsRefusedText(true);
    m_bind->setCellName([this](int col, int row) { return ZellenName(col, row); });
    m_bind->setSaver([this](zdb::DataSet& ds) { return ZeilenSchreiben(ds); });
    m_bind->afterShowRow = [this](int row) { ZeilenSummen(row); };
    m_bind->setCanEditHook([this](int col, int row) {
        return (col == kSpalteText || zahlSpalte(col)) && !Sg1->cell(kSpalteId, row).isEmpty() && ZeilenOffen() &&
               (ZefModus == 0 || ZefModus == 1);
    });
    connect(m_bind.get(), &GridBinding::cellChanged, this,
            [this](int col, int row) { ausDerAnsicht([&] { ZelleGeaendert(col, row); }); });
    // A line left with what could not be written yet (another workstation changed the cell meanwhile):
    // written now, knowingly.
    connect(Sg1, &QTableWidget::currentCellChanged, this, [this](int row, int, int vorher, int) {
        if (row != vorher && !m_laden && !m_sichern && m_bind->isModified()) ausDerAnsicht([this] { ZeilenSichern(); });
    });
    connect(Sg1, &QTableWidget::cellDoubleClicked, this, &TZeitErfDlg::Sg1DblClick);
    Sg1->setContextMenuPolicy(Qt::ActionsContextMenu);
    PmVorwoche = new QAction("Vorwoche übernehmen", Sg1);
    PmVorwoche->setObjectName("PmVorwoche");
    PmEinfuegen = new QAction("Zeile einfügen", Sg1);
    PmEinfuegen->setObjectName("PmEinfuegen");
    PmLoeschen = new QAction("Zeile löschen", Sg1);
    PmLoeschen->setObjectName("PmLoeschen");
    for (QAction* a : {PmVorwoche, PmEinfuegen, PmLoeschen}) Sg1->addAction(a);
    connect(PmVorwoche, &QAction::triggered, this, &TZeitErfDlg::VorwocheClick);
    connect(PmEinfuegen, &QAction::triggered, this, &TZeitErfDlg::ZeileEinfuegenClick);
    connect(PmLoeschen, &QAction::triggered, this, &TZeitErfDlg::ZeileLoeschenClick);
}

void TZeitErfDlg::BaueSummen(QVBoxLayout* lay)
{
    auto* unten = new QWidget(this);
    unten->setObjectName("PnlSummen");
    unten->setMinimumHeight(150);
    LblSumme = new QLabel(unten);
    LblSumme->setObjectName("LblSumme");
    for (int i = 0; i < 7; ++i) {
        PnlTag[size_t(i)] = new QLabel(unten);
        PnlTag[size_t(i)]->setObjectName(QString("PnlTag%1").arg(i));
    }
    PnlWoche = new QLabel(unten);
    PnlWoche->setObjectName("PnlWoche");
    PnlSpesen = new QLabel(unten);
    PnlSpesen->setObjectName("PnlSpesen");
    for (QLabel* l : PnlTag) l->setAlignment(Qt::AlignCenter);
    PnlWoche->setAlignment(Qt::AlignCenter);
    PnlSpesen->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    auto* lblSpesen = new QLabel("Summe Spesen:", unten);
    lblSpesen->setObjectName("LblSpesen");
    QPalette p = palette();
    p.setColor(QPalette::Window, farbe(kCreme));
    for (QLabel* l : PnlTag) { l->setAutoFillBackground(true); l->setPalette(p); l->setFrameShape(QFrame::Box); }
    for (QLabel* l : {PnlWoche, PnlSpesen}) { l->setAutoFillBackground(true); l->setPalette(p); l->setFrameShape(QFrame::Box); }

    auto* felder = new QWidget(unten);
    felder->setObjectName("PnlFelder");
    auto* g = new QGridLayout(felder);
    g->setContentsMargins(0, 0, 0, 0);
    // The week's hours and balances, two rows of four, each as wide as its widest value.
    LblFerAlt = new QLabel("Feriensaldo(Tage) alt:", felder);
    LblFerNeu = new QLabel("Feriensaldo(Tage) neu:", felder);
    LblFerAlt->setObjectName("LblFerAlt");
    LblFerNeu->setObjectName("LblFerNeu");
    const struct {
        QLineEdit** feld;
        const char* name;
        QLabel* label;
        int r, c;
    } zeilen[] = {
        {&EdSoll, "EdSoll", new QLabel("Soll-Stunden:", felder), 0, 0},
        {&EdIst, "EdIst", new QLabel("Ist-Stunden:", felder), 1, 0},
        {&EdGlazAlt, "EdGlazAlt", new QLabel("Gleitzeitsaldo alt:", felder), 0, 1},
        {&EdGlazNeu, "EdGlazNeu", new QLabel("Gleitzeitsaldo neu:", felder), 1, 1},
        {&EdGlazAend, "EdGlazAend", new QLabel("Änderung GLAZ:", felder), 0, 2},
        {&EdProd, "EdProd", new QLabel("Produktivität in %:", felder), 1, 2},
        {&EdFerAlt, "EdFerAlt", LblFerAlt, 0, 3},
        {&EdFerNeu, "EdFerNeu", LblFerNeu, 1, 3},
    };
    for (const auto& z : zeilen) {
        *z.feld = WindowParts::numberField(felder, z.name, WindowParts::NumberFormat::hours());
        (*z.feld)->setPalette(p);
        g->addWidget(z.label, z.r, z.c * 2);
        g->addWidget(*z.feld, z.r, z.c * 2 + 1);
    }
    felder->move(6, 36);
    felder->resize(felder->sizeHint());
    lblSpesen->setProperty("spesenLabel", true);
    lay->addWidget(unten);
}

void TZeitErfDlg::resizeEvent(QResizeEvent* e)
{
    TChildWindow::resizeEvent(e);
    LegeSummenAn();
}

void TZeitErfDlg::LegeSummenAn()
{
    // Columns 1 and 3 share what the fixed columns leave.
    int fest = 0;
    for (int c = 0; c < Sg1->colCount(); ++c)
        if (c != 1 && c != 3) fest += Sg1->colWidth(c);
    const int rest = std::max(120, Sg1->viewport()->width() - fest);
    Sg1->setColWidth(3, rest / 2);
    Sg1->setColWidth(1, rest - rest / 2);

    // The total panels under their day columns.
    auto* unten = findChild<QWidget*>("PnlSummen");
    if (!unten) return;
    const int x0 = Sg1->geometry().x() + Sg1->viewport()->x() - unten->x();
    auto unter = [&](QWidget* w, int col) {
        w->setGeometry(x0 + Sg1->columnViewportPosition(col), 4, Sg1->colWidth(col), 26);
    };
    for (int i = 0; i < 7; ++i) unter(PnlTag[size_t(i)], 5 + i);
    unter(PnlWoche, 12);
    PnlSpesen->setGeometry(x0 + Sg1->columnViewportPosition(16), 4,
                           Sg1->colWidth(16) + Sg1->colWidth(17) + Sg1->colWidth(18), 26);
    LblSumme->setGeometry(x0 + Sg1->columnViewportPosition(5) - 160, 4, 155, 26);
    LblSumme->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    for (QLabel* l : unten->findChildren<QLabel*>("LblSpesen"))
        l->setGeometry(x0 + Sg1->columnViewportPosition(14), 4, Sg1->colWidth(14) + Sg1->colWidth(15), 26);
}

// ---------------------------------------------------------------------------------------------
// Modes and the employee shown

void TZeitErfDlg::ModusTexte()
{
    QString titel, label;
    int hilfe = 34;
    switch (ZefModus) {
    case 1: titel = "Zentrale Zeiterfassung von "; label = "Zentrale Erfassung von: "; break;
    case 2: titel = "Prüfen derZeiterfassung von "; label = "Prüfen der Erfassung von: "; hilfe = 18; break;
    default: titel = "Zeiterfassung von "; label = "Zeiterfassung von:"; break;
    }
    SetCaption(titel + m_name);
    LblMab->setText(label);
    PnlName->setText(" " + m_name);
    TbMitarbeiter->setVisible(ZefModus == 1 || ZefModus == 2);
    if (auto* sep = findChild<QAction*>("TbTrenner")) sep->setVisible(ZefModus == 1 || ZefModus == 2);
    SetHilfeNr(hilfe);
    SgGlaz->setVisible(m_tageszeiten);
    TbSollStd->setEnabled(!ReadOnly() && ZefModus != 2);
}

void TZeitErfDlg::SetzeMitarbeiter(const std::optional<ZefMitarbeiter>& m)
{
    if (m) {
        m_perNr = m->perNr;
        m_name = m->name;
        m_tageszeiten = m->tageszeiten();
    } else {
        m_name.clear();
        m_tageszeiten = false;
    }
}

void TZeitErfDlg::showEvent(QShowEvent* e)
{
    TChildWindow::showEvent(e);
    if (m_ersteAktivierung) ErsteAktivierung();
    LegeSummenAn();
}

void TZeitErfDlg::changeEvent(QEvent* e)
{
    TChildWindow::changeEvent(e);
    // Back in front: show what other workstations changed meanwhile.
    if (e->type() == QEvent::ActivationChange && isActiveWindow() && !m_ersteAktivierung && !m_laden &&
        !m_bind->isModified()) {
        FormActivate();
        LadeWoche();
    }
}

void TZeitErfDlg::ErsteAktivierung()
{
    m_ersteAktivierung = false;
    const std::optional<ZefMitarbeiter> m = m_store.AktiverMitarbeiter(m_perNr);
    if (m) {
        SetzeMitarbeiter(m);
    } else if (ZefModus == 0) {
        // M-4: the logged-in user is no active employee; the window closes by itself.
        MsgBox::error(ZefMeldungText(4, AktPwPerNr), this);
        m_schliessen = true;
        QTimer::singleShot(Clock::interval(200), this, [this] { close(); });
        return;
    } else {
        SetzeMitarbeiter(m_store.ErsterAktiverMitarbeiter());
    }
    ModusTexte();
    FormActivate();
    LadeWoche();
    Sg1->setFocus();
}

// ---------------------------------------------------------------------------------------------
// Loading a week

bool TZeitErfDlg::JahrDa(int jahr)
{
    auto it = m_jahrDa.find(jahr);
    if (it != m_jahrDa.end()) return *it;
    const bool da = TDBZef::JahrMitTabellen(jahr) && DBZef->TabelleExistiert(TDBZef::ZefTabelle(jahr)) &&
                    DBZef->TabelleExistiert(TDBZef::ZpoTabelle(jahr));
    m_jahrDa.insert(jahr, da);
    return da;
}

bool TZeitErfDlg::Zaehlt(const Decimal& ist) const
{
    const QDate montag = Kw::StartDatum(m_jahr, m_kw);
    if (DBZef->Jetzt() < QDateTime(montag, QTime(23, 59, 59, 999))) return false;
    int startJahr = 1999;
    const int startKw = DBZef->StartWoche(m_perNr, startJahr);
    if (m_jahr < startJahr || (m_jahr == startJahr && m_kw < startKw)) return false;
    return !ist.isZero() || m_glazHart;
}

namespace {
// Lines of one week that share a position.
bool doppelt(const std::vector<ZefZeile>& zeilen)
{
    QSet<int> pos;
    for (const ZefZeile& z : zeilen)
        if (pos.contains(z.pos)) return true;
        else pos.insert(z.pos);
    return false;
}
// Puts a flag back when the scope ends, also when a read or write fails on the way.
struct Zurueck {
    bool& flag;
    ~Zurueck() { flag = false; }
};
}  // namespace

void TZeitErfDlg::LadeWoche()
{
    m_laden = true;
    const Zurueck zurueck{m_laden};
    // Everything is read before the sheet changes: a read that fails (a lost connection) leaves
    // the week shown as it was, with what was typed into it.
    const QDate montag = Kw::StartDatum(m_jahr, m_kw);
    const QSet<QDate> feiertage = m_store.Feiertage(montag);
    std::optional<ZefWoche> woche;
    std::vector<ZefTag> tage;
    if (JahrDa(m_jahr)) {
        woche = m_store.Woche(m_jahr, m_kw, m_perNr);
        // Lines and day times are kept under the number as the week table holds it.
        const QString nr = woche ? woche->perNr : m_perNr;
        if (m_tageszeiten) {
            m_store.OeffneTage(*m_tageDs, m_jahr, m_kw, nr);
            tage = ZeitErfStore::TageAus(*m_tageDs);
        } else {
            m_tageDs->close();
        }
        m_store.OeffneZeilen(*m_zeilenDs, m_jahr, m_kw, nr);
        // Two lines on one position (left by an older version): each gets a place of its own.
        if (woche && woche->status < 2 && !ReadOnly() && doppelt(ZeitErfStore::Zeilen(*m_zeilenDs)) &&
            m_store.OrdneZeilen(m_jahr, woche->id, nr, m_kw))
            m_store.OeffneZeilen(*m_zeilenDs, m_jahr, m_kw, nr);
    } else {
        m_zeilenDs->close();
        m_tageDs->close();
    }
    m_feiertage = feiertage;
    m_woche = woche;
    m_zeilen = m_zeilenDs->isOpen() ? ZeitErfStore::Zeilen(*m_zeilenDs) : std::vector<ZefZeile>{};
    m_tage = tage;
    if (!m_woche) {
        const QString text = QString("Zur Personalnummer <%1> gibt es keine Wochendaten der Kalenderwoche %2/%3. "
                                     "Die Woche kann nicht bearbeitet werden.")
                                 .arg(MsgBox::shorten(m_perNr, 40)).arg(m_kw).arg(m_jahr);
        LblHinweis->setText(text);
        LblHinweis->show();
        const QString schluessel = m_perNr + "/" + QString::number(m_jahr);
        if (m_gemeldet != schluessel && isVisible()) {
            m_gemeldet = schluessel;
            MsgBox::warning(text, this);
        }
    } else {
        LblHinweis->hide();
    }
    ZeigeKoepfe();
    ZeigeTage();
    ZeigeZeilen();
    Neuberechnen();
    Freigaben();
}

void TZeitErfDlg::ZeigeKoepfe()
{
    const QDate montag = Kw::StartDatum(m_jahr, m_kw);
    LblKw->setText("Kalenderwoche " + QString::number(m_kw) + " vom " + ValueKind::dateText(montag) +
                   "-" + ValueKind::dateText(montag.addDays(6)));
    for (int i = 0; i < 7; ++i) {
        const QDate d = montag.addDays(i);
        const QString kopf = MFormat.dayName(d.dayOfWeek(), QLocale::ShortFormat) + "\n" + QString::number(d.day()) + "." +
                             QString::number(d.month());
        Sg1->setCell(5 + i, 0, kopf);
        Sg1->setCell(5 + i, 1, (m_feiertage.contains(d) || i == 6) ? "FT" : QString());
        SgGlaz->setCell(1 + i, 0, kopf);
    }
    Sg1->setFixedRowHeight(0, 40);
}

void TZeitErfDlg::ZeigeTage()
{
    SgGlaz->clearNormalCells();
    m_glzBind->clear();
    const char* const zeilen[6] = {"Arbeitsbeginn", "Mittagspause", "Arbeitsende", "Zeitkorrektur +", "Zeitkorrektur -",
                                   "Summen:"};
    for (int r = 0; r < 6; ++r) SgGlaz->setCell(0, r + 1, QString::fromUtf8(zeilen[r]));
    for (auto& d : m_tagStunden) d = Decimal(0, 2);
    const QDate montag = Kw::StartDatum(m_jahr, m_kw);
    // Each day in its column; the first entry of a day is the one its times are written to.
    for (size_t i = 0; i < m_tage.size(); ++i) {
        const ZefTag& t = m_tage[i];
        const int c = int(montag.daysTo(t.datum));
        if (c < 0 || c > 6 || !SgGlaz->cell(c + 1, kGlazSchluessel).isEmpty()) continue;
        m_glzBind->showRow(c + 1, int(i));
        SgGlaz->setCell(c + 1, 6, ValueKind::timeText(t.summe));
        m_tagStunden[size_t(c)] += stundenAus(t.summe);
    }
}

void TZeitErfDlg::ZeigeZeilen()
{
    // Each line in the row of its position; a line whose position another line holds as well
    // (the week could not be put in order just now) in the next free row, never hidden.
    m_zeilenZeile.assign(m_zeilen.size(), -1);
    QSet<int> belegt;
    int letzte = kZeilenAnfang - 1;
    for (size_t i = 0; i < m_zeilen.size(); ++i) {
        int r = m_zeilen[i].pos + kZeilenStart;
        if (r < kZeilenStart) continue;
        while (belegt.contains(r)) ++r;
        belegt.insert(r);
        m_zeilenZeile[i] = r;
        letzte = std::max(letzte, r);
    }
    m_bind->clear();
    Sg1->clearRows(kZeilenStart, Sg1->rowCount() - kZeilenStart);
    // Lines beyond the last row are shown: the grid grows.
    if (Sg1->rowCount() < letzte + 1) Sg1->setRowCount(letzte + 1);
    StringGrid::Fill fill(*Sg1);
    const bool gebunden = m_zeilenDs->isOpen() && m_zeilenDs->rowCount() == int(m_zeilen.size());
    for (size_t i = 0; i < m_zeilen.size(); ++i) {
        const ZefZeile& z = m_zeilen[i];
        const int r = m_zeilenZeile[i];
        if (r < kZeilenStart) continue;
        QStringList t;
        t << z.proNummer << z.proBezeichnung << z.ppoPos << z.bezeichnung << zelle(Decimal(z.azeit, 2));
        for (const auto& d : z.tage) t << zahl(d);
        t << zelle(z.summe()) << QString() << zahl(z.spkm) << zahl(z.spauto) << zahl(z.spbahn) << zahl(z.spessen)
          << zahl(z.sprep) << zelle(z.spesen()) << QString::number(z.id)
          << (z.ppoId.isNull() ? QString() : QString::number(z.ppoId.toInt()));
        Sg1->setRowTexts(r, t);
        // The typed cells as the binding shows them, and what they held when read.
        if (gebunden) m_bind->showRow(r, int(i));
    }
}

QString TZeitErfDlg::ZellenName(int col, int row) const
{
    QString spalte;
    if (col >= 5 && col <= 11) {
        const QDate d = Kw::StartDatum(m_jahr, m_kw).addDays(col - 5);
        spalte = MFormat.dayName(d.dayOfWeek(), QLocale::LongFormat) + " " + d.toString("d.M.");
    } else if (zahlSpalte(col)) {
        spalte = "Spesen " + Sg1->cell(col, 1);
    } else {
        spalte = Sg1->cell(col, 1);
    }
    QString zeile = "Zeile " + QString::number(row - kZeilenStart + 1);
    const QString nr = Sg1->cell(0, row), pos = Sg1->cell(2, row);
    if (!nr.isEmpty()) zeile += " (" + nr + (pos.isEmpty() ? QString() : " / " + pos) + ")";
    return spalte + ", " + zeile;
}

void TZeitErfDlg::ZeilenSummen(int row)
{
    // Cells that hold what could not be taken count as nothing, as they are stored.
    auto summe = [&](int von, int bis) {
        Decimal s(0, 2);
        for (int c = von; c <= bis; ++c) {
            if (zahlSpalte(c)) {
                bool ok = true;
                const zdb::Value v = m_bind->value(row, c, &ok);
                if (ok && !v.isNull()) s += v.toDecimal(2);
            } else if (auto d = ValueKind::parseHours(Sg1->cell(c, row), 0, 2, 18)) {
                s += *d;
            }
        }
        return zelle(s);
    };
    Sg1->setCell(12, row, summe(5, 11));
    Sg1->setCell(19, row, summe(15, 18));
}

// ---------------------------------------------------------------------------------------------
// Typing into the lines

void TZeitErfDlg::ZelleGeaendert(int col, int row)
{
    if (m_laden || row < kZeilenStart) return;
    ZeilenSummen(row);
    ZeilenSichern();
}

bool TZeitErfDlg::ZeilenSichern()
{
    if (!m_bind->isModified()) return true;
    if (!ZeilenOffen() || !m_woche) {
        // Typed into a week that was approved or booked meanwhile (the sheet read it again after
        // a booking run): said so, then the week as it is stored.
        if (m_woche && m_woche->status >= 2 && !ReadOnly()) MsgBox::error(ZeitErfStore::WocheZuText(m_woche->status), this);
        LadeWoche();
        return true;
    }
    // A read that met a lost connection may have left the lines' dataset closed: the lines are
    // read again, the typed cells stay in the grid and are written over the values they replaced.
    if (!m_zeilenDs->isOpen()) m_store.OeffneZeilen(*m_zeilenDs, m_jahr, m_kw, m_woche->perNr);
    // A cell that holds what cannot be taken is told again and nothing of the lines is written;
    // the grid goes back to that cell, which is no leaving of a line either.
    m_sichern = true;
    const bool lesbar = m_bind->check();
    m_sichern = false;
    if (!lesbar) return false;
    m_schreibErgebnis = ZeitErfStore::Ergebnis::Geschrieben;
    // The grid moves its current cell while the save puts rows right: that is no leaving of a line.
    m_sichern = true;
    bool ok = false;
    {
        const Zurueck zurueck{m_sichern};
        ok = m_bind->save();
    }
    // Written: the line as stored now and the week's totals from it. Refused because the week was
    // approved or the line deleted meanwhile (said so): the week as it is now. Changed meanwhile
    // the typed values stay, to be written knowingly when the line is left or typed again.
    if (ok || m_schreibErgebnis != ZeitErfStore::Ergebnis::Geaendert) LadeWoche();
    return !m_bind->isModified();
}

bool TZeitErfDlg::ZeilenSchreiben(zdb::DataSet& ds)
{
    std::vector<ZeitErfStore::Zelle> zellen;
    QList<qint64> zeilen;
    for (int r : m_bind->changedRows()) {
        const QString key = Sg1->cell(kSpalteId, r);
        if (key.isEmpty()) continue;
        const qint64 id = key.toLongLong();
        zeilen << id;
        // The binding checked every cell before the save: each changed cell reads as a value.
        for (int col : m_bind->changedCells(r))
            zellen.push_back({id, m_bind->columnName(col), m_bind->loadedValue(r, col), m_bind->value(r, col)});
    }
    m_schreibErgebnis = zellen.empty() ? ZeitErfStore::Ergebnis::Geschrieben
                                       : m_store.SetzeZellen(m_jahr, m_woche->id, zellen, m_kmAnsatz);
    // The lines as they are stored now: a written cell reads back as it was posted and its line
    // is saved; a cell another workstation changed meanwhile keeps the typed value over the one
    // stored now, for the binding to keep in the grid; a line deleted meanwhile leaves.
    for (qint64 id : zeilen) ds.fetchRow(id);
    return m_schreibErgebnis == ZeitErfStore::Ergebnis::Geschrieben;
}

// ---------------------------------------------------------------------------------------------
// Totals

void TZeitErfDlg::Neuberechnen()
{
    if (!m_woche) {
        m_summen = ZefSummen{};
        ZeigeSummen();
        return;
    }
    std::optional<std::array<Decimal, 7>> tage;
    if (m_tageszeiten) tage = m_tagStunden;
    // Whether the week counts depends on its actual hours: those of the lines or day times.
    ZefSummen vorab = BerechneZefSummen(m_zeilen, tage, m_interneProNr, *m_woche, false);
    m_summen = BerechneZefSummen(m_zeilen, tage, m_interneProNr, *m_woche, Zaehlt(vorab.ist));
    const bool offen = m_woche->status < 2 && !ReadOnly();
    if (offen && (m_summen.ist != m_woche->ist || m_summen.ferien != m_woche->ferIst ||
                  m_summen.glazNeu != m_woche->glazNeu || m_summen.ferNeu != m_woche->ferNeu)) {
        if (m_store.SchreibeSummen(m_jahr, m_woche->id, m_summen.ist, m_summen.ferien, m_summen.zaehlt)) {
            m_uebertragen = true;
            if (auto w = m_store.Woche(m_jahr, m_kw, m_perNr)) m_woche = w;
        }
    }
    ZeigeSummen();
}

void TZeitErfDlg::ZeigeSummen()
{
    const bool da = m_woche.has_value();
    LblSumme->setText(m_tageszeiten ? "Nicht verteilte Std." : "Summe Stunden:");
    for (int i = 0; i < 7; ++i) {
        QLabel* l = PnlTag[size_t(i)];
        const Decimal& v = m_summen.tag[size_t(i)];
        l->setText(da ? gruppiert(v) : QString());
        const bool rot = m_tageszeiten && std::llabs(v.rescaled(2).units()) > 0;
        l->setStyleSheet(rot ? "color: red;" : "color: black;");
    }
    PnlWoche->setText(da ? gruppiert(m_summen.woche) : QString());
    PnlWoche->setStyleSheet(m_tageszeiten && !m_summen.woche.isZero() ? "color: red;" : "color: black;");
    PnlSpesen->setText(da && !m_summen.spesen.isZero() ? gruppiert(m_summen.spesen) : QString());
    if (!da) {
        for (QLineEdit* e : {EdSoll, EdIst, EdGlazAlt, EdGlazNeu, EdGlazAend, EdProd, EdFerAlt, EdFerNeu}) e->clear();
        CbStatus->setCurrentIndex(-1);
        LblPruefer->clear();
        return;
    }
    const ZefWoche& w = *m_woche;
    // A closed week shows what is stored; an open one what the sheet has just written.
    const bool offen = w.status < 2 && !ReadOnly();
    EdSoll->setText(gruppiert(w.soll));
    EdIst->setText(gruppiert(offen ? m_summen.ist : w.ist));
    EdGlazAlt->setText(gruppiert(w.glazAlt));
    const Decimal glazNeu = offen ? m_summen.glazNeu : w.glazNeu;
    EdGlazNeu->setText(gruppiert(glazNeu));
    EdGlazAend->setText(gruppiert((glazNeu - w.glazAlt).rescaled(2)));
    EdProd->setText(gruppiert(m_summen.produktivitaet));
    EdProd->setStyleSheet(m_summen.produktivitaet < Decimal(70, 0) ? "color: red;" : "color: black;");
    CbStatus->setCurrentIndex(std::clamp(w.status, 0, 3));
    LblPruefer->setText(w.pruefer);
    ZeigeFerien();
}

void TZeitErfDlg::ZeigeFerien()
{
    const bool tage = TbFerienTage->isChecked();
    LblFerAlt->setText(tage ? "Feriensaldo(Tage) alt:" : "Feriensaldo(Std) alt:");
    LblFerNeu->setText(tage ? "Feriensaldo(Tage) neu:" : "Feriensaldo(Std) neu:");
    if (!m_woche) return;
    const bool offen = m_woche->status < 2 && !ReadOnly();
    const Decimal alt = m_woche->ferAlt;
    const Decimal neu = offen ? m_summen.ferNeu : m_woche->ferNeu;
    if (tage) {
        const Decimal proTag = m_store.StundenProTag(Kw::StartDatum(m_jahr, m_kw));
        EdFerAlt->setText(gruppiert(alt.dividedAt(proTag, 2)));
        EdFerNeu->setText(gruppiert(neu.dividedAt(proTag, 2)));
    } else {
        EdFerAlt->setText(gruppiert(alt));
        EdFerNeu->setText(gruppiert(neu));
    }
}

void TZeitErfDlg::Freigaben()
{
    const int status = m_woche ? m_woche->status : 3;
    const bool statusFrei = m_woche && !ReadOnly() &&
                            !((status >= 2 && ZefModus < 2) || (status >= 3 && ZefModus == 2));
    CbStatus->setEnabled(statusFrei);
    const int wochen = Kw::AnzahlWochen(m_jahr);
    BtnLinks->setEnabled(m_kw > 1 ? true : ZefStartJahr < m_jahr && JahrDa(m_jahr - 1));
    BtnRechts->setEnabled(m_kw < wochen ? true : m_jahr < ZefEndJahr - 1 && JahrDa(m_jahr + 1));
    PmVorwoche->setEnabled(ZeilenOffen() && m_kw > 1);
    PmEinfuegen->setEnabled(ZeilenOffen());
    PmLoeschen->setEnabled(ZeilenOffen());
    m_bind->setReadOnly(!ZeilenOffen() || (ZefModus != 0 && ZefModus != 1));
    Sg1->viewport()->update();
}

// ---------------------------------------------------------------------------------------------
// Navigation

void TZeitErfDlg::SichernUndUebertragen()
{
    if (!m_uebertragen || !m_woche) return;
    m_uebertragen = false;
    DBZef->UpdateGlazFerienJahr(m_woche->perNr, m_jahr, m_kw, m_glazHart);
}

bool TZeitErfDlg::SichernVorAnmeldung() { return ZeilenSichern(); }

void TZeitErfDlg::BtnLinksClick()
{
    if (!BtnLinks->isEnabled()) return;
    Sg1->setFocus();
    if (!ZeilenSichern()) return;
    SichernUndUebertragen();
    if (m_kw > 1) {
        --m_kw;
    } else {
        --m_jahr;
        m_kw = Kw::AnzahlWochen(m_jahr);
    }
    LadeWoche();
}

void TZeitErfDlg::BtnRechtsClick()
{
    if (!BtnRechts->isEnabled()) return;
    Sg1->setFocus();
    if (!ZeilenSichern()) return;
    SichernUndUebertragen();
    if (m_kw < Kw::AnzahlWochen(m_jahr)) {
        ++m_kw;
    } else {
        ++m_jahr;
        m_kw = 1;
    }
    LadeWoche();
}

void TZeitErfDlg::GeheZu(int jahr, int kw)
{
    if (!ZeilenSichern()) return;
    SichernUndUebertragen();
    // Only years of the range; a week the year does not have becomes its last.
    if (jahr >= ZefStartJahr && jahr <= ZefEndJahr && JahrDa(jahr)) m_jahr = jahr;
    m_kw = std::clamp(kw, 1, Kw::AnzahlWochen(m_jahr));
    LadeWoche();
    Sg1->setFocus();
}

void TZeitErfDlg::BtnGeheZuClick()
{
    if (!ZeilenSichern()) return;
    SichernUndUebertragen();
    TGeheZuDlg dlg(this);
    dlg.JahrAlt = m_jahr;
    dlg.KwAlt = m_kw;
    dlg.move(ClientLinks + (ClientRechts - ClientLinks - dlg.width()) / 2,
             ClientOben + (ClientUnten - ClientOben - dlg.height()) / 3);
    TMainForm::ExecModal(dlg);
    // Whatever closed it: "Abbrechen" gives back the week shown.
    GeheZu(dlg.JahrNeu, dlg.KwNeu);
}

void TZeitErfDlg::CbStatusChange(int index)
{
    if (m_laden || !m_woche || ReadOnly() || index < 0) return;
    if (!ZeilenSichern()) {
        CbStatus->setCurrentIndex(std::clamp(m_woche->status, 0, 3));
        return;
    }
    if (ZefModus < 2 && index > 1) index = 1;
    if (ZefModus == 2 && index == 3) index = 2;
    // Employees move a week between 0 and 1 only; checkers up to 2; a booked week stays.
    const int grenze = ZefModus == 2 ? 3 : 2;
    zdb::Value pruefer;
    if (index == 2 && AktBenId > 0) {
        const QString name = m_store.BenutzerName(AktBenId);
        if (!name.isEmpty()) pruefer = name;
    }
    SichernUndUebertragen();
    if (index != m_woche->status)
        m_store.SetzeStatus(m_jahr, m_woche->id, m_woche->status, index, grenze, pruefer, QDateTime::currentDateTime());
    // Written or refused (X-3 was shown): the sheet shows the week as it is stored now.
    LadeWoche();
}

void TZeitErfDlg::BtnMitarbeiterClick()
{
    if (ZefModus != 1 && ZefModus != 2) return;
    if (!ZeilenSichern()) return;
    SichernUndUebertragen();
    TMabAusDlg dlg(this);
    dlg.Titel = "Mitarbeiterauswahl Zeiterfassung";
    dlg.MabAktiv = true;
    dlg.MabMZef = true;
    const auto m = m_store.Mitarbeiter(m_perNr);
    dlg.MabId = m ? m->id : 0;
    dlg.move(ClientLinks + (ClientRechts - ClientLinks - dlg.width()) / 2,
             ClientOben + (ClientUnten - ClientOben - dlg.height()) / 3);
    if (TMainForm::ExecModal(dlg) != QDialog::Accepted || dlg.MabPerNr == "0") return;
    m_perNr = dlg.MabPerNr;
    SetzeMitarbeiter(m_store.AktiverMitarbeiter(m_perNr));
    m_perNr = dlg.MabPerNr;
    ModusTexte();
    FormActivate();
    LadeWoche();
}

void TZeitErfDlg::BtnSollStdClick()
{
    if (ReadOnly() || ZefModus == 2 || !m_woche) return;
    if (!ZeilenSichern()) return;
    SichernUndUebertragen();
    DBZef->SollZeitGenerieren(m_jahr, m_woche->perNr);
    LadeWoche();
}

void TZeitErfDlg::BtnHilfeClick()
{
    AktHilfeNr = (AktMenNr == 12 || AktMenNr == 22) ? 47 : 29;
    if (MainForm) MainForm->HilfethemenClick();
}

namespace {
// The fields both print dialogs get from the sheet.
template <class D>
void druckDialog(TZeitErfDlg& f, ZeitErfStore& store)
{
    D dlg(&f);
    dlg.KW = f.KW();
    dlg.Jahr = f.Jahr();
    dlg.PerNr = f.PerNr();
    const auto m = store.Mitarbeiter(f.PerNr());
    dlg.Name = m ? m->name : QString("*unbekannt");
    dlg.adjustSize();
    dlg.move(ClientLinks + (ClientRechts - ClientLinks - dlg.width()) / 2,
             ClientOben + (ClientUnten - ClientOben - dlg.height()) / 3);
    TMainForm::ExecModal(dlg);
}
}  // namespace

void TZeitErfDlg::BtnDruckenClick()
{
    if (!ZeilenSichern()) return;
    druckDialog<TPrinterZefDlg>(*this, m_store);
}

void TZeitErfDlg::BtnDruckenMClick()
{
    if (!ZeilenSichern()) return;
    druckDialog<TPrinterZefMDlg>(*this, m_store);
}

void TZeitErfDlg::BeendenClick()
{
    Sg1->setFocus();
    close();
}

void TZeitErfDlg::closeEvent(QCloseEvent* e)
{
    // What was typed is written first; a line another workstation changed meanwhile keeps the
    // window open with the typed values (X-3 was shown). The balances are carried forward.
    if (!m_schliessen && !ZeilenSichern()) {
        e->ignore();
        return;
    }
    if (!m_schliessen) SichernUndUebertragen();
    TChildWindow::closeEvent(e);
    if (e->isAccepted()) ZefModus = -1;
}

// ---------------------------------------------------------------------------------------------
// Lines: position, factor, rows

bool TZeitErfDlg::ZeilenOffen() const { return m_woche && m_woche->status < 2 && !ReadOnly(); }

const ZefZeile* TZeitErfDlg::ZeileIn(int row) const
{
    for (size_t i = 0; i < m_zeilen.size() && i < m_zeilenZeile.size(); ++i)
        if (m_zeilenZeile[i] == row) return &m_zeilen[i];
    return nullptr;
}

void TZeitErfDlg::Sg1DblClick(int row, int col)
{
    if (row < kZeilenStart || !ZeilenOffen()) return;
    if (!ZeilenSichern()) return;
    const ZefZeile* z = ZeileIn(row);
    if (col == 4) {
        if (z) m_store.NaechsterFaktor(m_jahr, m_woche->id, z->id, z->azeit);
        LadeWoche();
        return;
    }
    if (col != 0 && col != 1) return;
    TProPosDlg dlg(this);
    dlg.PPOID = z && !z->ppoId.isNull() ? int(z->ppoId.toInt()) : (!z && m_ungespeichert.first == row ? m_ungespeichert.second : 0);
    if (TMainForm::ExecModal(dlg) != QDialog::Accepted || dlg.PPOID <= 0) return;
    if (z) {
        m_store.SetzePosition(m_jahr, m_woche->id, z->id, z->ppoId, dlg.PPOID, dlg.PPOBEZEICHNUNG);
        LadeWoche();
        return;
    }
    // At the first position free when it is written: a line another workstation put into this
    // row meanwhile keeps it, and both show after the week is read again.
    const auto e = m_store.NeueZeile(m_jahr, m_woche->id, m_woche->perNr, m_kw, row - kZeilenStart, dlg.PPOID,
                                     dlg.PPOBEZEICHNUNG);
    m_ungespeichert = {-1, 0};
    LadeWoche();
    // Refused for a real conflict, which the message named: the chosen position stays in its row.
    if (e == ZeitErfStore::Ergebnis::Geaendert && !ZeileIn(row) && row < Sg1->rowCount()) {
        Sg1->setCell(3, row, dlg.PPOBEZEICHNUNG);
        m_ungespeichert = {row, dlg.PPOID};
    }
}

void TZeitErfDlg::VorwocheClick()
{
    if (!ZeilenOffen() || m_kw <= 1) return;
    if (!ZeilenSichern()) return;
    m_store.VorwocheUebernehmen(m_jahr, m_woche->id, m_woche->perNr, m_kw);
    LadeWoche();
}

void TZeitErfDlg::ZeileEinfuegenClick()
{
    if (!ZeilenOffen()) return;
    if (!ZeilenSichern()) return;
    const int row = std::max(kZeilenStart, Sg1->currentRow());
    if (m_store.FuegeZeileEin(m_jahr, m_woche->id, m_woche->perNr, m_kw, row - kZeilenStart) ==
        ZeitErfStore::Ergebnis::Geschrieben)
        Sg1->setRowCount(Sg1->rowCount() + 1);
    LadeWoche();
}

void TZeitErfDlg::ZeileLoeschenClick()
{
    if (!ZeilenOffen()) return;
    if (!ZeilenSichern()) return;
    const int row = Sg1->currentRow();
    if (row < kZeilenStart) return;
    if (const ZefZeile* z = ZeileIn(row)) {
        // M-1: the line goes only when the user says so.
        if (!MsgBox::confirm(ZefMeldungText(1), this)) return;
        m_store.LoescheZeile(m_jahr, m_woche->id, z->id, m_woche->perNr, m_kw);
    } else {
        m_store.EntferneLeereZeile(m_jahr, m_woche->id, m_woche->perNr, m_kw, row - kZeilenStart);
    }
    LadeWoche();
}

// ---------------------------------------------------------------------------------------------
// Day times

void TZeitErfDlg::SgGlazEdited(int col, int row)
{
    if (m_laden || row < 1 || row > 5 || col < 1 || col > 7 || !ZeilenOffen() || ZefModus == 2) return;
    const QDate tag = Kw::StartDatum(m_jahr, m_kw).addDays(col - 1);
    // The binding took the entry: a time of the day; nothing typed is nothing to store.
    bool ok = false;
    const zdb::Value neu = m_glzBind->value(col, row, &ok);
    const zdb::Value alt = m_glzBind->loadedValue(col, row);
    if (ok && !neu.isNull() && m_glzBind->changedCells(col).contains(row))
        m_store.SetzeTageszeit(m_jahr, m_woche->id, m_woche->perNr, m_kw, tag, m_glzBind->columnName(row),
                               alt.isNull() ? QTime() : alt.toTime(), neu.toTime());
    // Stored or refused (said so): the day as it is stored now, and the totals from it.
    LadeWoche();
}

void TZeitErfDlg::TagLoeschenClick()
{
    if (!ZeilenOffen() || ZefModus == 2) return;
    const int col = SgGlaz->currentColumn();
    const QDate tag = Kw::StartDatum(m_jahr, m_kw).addDays(std::clamp(col, 1, 7) - 1);
    const ZefTag* t = nullptr;
    for (const ZefTag& x : m_tage)
        if (x.datum == tag) t = &x;
    if (!t) return;
    // M-5: the day's entries go only when the user says so.
    if (!MsgBox::confirm(ZefMeldungText(5), this)) return;
    m_store.LoescheTag(m_jahr, m_woche->id, t->id);
    LadeWoche();
}
