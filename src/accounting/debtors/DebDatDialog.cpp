/*
 * Shows the debtor invoices that match one Filter, with their sums and the filter in words above
 * them, and opens reminders, statistics, search and printing. LadeListe is the path from filter to
 * screen: it updates the end date, has Kopf write the header, reads m_liste and refills the grid,
 * the sums and the button states. The filter is read from a profile file at the start, changed by
 * two dialogs and written back after them and on closing. A hidden column carries the ZapId of
 * each invoice, by which a row is found again after a reload.
 */
#include "accounting/debtors/DebDatDialog.h"
#include "accounting/DueDate.h"
#include "accounting/debtors/DebFilDialog.h"
#include "accounting/debtors/DebInfDialog.h"
#include "accounting/debtors/DebKnrDialog.h"
#include "accounting/debtors/PrinterDebDialog.h"
#include "accounting/debtors/SucheRecDialog.h"
#include "accounting/layout/PrinterManDialog.h"
#include "core/app/MainForm.h"
#include "core/data/DM1.h"
#include "core/data/ProfilDatei.h"
#include "core/forms/ImageLists.h"
#include "core/messages/MessProText.h"
#include "core/print/PrintForms.h"
#include "core/print/PrnLbDialog.h"
#include "platform/MsgBox.h"
#include "platform/StringGrid.h"
#include "platform/ValueKind.h"
#include "shared/VarGlobal.h"
#include "platform/WaitCursor.h"
#include <QtGui/QAction>
#include <QtWidgets/QApplication>
#include <QtWidgets/QGridLayout>
#include <QtWidgets/QLabel>
#include <QtWidgets/QMenu>
#include <QtWidgets/QStyle>
#include <QtWidgets/QToolBar>

namespace {

constexpr int kHilfeNr = 51;
// Rows 0 and 1 hold the group and column heads, so invoice i stands in row 2 + i. Loops and row
// tests start from here.
constexpr int kErsteZeile = 2;
const QColor kRot(255, 0, 0);

QString zahl(const Decimal& d) { return ValueKind::amountText(d, 2, MFormat) + "  "; }
QString geld(const Decimal& d) { return ValueKind::currencyText(d, 2, MFormat); }

// Makes an empty value label for the header, filled later by Kopf or LadeListe. With punkte at 0
// the font stays that of the parent.
QLabel* wert(QWidget* parent, const char* name, int punkte = 0)
{
    auto* l = new QLabel(parent);
    l->setObjectName(name);
    if (punkte > 0) {
        QFont f = l->font();
        f.setPointSize(punkte);
        l->setFont(f);
    }
    return l;
}

}  // namespace

