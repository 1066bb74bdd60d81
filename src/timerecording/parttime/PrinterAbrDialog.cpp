/*
 * Collects the copies for the hour statement and prints the rows, texts and sum that its caller
 * placed in the public members beforehand.
 */
#include "timerecording/parttime/PrinterAbrDialog.h"
#include "core/forms/ImageLists.h"
#include "platform/print/PrinterSystem.h"
#include "timerecording/parttime/AbrDrucken.h"
#include <QtPrintSupport/QPrinter>
#include <QtWidgets/QLabel>
#include <QtWidgets/QSpinBox>

TPrinterAbrDlg::TPrinterAbrDlg(QWidget* owner) : TPrinterDlg("AbrDrucken", owner)
{
    setObjectName("PrinterAbrDlg");
    setWindowTitle("Abrechnungsübersicht drucken");
    setWindowIcon(ILZeltoKlein(40));
    LKopien->setText("Kopien:");
    KopienInOptionen();
}

void TPrinterAbrDlg::FormActivate()
{
    // Starts from the printer's current copy count, raised to 1 if it is lower.
    SEKopien->setValue(std::max(1, PrinterSystem::printer().copyCount()));
}

void TPrinterAbrDlg::PrintReport() { DruckeStundenabrechnung(Zeitbereich, Mitarbeiter, Zeilen, Summe); }
