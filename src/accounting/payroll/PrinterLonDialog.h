#pragma once
// "Lohndaten drucken": the payslips of a run in check ("Alle") or of one of its employees, or a
// single payslip. Printing or previewing all payslips of a run in check completes the run.
#include "accounting/payroll/PayrollPrintDialog.h"
#include <vector>

class QComboBox;
class QRadioButton;

class TPrinterLonDlg : public PayrollPrintDialog {
    Q_OBJECT
public:
    explicit TPrinterLonDlg(QWidget* owner);

    // Set by the payroll window: Typ 1 on a run in check (LgnId the run, LolId 0), Typ 2 on one
    // payslip (LolId the payslip, LgnId its run).
    int Typ = 1;
    int LolId = 0;
    int LgnId = 0;

    QRadioButton* RB1;           // the whole run
    QRadioButton* RB2;           // one employee
    QComboBox* CBMab;            // the employees with a payslip in the run
    std::vector<int> CBMabId;    // their keys, by the list's position

    // Whether this dialog completed the run.
    bool Abgeschlossen() const { return m_abgeschlossen; }

protected:
    void FormActivate() override;
    bool VorDemDruck(bool direkt) override;
    void PrintReport() override;
    void NachDemDruck(bool direkt) override;
    QString PreviewTitle() const override { return "Lohnlisten drucken"; }

private:
    // Completes the run when every payslip of it is among those drawn.
    void Abschliessen(const std::vector<int>& gezeichnet);
    int m_lgnId = 0, m_lolId = 0;   // what the report prints
    bool m_ganzerLauf = false;
    std::vector<int> m_gedruckt;   // the payslips drawn, one page each, in page order
    bool m_abgeschlossen = false;
};