// The base class has built the grid by the time SgDat is initialised, so ListGrid can be called in
// the initialiser list.
TDebDatDlg::TDebDatDlg(QWidget* owner) : TListWindow("DebDatDlg", "SgDat", KSpalten, owner), SgDat(ListGrid())
{
    QStyle* st = style();
    QMenu* anzeige = Menu("&Anzeige");
    MnuAnzeigefilter = Entry(anzeige, "Anzeigefilter", "MnuAnzeigefilter", ILMenus(MiFilter));
    MnuKundenfilter = Entry(anzeige, "Kundenfilter", "MnuKundenfilter");
    MnuProjektSuchen = Entry(Menu("&Suchen"), "Projekt suchen", "MnuProjektSuchen", ILMenus(MiSuchen));
    MnuMahnen = Entry(Menu("Extras"), "Mahnen", "MnuMahnen");

    BtnFilter = Button(ILMenus(MiFilter), "Ausgabefilter setzen", "BtnFilter");
    BtnKnrFilter = Button(st->standardIcon(QStyle::SP_DirHomeIcon), "Kunden auswählen", "BtnKnrFilter");
    BtnStatistik = Button(st->standardIcon(QStyle::SP_FileDialogInfoView), "Mittlerer Zahlungseingang anzeigen",
                          "BtnStatistik");
    ToolBar1->addSeparator();
    BtnMahnen = Button(st->standardIcon(QStyle::SP_MessageBoxWarning), "Mahnen", "BtnMahnen");
    BtnSuchen = Button(ILMenus(MiSuchen), "Rechnungsnummer suchen", "BtnSuchen");
    PrintAndHelp(BtnDrucken, BtnHilfe);

    // The header: the customer on the left, the sums in the middle, the filter on the right.
    auto* kopf = new QWidget(this);
    kopf->setObjectName("PnlKopf");
    auto* kl = new QGridLayout(kopf);
    kl->setContentsMargins(10, 6, 10, 6);
    kl->setHorizontalSpacing(12);
    LT1 = wert(kopf, "LT1", 13);
    LT2 = wert(kopf, "LT2", 13);
    P1 = wert(kopf, "P1");
    P2 = wert(kopf, "P2");
    P3 = wert(kopf, "P3");
    Lt3 = wert(kopf, "Lt3");
    LT4 = wert(kopf, "LT4");
    LT5 = wert(kopf, "LT5");
    for (QLabel* p : {P1, P2, P3}) p->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    auto* lk = new QLabel("Kunde :", kopf);
    lk->setFont(LT1->font());
    kl->addWidget(lk, 0, 0, Qt::AlignTop);
    kl->addWidget(LT1, 0, 1);
    kl->addWidget(LT2, 1, 1);
    kl->addWidget(new QLabel("Summe aller Debitoren:", kopf), 0, 3);
    kl->addWidget(P1, 0, 4);
    kl->addWidget(new QLabel("Offene Debitoren:", kopf), 1, 3);
    kl->addWidget(P2, 1, 4);
    kl->addWidget(new QLabel("Verfallene Debitoren:", kopf), 2, 3);
    kl->addWidget(P3, 2, 4);
    kl->addWidget(new QLabel("Zeitbereich (Istdatum) :", kopf), 0, 6);
    kl->addWidget(Lt3, 0, 7);
    kl->addWidget(new QLabel("Mitarbeiterfilter :", kopf), 1, 6);
    kl->addWidget(LT4, 1, 7);
    kl->addWidget(new QLabel("Ansicht :", kopf), 2, 6);
    kl->addWidget(LT5, 2, 7);
    kl->setColumnStretch(2, 1);
    kl->setColumnStretch(5, 1);
    kl->setColumnStretch(8, 1);
    kl->setColumnMinimumWidth(1, 260);
    kl->setColumnMinimumWidth(4, 130);

    SgDat->setRowCount(kErsteZeile + 1);
    SgDat->setFixedRows(kErsteZeile);
    SgDat->setCell(0, 0, "Rechnungsstellung");
    // The upper heads span columns 0 to 5 and 6 to 8. The last two columns have no head: they
    // carry the overdue mark and the ZapId and get width 0 in Spaltenbreiten.
    SgDat->mergeCells(0, 0, 6, 1);
    SgDat->setCell(6, 0, "Zusatzinformation");
    SgDat->mergeCells(6, 0, 3, 1);
    SgDat->setRowTexts(1, {"Fällig am", "Bezahlt am", "Verfallen", "Rechnung", "Mahnung",
                           "Betrag in " + MFormat.currencySymbol(), "Projekt-Nr.", "Projekt", "Kunde", "", ""});
    SgDat->setCellStyleHook([this](int col, int row, bool, StringGrid::CellStyle& s) {
        if (row < kErsteZeile) {
            s.alignment = Qt::AlignCenter;
            return;
        }
        s.alignment = col == CBetrag                     ? (Qt::AlignRight | Qt::AlignVCenter)
                      : (col == CProjekt || col == CKunde) ? (Qt::AlignLeft | Qt::AlignVCenter)
                                                         : Qt::AlignCenter;
        // LadeListe writes a text into the CRot column for overdue invoices; any text there turns
        // the whole row red.
        if (!SgDat->cell(CRot, row).isEmpty()) s.text = kRot;
    });
    SgDat->setContextMenuPolicy(Qt::CustomContextMenu);
    auto* kontext = new QMenu(this);
    // Menu bar, toolbar and context menu have separate actions for reminders. Knoepfe has to
    // switch all three.
    MnuKundeMahnen = Entry(kontext, "Kunde mahnen", "MnuKundeMahnen");
    connect(SgDat, &QWidget::customContextMenuRequested, this,
            [this, kontext](const QPoint& p) { kontext->popup(SgDat->viewport()->mapToGlobal(p)); });
    Arrange({kopf});

    connect(BtnFilter, &QAction::triggered, this, &TDebDatDlg::BtnFilterClick);
    connect(MnuAnzeigefilter, &QAction::triggered, this, &TDebDatDlg::BtnFilterClick);
    connect(BtnKnrFilter, &QAction::triggered, this, &TDebDatDlg::BtnKnrFilterClick);
    connect(MnuKundenfilter, &QAction::triggered, this, &TDebDatDlg::BtnKnrFilterClick);
    connect(BtnStatistik, &QAction::triggered, this, &TDebDatDlg::BtnStatistikClick);
    connect(BtnMahnen, &QAction::triggered, this, &TDebDatDlg::BtnMahnenClick);
    connect(MnuMahnen, &QAction::triggered, this, &TDebDatDlg::BtnMahnenClick);
    connect(MnuKundeMahnen, &QAction::triggered, this, &TDebDatDlg::BtnMahnenClick);
    connect(BtnSuchen, &QAction::triggered, this, &TDebDatDlg::BtnSuchenClick);
    connect(MnuProjektSuchen, &QAction::triggered, this, &TDebDatDlg::BtnSuchenClick);
    connect(BtnDrucken, &QAction::triggered, this, &TDebDatDlg::BtnDruckenClick);
    connect(BtnHilfe, &QAction::triggered, this, [] {
        // HilfethemenClick takes no argument, so the topic is left in the global AktHilfeNr before
        // the call.
        AktHilfeNr = kHilfeNr;
        if (MainForm) MainForm->HilfethemenClick();
    });
    // The reminder actions depend on the selected row, so they are worked out anew whenever the
    // selection moves.
    connect(SgDat, &QTableWidget::itemSelectionChanged, this, &TDebDatDlg::Knoepfe);

    Present("Debitorenliste bearbeiten", kHilfeNr, 1200, 700);

    DebDatStore store(DM1->IB1);
    // The stored filter passes through Pruefe before LadeListe uses it for the first time.
    Filter = DebDatStore::LeseFilter(FilterDatei());
    store.Pruefe(Filter);
    LadeListe();
}

