/*
 * Puts a fixed row with key 0 above the hourly rates read from the store, and selects the row of
 * StsId when the dialog is shown.
 */
#include "projects/positions/StsAusDialog.h"
#include "core/data/DM1.h"
#include "platform/StringGrid.h"
#include "projects/positions/ProStrStore.h"
#include "shared/VarGlobal.h"
#include <QtWidgets/QGroupBox>

TStsAusDlg::TStsAusDlg(QWidget* owner) : TRatePicker(owner, "StsAusDlg", "Stundensatz Auswählen")
{
    GroupBox1->setTitle("Liste der Stundensätze");
    std::vector<Zeile> zeilen{{"*Mitarbeiterspezifisch", "---", 0}};
    ProStrStore store(DM1->IB1);
    for (const auto& s : store.Stundensaetze())
        zeilen.push_back({s.name, ProStrStore::SatzText(s.ansatz, MFormat.currencySymbol()), s.id});
    Fuelle(zeilen);
}

void TStsAusDlg::showEvent(QShowEvent* e)
{
    TRatePicker::showEvent(e);
    // Key 0 belongs to the row the constructor put first, which is grid row 1.
    if (StsId == 0) SgDat->setSelectedRow(1);
    else Waehle(StsId);
}
