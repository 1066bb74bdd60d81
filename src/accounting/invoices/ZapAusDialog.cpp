/*
 * Fills a picker grid with the invoices whose keys stand in Kandidaten and hands the chosen key
 * back in ZapId. Fuellen reads each entry anew, so one deleted since the keys were collected is
 * left out.
 */
#include "accounting/invoices/ZapAusDialog.h"
#include "accounting/invoices/RecShoStore.h"
#include "core/data/DM1.h"
#include "platform/StringGrid.h"
#include "platform/ValueKind.h"

TZapAusDlg::TZapAusDlg(QWidget* owner)
    : TInvoicePicker(owner, "ZapAusDlg", "Verrechnung auswählen (Doppelklick)",
                     "Liste der Verrechnungen innerhalb des Projekts", "SgZap", {"Datum", "Rechnungstitel", "Betrag", ""},
                     {140, -1, 200, 0}, CZapId)
{
    SgZap = grid();
    resize(620, 360);
    SgZap->setCellStyleHook([](int col, int row, bool, StringGrid::CellStyle& s) {
        if (col == CDatum || row == 0) s.alignment = Qt::AlignCenter;
        else if (col == CBetrag) s.alignment = Qt::AlignRight | Qt::AlignVCenter;
    });
}

void TZapAusDlg::Fuellen()
{
    RecShoStore store(DM1->IB1);
    for (int id : Kandidaten) {
        const RecShoStore::Rechnung r = store.LeseRechnung(id);
        if (r.zapId == 0) continue;   // gone meanwhile
        const int z = SgZap->addRow();
        // The key goes into column CZapId, where Uebernehmen reads it back; the texts must keep
        // the order of Spalte.
        SgZap->setRowTexts(z, {ValueKind::dateText(r.datum), r.bezeichnung(), ValueKind::currencyText(r.betrag) + "    ",
                               QString::number(r.zapId)});
    }
}

void TZapAusDlg::Uebernehmen(int row) { ZapId = SgZap->cellInt(CZapId, row); }
