/*
 * Shows the status of six consecutive weeks for each employee, lets a week's status be changed,
 * and runs the booking on a second page of the same window. The left grid holds the employees and
 * the right one their weeks; a row number means the same employee in both, and the slots and
 * status tables are indexed by the right grid's column. The first show sets the six weeks, loads
 * the employees and then fills the columns, which look up their status by the personnel number in
 * the left grid. A booking run switches to the status page and reports back through a callback
 * that keeps the window painting. While it runs, a flag blocks closing, status changes and a
 * second start; afterwards the way back reloads all columns.
 */
#include "timerecording/booking/BuchDatDialog.h"
#include "core/app/MainForm.h"
#include "core/data/DM1.h"
#include "core/data/DmProDb.h"
#include "core/data/DmZefDb.h"
#include "core/data/KwFunktionen.h"
#include "core/forms/FmBldDialog.h"
#include "platform/MsgBox.h"
#include "platform/StringGrid.h"
#include "platform/ValueKind.h"
#include "shared/VarGlobal.h"
#include "timerecording/booking/FehlListDialog.h"
#include "timerecording/sheet/MessZefText.h"
#include "platform/WaitCursor.h"
#include <QtCore/QElapsedTimer>
#include <QtGui/QCloseEvent>
#include <QtWidgets/QApplication>
#include <QtWidgets/QGridLayout>
#include <QtWidgets/QGroupBox>
#include <QtWidgets/QHBoxLayout>
#include <QtWidgets/QLabel>
#include <QtWidgets/QMenu>
#include <QtWidgets/QProgressBar>
#include <QtWidgets/QPushButton>
#include <QtWidgets/QScrollBar>
#include <QtWidgets/QStackedWidget>
#include <QtWidgets/QToolButton>
#include <QtWidgets/QVBoxLayout>

namespace {
constexpr int kMenNr = 21;
constexpr int kHilfeAktiv = 36;
constexpr int kHilfeKnopf = 49;
// Row 0 is the merged title and row 1 the captions, so the first employee stands in row 2 of both
// grids.
constexpr int kErsteZeile = 2;

// These texts are also read back: the context menu and the double click compare cell contents with
// them, so a changed wording must be changed there too. An unknown status appears as its number
// and gets no menu entry.
QString statusText(int s)
{
    switch (s) {
    case 0: return "in Bearbeitung";
    case 1: return "in Prüfung";
    case 2: return "Geprüft";
    case 3: return "Verbucht";
    default: return QString::number(s);
    }
}

QLabel* wert(const char* name, QWidget* parent)
{
    auto* l = new QLabel(parent);
    l->setObjectName(name);
    l->setMinimumWidth(160);
    return l;
}
} // namespace

// Replaceable, so that the menu can be answered without a real popup; the default blocks until an
// entry is chosen or the menu closes.
std::function<QAction*(QMenu&, const QPoint&)> TBuchDatDlg::MenueZeigen = [](QMenu& m, const QPoint& p) { return m.exec(p); };
// Empty unless set. It is called after the progress callback is in place and before the first
// step, so it can still change either.
std::function<void(BuchungsLauf&)> TBuchDatDlg::LaufEinrichten;

