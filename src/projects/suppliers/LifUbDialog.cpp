/*
 * Shows the supplier costs of a period in a read-only grid that LadeListe fills from LifUbStore.
 * Changing either date field runs DatumChange, which takes over the period and reads the list
 * again; a click on a header runs Sortieren on the rows already there. While m_laden is true, from
 * construction to the end of the first FormActivate, date changes are ignored. StartDatum and
 * EndDatum hold the last accepted period, and the date fields are set back to them when one is
 * emptied.
 */
#include "projects/suppliers/LifUbDialog.h"
#include "platform/DateEdit.h"
#include "core/data/DM1.h"
#include "core/forms/ImageLists.h"
#include "platform/Clock.h"
#include "platform/StringGrid.h"
#include "platform/ValueKind.h"
#include "projects/suppliers/LifUbStore.h"
#include "shared/VarGlobal.h"
#include "platform/WaitCursor.h"
#include <QtWidgets/QApplication>
#include <QtWidgets/QLabel>
#include <QtWidgets/QStyle>
#include <QtWidgets/QToolBar>
#include <QtCore/QTimer>

namespace {

constexpr int kHilfeNr = 30;
// Widths of columns 1 to 6; column 0 takes the rest.
constexpr int kBreiten[] = {85, 250, 280, 85, 450, 110};

// Two decimals with the user's separator, then five blanks.
QString betragText(const Decimal& d) { return ValueKind::numberText(d, 2, MFormat) + "     "; }

DateEdit* datumsfeld(QWidget* owner, const QString& name)
{
    auto* d = new DateEdit(owner);
    d->setObjectName(name);
    return d;
}

} // namespace

TLifUbDlg::TLifUbDlg(QWidget* owner) : TListWindow("LifUbDlg", "Sg1", SpDatumSort + 1, owner), Sg1(ListGrid())
{
    // Must be set before the date fields get their first values below, because their signals are
    // connected by then.
    m_laden = true;

    // Here the entry carries its mnemonic.
    MnuBeenden->setText("&Beenden");
    MnuDatenDrucken = Entry(Menu("Drucken"), "Daten drucken", "MnuDatenDrucken", ILMenus(MiDrucken));
    MnuDatenDrucken->setEnabled(false);
    MnuNavigation = Entry(Menu("Extras"), "Navigationsmenü", "MnuNavigation");

    BtnDrucken = Button(ILMenus(MiDrucken), "Ausdrucken von Listen", "BtnDrucken");
    BtnDrucken->setEnabled(false);
    BtnZwischenablage = Button(ILMenus(MiKopieren), "In Zwischenablage kopieren", "BtnZwischenablage");
    ToolBar1->addSeparator();
    ToolBar1->addWidget(new QLabel("   von: ", ToolBar1));
    DTPVon = datumsfeld(ToolBar1, "DTPVon");
    ToolBar1->addWidget(DTPVon);
    ToolBar1->addWidget(new QLabel("   bis:  ", ToolBar1));
    DTPBis = datumsfeld(ToolBar1, "DTPBis");
    ToolBar1->addWidget(DTPBis);
    ToolBar1->addSeparator();
    BtnHilfe = Button(style()->standardIcon(QStyle::SP_DialogHelpButton), "Hilfe zum Thema", "BtnHilfe");
    BtnHilfe->setEnabled(false);

    Sg1->setRowTexts(0, {" Lieferant", "Projekt-Nr:", " Kunde", " Projekbezeichnung", "Datum", " Lieferspezifikation",
                         "Kosten", QString(), QString()});
    // The widths start at grid column 1, so kBreiten[0] = 85 goes to the project number.
    for (int c = 0; c < 6; ++c) Sg1->setColWidth(c + 1, kBreiten[c]);
    Sg1->setColWidth(SpId, 0);
    // Width 0 hides the day number that Sortieren uses in place of the shown date; it has to stay
    // in the grid.
    Sg1->setColWidth(SpDatumSort, 0);
    Sg1->setColAlignment(SpProjekt, Qt::AlignCenter);
    Sg1->setColAlignment(SpDatum, Qt::AlignCenter);
    Sg1->setColAlignment(SpKosten, Qt::AlignRight | Qt::AlignVCenter);
    Sg1->setCellAlignment(SpKosten, 0, Qt::AlignCenter);
    Sg1->setColSortType(SpLieferant, StringGrid::SortType::Text);
    Sg1->setColSortType(SpProjekt, StringGrid::SortType::Number);
    Sg1->setColSortType(SpKunde, StringGrid::SortType::Text);
    Sg1->setColSortType(SpBezeichnung, StringGrid::SortType::Text);
    Sg1->setColSortType(SpText, StringGrid::SortType::Text);
    Sg1->setColSortType(SpKosten, StringGrid::SortType::Number);
    Sg1->setColSortType(SpDatumSort, StringGrid::SortType::Number);
    // Header clicks go to Sortieren instead, which must swap the date column for its day number.
    Sg1->setSortOnHeaderClick(false);

    Timer1 = new QTimer(this);
    Timer1->setSingleShot(true);
    Timer1->setInterval(Clock::interval(100));

    Arrange();

    connect(BtnZwischenablage, &QAction::triggered, this, &TLifUbDlg::BtnZwischenablageClick);
    connect(DTPVon, &DateEdit::dateChanged, this, &TLifUbDlg::DatumChange);
    connect(DTPBis, &DateEdit::dateChanged, this, &TLifUbDlg::DatumChange);
    connect(Sg1, &StringGrid::fixedCellClicked, this, [this](int col, int) { Sortieren(col); });
    connect(Timer1, &QTimer::timeout, this, [this] { Sg1->setFocus(); });

    // The last five years up to the end of this one.
    AktDatum = QDateTime::currentDateTime();
    const int jahr = AktDatum.date().year();
    // In 2024 this gives 1 January 2019 to 31 December 2024, so five full years and the current
    // one.
    StartDatum = QDate(jahr - 5, 1, 1);
    EndDatum = QDate(jahr, 12, 31);
    DTPVon->setDate(StartDatum);
    DTPBis->setDate(EndDatum);
    AktHilfeNr = 1;
    SetHilfeNr(kHilfeNr);
    SetCaption("Leistungsbezüge bei Lieferanten");
    InitFonts();
    Spaltenbreiten();
}

