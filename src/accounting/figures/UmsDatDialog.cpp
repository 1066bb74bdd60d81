/*
 * Shows a year of business figures as a grid of fixed rows, with twelve months and a total across.
 * A change of year or filter runs Rechne, which loads the cost workbook into m_mappe and the
 * database sums into a UmsDaten; Zeige combines both row by row and writes the cells. Hidden grid
 * columns hold each row's code, weight and class, and the painting, the filling and the column
 * widths read them back, so BaueTabelle must run before these. Groups of rows fold by hiding,
 * which leaves their figures in place.
 */
#include "accounting/figures/UmsDatDialog.h"
#include "accounting/debtors/DebKnrDialog.h"
#include "accounting/figures/PrinterUmsDialog.h"
#include "accounting/figures/ToolDock.h"
#include "accounting/figures/UmsDetDialog.h"
#include "core/forms/WindowParts.h"
#include "core/app/MainForm.h"
#include "core/app/ZeltoApp.h"
#include "core/data/DM1.h"
#include "core/forms/ImageLists.h"
#include "platform/StringGrid.h"
#include "platform/ValueKind.h"
#include "shared/VarGlobal.h"
#include "core/scope/AswFilDialog.h"
#include "platform/WaitCursor.h"
#include <QtCore/QEvent>
#include <QtGui/QAction>
#include <QtGui/QFontMetrics>
#include <QtGui/QMouseEvent>
#include <QtWidgets/QApplication>
#include <QtWidgets/QLabel>
#include <QtWidgets/QMenu>
#include <QtWidgets/QMenuBar>
#include <QtWidgets/QStyle>
#include <QtWidgets/QToolBar>

