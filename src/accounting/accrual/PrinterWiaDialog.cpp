/*
 * Lets the user print the list of unbilled services from the rows its caller has put into the
 * scratch grid. Alle, set before Ausfuehren, goes to the printing code, which words the page head
 * by it.
 */
#include "accounting/accrual/PrinterWiaDialog.h"
#include "accounting/accrual/WiaDrucken.h"
#include "core/app/MainForm.h"
#include "core/forms/ImageLists.h"
#include "platform/print/PrinterSystem.h"
#include "shared/VarGlobal.h"
#include <QtPrintSupport/QPrinter>
#include <QtWidgets/QGroupBox>
#include <QtWidgets/QLabel>
#include <QtWidgets/QSpinBox>

TPrinterWiaDlg::TPrinterWiaDlg(QWidget* owner) : TPrinterDlg("Wai", owner)
{
    setObjectName("PrinterWiaDlg");
    setWindowTitle("Nicht verrechnete Leistungen drucken drucken");
    setWindowIcon(ILZeltoKlein(AktMenNr));
    LKopien->setText("Anzahl Kopien:");
    KopienInOptionen();
}

int TPrinterWiaDlg::Ausfuehren()
{
    adjustSize();
    move(ClientLinks + (ClientRechts - ClientLinks - width()) / 2, ClientOben + (ClientUnten - ClientOben - height()) / 3);
    return TMainForm::ExecModal(*this);
}

// Printer and spin box return to one copy together, so an earlier count does not linger.
void TPrinterWiaDlg::FormActivate()
{
    PrinterSystem::printer().setCopyCount(1);
    SEKopien->setValue(1);
}

void TPrinterWiaDlg::PrintReport() { DruckeNichtVerrechnet(Alle); }
