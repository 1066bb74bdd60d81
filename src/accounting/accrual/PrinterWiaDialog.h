#pragma once
// "Nicht verrechnete Leistungen drucken drucken": the list of unbilled services as the window
// shows it, with copies and the printer of the job "Wai".
#include "core/print/PrinterDialog.h"

class TPrinterWiaDlg : public TPrinterDlg {
    Q_OBJECT
public:
    explicit TPrinterWiaDlg(QWidget* owner);

    // Set by the list: closed projects are listed too.
    bool Alle = false;

    // Placed in the main window's free area and run through the main window's modal seam.
    int Ausfuehren();

protected:
    void FormActivate() override;
    void PrintReport() override;
    QString PreviewTitle() const override { return "Abgrenzung"; }
};
