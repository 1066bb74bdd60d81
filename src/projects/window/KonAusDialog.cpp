/*
 * Lets the user pick a company and contact person from a sorted list. The caller sets KonId and
 * KopId before showing the dialog, because the first showing fills the list once and preselects by
 * them. A double click writes the keys from the hidden columns 8 and 9 back and accepts.
 */
#include "projects/window/KonAusDialog.h"
#include "core/data/DM1.h"
#include "core/forms/FmBldDialog.h"
#include "core/forms/WindowParts.h"
#include "platform/StringGrid.h"
#include "projects/window/ProDatStore.h"
#include "shared/VarGlobal.h"
#include <QtWidgets/QGroupBox>
#include <QtWidgets/QHBoxLayout>
#include <QtWidgets/QHeaderView>
#include <QtWidgets/QPushButton>
#include <QtWidgets/QVBoxLayout>
#include <cmath>

TKonAusDlg::TKonAusDlg(QWidget* owner) : QDialog(owner)
{
    setObjectName("KonAusDlg");
    setWindowTitle("Lieferant auswählen");
    setWindowFlags(windowFlags() | Qt::Tool);
    const WindowParts::PickerBody body = WindowParts::pickerBody(
        this, "Lieferantenauswahl (mit Doppelklick)", "Sg1",
        {" Firma", " Zusatz", "Bearbeiter", " Strasse", " PLZ", " Ort", " Telefon", " Fax", "", ""});
    Sg1 = body.grid;
    // Filling the list can change the grid's width, so m_laedt holds the resizing back; Laden sets
    // the widths itself at its end.
    connect(Sg1, &StringGrid::widthChanged, this, [this] {
        if (!m_laedt) Spaltenbreiten();
    });
    BtnAbbrechen = body.abbrechen;
    Sg1->setSortOnHeaderClick(true);
    connect(Sg1, &QTableWidget::cellDoubleClicked, this, [this](int row, int) { Sg1DblClick(row); });
    TFmBldDlg::InitFormFonts(this);
    // Leaves 40 pixels free on each side: a client area of 1280 by 900 gives 1200 by 820. An area
    // of 80 or less in either direction falls back to a fixed size.
    if (ClientRechts - ClientLinks > 80 && ClientUnten - ClientOben > 80)
        setGeometry(ClientLinks + 40, ClientOben + 40, ClientRechts - ClientLinks - 80, ClientUnten - ClientOben - 80);
    else
        resize(900, 500);
}

void TKonAusDlg::showEvent(QShowEvent* e)
{
    QDialog::showEvent(e);
    if (!m_geladen) Laden();
}

void TKonAusDlg::Laden()
{
    m_geladen = true;
    m_laedt = true;
    ProDatStore store(DM1->IB1);
    const auto zeilen = store.KonAuswahl();
    Sg1->clearNormalCells();
    if (zeilen.empty()) {
        Sg1->setRowCount(2);
        Sg1->setEmptyHiddenRow();
    } else {
        Sg1->setRowCount(int(zeilen.size()) + 1);
        for (int r = 0; r < int(zeilen.size()); ++r) Sg1->setRowTexts(r + 1, zeilen[size_t(r)]);
        // Every column compared as text without regard to case.
        Sg1->setColSortType(0, StringGrid::SortType::Text);
        Sg1->setColSortType(1, StringGrid::SortType::Text);
        Sg1->sortRows({{0, true}, {1, true}});
    }
    // The search has to follow the sort, which moves the rows. Row 1 stays the choice when no key
    // is given or none matches.
    int wahl = 1;
    if (KonId > 0) {
        // Without a contact person the company's first row is chosen.
        for (int r = 1; r < Sg1->rowCount(); ++r)
            if (Sg1->cellInt(8, r) == KonId && (KopId <= 0 || Sg1->cellInt(9, r) == KopId)) { wahl = r; break; }
    }
    if (!Sg1->isEmptyHiddenRow()) Sg1->setSelectedRow(wahl);
    m_laedt = false;
    Spaltenbreiten();
    Sg1->setFocus();
}

void TKonAusDlg::Sg1DblClick(int row)
{
    // Rejects the header, the hidden row of an empty list and a row without a company key.
    if (row < 1 || row >= Sg1->rowCount() || Sg1->isRowHidden(row) || Sg1->cell(8, row).isEmpty()) return;
    KonId = Sg1->cellInt(8, row);
    if (!Sg1->cell(9, row).isEmpty()) KopId = Sg1->cellInt(9, row);
    accept();
}

void TKonAusDlg::Spaltenbreiten()
{
    const int w = Sg1->viewport()->width();
    // The shares add up to 0.88. At a width of 1000 the seven columns take 880 and column 7 gets
    // the other 120, rounding differences included.
    const double anteil[] = {0.18, 0.15, 0.12, 0.12, 0.07, 0.12, 0.12};
    int summe = 0;
    for (int c = 0; c < 7; ++c) {
        const int b = int(std::lround(w * anteil[c]));
        Sg1->setColWidth(c, b);
        summe += b;
    }
    Sg1->setColWidth(7, std::max(2, w - summe));
    // The key columns have width 0 but keep their cells, which Laden and Sg1DblClick read.
    Sg1->setColWidth(8, 0);
    Sg1->setColWidth(9, 0);
}
