/*
 * Fills the progress list from BebAusStore and hands the picked position to the invoice editor.
 * Each showing runs Fuellen, which resets the outputs, computes m_zeilen and adds one grid row per
 * entry, followed by a blank row and a sum row. A double click on a row with a key leads to
 * Uebernehmen, which sets the outputs from that row. The inputs have to be set before the dialog
 * is shown.
 */
#include "accounting/invoices/BebAusDialog.h"
#include "accounting/invoices/BebAusStore.h"
#include "core/data/DM1.h"
#include "core/data/DmProDb.h"
#include "core/data/DmZefDb.h"
#include "platform/StringGrid.h"
#include "platform/ValueKind.h"

namespace {
QString geld(const Decimal& d) { return ValueKind::currencyText(d) + "    "; }
QString zahl(const Decimal& d) { return ValueKind::numberText(d) + "           "; }
}

TBebAusDlg::TBebAusDlg(QWidget* owner)
    : TInvoicePicker(owner, "BebAusDlg", QString(), QString(), "SgBeb",
                     {"Position", " Bezeichnung", "Max. Betrag", "Kosten", "Erledigt (%)", "", ""},
                     {120, -1, 150, 150, 150, 0, 0}, CPpoId)
{
    SgBeb = grid();
    resize(980, 420);
    // The hook reads m_summenZeile at each call and so follows the latest filling; -1 matches no
    // row.
    SgBeb->setCellStyleHook([this](int col, int row, bool, StringGrid::CellStyle& s) {
        if (row == 0) s.alignment = Qt::AlignCenter;
        else if (col == CPos) s.alignment = row == m_summenZeile ? (Qt::AlignLeft | Qt::AlignVCenter) : Qt::AlignCenter;
        else if (col >= CMax && col <= CProzent) s.alignment = Qt::AlignRight | Qt::AlignVCenter;
        if (row > 0 && row == m_summenZeile) s.font.setBold(true);
    });
}

void TBebAusDlg::Fuellen()
{
    int jahr = 0;
    KW = TDBZef::DatumToKw(Datum, jahr);
    setWindowTitle("Liste der Verrechnungen innerhalb des Projekts (bis " + ValueKind::dateText(Datum) + ")");
    PpoId = PpoPos = BebProz = 0;
    BebIst = BebMax = Decimal(0, 2);
    Text.clear();
    DlPos = false;
    m_summenZeile = -1;
    DBPro->CheckProKosten(ProNr);

    // The sum row of an earlier showing left merged cells, which must not carry over to the new
    // rows.
    SgBeb->splitAllCells();
    BebAusStore eigener(DM1->IB1);
    BebAusStore& store = Store ? *Store : eigener;
    m_zeilen = store.FortschrittListe(ProNr.toInt(), ProId, Datum, Kandidaten);
    const auto& zeilen = m_zeilen;
    for (const BebAusStore::Fortschritt& f : zeilen) {
        const int r = SgBeb->addRow();
        SgBeb->setRowTexts(r, {f.pos, f.text, geld(f.max), f.ohneKosten ? QString() : geld(f.kosten), zahl(f.prozent),
                               QString::number(f.ppoId), f.dl ? "DL" : ""});
    }
    // Without entries there is no sum row either, so the base class finds the heading alone and
    // adds its hidden empty row.
    if (zeilen.empty()) return;
    Decimal max, kosten, prozent;
    const bool mitProzent = BebAusStore::GesamtProzent(zeilen, max, kosten, prozent);
    // The blank row and the sum row carry no key, which keeps them from being picked. With two
    // entries they are rows 3 and 4.
    SgBeb->addRow();
    m_summenZeile = SgBeb->addRow();
    SgBeb->setRowTexts(m_summenZeile, {"Summe aller Positionen:", "", geld(max), geld(kosten),
                                       mitProzent ? zahl(prozent) : QString(), "", ""});
    SgBeb->mergeCells(CPos, m_summenZeile, 2, 1);
}

void TBebAusDlg::Uebernehmen(int row)
{
    // A position text that is not a plain whole number gives 0.
    PpoPos = SgBeb->cell(CPos, row).trimmed().toInt();
    PpoId = SgBeb->cellInt(CPpoId, row);
    Text = SgBeb->cell(CText, row);
    // The row's figures as they were computed, not read back from their display.
    if (row - 1 < int(m_zeilen.size())) {
        const BebAusStore::Fortschritt& f = m_zeilen[size_t(row - 1)];
        BebIst = f.kosten;
        BebMax = f.max;
        BebProz = f.ganzeProzent;
    }
    DlPos = SgBeb->cell(CDl, row) == "DL";
}