namespace {

constexpr int kHilfeNr = 61;
const QColor kGrund(0xFF, 0xFB, 0xF0);       // $F0FBFF
const QColor kGruppe(0xFB, 0xF5, 0xE1);      // $E1F5FB
const QColor kErgebnis(0xFC, 0xE6, 0xBC);    // $BCE6FC
const QColor kGrau(0x80, 0x80, 0x80);
const Decimal kNull(0, 2);

struct Zeile {
    int nr;
    const char* code;
    const char* text;
    const char* fett;     // column 16
    const char* klasse;   // column 17
    const char* pos;      // column 18
};

// The first number is the grid row itself, and the Z constants of the dialog address the same
// rows, so inserting a line means renumbering both. "LZ" marks a spacer, which gets no figures.
// The fourth text "f" makes a row stand out, and the fifth picks its ground: "t" for groups and
// totals, "f" for results.
const Zeile kZeilen[] = {
    {1, "LZ", "", "", "", ""},
    {2, "AE", "  Summe Auftragseingang", "f", "t", "0"},
    {3, "AE", "     - Auftragseingang", "", "", "1"},
    {4, "AE", "     - Auftragseingang (AE=U)", "", "", "2"},
    {5, "AE", "     - Auftragseingang (Angebote)", "", "", "3"},
    {6, "LZ", "", "", "", ""},
    {7, "UMS", "  Umsatz", "f", "t", "0"},
    {8, "UMS", "     - Umsatz IST", "", "", "1"},
    {9, "UMS", "     - Umsatz PLAN", "", "", "2"},
    {10, "LZ", "", "", "", ""},
    {11, "EXT", "  Externe Kosten", "f", "t", "0"},
    {12, "LZ", "", "", "", ""},
    {13, "PER", "  Personalkosten (Firma)", "f", "t", "0"},
    {14, "PER", "     - Löhne und Zulagen", "", "", "1"},
    {15, "PER", "     - Individualspesen", "", "", "2"},
    {16, "PER", "     - Pensionskasse", "", "", "3"},
    {17, "PER", "     - AHV/IV/EO", "", "", "4"},
    {18, "PER", "     - ALV", "", "", "5"},
    {19, "PER", "     - Unfallversicherung", "", "", "6"},
    {20, "PER", "     - Krankentaggeldversicherung", "", "", "7"},
    {21, "PER", "     - Andere Versicherungen", "", "", "8"},
    {22, "LZ", "", "", "", ""},
    {23, "DIV", "  Diverse Kosten", "f", "t", "0"},
    {24, "DIV", "     - Sachversicherungen", "", "", "1"},
    {25, "DIV", "     - Steuern Kanton / Bund", "", "", "2"},
    {26, "DIV", "     - Mehrwertssteuer", "", "", "3"},
    {27, "DIV", "     - Mieten / Telefon / Strom", "", "", "4"},
    {28, "DIV", "     - EDV Hardware / Software / Abos.", "", "", "5"},
    {29, "DIV", "     - Werbung / Marketing", "", "", "6"},
    {30, "DIV", "     - Externe Buchhaltung", "", "", "7"},
    {31, "DIV", "     - Diverse Kosten", "", "", "8"},
    {32, "LZ", "", "", "", ""},
    {33, "SK", "  Summe aller Kosten", "f", "t", ""},
    {34, "LZ", "", "", "", ""},
    {35, "ERG", "  Ergebnis (Umsatz-Kosten)", "f", "f", ""},
    {36, "LZ", "", "", "", ""},
    {37, "ZEP", "  Zahlungseingang Plan", "f", "t", "0"},
    {38, "LZ", "", "", "", ""},
    {39, "ZEI", "  Zahlungseingang Ist", "f", "f", "0"},
    {40, "LZ", "", "", "", ""},
    {41, "LI", "  Jahresliquidität (Zahlungseingang-Kosten)", "f", "f", ""},
};

// The groups: first row (the group row) and last row.
const std::pair<int, int> kGruppen[] = {{TUmsDatDlg::ZAe, TUmsDatDlg::ZAeAngebote},
                                        {TUmsDatDlg::ZUms, TUmsDatDlg::ZUmsPlan},
                                        {TUmsDatDlg::ZPer, TUmsDatDlg::ZAndere},
                                        {TUmsDatDlg::ZDiv, TUmsDatDlg::ZDiverse}};

// The list behind the cells of a row, -1 when none.
int listeDerZeile(int row)
{
    // Sums, workbook rows and planned payments have no list and fall to the default, as does row
    // -1, which Qt reports for a point below the last row.
    switch (row) {
    case TUmsDatDlg::ZAeBestellung: return Bestellung;
    case TUmsDatDlg::ZAeU: return AeU;
    case TUmsDatDlg::ZUmsIst: return UmsatzIst;
    case TUmsDatDlg::ZUmsPlan: return UmsatzPlan;
    case TUmsDatDlg::ZZei: return ZahlungIst;
    case TUmsDatDlg::ZExt: return ExterneKosten;
    default: return -1;
    }
}

QString geld(const Decimal& d) { return ValueKind::amountText(d, 2, MFormat); }

QAction* knopf(QToolBar* bar, const QIcon& icon, const QString& text, const char* name)
{
    return WindowParts::action(bar, name, icon, text);
}

// The figures of the rows, months 0..11 and the year at 12.
using Werte = std::array<Decimal, 13>;

}  // namespace

