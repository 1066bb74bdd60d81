#pragma once
// "Lohnüberweisungsliste drucken": who gets which net wage on which account, for a completed run.
#include "accounting/payroll/PayrollPrintDialog.h"

class QRadioButton;

class TPrinterLuwDlg : public PayrollPrintDialog {
    Q_OBJECT
public:
    explicit TPrinterLuwDlg(QWidget* owner);

    int LgnId = 0;   // set by the payroll window

    QRadioButton* RB1;

protected:
    void FormActivate() override;
    bool VorDemDruck(bool direkt) override;
    void PrintReport() override;
    QString PreviewTitle() const override { return "Lohnüberweisungsliste drucken"; }
};
