/*
 * Fills the inherited picker once, on construction, with the name, formatted rate and key of each
 * external rate; showing it then only sets the selection.
 */
#include "projects/positions/EtsAusDialog.h"
#include "core/data/DM1.h"
#include "platform/StringGrid.h"
#include "projects/positions/ProStrStore.h"
#include "shared/VarGlobal.h"
#include <QtWidgets/QGroupBox>

TEtsAusDlg::TEtsAusDlg(QWidget* owner) : TRatePicker(owner, "EtsAusDlg", "Externer Verrechnungssatz Auswählen")
{
    GroupBox1->setTitle("Liste der Stundensätze");
    std::vector<Zeile> zeilen;
    ProStrStore store(DM1->IB1);
    for (const auto& s : store.Verrechnungssaetze())
        zeilen.push_back({s.name, ProStrStore::SatzText(s.ansatz, MFormat.currencySymbol()), s.id});
    Fuelle(zeilen);
}

void TEtsAusDlg::showEvent(QShowEvent* e)
{
    TRatePicker::showEvent(e);
    // Key 0 stands for no preselection: the first data row is taken, unless the list is empty.
    if (EtsId == 0) {
        if (!SgDat->isEmptyHiddenRow()) SgDat->setSelectedRow(1);
    } else {
        Waehle(EtsId);
    }
}
