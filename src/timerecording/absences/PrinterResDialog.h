#pragma once
// "Absenzdaten drucken": copies and printer of the resource plan of the planner's month.
#include "core/print/PrinterDialog.h"

class TPrinterResDlg : public TPrinterDlg {
    Q_OBJECT
public:
    explicit TPrinterResDlg(QWidget* owner);

    // Set by the planner before the dialog is shown.
    int AktJa = 0;
    int AktMo = 0;
    int AnzRes = 0;
    QString Titel;

    // Centred on the screen and run through the main window's seam for modal dialogs.
    int Ausfuehren();

protected:
    void PrintReport() override;
    QString PreviewTitle() const override { return "Resourcenplanung drucken"; }
};
