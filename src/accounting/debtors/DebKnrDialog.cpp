/*
 * Lets the user pick one customer or all of them. The constructor fills the grid with the keys in
 * a hidden fourth column, FormActivate selects the row of the current key, and a double click
 * takes the key of its row and accepts. Waehle wraps the whole course for callers.
 */
#include "accounting/debtors/DebKnrDialog.h"
#include "accounting/debtors/DebDatStore.h"
#include "core/app/MainForm.h"
#include "core/data/DM1.h"
#include "core/forms/FmBldDialog.h"
#include "core/forms/WindowParts.h"
#include "platform/StringGrid.h"
#include <QtGui/QScreen>
#include <QtWidgets/QGroupBox>

TDebKnrDlg::TDebKnrDlg(QWidget* owner) : QDialog(owner)
{
    setObjectName("DebKnrDlg");
    setWindowTitle("Debitorenliste Kundenauswahl");
    setWindowFlag(Qt::Tool, true);
    resize(560, 480);
    const WindowParts::PickerBody body =
        WindowParts::pickerBody(this, QString(), "SgDat", {"Nummer", " Kunde ", " Ort", ""});
    GroupBox1 = body.box;
    SgDat = body.grid;
    BtnAbbrechen = body.abbrechen;
    SgDat->setColAlignment(0, Qt::AlignCenter);
    connect(SgDat, &StringGrid::widthChanged, this, &TDebKnrDlg::Spaltenbreiten);
    connect(SgDat, &QTableWidget::cellDoubleClicked, this, [this](int row, int) { SgDatDblClick(row); });

    // The customers are read once; changes elsewhere while the picker is open are not shown.
    const std::vector<DebKunde> kunden = DebDatStore(DM1->IB1).Kunden();
    // Row 0 is the heading and row 1 "all customers", so customer i stands in row i + 2.
    SgDat->setRowCount(int(kunden.size()) + 2);
    {
        StringGrid::Fill fill(*SgDat);
        // "0" is the key DebFilter uses for all customers, so it can be handed on unchanged.
        SgDat->setRowTexts(1, {"---", "*alle Kunden", "---", "0"});
        for (int i = 0; i < int(kunden.size()); ++i) {
            const DebKunde& k = kunden[size_t(i)];
            SgDat->setRowTexts(i + 2, {k.Nummer, k.Firma, k.Ort(), QString::number(k.Id)});
        }
    }
    TFmBldDlg::InitFormFonts(this);
    if (QScreen* s = screen()) move(s->availableGeometry().center() - rect().center());
}

void TDebKnrDlg::showEvent(QShowEvent* e)
{
    QDialog::showEvent(e);
    FormActivate();
}

void TDebKnrDlg::FormActivate()
{
    setWindowTitle(Titel.isEmpty() ? QString("Debitorenliste Kundenauswahl") : Titel);
    // Row 1 remains the choice when the key is not in the list, for example for a customer without
    // number, whom Kunden() skips.
    int wahl = 1;
    for (int r = 1; r < SgDat->rowCount(); ++r)
        if (SgDat->cell(3, r) == KnrId) wahl = r;
    SgDat->setSelectedRow(wahl);
    Spaltenbreiten();
    SgDat->setFocus();
}

void TDebKnrDlg::SgDatDblClick(int row)
{
    // Guards against the heading row and rows without a key, which would otherwise become the
    // choice.
    if (row < 1 || row >= SgDat->rowCount() || SgDat->cell(3, row).isEmpty()) return;
    KnrId = SgDat->cell(3, row);
    accept();
}

bool TDebKnrDlg::Waehle(QWidget* owner, const QString& titel, QString& knrId)
{
    TDebKnrDlg dlg(owner);
    dlg.KnrId = knrId;
    dlg.Titel = titel;
    // On cancel knrId keeps its old value, and false tells the caller that there is nothing to
    // reload.
    if (TMainForm::ExecModal(dlg) != QDialog::Accepted) return false;
    knrId = dlg.KnrId;
    return true;
}

void TDebKnrDlg::Spaltenbreiten()
{
    const int w = SgDat->viewport()->width();
    const int kunde = std::max(40, (w - 80) / 2);
    SgDat->setColWidth(0, 80);
    SgDat->setColWidth(1, kunde);
    // The town gets the remainder, so an odd width loses no pixel: 561 gives 240 and 241.
    SgDat->setColWidth(2, std::max(40, w - 80 - kunde));
    SgDat->setColWidth(3, 0);
}