// Builds the controls first, then the connections, then the content. The order at the end matters:
// BaueTabelle writes the row codes that Rechne's output depends on, and OeffneAlle closes the
// groups that BaueTabelle has marked open.
TUmsDatDlg::TUmsDatDlg(QWidget* owner) : TFigureWindow("UmsDatDlg", owner)
{
    QStyle* st = style();
    BtnAnzeige = knopf(ToolBar1, ILMenus(MiFilter), "Anzeigefilter setzen", "BtnAnzeige");
    BtnKundenFilter = knopf(ToolBar1, st->standardIcon(QStyle::SP_DirHomeIcon), "Kundenfilter", "BtnKundenFilter");
    ToolBar1->addSeparator();
    BtnExpand = knopf(ToolBar1, st->standardIcon(QStyle::SP_ToolBarVerticalExtensionButton), "Alle Zweige öffnen",
                      "BtnExpand");
    BtnCollapse = knopf(ToolBar1, st->standardIcon(QStyle::SP_ToolBarHorizontalExtensionButton),
                        "Alle Zweige schliessen", "BtnCollapse");
    ToolBar1->addSeparator();
    BtnDrucken = knopf(ToolBar1, ILMenus(MiDrucken), "Daten drucken", "BtnDrucken");
    BtnHilfe = knopf(ToolBar1, st->standardIcon(QStyle::SP_DialogHelpButton), "Hilfe zum Thema", "BtnHilfe");

    LblHinweis = new QLabel(this);
    LblHinweis->setObjectName("LblHinweis");
    LblHinweis->setContentsMargins(8, 3, 8, 3);
    LblHinweis->setWordWrap(true);

    Sg1 = MachTabelle(KSpalten, KZeilen);
    // Runs for each cell as it is painted and takes its decisions from the hidden columns of the
    // same row, so changing CFett or CKlasse there is enough to restyle a row.
    Sg1->setCellStyleHook([this](int col, int row, bool, StringGrid::CellStyle& s) {
        if (row == 0) {
            s.alignment = Qt::AlignCenter;
            return;
        }
        const bool fett = Sg1->cell(CFett, row) == "f";
        const QString klasse = Sg1->cell(CKlasse, row);
        s.alignment = col >= CJan && col <= CSumme ? (Qt::AlignRight | Qt::AlignVCenter)
                      : col == CBaum             ? Qt::AlignCenter
                                                 : (Qt::AlignLeft | Qt::AlignVCenter);
        // Detail figures are grey and only their year total is black; row 1 is a spacer and keeps
        // the plain ground even in the total column.
        s.text = fett || (col == CSumme && row >= 2) ? QColor(Qt::black) : kGrau;
        s.background = klasse == "t" ? kGruppe : klasse == "f" ? kErgebnis : col == CSumme && row >= 2 ? kGruppe : kGrund;
        // The captions of group, total and result rows in bold; their figures stand out by colour
        // and ground alone, so that thirteen columns of a firm's millions fit beside the captions.
        if (fett && col == CText) s.font.setBold(true);
    });
    // Not the columns: the hand over a figure whose records a double click lists.
    Sg1->viewport()->installEventFilter(this);
    // Without tracking, Qt sends mouse moves only while a button is held, and the cursor would not
    // change on hovering.
    Sg1->viewport()->setMouseTracking(true);

    Auslegen(Sg1, LblHinweis);

    connect(MnuFilter, &QAction::triggered, this, &TUmsDatDlg::BtnDruckenClick);
    connect(BtnAnzeige, &QAction::triggered, this, &TUmsDatDlg::BtnAnzeigeClick);
    connect(BtnKundenFilter, &QAction::triggered, this, &TUmsDatDlg::BtnKundenFilterClick);
    // Both customer buttons share one handler, so it does not matter which bar the user reaches
    // for.
    connect(BtnKundenFilter2, &QAction::triggered, this, &TUmsDatDlg::BtnKundenFilterClick);
    connect(Jahre, &YearChoice::gewaehlt, this, &TUmsDatDlg::JahrWechsel);
    connect(BtnExpand, &QAction::triggered, this, [this] { OeffneAlle(true); });
    connect(BtnCollapse, &QAction::triggered, this, [this] { OeffneAlle(false); });
    connect(BtnDrucken, &QAction::triggered, this, &TUmsDatDlg::BtnDruckenClick);
    connect(MnuStatistikDrucken, &QAction::triggered, this, &TUmsDatDlg::BtnDruckenClick);
    connect(BtnHilfe, &QAction::triggered, this, [] {
        AktHilfeNr = kHilfeNr;
        if (MainForm) MainForm->HilfethemenClick();
    });
    // Qt passes row before column, while Sg1DblClick takes column before row; the lambda swaps
    // them.
    connect(Sg1, &QTableWidget::cellDoubleClicked, this, [this](int row, int col) { Sg1DblClick(col, row); });
    connect(Sg1, &QTableWidget::cellClicked, this, [this](int row, int col) {
        if (col == CBaum) Umschalten(row);
    });

    SetHilfeNr(kHilfeNr);
    AktHilfeNr = kHilfeNr;
    setWindowIcon(ILZeltoKlein(MenNr()));

    BaueTabelle();
    InitFonts();
    resize(1300, 900);
    Rechne();
    OeffneAlle(false);
}

void TUmsDatDlg::FormActivate()
{
    TChildWindow::FormActivate();
    Jahre->Bereit();
    Sg1->setFocus();
}

