/*
 * Shows the revenue of the customers over ten years, with sums per customer and per year. Rechne
 * fetches the rows for Jahr and rebuilds the whole grid; it runs at the end of construction and
 * after each change of the year. The grid is then the only copy of the figures: the export reads
 * its cells and the print dialog gets a pointer to it, so both deliver what is on screen.
 */
#include "accounting/figures/FirUmsDialog.h"
#include "accounting/figures/FirUmsStore.h"
#include "accounting/figures/PrinterUmsDialog.h"
#include "accounting/figures/ToolDock.h"
#include "accounting/figures/UmsDatStore.h"
#include "core/forms/WindowParts.h"
#include "core/app/MainForm.h"
#include "core/app/ZeltoApp.h"
#include "core/data/DM1.h"
#include "core/forms/ImageLists.h"
#include "platform/MsgBox.h"
#include "platform/StringGrid.h"
#include "platform/ValueKind.h"
#include "platform/XlsxWriter.h"
#include "shared/VarGlobal.h"
#include "platform/WaitCursor.h"
#include <QtCore/QDir>
#include <QtGui/QAction>
#include <QtGui/QFontMetrics>
#include <QtWidgets/QApplication>
#include <QtWidgets/QMenu>
#include <QtWidgets/QMenuBar>
#include <QtWidgets/QStyle>
#include <QtWidgets/QToolBar>

namespace {

constexpr int kHilfeNr = 1;

QString geld(const Decimal& d) { return ValueKind::amountText(d, 2, MFormat); }

}  // namespace

TFirUmsDlg::TFirUmsDlg(QWidget* owner) : TFigureWindow("FirUmsDlg", owner)
{
    QStyle* st = style();
    // Revenue per customer lists every customer: the button stays, disabled, as its help does.
    BtnKundenFilter2->setEnabled(false);
    BtnExport = ToolBar1->addAction(st->standardIcon(QStyle::SP_DialogSaveButton), "Anzeigefilter setzen");
    BtnExport->setObjectName("BtnExport");
    BtnDrucken = ToolBar1->addAction(ILMenus(MiDrucken), "Daten drucken");
    BtnDrucken->setObjectName("BtnDrucken");
    BtnDrucken->setEnabled(false);
    BtnHilfe = ToolBar1->addAction(st->standardIcon(QStyle::SP_DialogHelpButton), "Hilfe zum Thema");
    BtnHilfe->setObjectName("BtnHilfe");
    BtnHilfe->setEnabled(false);

    Sg1 = MachTabelle(KSpalten, 2);
    // The hook asks for the row count at drawing time, so the bold sum row stays the last one
    // however many customers a year brings.
    Sg1->setCellStyleHook([this](int col, int row, bool, StringGrid::CellStyle& s) {
        if (row == 0) {
            s.alignment = col == CKunde ? (Qt::AlignLeft | Qt::AlignVCenter) : Qt::AlignCenter;
            return;
        }
        s.alignment = col == CKunde     ? (Qt::AlignLeft | Qt::AlignVCenter)
                      : col == CNummer ? Qt::AlignCenter
                                       : (Qt::AlignRight | Qt::AlignVCenter);
        if (col == CSumme || row == Sg1->rowCount() - 1) s.font.setBold(true);
    });

    Auslegen(Sg1);

    connect(Jahre, &YearChoice::gewaehlt, this, &TFirUmsDlg::JahrWechsel);
    connect(BtnExport, &QAction::triggered, this, &TFirUmsDlg::BtnExportClick);
    connect(MnuStatistikDrucken, &QAction::triggered, this, &TFirUmsDlg::BtnDruckenClick);
    connect(MnuFilter, &QAction::triggered, this, &TFirUmsDlg::BtnDruckenClick);

    SetCaption(" Umsätze nach Kunden anzeigen");
    SetHilfeNr(kHilfeNr);
    AktHilfeNr = kHilfeNr;
    setWindowIcon(ILZeltoKlein(MenNr()));
    InitFonts();
    resize(1500, 800);
    // Comes last because it fills Sg1 and measures the columns with the grid's font, which must be
    // settled by then.
    Rechne();
}

void TFirUmsDlg::FormActivate()
{
    TChildWindow::FormActivate();
    Jahre->Bereit();
    Sg1->setFocus();
}

void TFirUmsDlg::JahrWechsel(int jahr)
{
    Jahr = jahr;
    Rechne();
    Sg1->setFocus();
}

