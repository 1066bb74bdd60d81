/*
 * Prints the transfer list of the one run in LgnId, which must be set before FormActivate runs.
 * FormActivate describes the run in RB1, VorDemDruck makes sure it still exists, and PrintReport
 * prints it.
 */
#include "accounting/payroll/PrinterLuwDialog.h"
#include "accounting/payroll/LonDruckStore.h"
#include "accounting/payroll/LonDrucken.h"
#include "core/data/DM1.h"
#include "core/forms/FmBldDialog.h"
#include "platform/MsgBox.h"
#include "platform/ValueKind.h"
#include "shared/VarGlobal.h"
#include <QtWidgets/QGroupBox>
#include <QtWidgets/QSpinBox>
#include <QtWidgets/QRadioButton>
#include <QtWidgets/QVBoxLayout>

TPrinterLuwDlg::TPrinterLuwDlg(QWidget* owner) : PayrollPrintDialog("LuwDrucken", owner)
{
    setObjectName("PrinterLuwDlg");
    setWindowTitle("Lohnüberweisungsliste drucken");
    RB1 = new QRadioButton(GBOptionen);
    RB1->setObjectName("RB1");
    RB1->setChecked(true);
    static_cast<QVBoxLayout*>(GBOptionen->layout())->addWidget(RB1);
    TFmBldDlg::InitFormFonts(this);
}

void TPrinterLuwDlg::FormActivate()
{
    const auto kopf = LonDruckStore(DM1->IB1).LaufKopf(LgnId);
    // A run that can't be found only changes the text here; it is VorDemDruck that refuses the
    // print.
    RB1->setText(kopf ? "  " + kopf->Bezeichnung + " / Auszahlung: " +
                            ValueKind::dateText(kopf->Datum.date(), MFormat) + " drucken"
                      : QString("  Da scheint was schiefgelaufen zu sein...."));
    SEKopien->setValue(1);
}

bool TPrinterLuwDlg::VorDemDruck(bool)
{
    if (!RB1->isChecked()) return false;
    // Looked up again because the run may have been deleted while the dialog was open; reject()
    // then closes it, as there is nothing else to choose.
    if (!LonDruckStore(DM1->IB1).LaufKopf(LgnId)) {
        MsgBox::error("Der Lohnlauf wurde zwischenzeitlich von einem andern Benutzer gelöscht.", this);
        reject();
        return false;
    }
    return true;
}

void TPrinterLuwDlg::PrintReport() { DruckeUeberweisungsliste(LgnId); }