// Writes all that does not depend on year or filter: headings, captions and the hidden columns.
// Zeige later fills only the figures, so this runs once.
void TUmsDatDlg::BaueTabelle()
{
    Sg1->setRowTexts(0, {"", "", " Bezeichnung"});
    // The locale is fixed to German, so the month names match the German captions whatever the
    // system language is.
    for (int m = 1; m <= 12; ++m) Sg1->setCell(CJan + m - 1, 0, QLocale(QLocale::German).standaloneMonthName(m));
    Sg1->setCell(CSumme, 0, "Summe");
    for (const Zeile& z : kZeilen) {
        Sg1->setCell(CCode, z.nr, z.code);
        Sg1->setCell(CText, z.nr, z.text);
        Sg1->setCell(CFett, z.nr, z.fett);
        Sg1->setCell(CKlasse, z.nr, z.klasse);
        Sg1->setCell(CPos, z.nr, z.pos);
    }
    // m_offen is indexed by the grid row of the group's heading, not by the group's position in
    // kGruppen.
    for (const auto& g : kGruppen) m_offen[size_t(g.first)] = true;
    Spaltenbreiten();
}

// Fetches everything for Jahr and Filter and shows it. It is the common end of the year choice and
// both filter buttons, which set their field first and then call it.
void TUmsDatDlg::Rechne()
{
    const WaitCursor busy;
    // Every statement runs before a cell is written: a failing one leaves the rows shown as they were.
    try {
        UmsDatStore store(DM1->IB1);
        QStringList hinweise = store.Pruefe(Filter);
        QString titel = store.Titel(Jahr, Filter);
        // Kept as a member because Zeige reads the workbook amounts from it; it must therefore be
        // loaded before Zeige is called.
        m_mappe = store.Mappe(Jahr, Filter, PfadDB);
        // The caption carries the marker because it also becomes the title of the printout, where
        // the hint label does not appear.
        if (m_mappe.stand == KostenMappe::Stand::Fehlt || m_mappe.stand == KostenMappe::Stand::Fehler)
            titel += " / ohne Kostenmappe";
        else if (m_mappe.unvollstaendig())
            titel += " / Kostenmappe unvollständig";
        SetCaption(titel);
        // Exactly one line about the workbook goes to the front: its file name when read without
        // complaint, its message when there is one, or the reason why none was sought.
        if (m_mappe.gelesen() && m_mappe.meldung.isEmpty()) hinweise.prepend("Kostenmappe: " + m_mappe.datei);
        else if (!m_mappe.meldung.isEmpty()) hinweise.prepend(m_mappe.meldung);
        else hinweise.prepend("Ohne Kostenmappe: sie gilt nur für alle Kunden und alle Mitarbeiter oder eine Mitarbeitergruppe.");
        LblHinweis->setText(hinweise.join("\n"));
        // One line is always there, the one on the workbook, so more than one means that Pruefe
        // had something to report. The empty style sheet takes the red away again after a change
        // of filter.
        LblHinweis->setStyleSheet(m_mappe.unvollstaendig() || hinweise.size() > 1 ? "color: #b00000;" : QString());
        Zeige(store.Rechne(Jahr, Filter));
        DM1->IB1.commitRetaining();
    } catch (...) {
        // Qt does not support exceptions leaving a slot, and this method is reached from several,
        // so they are reported here.
        ZeltoApplication::reportError(std::current_exception());
    }
}

