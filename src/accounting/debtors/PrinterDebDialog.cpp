/*
 * Puts up the print dialog of the debtor list. Ausfuehren sizes, places and runs it, activation
 * sets the copies back to one, and PrintReport hands on the filter values and sums that the caller
 * must have set before Ausfuehren.
 */
#include "accounting/debtors/PrinterDebDialog.h"
#include "accounting/debtors/DebDrucken.h"
#include "core/app/MainForm.h"
#include "core/forms/ImageLists.h"
#include "platform/print/PrinterSystem.h"
#include "shared/VarGlobal.h"
#include <QtPrintSupport/QPrinter>
#include <QtWidgets/QGroupBox>
#include <QtWidgets/QLabel>
#include <QtWidgets/QSpinBox>

TPrinterDebDlg::TPrinterDebDlg(QWidget* owner) : TPrinterDlg("DebListe", owner)
{
    setObjectName("PrinterDebDlg");
    setWindowTitle("Debitorenliste drucken");
    setWindowIcon(ILZeltoKlein(AktMenNr));
    LKopien->setText("Anzahl Kopien:");
    KopienInOptionen();
}

int TPrinterDebDlg::Ausfuehren()
{
    adjustSize();
    // Centred across, with a third of the spare height above: 300 high in an area of 900 leaves
    // 200.
    move(ClientLinks + (ClientRechts - ClientLinks - width()) / 2, ClientOben + (ClientUnten - ClientOben - height()) / 3);
    return TMainForm::ExecModal(*this);
}

void TPrinterDebDlg::FormActivate()
{
    // Printer and spin box are set together, so that both start from the same count.
    PrinterSystem::printer().setCopyCount(1);
    SEKopien->setValue(1);
}

void TPrinterDebDlg::PrintReport()
{
    DruckeDebitorenliste(ATyp, KnrNr, MaTyp, MaTypId, SDatum, EDatum, S1, S2, S3);
}