TBuchDatDlg::TBuchDatDlg(QWidget* owner) : QDialog(owner)
{
    setObjectName("BuchDatDlg");
    setWindowFlags(Qt::Dialog | Qt::WindowSystemMenuHint | Qt::WindowCloseButtonHint | Qt::WindowMaximizeButtonHint);
    if (MainForm) setWindowIcon(MainForm->windowIcon());
    m_rw = Men[kMenNr].MenRw;
    setWindowTitle(m_rw ? "Dienstleistungen verbuchen" : "Dienstleistungen verbuchen (RO)");
    // Without all three data modules there is no store. The methods below test for that, so the
    // window then opens with empty lists.
    if (DM1 && DBPro && DBZef) m_store = std::make_unique<BuchDatStore>(*DM1, *DBPro, *DBZef);

    Sg1 = new StringGrid(3, kErsteZeile + 1, this);
    Sg1->setObjectName("Sg1");
    Sg1->setFixedRows(kErsteZeile);
    if (DM1) DM1->InitGrid(*Sg1);
    else ApplyStandardGridLook(*Sg1);
    Sg1->setCell(0, 0, "Mitarbeiterdaten");
    Sg1->mergeCells(0, 0, 3, 1);
    Sg1->setCellAlignment(0, 0, Qt::AlignCenter);
    Sg1->setRowTexts(1, {" Name", "Per.-Nr.", "Std.-Satz"});
    Sg1->setColWidth(0, 220);
    Sg1->setColWidth(1, 100);
    Sg1->setColWidth(2, 100);
    Sg1->setColAlignment(1, Qt::AlignCenter);
    Sg1->setColAlignment(2, Qt::AlignRight | Qt::AlignVCenter);
    Sg1->setSelectionEnabled(false);
    Sg1->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    Sg1->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    // Exactly the three columns, 420 pixels, plus the frame on both sides. This grid has no scroll
    // bars of its own on show, since it follows the right one.
    Sg1->setFixedWidth(220 + 100 + 100 + 2 * Sg1->frameWidth());

    Sg2 = new StringGrid(6, kErsteZeile + 1, this);
    Sg2->setObjectName("Sg2");
    Sg2->setFixedRows(kErsteZeile);
    if (DM1) DM1->InitGrid(*Sg2);
    else ApplyStandardGridLook(*Sg2);
    Sg2->setCell(0, 0, "Kalenderwochen und Status");
    Sg2->mergeCells(0, 0, 6, 1);
    Sg2->setCellAlignment(0, 0, Qt::AlignCenter);
    for (int c = 0; c < 6; ++c) {
        Sg2->setColAlignment(c, Qt::AlignCenter);
        Sg2->setCellAlignment(c, 1, Qt::AlignCenter);
    }
    Sg2->setSelectionEnabled(false);
    Sg2->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    Sg2->setContextMenuPolicy(Qt::CustomContextMenu);
    connect(Sg2, &StringGrid::widthChanged, this, &TBuchDatDlg::SpaltenBreiten);
    // Both lists scroll together.
    connect(Sg2->verticalScrollBar(), &QScrollBar::valueChanged, Sg1->verticalScrollBar(), &QScrollBar::setValue);
    // The two connections do not chase each other, because setValue emits valueChanged only when
    // the value really differs.
    connect(Sg1->verticalScrollBar(), &QScrollBar::valueChanged, Sg2->verticalScrollBar(), &QScrollBar::setValue);

    BtnLinks = new QToolButton(this);
    BtnLinks->setObjectName("BtnLinks");
    BtnLinks->setArrowType(Qt::LeftArrow);
    BtnLinks->setToolTip("Eine Woche zurück");
    BtnRechts = new QToolButton(this);
    BtnRechts->setObjectName("BtnRechts");
    BtnRechts->setArrowType(Qt::RightArrow);
    BtnRechts->setToolTip("Eine Woche vor");
    LblWoche = new QLabel(this);
    LblWoche->setObjectName("LblWoche");
    LblWoche->setAlignment(Qt::AlignCenter);

    // Must come before the page is added to the stack and before the connections below, which use
    // the buttons it creates.
    BaueStatus();

    Stapel = new QStackedWidget(this);
    Stapel->setObjectName("Stapel");
    Stapel->addWidget(Sg2);
    Stapel->addWidget(PnlStatus);

    BtnVerbuchen = new QPushButton("Bisherige Daten verbuchen", this);
    BtnVerbuchen->setObjectName("BtnVerbuchen");
    BtnHilfe = new QPushButton("Hilfe", this);
    BtnHilfe->setObjectName("BtnHilfe");
    BtnBeenden = new QPushButton("Beenden", this);
    BtnBeenden->setObjectName("BtnBeenden");

    PopupMenu1 = new QMenu(this);
    PopupMenu1->setObjectName("PopupMenu1");
    N1 = PopupMenu1->addAction("Status \"In Prüfung setzen\" ");
    N1->setObjectName("N1");
    N2 = PopupMenu1->addAction("Status \"Geprüft setzen\"");
    N2->setObjectName("N2");

    auto* kopf = new QHBoxLayout;
    kopf->addStretch(1);
    kopf->addWidget(BtnLinks);
    kopf->addWidget(LblWoche, 1);
    kopf->addWidget(BtnRechts);
    auto* rechts = new QVBoxLayout;
    rechts->addLayout(kopf);
    rechts->addWidget(Stapel, 1);
    auto* links = new QVBoxLayout;
    // Leaves as much room above the employees as the arrow row takes above the weeks, so that the
    // rows of both grids stand at the same height.
    links->addSpacing(BtnLinks->sizeHint().height() + rechts->spacing());
    links->addWidget(Sg1, 1);
    auto* mitte = new QHBoxLayout;
    // No gap between the grids, so that they read as one table.
    mitte->setSpacing(0);
    mitte->addLayout(links);
    mitte->addLayout(rechts, 1);
    auto* unten = new QHBoxLayout;
    unten->addWidget(BtnVerbuchen);
    unten->addStretch(1);
    unten->addWidget(BtnHilfe);
    unten->addWidget(BtnBeenden);
    auto* vl = new QVBoxLayout(this);
    vl->addLayout(mitte, 1);
    vl->addLayout(unten);
    resize(1180, 700);

    connect(BtnLinks, &QToolButton::clicked, this, &TBuchDatDlg::BtnLinksClick);
    connect(BtnRechts, &QToolButton::clicked, this, &TBuchDatDlg::BtnRechtsClick);
    connect(Sg2, &QWidget::customContextMenuRequested, this, &TBuchDatDlg::Sg2ContextMenu);
    connect(Sg2, &QTableWidget::cellDoubleClicked, this, [this](int row, int col) { Sg2DblClick(col, row); });
    connect(N1, &QAction::triggered, this, &TBuchDatDlg::N1Click);
    connect(N2, &QAction::triggered, this, &TBuchDatDlg::N2Click);
    connect(BtnVerbuchen, &QPushButton::clicked, this, &TBuchDatDlg::BtnVerbuchenClick);
    connect(BtnZurueck, &QPushButton::clicked, this, &TBuchDatDlg::BtnZurueckClick);
    connect(BtnFehler1, &QPushButton::clicked, this, &TBuchDatDlg::BtnFehlerClick);
    connect(BtnFehler2, &QPushButton::clicked, this, &TBuchDatDlg::BtnFehlerClick);
    connect(BtnHilfe, &QPushButton::clicked, this, [] {
        AktHilfeNr = kHilfeKnopf;
        if (MainForm) MainForm->HilfethemenClick();
    });
    connect(BtnBeenden, &QPushButton::clicked, this, &TBuchDatDlg::reject);

    TFmBldDlg::InitFormFonts(this);
    BtnVerbuchen->setEnabled(m_rw);
}