// Computes all rows in w, months at 0 to 11 and the year at 12, and only then writes them to the
// grid. The order of the statements is the order of dependence: details before their group, groups
// before the total cost, and that before result and liquidity. A sum moved above one of its parts
// would add zeros.
void TUmsDatDlg::Zeige(const UmsDaten& d)
{
    std::array<Werte, KZeilen> w{};
    for (Werte& z : w) z.fill(kNull);
    auto monate = [&w](int row, const UmsMonate& m) {
        for (size_t i = 0; i < 12; ++i) w[size_t(row)][i] = m[i];
    };
    // Adds to the row instead of setting it, so several workbook rows can flow into one grid row,
    // as rent, telephone and electricity do in ZMiete.
    auto mappe = [&](int row, int zeile) {
        for (int m = 1; m <= 12; ++m) w[size_t(row)][size_t(m - 1)] += m_mappe.wert(zeile, m);
    };
    auto minus = [&w](int row, const UmsMonate& m) {
        for (size_t i = 0; i < 12; ++i) w[size_t(row)][i] -= m[i];
    };
    // Overwrites the target row with the monthly sum of the named rows, which must be complete by
    // then.
    auto summe = [&w](int row, std::initializer_list<int> teile, int vorzeichen = 1) {
        for (size_t i = 0; i < 12; ++i) {
            Decimal s = kNull;
            for (int t : teile) s += w[size_t(t)][i];
            w[size_t(row)][i] = vorzeichen < 0 ? -s : s;
        }
    };
    monate(ZAeBestellung, d.Art[Bestellung]);
    monate(ZAeU, d.Art[AeU]);
    summe(ZAe, {ZAeBestellung, ZAeU, ZAeAngebote});
    monate(ZUmsIst, d.Art[UmsatzIst]);
    monate(ZUmsPlan, d.Art[UmsatzPlan]);
    summe(ZUms, {ZUmsIst, ZUmsPlan});
    monate(ZExt, d.Art[ExterneKosten]);
    monate(ZLohn, d.Lohn);
    monate(ZSpesen, d.Spesen);
    // The employer's share of the insurances: the workbook's amount less what the payslips deducted.
    minus(ZPK, d.PK);
    mappe(ZPK, KostenMappe::PK);
    minus(ZAHV, d.AHV);
    mappe(ZAHV, KostenMappe::AHV);
    minus(ZALV, d.ALV);
    mappe(ZALV, KostenMappe::ALV);
    minus(ZNBU, d.NBU);
    mappe(ZNBU, KostenMappe::NBU);
    minus(ZKTG, d.KTG);
    mappe(ZKTG, KostenMappe::KTG);
    mappe(ZAndere, KostenMappe::AndereVers);
    summe(ZPer, {ZLohn, ZSpesen, ZPK, ZAHV, ZALV, ZNBU, ZKTG, ZAndere});
    mappe(ZSach, KostenMappe::Sachvers);
    mappe(ZSteuern, KostenMappe::Steuern);
    mappe(ZMwSt, KostenMappe::MwSt);
    mappe(ZMiete, KostenMappe::Miete);
    mappe(ZMiete, KostenMappe::Telefon);
    mappe(ZMiete, KostenMappe::Strom);
    mappe(ZEDV, KostenMappe::EDV);
    mappe(ZWerbung, KostenMappe::Werbung);
    mappe(ZBuchhaltung, KostenMappe::Buchhaltung);
    mappe(ZDiverse, KostenMappe::Diverse);
    summe(ZDiv, {ZSach, ZSteuern, ZMwSt, ZMiete, ZEDV, ZWerbung, ZBuchhaltung, ZDiverse});
    summe(ZSk, {ZExt, ZPer, ZDiv});
    // The revenue here is the group row, so invoiced and planned amounts both count.
    for (size_t i = 0; i < 12; ++i) w[size_t(ZErg)][i] = w[size_t(ZUms)][i] - w[size_t(ZSk)][i];
    monate(ZZep, d.ZahlungPlan);
    monate(ZZei, d.Art[ZahlungIst]);
    // A running balance of payments received less all costs, starting at 0 in January. Receipts of
    // 100 and 50 against costs of 80 a month give 20 for January and 20 + 50 - 80 = -10 for
    // February.
    for (size_t i = 0; i < 12; ++i) {
        const Decimal vorher = i == 0 ? kNull : w[size_t(ZLi)][i - 1];
        w[size_t(ZLi)][i] = vorher + w[size_t(ZZei)][i] - w[size_t(ZSk)][i];
    }
    for (int r = 2; r < KZeilen; ++r) {
        // Spacers are skipped so that they stay blank instead of showing zeros.
        if (Sg1->cell(CCode, r) == "LZ") continue;
        Decimal jahr = kNull;
        for (size_t i = 0; i < 12; ++i) jahr += w[size_t(r)][i];
        // The balance already carries the earlier months, so its year figure is December's value;
        // adding up the twelve balances would count January twelve times.
        w[size_t(r)][12] = r == ZLi ? w[size_t(r)][11] : jahr;
        for (size_t i = 0; i < 13; ++i) Sg1->setCell(CJan + int(i), r, geld(w[size_t(r)][i]));
    }
    // The widths are measured from the cell texts and have to follow the new figures.
    Spaltenbreiten();
}

