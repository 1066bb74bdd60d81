#pragma once
// "Abgrenzungen drucken": the ticked projects of the services accrual as the list
// "Dienstleistungsabgrenzung", with copies and the printer of the job "Abg".
#include "core/print/PrinterDialog.h"

class QCheckBox;
class QLineEdit;

class TPrinterAbgDlg : public TPrinterDlg {
    Q_OBJECT
public:
    explicit TPrinterAbgDlg(QWidget* owner);

    // Set by the accrual window.
    QString Jahr;
    bool Scheibe = true;

    QLineEdit* EdJahr;
    QCheckBox* CBScheibe;

    // Placed in the main window's free area and run through the main window's modal seam.
    int Ausfuehren();

protected:
    void FormActivate() override;
    void PrintReport() override;
    QString PreviewTitle() const override { return "Abgrenzung"; }
};