// The status panel of a run: finding, checking and booking the positions, each with its counts,
// progress and errors.
void TBuchDatDlg::BaueStatus()
{
    PnlStatus = new QWidget(this);
    PnlStatus->setObjectName("PnlStatus");
    auto* gb1 = new QGroupBox("Ermitteln der Buchungspositionen", PnlStatus);
    LblBuchungen = wert("LblBuchungen", gb1);
    LblPositionen = wert("LblPositionen", gb1);
    LblFehler1 = wert("LblFehler1", gb1);
    BtnFehler1 = new QPushButton("Fehlerliste sichten", gb1);
    BtnFehler1->setObjectName("BtnFehler1");
    auto* g1 = new QGridLayout(gb1);
    g1->addWidget(new QLabel("Anzahl der Buchungen : ", gb1), 0, 0);
    g1->addWidget(LblBuchungen, 0, 1);
    g1->addWidget(new QLabel("Anzahl der Positionen : ", gb1), 1, 0);
    g1->addWidget(LblPositionen, 1, 1);
    g1->addWidget(new QLabel("Fehler:", gb1), 2, 0);
    g1->addWidget(LblFehler1, 2, 1);
    g1->addWidget(BtnFehler1, 2, 2);
    g1->setColumnStretch(1, 1);

    auto* gb2 = new QGroupBox("Ueberprüfen der Buchungspositionen", PnlStatus);
    LblTabellen = wert("LblTabellen", gb2);
    LblProStatus = wert("LblProStatus", gb2);
    LblFehler2 = wert("LblFehler2", gb2);
    PB1 = new QProgressBar(gb2);
    PB1->setObjectName("PB1");
    PB2 = new QProgressBar(gb2);
    PB2->setObjectName("PB2");
    BtnFehler2 = new QPushButton("Fehlerliste sichten", gb2);
    BtnFehler2->setObjectName("BtnFehler2");
    auto* g2 = new QGridLayout(gb2);
    g2->addWidget(new QLabel("Projekttabellen: ", gb2), 0, 0);
    g2->addWidget(LblTabellen, 0, 1);
    g2->addWidget(PB1, 0, 2);
    g2->addWidget(new QLabel("Projektstatus:", gb2), 1, 0);
    g2->addWidget(LblProStatus, 1, 1);
    g2->addWidget(PB2, 1, 2);
    g2->addWidget(new QLabel("Fehler:", gb2), 2, 0);
    g2->addWidget(LblFehler2, 2, 1);
    g2->addWidget(BtnFehler2, 2, 2, Qt::AlignRight);
    g2->setColumnStretch(2, 1);

    auto* gb3 = new QGroupBox("Positionen verbuchen", PnlStatus);
    LblVerbucht = wert("LblVerbucht", gb3);
    PB3 = new QProgressBar(gb3);
    PB3->setObjectName("PB3");
    auto* g3 = new QGridLayout(gb3);
    g3->addWidget(new QLabel("Projektpositionen:", gb3), 0, 0);
    g3->addWidget(LblVerbucht, 0, 1);
    g3->addWidget(PB3, 0, 2);
    g3->setColumnStretch(2, 1);
    // The progress bars of both steps start at one line: captions and values take the same room.
    int beschriftung = 0;
    // The widest caption of both groups decides the width of column 0 in each of them.
    for (QGridLayout* g : {g2, g3})
        for (int r = 0; r < g->rowCount(); ++r)
            if (auto* l = g->itemAtPosition(r, 0) ? qobject_cast<QLabel*>(g->itemAtPosition(r, 0)->widget()) : nullptr)
                beschriftung = std::max(beschriftung, l->sizeHint().width());
    // Room for a count of seven digits with its text, plus 12 pixels, so that the bars do not move
    // when the labels change during a run.
    const int werte = LblVerbucht->fontMetrics().horizontalAdvance("0000000 Positionen verbucht") + 12;
    for (QGridLayout* g : {g2, g3}) {
        g->setColumnMinimumWidth(0, beschriftung);
        g->setColumnMinimumWidth(1, werte);
    }

    BtnZurueck = new QPushButton("Zurück", PnlStatus);
    BtnZurueck->setObjectName("BtnZurueck");
    auto* pl = new QVBoxLayout(PnlStatus);
    pl->addWidget(gb1);
    pl->addWidget(gb2);
    pl->addWidget(gb3);
    pl->addStretch(1);
    auto* zl = new QHBoxLayout;
    zl->addStretch(1);
    zl->addWidget(BtnZurueck);
    pl->addLayout(zl);
}