void TUmsDatDlg::OeffneAlle(bool offen)
{
    for (const auto& g : kGruppen) m_offen[size_t(g.first)] = offen;
    Sichtbarkeit();
}

// Receives whatever row was clicked in the tree column; a row that heads no group matches nothing
// and is ignored.
void TUmsDatDlg::Umschalten(int gruppenZeile)
{
    for (const auto& g : kGruppen)
        if (g.first == gruppenZeile) {
            m_offen[size_t(g.first)] = !m_offen[size_t(g.first)];
            Sichtbarkeit();
            return;
        }
}

// The range is checked because the row is used directly as an index into m_offen.
bool TUmsDatDlg::Offen(int gruppenZeile) const
{
    return gruppenZeile >= 0 && gruppenZeile < KZeilen && m_offen[size_t(gruppenZeile)];
}

// Brings the grid in line with m_offen; whoever changes a flag calls this afterwards.
void TUmsDatDlg::Sichtbarkeit()
{
    for (const auto& g : kGruppen) {
        const bool offen = m_offen[size_t(g.first)];
        Sg1->setCell(CBaum, g.first, offen ? "−" : "+");
        // Starts one below the group row, which stays visible because it carries the sign to open
        // the group again.
        for (int r = g.first + 1; r <= g.second; ++r) Sg1->setRowHidden(r, !offen);
    }
}

// Decides for both the double click and the hand cursor, so the hand appears exactly where a click
// opens a list. The year column is excluded, since a list covers one month.
int TUmsDatDlg::ListenArt(int col, int row) const
{
    if (col < CJan || col > CDez) return -1;
    return listeDerZeile(row);
}

void TUmsDatDlg::Sg1DblClick(int col, int row)
{
    const int art = ListenArt(col, row);
    if (art < 0) return;
    TUmsDetDlg dlg(this);
    dlg.AnzTyp = art;
    // The list gets the same employee and customer filter as the table, so that its records belong
    // to the figure clicked.
    dlg.MaTyp = Filter.MaTyp;
    dlg.MaTypId = Filter.MaTypId;
    dlg.AktKnrId = Filter.KnrId;
    dlg.Jahr = Jahr;
    // Column 3 gives month 1 and column 14 month 12; the offset has to follow if the month columns
    // move.
    dlg.Monat = col - 2;
    // The list keeps the size it is made with: fitted to its empty grid it would show a column and a half.
    dlg.move(ClientLinks + (ClientRechts - ClientLinks - dlg.width()) / 2,
             ClientOben + (ClientUnten - ClientOben - dlg.height()) / 3);
    TMainForm::ExecModal(dlg);
}

void TUmsDatDlg::JahrWechsel(int jahr)
{
    Jahr = jahr;
    Rechne();
    Sg1->setFocus();
}

void TUmsDatDlg::BtnAnzeigeClick()
{
    // The dialog works on a copy, so cancelling leaves the filter of the shown figures untouched.
    AswFilter f{Filter.MaTyp, Filter.MaTypId};
    if (!TAswFilDlg::Waehle(this, "Filter Geschäftseckdaten", f)) return;
    Filter.MaTyp = f.MaTyp;
    Filter.MaTypId = f.MaTypId;
    // Lets the area under the closed dialog repaint before the calculation holds up the event
    // loop.
    QCoreApplication::processEvents();
    Rechne();
}

// The picker is given the customer id in the filter itself; when it returns false the table is not
// recalculated.
void TUmsDatDlg::BtnKundenFilterClick()
{
    if (!TDebKnrDlg::Waehle(this, "Geschäftsdaten Kundenauswahl", Filter.KnrId)) return;
    Rechne();
}

void TUmsDatDlg::BtnDruckenClick()
{
    TPrinterUmsDlg dlg(this);
    dlg.Titel = Caption();
    dlg.Graph = false;
    // The grid itself is handed over, so groups closed on screen stay closed on paper.
    dlg.Tabelle = Sg1;
    // Must come before the move, which centres the dialog by its final size.
    dlg.adjustSize();
    // Centred across, with a third of the spare height above: a dialog 300 high in an area of 900
    // starts 200 below its top.
    dlg.move(ClientLinks + (ClientRechts - ClientLinks - dlg.width()) / 2,
             ClientOben + (ClientUnten - ClientOben - dlg.height()) / 3);
    TMainForm::ExecModal(dlg);
}

