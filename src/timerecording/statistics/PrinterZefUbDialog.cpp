/*
 * Adds a choice between table and chart to the shared print dialog and sends the statistics
 * window's figures to the matching print routine. The window fills the public fields before it
 * shows the dialog; activation then turns Graph into the preselected button.
 */
#include "timerecording/statistics/PrinterZefUbDialog.h"
#include "core/forms/FmBldDialog.h"
#include "platform/print/PrinterSystem.h"
#include "timerecording/statistics/ZefStaDialog.h"
#include "timerecording/statistics/ZefUbDrucken.h"
#include <QtPrintSupport/QPrinter>
#include <QtWidgets/QGroupBox>
#include <QtWidgets/QRadioButton>
#include <QtWidgets/QSpinBox>
#include <QtWidgets/QVBoxLayout>

TPrinterZefUbDlg::TPrinterZefUbDlg(QWidget* owner) : TPrinterDlg("ZefUbDrucken", owner)
{
    setObjectName("PrinterZefUbDlg");
    setWindowTitle("Statistik Zeiterfassung drucken");
    if (owner) setWindowIcon(owner->windowIcon());
    RBTabelle = new QRadioButton("Stundenstatistik in Tabellenform", GBOptionen);
    RBTabelle->setObjectName("RBTabelle");
    RBGraphik = new QRadioButton("Stundenstatistik als Graphik", GBOptionen);
    RBGraphik->setObjectName("RBGraphik");
    // The cast holds only while the base class gives GBOptionen a QVBoxLayout. Indexes 0 and 1 put
    // the choice above what the box already holds.
    auto* l = static_cast<QVBoxLayout*>(GBOptionen->layout());
    l->insertWidget(0, RBTabelle);
    l->insertWidget(1, RBGraphik);
    TFmBldDlg::InitFormFonts(this);
}

void TPrinterZefUbDlg::FormActivate()
{
    SEKopien->setFocus();
    (Graph ? RBGraphik : RBTabelle)->setChecked(true);
}

void TPrinterZefUbDlg::PrintReport()
{
    if (!Statistik) return;
    if (RBGraphik->isChecked()) DruckeStatistikGraphik(*Statistik);
    else DruckeStatistikTabelle(Titel, AnzGkPos, *Statistik->Sg1);
}