TBuchDatDlg::~TBuchDatDlg() = default;

void TBuchDatDlg::showEvent(QShowEvent* e)
{
    QDialog::showEvent(e);
    AktHilfeNr = kHilfeAktiv;
    // A window is also shown again after being hidden or minimised; the weeks the user has moved
    // to must survive that, so the setup runs once.
    if (!m_gezeigt) {
        m_gezeigt = true;
        FormActivate();
    }
}

void TBuchDatDlg::SpaltenBreiten()
{
    // A sixth of the visible width, but at least 60 pixels: 732 pixels give columns of 122, while
    // 300 would give 50 and are raised to 60.
    const int breite = std::max(60, Sg2->viewport()->width() / 6);
    for (int c = 0; c < 6; ++c) Sg2->setColWidth(c, breite);
}

// Puts the current week into the last column and counts back from it. In week 3, after a year of
// 52 weeks, the columns hold weeks 50, 51, 52, 1, 2 and 3.
void TBuchDatDlg::FormActivate()
{
    Stapel->setCurrentWidget(Sg2);
    LblWoche->show();
    int jahr = 0;
    const QDate heute = DBZef ? DBZef->Jetzt().date() : QDate::currentDate();
    // The year comes back through the second argument and must be taken from there, because days
    // around New Year can belong to a week of the neighbouring year.
    const int kw = TDBZef::DatumToKw(heute, jahr);
    m_slots[5] = {jahr, kw};
    for (int i = 4; i >= 0; --i) m_slots[size_t(i)] = Vorher(m_slots[size_t(i) + 1]);
    // No real year is 0, so the first column filled afterwards asks the store for its check.
    m_gecachtesJahr = 0;
    // Before the columns, since they take the number of rows and the personnel numbers from the
    // left grid.
    FuelleMitarbeiter();
    SpaltenBreiten();
    FuelleAlle();
}