bool TUmsDatDlg::eventFilter(QObject* o, QEvent* e)
{
    if (o == Sg1->viewport()) {
        if (e->type() == QEvent::MouseMove) {
            const QPoint p = static_cast<QMouseEvent*>(e)->position().toPoint();
            // Positions outside the cells give column or row -1, for which ListenArt answers -1,
            // so the arrow returns there.
            const bool hand = ListenArt(Sg1->columnAt(p.x()), Sg1->rowAt(p.y())) >= 0;
            Sg1->viewport()->setCursor(hand ? Qt::PointingHandCursor : Qt::ArrowCursor);
        }
    }
    // The event is passed on and not swallowed; returning true would keep the grid from seeing its
    // own mouse moves.
    return TChildWindow::eventFilter(o, e);
}

// Shares out the viewport's width anew; it depends on the current texts and font and so runs after
// each filling.
void TUmsDatDlg::Spaltenbreiten()
{
    // Width 0 hides the helper columns while their cells remain readable for styling and filling.
    for (int c : {int(CCode), int(CFett), int(CKlasse), int(CPos), 19, 20}) Sg1->setColWidth(c, 0);
    const int breite = Sg1->viewport()->width();
    // A sixteenth of the width each, but never narrower than the widest figure or month name
    // needs (a firm's yearly costs are not cut to "2'6..."), the year total as wide as its own
    // widest figure. The caption column takes 3w + 4 and gives way first so that the year total
    // stays in view, but only down to the first word of its widest caption: a row that cannot be
    // named cannot be read. Where even that does not fit, the months scroll.
    const QFontMetrics fm(Sg1->font());
    QFont fett = Sg1->font();
    fett.setBold(true);
    const QFontMetrics fmFett(fett);
    int monat = 0, jahr = 0, name = 0;
    for (int r = 0; r < Sg1->rowCount(); ++r) {
        const QFontMetrics& m = r == 0 ? fmFett : fm;   // the header row is drawn in the fixed rows' bold
        for (int c = CJan; c <= CDez; ++c) monat = std::max(monat, m.horizontalAdvance(Sg1->cell(c, r)) + 10);
        jahr = std::max(jahr, m.horizontalAdvance(Sg1->cell(CSumme, r)) + 10);
        // Group, total and result captions are drawn bold.
        const QFontMetrics& n = Sg1->cell(CFett, r) == "f" ? fmFett : fm;
        name = std::max(name, n.horizontalAdvance(ErstesWort(Sg1->cell(CText, r))) + 10);
    }
    // With a viewport of 1300 a sixteenth is (1300 - 30) / 16 = 79. If the widest month text needs
    // 90, w becomes 90 and, with a total of 79, the captions get min(274, 1300 - 30 - 1080 - 79) =
    // 111, or more if their longest first word needs it.
    const int w = std::max((breite - 30) / 16, monat);
    const int ws = std::max((breite - 30) / 16, jahr);
    Sg1->setColWidth(CBaum, 30);
    for (int c = CJan; c <= CDez; ++c) Sg1->setColWidth(c, w);
    Sg1->setColWidth(CSumme, ws);
    Sg1->setColWidth(CText, std::max(name, std::min(3 * w + 4, breite - 30 - 12 * w - ws)));
}

// Gives the least text by which a row can still be recognised; Spaltenbreiten takes its width as
// the lower limit of the caption column.
QString TUmsDatDlg::ErstesWort(const QString& bezeichnung)
{
    // "     - Auftragseingang (AE=U)" -> "     - Auftragseingang": the indent and dash kept.
    int i = 0;
    while (i < bezeichnung.size() && (bezeichnung[i] == ' ' || bezeichnung[i] == '-')) ++i;
    while (i < bezeichnung.size() && bezeichnung[i] != ' ') ++i;
    // Both loops test the length first, so an empty caption, as in the spacer rows, comes back
    // empty.
    return bezeichnung.left(i);
}
