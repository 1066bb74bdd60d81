#pragma once
// The annual wage report for the social-insurance office, for a chosen year.
#include "accounting/payroll/PayrollPrintDialog.h"

class QComboBox;

class TPrinterAhvDlg : public PayrollPrintDialog {
    Q_OBJECT
public:
    explicit TPrinterAhvDlg(QWidget* owner);

    QComboBox* CBJahr;

protected:
    void FormActivate() override;
    void PrintReport() override;
    QString PreviewTitle() const override;
    void showEvent(QShowEvent* e) override;
};
