/*
 * Print dialog for the cost chart of an open chart window, which the caller hands over in Graph
 * before printing.
 */
#include "projects/chart/PrinterProGraphDialog.h"
#include "platform/print/PrinterSystem.h"
#include "projects/chart/ProGraphDrucken.h"
#include <QtPrintSupport/QPrinter>
#include <QtWidgets/QGroupBox>
#include <QtWidgets/QSpinBox>

TPrinterProGraphDlg::TPrinterProGraphDlg(QWidget* owner) : TPrinterDlg("ProGraph", owner)
{
    setObjectName("PrinterProGraphDlg");
    setWindowTitle("Projektkostenverlauf  drucken");
    // The chart has no options of its own.
    GBOptionen->hide();
}

void TPrinterProGraphDlg::FormActivate()
{
    // Set on the printer and in the box, so both start from one copy.
    PrinterSystem::printer().setCopyCount(1);
    SEKopien->setValue(1);
}

void TPrinterProGraphDlg::PrintReport()
{
    // Without a chart window nothing is printed.
    if (Graph) PrnKostenverlauf(*Graph);
}
