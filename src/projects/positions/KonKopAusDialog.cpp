/*
 * Shows pairs of company and contact person in a grid and hands the keys of the chosen pair back
 * to the caller. The constructor builds the grid, reads the rows once through ProKonStore and
 * sorts them. The caller sets KonId and KopId afterwards, so the matching row can only be selected
 * in showEvent. A double click copies the keys out of the hidden columns 9 and 10 and accepts.
 */
#include "projects/positions/KonKopAusDialog.h"
#include "core/data/DM1.h"
#include "core/forms/FmBldDialog.h"
#include "core/forms/WindowParts.h"
#include "platform/StringGrid.h"
#include "projects/positions/ProKonStore.h"
#include "shared/VarGlobal.h"
#include <QtGui/QFontMetrics>
#include <QtWidgets/QGroupBox>
#include <QtWidgets/QHBoxLayout>
#include <QtWidgets/QPushButton>
#include <QtWidgets/QVBoxLayout>

TKonKopAusDlg::TKonKopAusDlg(QWidget* owner) : QDialog(owner)
{
    setObjectName("KonKopAusDlg");
    setWindowTitle("Lieferant auswählen");
    setWindowFlags(windowFlags() | Qt::Tool);
    const WindowParts::PickerBody body = WindowParts::pickerBody(
        this, "Lieferantenauswahl mit Ansprechpartner (mit Doppelklick)", "Sg1",
        {" Firma", " Zusatz", " Mitarbeiter", " Abteilung", " Strasse", " PLZ", " Ort", " Telefon direkt", " Fax direkt",
         "", ""});
    Sg1 = body.grid;
    BtnAbbrechen = body.abbrechen;
    connect(Sg1, &QTableWidget::cellDoubleClicked, this, [this](int row, int) { Sg1DblClick(row); });
    TFmBldDlg::InitFormFonts(this);
    // The keys travel in the grid itself at width 0, so each row keeps them through the sorting
    // below.
    Sg1->setColWidth(CKonId, 0);
    Sg1->setColWidth(CKopId, 0);
    LadeDaten();
    if (!Sg1->isEmptyHiddenRow()) {
        Sg1->setColSortType(0, StringGrid::SortType::Text);
        Sg1->setColSortType(1, StringGrid::SortType::Text);
        Sg1->sortRows({{0, true}, {1, true}});
    }
    // Leaves a margin of 40 pixels on each side of the client area: 1280 wide gives a dialog of
    // 1200. The test keeps width and height above zero; otherwise a fixed size is used.
    if (ClientRechts - ClientLinks > 80 && ClientUnten - ClientOben > 80)
        setGeometry(ClientLinks + 40, ClientOben + 40, ClientRechts - ClientLinks - 80, ClientUnten - ClientOben - 80);
    else
        resize(900, 500);
}

// Row 0 holds the titles, so n lines need n + 1 rows. An empty result leaves one hidden
// placeholder row, which the constructor, showEvent and Sg1DblClick each test for.
void TKonKopAusDlg::LadeDaten()
{
    ProKonStore store(DM1->IB1);
    const auto zeilen = store.KonKopAuswahl();
    Sg1->clearNormalCells();
    if (zeilen.empty()) {
        Sg1->setRowCount(2);
        Sg1->setEmptyHiddenRow();
        return;
    }
    Sg1->setRowCount(int(zeilen.size()) + 1);
    for (int r = 0; r < int(zeilen.size()); ++r) Sg1->setRowTexts(r + 1, zeilen[size_t(r)]);
}

void TKonKopAusDlg::showEvent(QShowEvent* e)
{
    QDialog::showEvent(e);
    Spaltenbreiten();
    if (Sg1->isEmptyHiddenRow()) return;
    int wahl = -1;
    // With a person given, only the person's key is compared; the company's key counts when KopId
    // is 0.
    for (int r = 1; r < Sg1->rowCount() && wahl < 0; ++r)
        if (KopId > 0 ? Sg1->cellInt(CKopId, r) == KopId : (KonId > 0 && Sg1->cellInt(CKonId, r) == KonId)) wahl = r;
    // The person is not in the list: fall back to the first row of the company, and below to row
    // 1.
    if (wahl < 0 && KopId > 0 && KonId > 0)
        for (int r = 1; r < Sg1->rowCount() && wahl < 0; ++r)
            if (Sg1->cellInt(CKonId, r) == KonId) wahl = r;
    Sg1->setSelectedRow(wahl < 0 ? 1 : wahl);
    Sg1->setFocus();
}

void TKonKopAusDlg::Spaltenbreiten()
{
    // Each column as wide as its contents, then all widened in turn to fill the grid.
    const QFontMetrics fm(Sg1->font());
    int summe = 0;
    int breite[9];
    for (int c = 0; c < 9; ++c) {
        int b = fm.horizontalAdvance(Sg1->cell(c, 0));
        for (int r = 1; r < Sg1->rowCount(); ++r) b = std::max(b, fm.horizontalAdvance(Sg1->cell(c, r)));
        breite[c] = b + 4 + 8;
        summe += breite[c];
    }
    const int rest = Sg1->viewport()->width() - summe;
    // With 100 pixels left over, each of the nine columns gets 11 and the first one 12, so nothing
    // remains. If the contents are wider than the grid, the columns keep their content width.
    for (int c = 0; c < 9; ++c) Sg1->setColWidth(c, breite[c] + (rest > 0 ? rest / 9 + (c < rest % 9 ? 1 : 0) : 0));
}

void TKonKopAusDlg::Sg1DblClick(int row)
{
    if (row < 1 || row >= Sg1->rowCount() || Sg1->isRowHidden(row) || Sg1->cell(CKonId, row).isEmpty()) return;
    KonId = Sg1->cellInt(CKonId, row);
    if (!Sg1->cell(CKopId, row).isEmpty()) KopId = Sg1->cellInt(CKopId, row);
    accept();
}