QString TDebDatDlg::FilterDatei() { return ProfilDatei("DebFilter.Ini"); }

void TDebDatDlg::SpeichereFilter() { DebDatStore::SchreibeFilter(FilterDatei(), Filter); }

void TDebDatDlg::FormCloseQuery(bool& CanClose)
{
    TChildWindow::FormCloseQuery(CanClose);
    // A refused close leaves the file as it is; the window stays open and saves later.
    if (CanClose) SpeichereFilter();
}

void TDebDatDlg::LadeListe()
{
    const WaitCursor busy;
    // The clock is read once, so that AktDatum, the end of the period and the overdue days agree
    // even when midnight passes during the load.
    const QDateTime jetzt = DebDatStore::Jetzt();
    AktDatum = jetzt;
    // Not chosen, the end follows the day: a list left open over midnight or reopened weeks
    // later shows the invoices written meanwhile.
    Filter.EndDatum = Filter.Ende(jetzt.date());
    DebDatStore store(DM1->IB1);
    // Kopf prints Filter.EndDatum and so must come after the end has been set.
    Kopf();
    m_liste = store.Liste(Filter, jetzt);

    const int n = int(m_liste.Rechnungen.size());
    SgDat->clearNormalCells();
    // An empty result keeps one hidden row below the heads. That is why the methods that look for
    // an invoice test isRowHidden as well as the row number.
    if (n == 0) {
        SgDat->setRowCount(kErsteZeile + 1);
        SgDat->setEmptyHiddenRow();
    } else {
        SgDat->setRowCount(kErsteZeile + n);
        StringGrid::Fill fill(*SgDat);
        for (int i = 0; i < n; ++i) {
            const DebRechnung& r = m_liste.Rechnungen[size_t(i)];
            SgDat->setRowTexts(kErsteZeile + i,
                               {ValueKind::dateText(r.Faellig), ValueKind::dateText(r.ZDatum), QString::number(r.Verfallen) + " Tage", r.RechNr, r.Mahnung(),
                                zahl(r.Betrag), r.ProNr, r.Projekt, r.Kunde, r.Ueberfaellig ? "red" : "",
                                QString::number(r.ZapId)});
        }
    }
    // A sum is shown just when the view covers it: view 0 shows all three, view 1 replaces the
    // first by dashes, view 2 the first two. Open invoices are O plus V, because O leaves out the
    // overdue ones: with O = 300 and V = 200 the header says 500.
    P1->setText(Filter.AnzTyp != 0 ? QString("--") : geld(m_liste.S));
    P2->setText(Filter.AnzTyp > 1 ? QString("--") : geld(m_liste.O + m_liste.V));
    P3->setText(geld(m_liste.V));
    QPalette pal = P3->palette();
    // Both colours are set each time, otherwise the red would remain after the last overdue amount
    // is gone.
    pal.setColor(QPalette::WindowText, m_liste.V > Decimal(0, 2) ? kRot : QColor(Qt::black));
    P3->setPalette(pal);
    if (n > 0) SgDat->setSelectedRow(kErsteZeile);
    Spaltenbreiten();
    // Called directly as well, since with an empty list no row is selected here that could trigger
    // it.
    Knoepfe();
}