// Week 1 steps back to the last week of the year before, whose number depends on that year's
// length, 52 or 53.
TBuchDatDlg::Slot TBuchDatDlg::Vorher(Slot s)
{
    if (s.kw > 1) return {s.jahr, s.kw - 1};
    return {s.jahr - 1, Kw::AnzahlWochen(s.jahr - 1)};
}

// The counterpart: after the last week of its own year comes week 1 of the next.
TBuchDatDlg::Slot TBuchDatDlg::Nachher(Slot s)
{
    if (s.kw < Kw::AnzahlWochen(s.jahr)) return {s.jahr, s.kw + 1};
    return {s.jahr + 1, 1};
}

// Both grids get the same number of rows here, which the shared row numbers rely on. An empty list
// leaves one hidden placeholder row in each, and the other methods recognise it and treat it as no
// employee.
void TBuchDatDlg::FuelleMitarbeiter()
{
    const std::vector<BuchMitarbeiter> liste = m_store ? m_store->Mitarbeiter() : std::vector<BuchMitarbeiter>{};
    const int zeilen = std::max<int>(1, int(liste.size()));
    Sg1->setRowCount(kErsteZeile + zeilen);
    Sg2->setRowCount(kErsteZeile + zeilen);
    StringGrid::Fill f1(*Sg1);
    Sg1->clearNormalCells();
    if (liste.empty()) {
        Sg1->setEmptyHiddenRow();
        Sg2->setEmptyHiddenRow();
        return;
    }
    int r = kErsteZeile;
    for (const BuchMitarbeiter& m : liste) {
        // The leading blank is mere indentation and is trimmed off again when the name is read
        // from the cell. An employee without a rate gets an empty cell, not a zero.
        Sg1->setRowTexts(r++, {" " + m.name, m.perNr,
                               m.satz ? ValueKind::amountText(*m.satz, 2, MFormat) : QString()});
    }
}

// The window repaints after each column, so the weeks appear one by one. User input stays excluded
// meanwhile, because a click on an arrow would shift the slots in the middle of the loop.
void TBuchDatDlg::FuelleAlle()
{
    for (int c = 0; c < 6; ++c) {
        FuelleSpalte(c);
        QApplication::processEvents(QEventLoop::ExcludeUserInputEvents);
    }
}

// Reads one week from the store and writes its dates and statuses. The check is requested when the
// year differs from that of the column filled last: for columns of 2023, 2023 and 2024 after a
// reset, the first and the third ask for it.
void TBuchDatDlg::FuelleSpalte(int col)
{
    const Slot s = m_slots[size_t(col)];
    bool pruefen = false;
    if (s.jahr != m_gecachtesJahr) {
        m_gecachtesJahr = s.jahr;
        pruefen = true;
    }
    const QDate von = TDBZef::KwStartDatum(s.jahr, s.kw), bis = TDBZef::KwEndDatum(s.jahr, s.kw);
    // The first date goes without its year: 1.1.2024 and 7.1.2024 become "1.1-7.1.2024".
    Sg2->setCell(col, 1, QString("%1.%2-%3.%4.%5").arg(von.day()).arg(von.month()).arg(bis.day()).arg(bis.month()).arg(bis.year()));
    m_status[size_t(col)] = m_store ? m_store->WochenStatus(s.jahr, s.kw, pruefen) : QHash<QString, int>{};
    if (Sg1->isEmptyHiddenRow()) return;
    StringGrid::Fill fill(*Sg2);
    for (int r = kErsteZeile; r < Sg1->rowCount(); ++r) {
        // An employee with no entry for the week is told apart from status 0, which means that a
        // week exists and is in work.
        const auto st = BuchDatStore::StatusVon(m_status[size_t(col)], Sg1->cell(1, r));
        Sg2->setCell(col, r, st ? statusText(st->second) : QString("keine Daten"));
    }
    LblWoche->setText(QString("KW %1/%2 bis KW %3/%4")
                          .arg(m_slots[0].kw).arg(m_slots[0].jahr).arg(m_slots[5].kw).arg(m_slots[5].jahr));
}

