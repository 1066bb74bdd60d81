/*
 * Extends the common print dialog with two radio buttons for the report's view and passes the
 * fields its opener has set on to PrnKosten.
 */
#include "projects/costs/PrinterKosDialog.h"
#include "platform/print/PrinterSystem.h"
#include "projects/costs/KosDrucken.h"
#include <QtPrintSupport/QPrinter>
#include <QtWidgets/QGroupBox>
#include <QtWidgets/QLayout>
#include <QtWidgets/QRadioButton>
#include <QtWidgets/QSpinBox>

TPrinterKosDlg::TPrinterKosDlg(QWidget* owner) : TPrinterDlg(QString(), owner)
{
    setObjectName("PrinterKosDlg");
    setWindowTitle("Projektkostenübersicht drucken");
    RB0 = new QRadioButton("Kostenübersicht intern", GBOptionen);
    RB0->setObjectName("RB0");
    RB1 = new QRadioButton("Aufwandsübersicht extern (für Abgabe an Kunden)", GBOptionen);
    RB1->setObjectName("RB1");
    GBOptionen->layout()->addWidget(RB0);
    GBOptionen->layout()->addWidget(RB1);
}

void TPrinterKosDlg::FormActivate()
{
    // Any AnzTyp other than 0 selects the second button. The button that does not match is
    // disabled, so the pair only shows what was set before, and PrintReport passes on AnzTyp, not
    // the buttons.
    RB0->setChecked(AnzTyp == 0);
    RB0->setEnabled(AnzTyp == 0);
    RB1->setChecked(AnzTyp != 0);
    RB1->setEnabled(AnzTyp != 0);
    PrinterSystem::printer().setCopyCount(1);
    SEKopien->setValue(1);
}

void TPrinterKosDlg::PrintReport()
{
    PrnKosten(ProId, AnzTyp, KosTyp, MaTyp, MaTypId, SDatum, EDatum);
}