// Rebuilds the table in three steps: headings, one row per customer while the sums add up, and the
// sum row. The column widths follow at the end, as they depend on the new texts.
void TFirUmsDlg::Rechne()
{
    const WaitCursor busy;
    Sg1->setRowCount(1);
    Sg1->clearRows(0);
    Sg1->setCell(CKunde, 0, "Kunde");
    Sg1->setCell(CNummer, 0, "K_Nr.");
    // The chosen year stands rightmost and the others run back from it: for 2024 the headings read
    // 2015 to 2024 from left to right.
    for (int i = 0; i <= 9; ++i) Sg1->setCell(CLetztesJahr - i, 0, QString::number(Jahr - i));
    Sg1->setCell(CSumme, 0, "Summen");
    std::vector<FirUmsZeile> l;
    try {
        l = FirUmsStore(DM1->IB1).Rechne(Jahr);
        DM1->IB1.commitRetaining();
    } catch (...) {
        // The error is reported and the method goes on. If the query failed, l is empty and the
        // table consists of the headings and a row of zero sums, not of the figures of the year
        // before.
        ZeltoApplication::reportError(std::current_exception());
    }
    std::array<Decimal, 10> summen;
    summen.fill(Decimal(0, 2));
    Decimal gesamt(0, 2);
    // Two rows more than customers, for headings and sums: three customers give five rows, with
    // the customers in 1 to 3 and the sums in 4.
    Sg1->setRowCount(int(l.size()) + 2);
    for (int i = 0; i < int(l.size()); ++i) {
        const FirUmsZeile& z = l[size_t(i)];
        const int r = i + 1;
        QStringList t{z.Firma, z.Nummer};
        for (size_t j = 0; j < 10; ++j) {
            t << geld(z.Jahre[j]);
            summen[j] += z.Jahre[j];
        }
        t << geld(z.Summe);
        Sg1->setRowTexts(r, t);
        // The key goes into a hidden column, so it stays with its row without being shown or
        // exported.
        Sg1->setCell(CKnrId, r, QString::number(z.KnrId));
        gesamt += z.Summe;
    }
    const int s = int(l.size()) + 1;
    QStringList t{"Summen", QString()};
    for (const Decimal& d : summen) t << geld(d);
    t << geld(gesamt);
    Sg1->setRowTexts(s, t);
    Spaltenbreiten();
}

void TFirUmsDlg::BtnExportClick()
{
    const QString name =
        MsgBox::getSaveFileName(this, "Umsätze nach Kunden exportieren", AktDokuDir, "Excel-Arbeitsmappe (*.xlsx)");
    if (name.isEmpty()) return;
    Exportiere(name);
}

// Writes the grid as displayed, headings and sum row included, as formatted text. True when the
// file was written; otherwise the user has already seen the message.
bool TFirUmsDlg::Exportiere(QString datei)
{
    // The test ignores case: "Umsatz" becomes "Umsatz.xlsx", while "Umsatz.XLSX" stays as typed.
    if (!datei.toUpper().contains(".XLSX")) datei += ".xlsx";
    // The visible columns; the hidden key columns stay in the program.
    QList<QStringList> zeilen;
    for (int r = 0; r < Sg1->rowCount(); ++r) {
        QStringList z;
        for (int c = 0; c <= CSumme; ++c) z << Sg1->cell(c, r);
        zeilen << z;
    }
    WaitCursor busy;
    QString fehler;
    const bool ok = XlsxWriter::SchreibeText(datei, zeilen, {}, &fehler);
    // The wait cursor has to go before the message box, which waits for the user.
    busy.release();
    if (!ok)
        MsgBox::error("Die Datei <" + QDir::toNativeSeparators(datei).right(80) + "> konnte nicht geschrieben werden.\n" + fehler,
                      this);
    return ok;
}

void TFirUmsDlg::BtnDruckenClick()
{
    TPrinterUmsDlg dlg(this);
    dlg.Titel = Caption();
    dlg.Graph = false;
    // The dialog works on the live grid, not on a copy. This holds because ExecModal returns
    // before dlg goes out of scope.
    dlg.Tabelle = Sg1;
    dlg.Layout = TPrinterUmsDlg::Art::Kundenumsaetze;
    dlg.adjustSize();
    dlg.move(ClientLinks + (ClientRechts - ClientLinks - dlg.width()) / 2,
             ClientOben + (ClientUnten - ClientOben - dlg.height()) / 3);
    TMainForm::ExecModal(dlg);
}

void TFirUmsDlg::Spaltenbreiten()
{
    // The years 100 pixels, the sums 120, as far as their widest figure fits; the customer takes
    // what is left, down to 10 pixels, so that the sums stay in view.
    QFont fett = Sg1->font();
    // The sum row and the sum column are drawn bold, so measuring with the plain font would cut
    // off their figures.
    fett.setBold(true);
    const QFontMetrics fmFett(fett);
    int jahr = 100, summe = 120;
    for (int r = 0; r < Sg1->rowCount(); ++r) {
        for (int c = CErstesJahr; c <= CLetztesJahr; ++c) jahr = std::max(jahr, fmFett.horizontalAdvance(Sg1->cell(c, r)) + 12);
        summe = std::max(summe, fmFett.horizontalAdvance(Sg1->cell(CSumme, r)) + 12);
    }
    for (int c = CErstesJahr; c <= CLetztesJahr; ++c) Sg1->setColWidth(c, jahr);
    Sg1->setColWidth(CSumme, summe);
    Sg1->setColWidth(CNummer, 60);
    // Customer, number, ten years and sum fill columns 0 to 12; the rest are keys and get no
    // width.
    for (int c = 13; c < KSpalten; ++c) Sg1->setColWidth(c, 0);
    // With a viewport of 1480 and the smallest widths this leaves 1480 - 1000 - 120 - 60 = 300
    // pixels for the customer.
    Sg1->setColWidth(CKunde, std::max(10, Sg1->viewport()->width() - 10 * jahr - summe - 60));
}
