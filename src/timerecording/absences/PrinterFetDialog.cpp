/*
 * Extends the shared printer dialog by a year field and prints the holiday list of that year. The
 * constructor puts the field into the options group of the base dialog, and PrintReport reads its
 * text only when printing, so a typed year counts like a chosen one. FormActivate sets the copies
 * back to 1 in the printer and in the input together, which keeps the two in step.
 */
#include "timerecording/absences/PrinterFetDialog.h"
#include "core/app/MainForm.h"
#include "platform/print/PrinterSystem.h"
#include "shared/VarGlobal.h"
#include "timerecording/absences/FetDrucken.h"
#include <QtCore/QDate>
#include <QtPrintSupport/QPrinter>
#include <QtWidgets/QComboBox>
#include <QtWidgets/QGroupBox>
#include <QtWidgets/QHBoxLayout>
#include <QtWidgets/QLabel>
#include <QtWidgets/QSpinBox>
#include <stdexcept>

TPrinterFetDlg::TPrinterFetDlg(QWidget* owner) : TPrinterDlg("MabDrucken", owner)
{
    setObjectName("PrinterFetDlg");
    setWindowTitle("Feiertagesliste drucken");
    auto* zeile = new QWidget(GBOptionen);
    auto* hl = new QHBoxLayout(zeile);
    hl->setContentsMargins(0, 0, 0, 0);
    hl->addWidget(new QLabel("Feiertagsliste für das  Jahr :", zeile));
    CB0 = new QComboBox(zeile);
    CB0->setObjectName("CB0");
    CB0->setEditable(true);
    const int jahr = QDate::currentDate().year();
    // The list runs to five years ahead, in 2024 up to 2029; other years can be typed.
    for (int j = 2016; j <= jahr + 5; ++j) CB0->addItem(QString::number(j));
    CB0->setCurrentText(QString::number(jahr));
    hl->addWidget(CB0);
    hl->addWidget(new QLabel("drucken", zeile));
    hl->addStretch(1);
    GBOptionen->layout()->addWidget(zeile);
    LKopien->setText("Anzahl Kopien:");
    SEKopien->setRange(1, 100);
}

void TPrinterFetDlg::FormActivate()
{
    PrinterSystem::printer().setCopyCount(1);
    SEKopien->setValue(1);
}

int TPrinterFetDlg::Ausfuehren()
{
    // The size must be final before the position is worked out from it. The dialog is centred
    // across, with a third of the spare height above: 900 high and a dialog of 300 leave 200 on
    // top.
    adjustSize();
    move(ClientLinks + (ClientRechts - ClientLinks - width()) / 2,
         ClientOben + (ClientUnten - ClientOben - height()) / 3);
    return TMainForm::ExecModal(*this);
}

void TPrinterFetDlg::PrintReport()
{
    bool ok = false;
    // Empty text or "20x4" leaves ok false and ends in the exception, before anything is printed.
    const int jahr = CB0->currentText().trimmed().toInt(&ok);
    if (!ok) throw std::runtime_error(QString("'%1' ist kein gültiger ganzzahliger Wert.").arg(CB0->currentText().left(40)).toStdString());
    DruckeFeiertage(jahr);
}
