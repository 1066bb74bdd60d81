/*
 * Prints one employee's payslips of a chosen year. MabId has to be set before FormActivate runs,
 * because the caption, the check before printing and the report all use it. VorDemDruck looks up
 * the payslips of the chosen year and turns down the print when there are none; otherwise
 * PrintReport passes the same employee and year on.
 */
#include "accounting/payroll/PrinterLLiDialog.h"
#include "accounting/payroll/LonDruckStore.h"
#include "accounting/payroll/LonDrucken.h"
#include "core/data/DM1.h"
#include "core/data/Settings.h"
#include "core/forms/FmBldDialog.h"
#include "platform/MsgBox.h"
#include <QtWidgets/QComboBox>
#include <QtWidgets/QGroupBox>
#include <QtWidgets/QSpinBox>
#include <QtWidgets/QHBoxLayout>
#include <QtWidgets/QLabel>
#include <QtWidgets/QVBoxLayout>

TPrinterLLiDlg::TPrinterLLiDlg(QWidget* owner) : PayrollPrintDialog("LolDrucken", owner)
{
    setObjectName("PrinterLLiDlg");
    setWindowTitle("Lohndaten drucken");
    LMab = new QLabel(GBOptionen);
    LMab->setObjectName("LMab");
    CB1 = new QComboBox(GBOptionen);
    CB1->setObjectName("CB1");
    auto* zeile = new QHBoxLayout;
    zeile->setSpacing(5);
    zeile->addWidget(LMab);
    zeile->addWidget(CB1);
    zeile->addWidget(new QLabel("drucken", GBOptionen));
    zeile->addStretch(1);
    static_cast<QVBoxLayout*>(GBOptionen->layout())->addLayout(zeile);
    TFmBldDlg::InitFormFonts(this);
}

void TPrinterLLiDlg::FormActivate()
{
    const auto name = LonDruckStore(DM1->IB1).MitarbeiterName(MabId);
    LMab->setText(QString("  Lohnabrechnungen von (%1) für das Jahr").arg(name ? *name : QString("<unbekannt>")));

    // From the first year of the yearly tables up to this year; the previous year is the usual
    // choice, else the one year there is.
    const auto [erstes, heute] = Jahre();
    CB1->clear();
    for (int j = erstes; j <= heute; ++j) CB1->addItem(QString::number(j));
    const int vorjahr = CB1->findText(QString::number(heute - 1));
    // With the years 1999 to 2025 in the list, 2024 is found at index 25. If the list holds only
    // this year, findText gives -1 and the last entry, index 0, is taken.
    CB1->setCurrentIndex(vorjahr >= 0 ? vorjahr : CB1->count() - 1);
    SEKopien->setValue(1);
}

bool TPrinterLLiDlg::VorDemDruck(bool)
{
    const int jahr = CB1->currentText().toInt();
    if (LonDruckStore(DM1->IB1).Jahresabrechnungen(MabId, jahr).empty()) {
        MsgBox::error(QString("Im Jahr %1 gibt es für diesen Mitarbeiter keine Lohnabrechnungen. Es wird nichts gedruckt.")
                          .arg(jahr),
                      this);
        // No reject() here: another year may well have payslips.
        return false;
    }
    return true;
}

void TPrinterLLiDlg::PrintReport() { DruckeJahresabrechnungen(MabId, CB1->currentText().toInt()); }
