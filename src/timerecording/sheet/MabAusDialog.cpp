/*
 * Lists employees in a grid and returns the one double-clicked. The caller sets the filters, the
 * title and MabId first, because showEvent reads the list by them through Lade. Id and personnel
 * number travel in the zero-width columns 2 and 3, from which both the preselection and the double
 * click take them.
 */
#include "timerecording/sheet/MabAusDialog.h"
#include "core/forms/FmBldDialog.h"
#include "core/forms/WindowParts.h"
#include "platform/StringGrid.h"
#include "timerecording/sheet/MabAusStore.h"
#include <QtWidgets/QGroupBox>

TMabAusDlg::TMabAusDlg(QWidget* owner) : QDialog(owner)
{
    setObjectName("MabAusDlg");
    setWindowTitle("Mitarbeiter Auswählen");
    resize(460, 420);
    const WindowParts::PickerBody body =
        WindowParts::pickerBody(this, QString(), "SgMab", {" Mitarbeitername", " Gruppe", "", ""});
    GroupBox1 = body.box;
    SgMab = body.grid;
    connect(SgMab, &StringGrid::widthChanged, this, &TMabAusDlg::Spaltenbreiten);
    BtnAbbrechen = body.abbrechen;
    connect(SgMab, &QTableWidget::cellDoubleClicked, this, [this](int row, int) { SgMabDblClick(row); });
    TFmBldDlg::InitFormFonts(this);
}

void TMabAusDlg::showEvent(QShowEvent* e)
{
    QDialog::showEvent(e);
    Lade();
}

void TMabAusDlg::Lade()
{
    if (!Titel.isEmpty()) setWindowTitle(Titel);
    std::vector<QStringList> zeilen;
    for (const MabAuswahl& m : MabAusStore::Liste(MabAktiv, MabMZef))
        zeilen.push_back({m.name, m.abteilung, QString::number(m.id), m.perNr});
    SgMab->clearNormalCells();
    if (zeilen.empty()) {
        SgMab->setRowCount(2);
        SgMab->setEmptyHiddenRow();
    } else {
        SgMab->setRowCount(int(zeilen.size()) + 1);
        StringGrid::Fill fill(*SgMab);
        for (int r = 0; r < int(zeilen.size()); ++r) SgMab->setRowTexts(r + 1, zeilen[size_t(r)]);
    }
    // Row 0 holds the headings, so the first employee is row 1; it stays selected when MabId is
    // not in the list.
    int wahl = 1;
    for (int r = 1; r < SgMab->rowCount(); ++r)
        if (!SgMab->cell(2, r).isEmpty() && SgMab->cellInt(2, r) == MabId) wahl = r;
    if (!SgMab->isEmptyHiddenRow()) SgMab->setSelectedRow(wahl);
    Spaltenbreiten();
}

void TMabAusDlg::SgMabDblClick(int row)
{
    // A double click without an employee behind it still accepts, with 0 and "0"; callers have to
    // test for these besides the dialog result.
    if (SgMab->isEmptyHiddenRow() || row < 1 || row >= SgMab->rowCount() || SgMab->cell(2, row).isEmpty()) {
        MabId = 0;
        MabPerNr = "0";
    } else {
        MabId = SgMab->cellInt(2, row);
        MabPerNr = SgMab->cell(3, row);
    }
    accept();
}

// Splits the visible width between name and department: 401 pixels give 200 and 199, with 2 left
// over. Runs again whenever the grid's width changes.
void TMabAusDlg::Spaltenbreiten()
{
    const int w = SgMab->viewport()->width();
    SgMab->setColWidth(0, std::max(40, w / 2));
    SgMab->setColWidth(1, std::max(40, w - w / 2 - 2));
    SgMab->setColWidth(2, 0);
    SgMab->setColWidth(3, 0);
}
