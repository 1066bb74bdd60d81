/*
 * Lets the user pick a year and prints the annual gross wage report for it. FormActivate refills
 * the list from Jahre(), and PrintReport turns the text of the chosen entry back into a number, so
 * each entry must stay a plain year.
 */
#include "accounting/payroll/PrinterAhvDialog.h"
#include "accounting/payroll/LonDruckStore.h"
#include "accounting/payroll/LonDrucken.h"
#include "core/data/Settings.h"
#include "core/forms/FmBldDialog.h"
#include <QtWidgets/QComboBox>
#include <QtWidgets/QGroupBox>
#include <QtWidgets/QSpinBox>
#include <QtWidgets/QHBoxLayout>
#include <QtWidgets/QLabel>
#include <QtWidgets/QVBoxLayout>

namespace {
const QString kTitel = "Lohnmeldung  \"Jahreslohn SVA\"";
}

TPrinterAhvDlg::TPrinterAhvDlg(QWidget* owner) : PayrollPrintDialog("AhvADrucken", owner)
{
    setObjectName("PrinterAhvDlg");
    setWindowTitle(kTitel);
    CBJahr = new QComboBox(GBOptionen);
    CBJahr->setObjectName("CBJahr");
    auto* l = new QLabel("Bruttolohnmeldung an die SVA für das Jahr (effektiv abgerechnet):  ", GBOptionen);
    l->setBuddy(CBJahr);
    auto* zeile = new QHBoxLayout;
    zeile->addWidget(l);
    zeile->addWidget(CBJahr);
    zeile->addStretch(1);
    // The cast is unchecked, so GBOptionen must already have a QVBoxLayout here.
    static_cast<QVBoxLayout*>(GBOptionen->layout())->addLayout(zeile);
    TFmBldDlg::InitFormFonts(this);
}

QString TPrinterAhvDlg::PreviewTitle() const { return kTitel; }

void TPrinterAhvDlg::FormActivate()
{
    const auto [erstes, heute] = Jahre();
    CBJahr->clear();
    // Counting down puts this year at index 0, which the selection below relies on.
    for (int j = heute; j >= erstes; --j) CBJahr->addItem(QString::number(j));
    CBJahr->setCurrentIndex(0);
    SEKopien->setValue(1);
}

void TPrinterAhvDlg::showEvent(QShowEvent* e)
{
    PayrollPrintDialog::showEvent(e);
    CBJahr->setFocus();
}

void TPrinterAhvDlg::PrintReport() { DruckeJahreslohnmeldung(CBJahr->currentText().toInt()); }
