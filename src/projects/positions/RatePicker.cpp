/*
 * Shows rates in a grid and hands back the key of the one double-clicked. Fuelle has to come
 * before Waehle, which searches the filled rows. Row 0 holds the headings and column 2 the key,
 * hidden by zero width; a choice goes out through Wert() before the dialog is accepted.
 */
#include "projects/positions/RatePicker.h"
#include "core/data/DM1.h"
#include "core/forms/FmBldDialog.h"
#include "core/forms/WindowParts.h"
#include "platform/StringGrid.h"
#include "shared/VarGlobal.h"
#include <QtWidgets/QGroupBox>
#include <QtWidgets/QHBoxLayout>
#include <QtWidgets/QPushButton>
#include <QtWidgets/QVBoxLayout>

// Centres across the client area and leaves a third of the spare height above. With an area from
// 100 to 700 and a height of 360, the top is 100 + 240 / 3 = 180. A dialog taller than the area
// can give a negative top, which becomes 10 to keep the title bar reachable.
void PlacePicker(QWidget* dlg)
{
    const int links = ClientLinks + (ClientRechts - ClientLinks - dlg->width()) / 2;
    int oben = ClientOben + (ClientUnten - ClientOben - dlg->height()) / 3;
    if (oben < 0) oben = 10;
    dlg->move(links, oben);
}

TRatePicker::TRatePicker(QWidget* owner, const QString& name, const QString& caption) : QDialog(owner)
{
    setObjectName(name);
    setWindowTitle(caption);
    resize(420, 360);
    const WindowParts::PickerBody body =
        WindowParts::pickerBody(this, QString(), "SgDat", {" Stundensatzname", "Stundensatz", ""});
    GroupBox1 = body.box;
    SgDat = body.grid;
    BtnAbbrechen = body.abbrechen;
    SgDat->setColAlignment(1, Qt::AlignCenter);
    connect(SgDat, &StringGrid::widthChanged, this, &TRatePicker::Spaltenbreiten);
    connect(SgDat, &QTableWidget::cellDoubleClicked, this, [this](int row, int) { SgDatDblClick(row); });
    TFmBldDlg::InitFormFonts(this);
    PlacePicker(this);
}

void TRatePicker::Fuelle(const std::vector<Zeile>& zeilen)
{
    SgDat->clearNormalCells();
    // An empty list still keeps one row below the headings, hidden, which Waehle and SgDatDblClick
    // pass over.
    if (zeilen.empty()) {
        SgDat->setRowCount(2);
        SgDat->setEmptyHiddenRow();
        return;
    }
    SgDat->setRowCount(int(zeilen.size()) + 1);
    for (int r = 0; r < int(zeilen.size()); ++r) {
        const Zeile& z = zeilen[size_t(r)];
        SgDat->setRowTexts(r + 1, {z.name, z.satz, QString::number(z.id)});
    }
}

// Leaves the selection unchanged when no row has this key.
void TRatePicker::Waehle(int id)
{
    for (int r = 1; r < SgDat->rowCount(); ++r)
        if (!SgDat->isRowHidden(r) && !SgDat->cell(2, r).isEmpty() && SgDat->cellInt(2, r) == id) {
            SgDat->setSelectedRow(r);
            return;
        }
}

void TRatePicker::SgDatDblClick(int row)
{
    if (row < 1 || row >= SgDat->rowCount() || SgDat->isRowHidden(row) || SgDat->cell(2, row).isEmpty()) return;
    Wert() = SgDat->cellInt(2, row);
    accept();
}

void TRatePicker::Spaltenbreiten()
{
    SgDat->setColWidth(1, 140);
    // The name column takes what the rate column leaves: 260 of 400 pixels, but at least 40 in a
    // narrow grid.
    SgDat->setColWidth(0, std::max(40, SgDat->viewport()->width() - 140));
    SgDat->setColWidth(2, 0);
}
