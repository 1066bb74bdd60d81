/*
 * Passes the year, name, number and holiday unit, which the caller sets before running the dialog,
 * on to the year list print.
 */
#include "timerecording/yearview/PrinterUZefDialog.h"
#include "core/forms/FmBldDialog.h"
#include "timerecording/yearview/UZefDrucken.h"
#include <QtWidgets/QSpinBox>

TPrinterUZefDlg::TPrinterUZefDlg(QWidget* owner) : TPrinterDlg("ZefJahr", owner)
{
    setObjectName("PrinterUZefDlg");
    setWindowTitle(QString::fromUtf8("Zeiterfassung Übersicht Drucken"));
    if (owner) setWindowIcon(owner->windowIcon());
    KopienInOptionen();
    TFmBldDlg::InitFormFonts(this);
}

// Sets the copies back to one on activation.
void TPrinterUZefDlg::FormActivate() { SEKopien->setValue(1); }

void TPrinterUZefDlg::PrintReport() { DruckeJahresliste(Jahr, Name, PerNr, ATage); }
