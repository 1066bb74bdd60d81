/*
 * Lets the user choose printer and copies for a table that the calling window has put into the
 * public fields. Titel, Tabelle and Layout must be set before printing: PrintReport reads them
 * only then, and Layout decides which of two print routines receives the grid.
 */
#include "accounting/figures/PrinterUmsDialog.h"
#include "accounting/figures/UmsDrucken.h"
#include "core/forms/FmBldDialog.h"
#include "platform/print/PrinterSystem.h"
#include <QtPrintSupport/QPrinter>
#include <QtWidgets/QGroupBox>
#include <QtWidgets/QRadioButton>
#include <QtWidgets/QSpinBox>
#include <QtWidgets/QVBoxLayout>

TPrinterUmsDlg::TPrinterUmsDlg(QWidget* owner) : TPrinterDlg("UmsUb", owner)
{
    setObjectName("PrinterUmsDlg");
    setWindowTitle("Umsatzdaten drucken");
    if (owner) setWindowIcon(owner->windowIcon());
    RBTabelle = new QRadioButton("Stundenstatistik in Tabellenform", GBOptionen);
    RBTabelle->setObjectName("RBTabelle");
    RBTabelle->setChecked(true);
    // Index 0 puts the choice above what the base dialog has already laid out in the group.
    static_cast<QVBoxLayout*>(GBOptionen->layout())->insertWidget(0, RBTabelle);
    KopienInOptionen();
    TFmBldDlg::InitFormFonts(this);
}

void TPrinterUmsDlg::FormActivate()
{
    PrinterSystem::printer().setCopyCount(1);
    SEKopien->setValue(1);
    SEKopien->setFocus();
}

void TPrinterUmsDlg::PrintReport()
{
    // Without a table nothing is printed and no message appears.
    if (!Tabelle || !RBTabelle->isChecked()) return;
    if (Layout == Art::Kundenumsaetze) DruckeKundenumsaetze(Titel, *Tabelle);
    else DruckeGeschaeftseckdaten(Titel, *Tabelle);
}