// Moves the weeks already loaded one column to the right, so that a single week has to be read.
// The copy starts at the far end, as starting at the left would spread the first column over all
// the others.
void TBuchDatDlg::BtnLinksClick()
{
    for (int c = 5; c > 0; --c) {
        m_slots[size_t(c)] = m_slots[size_t(c) - 1];
        m_status[size_t(c)] = m_status[size_t(c) - 1];
        // From row 1, so that the date caption moves along with the statuses; row 0 is the merged
        // title.
        for (int r = 1; r < Sg2->rowCount(); ++r) Sg2->setCell(c, r, Sg2->cell(c - 1, r));
    }
    for (int r = 1; r < Sg2->rowCount(); ++r) Sg2->setCell(0, r, QString());
    // After the shift slots 0 and 1 hold the same week, and stepping back from it gives the new
    // first one.
    m_slots[0] = Vorher(m_slots[0]);
    FuelleSpalte(0);
}

// The mirror image, copying from the left end: weeks 10 to 15 become 11 to 15 with 15 twice, and
// the last slot then advances to 16.
void TBuchDatDlg::BtnRechtsClick()
{
    for (int c = 0; c < 5; ++c) {
        m_slots[size_t(c)] = m_slots[size_t(c) + 1];
        m_status[size_t(c)] = m_status[size_t(c) + 1];
        for (int r = 1; r < Sg2->rowCount(); ++r) Sg2->setCell(c, r, Sg2->cell(c + 1, r));
    }
    for (int r = 1; r < Sg2->rowCount(); ++r) Sg2->setCell(5, r, QString());
    m_slots[5] = Nachher(m_slots[5]);
    FuelleSpalte(5);
}

// Refuses the header rows and the hidden placeholder row. The two output strings are set only when
// it returns true.
bool TBuchDatDlg::MitarbeiterVon(int row, QString& perNr, QString& name) const
{
    if (row < kErsteZeile || row >= Sg1->rowCount() || Sg1->isEmptyHiddenRow()) return false;
    perNr = Sg1->cell(1, row);
    name = Sg1->cell(0, row).trimmed();
    return true;
}

// Prepares the menu for one cell and remembers that cell for the click handlers. A week in work
// offers both entries, one in "in Prüfung" offers N2, a "Geprüft" one N1; booked weeks and cells
// without data offer nothing.
bool TBuchDatDlg::MenueFuer(int col, int row)
{
    // Cleared first, so that after a refused cell the handlers do not act on the one chosen
    // before.
    m_menueSpalte = m_menueZeile = -1;
    N1->setVisible(false);
    N2->setVisible(false);
    QString perNr, name;
    if (!m_rw || m_laeuft || col < 0 || col > 5 || !MitarbeiterVon(row, perNr, name)) return false;
    const QString t = Sg2->cell(col, row);
    N1->setVisible(t == "in Bearbeitung" || t == "Geprüft");
    N2->setVisible(t == "in Bearbeitung" || t == "in Prüfung");
    m_menueSpalte = col;
    m_menueZeile = row;
    return N1->isVisible() || N2->isVisible();
}

void TBuchDatDlg::Sg2ContextMenu(const QPoint& pos)
{
    const QModelIndex i = Sg2->indexAt(pos);
    if (!i.isValid() || !MenueFuer(i.column(), i.row())) return;
    // The position is relative to the viewport, not to the whole grid, and must be converted from
    // there.
    MenueZeigen(*PopupMenu1, Sg2->viewport()->mapToGlobal(pos));
}

// Sets the remembered week to status 1, from 0 or 2. The old status goes to the store together
// with the new one, and any other status is left as it is.
void TBuchDatDlg::N1Click()
{
    const int col = m_menueSpalte, row = m_menueZeile;
    QString perNr, name;
    if (col < 0 || !MitarbeiterVon(row, perNr, name) || !m_store) return;
    const Slot s = m_slots[size_t(col)];
    // The week as shown: its number as the table holds it and the status the cell shows.
    if (const auto st = BuchDatStore::StatusVon(m_status[size_t(col)], perNr); st && (st->second == 0 || st->second == 2))
        m_store->SetzeStatus(s.jahr, s.kw, st->first, st->second, 1);
    // Done even when nothing was set: the column is read again afterwards, so the cell shows what
    // the store now returns.
    if (DBZef) DBZef->WochenNeuLesen();
    FuelleSpalte(col);
}