void TLifUbDlg::FormActivate()
{
    TListWindow::FormActivate();
    setWindowIcon(ILZelto(MenNr()));
    m_laden = false;
}

void TLifUbDlg::LadeListe()
{
    const WaitCursor busy;
    SetCaption("Leistungsbezüge bei Lieferanten vom " + ValueKind::dateText(StartDatum) + " bis " +
               ValueKind::dateText(EndDatum));
    Sg1->clearNormalCells();
    LifUbStore store(DM1->IB1);
    const std::vector<LifUbEintrag> l = store.Eintraege(StartDatum, EndDatum);
    // One row more than entries, because row 0 is the header. An empty result sets no new row
    // count.
    if (!l.empty()) Sg1->setRowCount(int(l.size()) + 1);
    for (int i = 0; i < int(l.size()); ++i) {
        const LifUbEintrag& e = l[size_t(i)];
        // The last cell is the Julian day: 1 January 2000 gives 2451545 and the next day 2451546,
        // so a numeric sort follows the calendar. An invalid date leaves it empty.
        Sg1->setRowTexts(i + 1, {e.Lieferant, e.ProNummer, e.Kunde, e.Bezeichnung, ValueKind::dateText(e.Datum), e.Text,
                                 betragText(e.Betrag), QString::number(e.HwkId),
                                 e.Datum.isValid() ? QString::number(e.Datum.toJulianDay()) : QString()});
    }
    // The new rows stand in the store's order, so the next header click has to start ascending,
    // even on the column sorted before.
    m_sortSpalte = -1;
}

void TLifUbDlg::DatumChange()
{
    if (m_laden) return;
    // The list needs both ends of the period: an emptied field shows its date again.
    if (!DTPVon->hasDate() || !DTPBis->hasDate()) {
        // The blockers keep the two setDate calls from running this method again.
        const QSignalBlocker v(DTPVon), b(DTPBis);
        DTPVon->setDate(StartDatum);
        DTPBis->setDate(EndDatum);
        return;
    }
    StartDatum = DTPVon->date();
    EndDatum = DTPBis->date();
    LadeListe();
    // The grid gets the focus a moment after the reload; another change before that restarts the
    // wait.
    Timer1->start();
}

void TLifUbDlg::Sortieren(int spalte)
{
    // Accepts columns 0 to 6; the hidden key and day number behind them cannot be chosen.
    if (spalte < 0 || spalte > SpKosten) return;
    // Two clicks on column 1 give ascending, then descending; a click on column 3 after that
    // starts ascending again.
    m_aufsteigend = spalte == m_sortSpalte ? !m_aufsteigend : true;
    m_sortSpalte = spalte;
    // Dates sort by their day number, whatever the shown date format.
    Sg1->sortRows(spalte == SpDatum ? int(SpDatumSort) : spalte, m_aufsteigend);
}

void TLifUbDlg::BtnZwischenablageClick() { Sg1->copyToClipboard(false, true); }

void TLifUbDlg::Spaltenbreiten()
{
    // The fixed widths add up to 1260, so a viewport of 1500 leaves 240 for column 0, while one of
    // 1200 would leave -60 and gets 10.
    int rest = 0;
    for (int b : kBreiten) rest += b;
    // Column 0 takes what is left, but never less than 10 pixels.
    const int breite = Sg1->viewport()->width() - rest;
    Sg1->setColWidth(SpLieferant, std::max(breite, 10));
}
