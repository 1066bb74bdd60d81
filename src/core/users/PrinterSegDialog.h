#pragma once
// "Benutzer / Benutzergruppen drucken": which of the two lists, copies and printer.
#include "core/print/PrinterDialog.h"

class QCheckBox;

class TPrinterSegDlg : public TPrinterDlg {
    Q_OBJECT
public:
    explicit TPrinterSegDlg(QWidget* owner);

    // View mode of the users window: 0 both, 1 groups, 2 users.
    int AnzTyp = 0;

    QCheckBox* CB0;   // groups
    QCheckBox* CB1;   // users

    // Runs the dialog modally (through the main window's seam for modal dialogs).
    int Ausfuehren();

protected:
    void PrintReport() override;
    QString PreviewTitle() const override { return "Benutzer/Benutzergruppen"; }
    void FormActivate() override;
    void showEvent(QShowEvent* e) override;
};