// Works like N1Click, but sets status 2 and accepts 0 or 1 as the old one.
void TBuchDatDlg::N2Click()
{
    const int col = m_menueSpalte, row = m_menueZeile;
    QString perNr, name;
    if (col < 0 || !MitarbeiterVon(row, perNr, name) || !m_store) return;
    const Slot s = m_slots[size_t(col)];
    if (const auto st = BuchDatStore::StatusVon(m_status[size_t(col)], perNr); st && (st->second == 0 || st->second == 1))
        m_store->SetzeStatus(s.jahr, s.kw, st->first, st->second, 2);
    if (DBZef) DBZef->WochenNeuLesen();
    FuelleSpalte(col);
}

// Takes back the booking of a week, after a question, if the window has write access and both the
// loaded status and the cell say that it is booked. On any other employee cell the double click
// just rereads the column.
void TBuchDatDlg::Sg2DblClick(int col, int row)
{
    QString perNr, name;
    if (m_laeuft || col < 0 || col > 5 || !MitarbeiterVon(row, perNr, name) || !m_store) return;
    const Slot s = m_slots[size_t(col)];
    const auto st = BuchDatStore::StatusVon(m_status[size_t(col)], perNr);
    if (m_rw && st && st->second == 3 && Sg2->cell(col, row) == "Verbucht") {
        // M-3, a warning with Yes and No.
        if (MsgBox::show(MsgBox::Kind::Warning, ZefMeldungText(3, QString::number(s.kw), name), MsgBox::Yes | MsgBox::No, this) ==
            MsgBox::mrYes) {
            {
                // The inner block ends the wait cursor as soon as the reset is through, before the
                // weeks are reread.
                const WaitCursor busy;
                m_store->Zuruecksetzen(s.jahr, s.kw, st->first);
            }
            if (DBZef) DBZef->WochenNeuLesen();
        }
    }
    FuelleSpalte(col);
}

void TBuchDatDlg::Knoepfe(bool an)
{
    BtnLinks->setEnabled(an);
    BtnRechts->setEnabled(an);
    // Enabling the others must not hand the booking to a user with read access only.
    BtnVerbuchen->setEnabled(an && m_rw);
    BtnBeenden->setEnabled(an);
}