// Writes the filter in words: customer, period, staff and view. The sums are left to LadeListe.
void TDebDatDlg::Kopf()
{
    DebDatStore store(DM1->IB1);
    const std::optional<DebKunde> kunde = store.Kunde(Filter.AktKnrId);
    // The id "0" stands for all customers, so finding no record is normal there. For any other id
    // the five labels are cleared, lest they go on describing the previous choice.
    if (Filter.AktKnrId != "0" && !kunde) {
        // The customer was deleted meanwhile.
        for (QLabel* l : {LT1, LT2, Lt3, LT4, LT5}) l->clear();
        return;
    }
    LT1->setText(kunde ? kunde->Firma : QString("Alle Kunden"));
    LT2->setText(kunde ? kunde->Ort() : QString());
    Lt3->setText(ValueKind::dateText(Filter.StartDatum) + " bis " + ValueKind::dateText(Filter.EndDatum));
    QString ma = "Alle Mitarbeiter";
    // MaTyp decides how MaId is read: 1 makes it a department, 2 an employee, and with other
    // values it is not used. A department without a name leaves the label empty rather than
    // showing "Gruppe" alone.
    if (Filter.MaTyp == 1) {
        const QString n = store.Abteilung(Filter.MaId);
        ma = n.isEmpty() ? QString() : "Gruppe " + n;
    } else if (Filter.MaTyp == 2) {
        ma = store.Mitarbeiter(Filter.MaId);
    }
    LT4->setText(ma);
    const QString ansicht[] = {"Alle Debitoren", "Offene Debitoren", "Verfallene Debitoren"};
    // The range test keeps an unexpected AnzTyp from reading beyond the three texts; the label is
    // then empty.
    LT5->setText(Filter.AnzTyp >= 0 && Filter.AnzTyp <= 2 ? ansicht[Filter.AnzTyp] : QString());
}

// Returns 0 when no invoice is chosen: no selection, a head row or the hidden row of an empty
// list. Callers take a value above 0 as a real choice.
int TDebDatDlg::GewaehlteZapId() const
{
    const int row = SgDat->selectedRow();
    if (row < kErsteZeile || SgDat->isRowHidden(row)) return 0;
    return SgDat->cellInt(CZapId, row);
}

// Selects the invoice again after a reload, when it may stand in another row. If the filter no
// longer shows it, the selection made by LadeListe, the first invoice, remains.
void TDebDatDlg::WaehleZapId(int zapId)
{
    for (int r = kErsteZeile; r < SgDat->rowCount(); ++r)
        if (SgDat->cellInt(CZapId, r) == zapId && !SgDat->isRowHidden(r)) {
            SgDat->setSelectedRow(r);
            return;
        }
}

void TDebDatDlg::Knoepfe()
{
    // A reminder only for an invoice that is not paid yet, and only with the right to write.
    const int row = SgDat->selectedRow();
    // The id is tested first, so the cells are not read when no valid row is selected. An invoice
    // whose number DueDate counts as missing cannot be reminded either.
    const bool offen = GewaehlteZapId() > 0 && SgDat->cell(CBezahlt, row).isEmpty() &&
                       !DueDate::noInvoiceNumber(SgDat->cell(CRechnung, row));
    for (QAction* a : {BtnMahnen, MnuMahnen, MnuKundeMahnen}) a->setEnabled(offen && Schreibrecht());
}

void TDebDatDlg::BtnFilterClick()
{
    TDebFilDlg dlg(this);
    // The dialog works on copies; when it is cancelled the filter, the list and the file stay
    // unchanged.
    dlg.SDatum = Filter.StartDatum;
    dlg.EDatum = Filter.EndDatum;
    dlg.ATyp = Filter.AnzTyp;
    dlg.MaTyp = Filter.MaTyp;
    dlg.MaTypId = Filter.MaId;
    if (TMainForm::ExecModal(dlg) != QDialog::Accepted) return;
    Filter.StartDatum = dlg.SDatum;
    // An end date typed anew is the user's choice and stays; today's date typed means "up to
    // today" and follows the day again. One left as shown keeps what it was.
    if (dlg.EDatum != Filter.EndDatum) Filter.EndeGewaehlt = dlg.EDatum != DebDatStore::Jetzt().date();
    // Must follow the comparison above, which needs the old end date to tell whether the user
    // changed it.
    Filter.EndDatum = dlg.EDatum;
    Filter.AnzTyp = dlg.ATyp;
    Filter.MaTyp = dlg.MaTyp;
    Filter.MaId = dlg.MaTypId;
    LadeListe();
    // Saved after LadeListe, so the file receives the end date that the list was read with.
    SpeichereFilter();
}

