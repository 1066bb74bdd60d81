#pragma once
// "Lohndaten drucken" for one employee: his payslips of a year.
#include "accounting/payroll/PayrollPrintDialog.h"

class QComboBox;
class QLabel;

class TPrinterLLiDlg : public PayrollPrintDialog {
    Q_OBJECT
public:
    explicit TPrinterLLiDlg(QWidget* owner);

    int MabId = 0;   // set by the payroll window

    QLabel* LMab;
    QComboBox* CB1;  // the years

protected:
    void FormActivate() override;
    bool VorDemDruck(bool direkt) override;
    void PrintReport() override;
    QString PreviewTitle() const override { return "Lohnlisten drucken"; }
};