// Runs the whole booking in this one call: collect, create the project tables, check, book, write
// the log files. Each step's counts go to the labels before the next begins. The page stays open
// at the end, so that the results can be read until the user goes back.
void TBuchDatDlg::BtnVerbuchenClick()
{
    if (!m_rw || m_laeuft || !DM1 || !DBPro || !DBZef) return;
    m_errDatei.clear();
    BtnFehler1->hide();
    BtnFehler2->hide();
    const int jahrVorher = m_gecachtesJahr;
    LblWoche->hide();
    Knoepfe(false);
    BtnZurueck->setEnabled(false);
    LblBuchungen->setText("werden ermittelt");
    LblPositionen->setText("werden ermittelt");
    LblVerbucht->setText("nicht aktiv");
    LblVerbucht->setStyleSheet(QString());
    LblTabellen->setText("nich aktiv");
    LblProStatus->setText(QString());
    LblFehler1->setText("--");
    LblFehler2->setText("--");
    // An empty bar needs a range of 0 to 1, because a range of 0 to 0 would show Qt's moving busy
    // display.
    for (QProgressBar* pb : {PB1, PB2, PB3}) {
        pb->setRange(0, 1);
        pb->setValue(0);
    }
    Stapel->setCurrentWidget(PnlStatus);
    // Set before events are processed, since that lets clicks and close requests through, and they
    // have to find the run marked as active.
    m_laeuft = true;
    QApplication::processEvents();

    BuchungsLauf lauf(*DM1, *DBPro, *DBZef);
    // The window repaints and answers at most every 50 ms while the run works, and at the end
    // of each step; the bars are set only then (a bar repaints at once on every new value).
    QElapsedTimer takt;
    takt.start();
    lauf.Fortschritt = [&](int schritt, int wert, int max) {
        // A call at 40 of 200 that comes 30 ms after the last update is dropped; one at 200 of 200
        // passes whatever the time, so a bar does not stop short of its end.
        if (takt.elapsed() < 50 && wert < max) return;
        // Collecting (step 0) has no bar of its own; the window stays alive all the same.
        if (schritt > 0) {
            QProgressBar* pb = schritt == 1 ? PB1 : schritt == 2 ? PB2 : PB3;
            // A step with nothing to do reports a maximum of 0, which becomes 1 here. The value is
            // capped as well, because a progress bar ignores values outside its range.
            pb->setRange(0, std::max(1, max));
            pb->setValue(std::min(wert, std::max(1, max)));
        }
        QApplication::processEvents();
        takt.restart();
    };
    if (LaufEinrichten) LaufEinrichten(lauf);
    auto ende = [&] {
        // Weeks were set to booked (all or some, when the run was stopped): an open week sheet
        // shows them so.
        DBZef->WochenNeuLesen();
        m_laeuft = false;
        BtnZurueck->setEnabled(true);
        m_gecachtesJahr = jahrVorher;
        // The list can be opened only if there are errors and a file name is known. The name is
        // taken over after the last step, so both buttons stay hidden when the run was locked or
        // broke off.
        BtnFehler1->setVisible(lauf.FehlerErmitteln() > 0 && !m_errDatei.isEmpty());
        BtnFehler2->setVisible(lauf.FehlerPruefen() > 0 && !m_errDatei.isEmpty());
    };
    try {
        lauf.Ermitteln();
        // Known only after collecting has been tried. The run is closed off before the message, so
        // that the window is usable again, and the list returns at once as there are no results to
        // show.
        if (lauf.Gesperrt()) {
            ende();
            MsgBox::info("Die Buchung läuft bereits an einem anderen Arbeitsplatz. Sie kann erst wieder gestartet "
                         "werden, wenn jene beendet ist.", this);
            BtnZurueckClick();
            return;
        }
        LblFehler1->setText(QString::number(lauf.FehlerErmitteln()));
        LblBuchungen->setText(QString::number(lauf.AnzahlWochen()));
        LblPositionen->setText(QString::number(lauf.AnzahlPositionen()));
        QApplication::processEvents();

        lauf.Projekttabellen();
        LblTabellen->setText("angelegt");
        QApplication::processEvents();

        lauf.Pruefen();
        LblProStatus->setText(lauf.FehlerPruefen() > 0 ? "fehlerhaft" : "Alles i.o");
        LblFehler2->setText(QString::number(lauf.FehlerPruefen()));
        QApplication::processEvents();

        // Booking goes ahead even when the check has counted errors. The error labels are set
        // again afterwards, to the count as it then stands.
        lauf.Verbuchen();
        LblFehler2->setText(QString::number(lauf.FehlerPruefen()));
        LblProStatus->setText(lauf.FehlerPruefen() > 0 ? "fehlerhaft" : "Alles i.o");
        LblVerbucht->setText(QString::number(lauf.VerbuchtePositionen()) + " Positionen verbucht");
        // Red marks a run in which not a single position was booked.
        LblVerbucht->setStyleSheet(lauf.VerbuchtePositionen() > 0 ? "color: black;" : "color: red;");

        const QDateTime jetzt = DBZef->Jetzt();
        const QString ordner = PfadDB + "/LogFiles";
        // A failure here is reported but does not end the run as an error, since the booking
        // itself is stored by then.
        if (!lauf.DateienSchreiben(ordner, jetzt))
            MsgBox::error("Das Protokoll der Buchung konnte nicht in den Ordner <" + MsgBox::shorten(ordner, 120) +
                              "> geschrieben werden. Die Buchung selbst ist gespeichert.", this);
        m_errDatei = lauf.ErrDatei();
    } catch (...) {
        // Without this the flag would stay set after an exception, and the window could no longer
        // be closed.
        ende();
        throw;
    }
    ende();
}

void TBuchDatDlg::BtnZurueckClick()
{
    Stapel->setCurrentWidget(Sg2);
    LblWoche->show();
    Knoepfe(true);
    // Forces the check for the first column again. All six are reloaded, because the run may have
    // changed the status of any week on show.
    m_gecachtesJahr = 0;
    FuelleAlle();
}

void TBuchDatDlg::BtnFehlerClick()
{
    if (m_errDatei.isEmpty()) return;
    TFehlListDlg dlg(this);
    dlg.ErrorFilBez = m_errDatei;
    TMainForm::ExecModal(dlg);
}

// Escape and the button "Beenden" both arrive here.
void TBuchDatDlg::reject()
{
    if (m_laeuft) return;   // the run ends first
    QDialog::reject();
}

// The title bar's close button comes this way; the event has to be ignored explicitly, or the
// window would close under the running loop.
void TBuchDatDlg::closeEvent(QCloseEvent* e)
{
    if (m_laeuft) {
        e->ignore();
        return;
    }
    QDialog::closeEvent(e);
}