void TDebDatDlg::BtnKnrFilterClick()
{
    // The result of Waehle decides whether the list is read again; the filter is written in either
    // case.
    if (TDebKnrDlg::Waehle(this, "Debitorenliste Kundenauswahl (Anwahl mit Doppelklick)", Filter.AktKnrId)) LadeListe();
    SpeichereFilter();
}

void TDebDatDlg::BtnStatistikClick()
{
    TDebInfDlg dlg(this);
    // The statistics take over period and customer, but neither the staff filter nor the view.
    dlg.StartDatum = Filter.StartDatum;
    dlg.EndDatum = Filter.EndDatum;
    dlg.KnrId = Filter.AktKnrId;
    TMainForm::ExecModal(dlg);
}

void TDebDatDlg::BtnMahnenClick()
{
    // The state is worked out afresh and then used as the condition, so the rule for who may be
    // reminded stands in Knoepfe alone.
    Knoepfe();
    if (!BtnMahnen->isEnabled()) return;
    const int row = SgDat->selectedRow();
    // Taken before the dialog and the reload, because LadeListe rebuilds the rows and selects the
    // first one.
    const int zapId = GewaehlteZapId();
    {
        // The inner block destroys the dialog before the list is loaded again.
        TPrinterManDlg dlg(this);
        dlg.RecNr = SgDat->cell(CRechnung, row);
        dlg.ZapId = zapId;
        dlg.Ausfuehren();
    }
    LadeListe();
    WaehleZapId(zapId);
}

// Looks for an exact match of the invoice number among the rows on screen. An invoice hidden by
// the current filter therefore counts as not found and brings message 23.
void TDebDatDlg::BtnSuchenClick()
{
    TSucheRecDlg dlg(this);
    if (TMainForm::ExecModal(dlg) == QDialog::Accepted && !dlg.RechNr.isEmpty()) {
        bool gefunden = false;
        for (int r = kErsteZeile; r < SgDat->rowCount() && !gefunden; ++r)
            if (!SgDat->isRowHidden(r) && SgDat->cell(CRechnung, r) == dlg.RechNr) {
                SgDat->setSelectedRow(r);
                gefunden = true;
            }
        if (!gefunden) MsgBox::error(ProMeldungText(23, dlg.RechNr), this);
    }
    // The list gets the keyboard focus back after a hit, a miss or a cancelled search.
    SgDat->setFocus();
}

void TDebDatDlg::BtnDruckenClick()
{
    // The whole grid goes into the shared scratch grid before the dialog runs, with both head rows
    // and the hidden columns. For an empty list the hidden row is copied too, so the row count is
    // 3.
    TPrnGrid& sg = PrnLbDlg->SgDat;
    sg.SetColCount(KSpalten);
    sg.SetFixedRows(kErsteZeile);
    sg.SetRowCount(SgDat->rowCount());
    for (int r = 0; r < SgDat->rowCount(); ++r) sg.SetRow(r, SgDat->rowTexts(r));
    TPrinterDebDlg dlg(this);
    dlg.ATyp = Filter.AnzTyp;
    dlg.KnrNr = Filter.AktKnrId;
    dlg.MaTyp = Filter.MaTyp;
    dlg.MaTypId = Filter.MaId;
    dlg.SDatum = Filter.StartDatum;
    dlg.EDatum = Filter.EndDatum;
    dlg.S1 = m_liste.S;
    // S2 is the open sum without the overdue part, unlike the figure in P2, which adds the two.
    dlg.S2 = m_liste.O;
    dlg.S3 = m_liste.V;
    dlg.Ausfuehren();
}

void TDebDatDlg::Spaltenbreiten()
{
    const int w = SgDat->viewport()->width();
    for (int c = 0; c <= CProNr; ++c) SgDat->setColWidth(c, 100);
    // The 700 are the seven fixed columns of 100. With w = 1200 the two text columns get 250 each;
    // with w = 800 both stop at 80, and the grid becomes wider than its viewport.
    const int projekt = std::max(80, (w - 700) / 2);
    SgDat->setColWidth(CProjekt, projekt);
    SgDat->setColWidth(CKunde, std::max(80, w - 700 - projekt));
    SgDat->setColWidth(CRot, 0);
    SgDat->setColWidth(CZapId, 0);
}
