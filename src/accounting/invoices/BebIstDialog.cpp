/*
 * Lists the effort of the billed period and turns the picked row into quantity, unit price and
 * text of an invoice position. Fuellen runs at each showing and keeps the computed rows in
 * m_zeilen; Uebernehmen takes the figures from there and the rest from the grid cells. There is no
 * sum row, so grid rows and entries match one to one.
 */
#include "accounting/invoices/BebIstDialog.h"
#include "core/data/DM1.h"
#include "core/data/DmProDb.h"
#include "core/data/DmZefDb.h"
#include "platform/StringGrid.h"
#include "platform/ValueKind.h"

namespace {
QString geld(const Decimal& d) { return ValueKind::currencyText(d) + "    "; }
QString zahl(const Decimal& d) { return ValueKind::numberText(d) + "           "; }
}

TBebIstDlg::TBebIstDlg(QWidget* owner)
    : TInvoicePicker(owner, "BebIstDlg", QString(), QString(), "SgBeb",
                     {"Position", " Bezeichnung", " Einheit", " Preis/ Einheit", "Int. Kosten", "", ""},
                     {120, -1, 130, 130, 130, 0, 0}, CPpoId)
{
    SgBeb = grid();
    resize(940, 420);
    SgBeb->setCellStyleHook([](int col, int row, bool, StringGrid::CellStyle& s) {
        if (row == 0 || col == CPos) s.alignment = Qt::AlignCenter;
        else if (col >= CAnzahl && col <= CKosten) s.alignment = Qt::AlignRight | Qt::AlignVCenter;
    });
}

void TBebIstDlg::Fuellen()
{
    int jahr = 0;
    // Only the week numbers are kept; the year that belongs to each is dropped, so KwVon can be
    // above KwBis when the period crosses a new year.
    KwVon = TDBZef::DatumToKw(VonDatum, jahr);
    KwBis = TDBZef::DatumToKw(BisDatum, jahr);
    setWindowTitle("Liste der Verrechnungen innerhalb des Projekts (vom " + ValueKind::dateText(VonDatum) + " bis " +
                   ValueKind::dateText(BisDatum) + ")");
    PpoId = PpoPos = 0;
    Anzahl = EPreis = Decimal(0, 2);
    Text.clear();
    DlPos = false;
    DBPro->CheckProKosten(ProNr);

    BebAusStore eigener(DM1->IB1);
    // A store passed in already holds the period's booked sums if the candidates were chosen with
    // it; the local one has to query them.
    BebAusStore& store = Store ? *Store : eigener;
    m_zeilen = store.AufwandListe(ProNr.toInt(), ProId, VonDatum, BisDatum, Kandidaten);
    for (const BebAusStore::Aufwand& a : m_zeilen) {
        const int r = SgBeb->addRow();
        SgBeb->setRowTexts(r, {a.pos, a.text, zahl(a.anzahl), a.ohnePreis ? QString() : geld(a.preis), geld(a.kosten),
                               QString::number(a.ppoId), a.dl ? "DL" : ""});
    }
}

void TBebIstDlg::Uebernehmen(int row)
{
    const QString pos = SgBeb->cell(CPos, row);
    PpoPos = pos.trimmed().toInt();
    PpoId = SgBeb->cellInt(CPpoId, row);
    // Position 3 with the text "Planung" becomes "Planung (Details siehe Beilage Pos: 3)".
    Text = SgBeb->cell(CText, row) + " (Details siehe Beilage Pos: " + pos + ")";
    if (row - 1 < int(m_zeilen.size())) {
        const BebAusStore::Aufwand& a = m_zeilen[size_t(row - 1)];
        Anzahl = a.anzahl;
        // For an hourly position without a rate the price cell is empty, but EPreis is 0.
        EPreis = a.preis;
    }
    DlPos = SgBeb->cell(CDl, row) == "DL";
}
