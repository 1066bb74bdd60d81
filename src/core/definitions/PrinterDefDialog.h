#pragma once
// " Listen der Definitionsdaten drucken": which of the five definition lists, copies and printer.
#include "core/print/PrinterDialog.h"

class QCheckBox;

class TPrinterDefDlg : public TPrinterDlg {
    Q_OBJECT
public:
    explicit TPrinterDefDlg(QWidget* owner);

    // Set by the definitions editor: all five lists, or the one of list code Nr (10, 11, 20, 30, 31).
    bool Alle = false;
    int Nr = 0;

    QCheckBox *CBIntern, *CBExtern, *CBAuftragsarten, *CBPreisstellung, *CBZahlungsarten;

    // Places the dialog in the free client area and runs it modally (through the main window's
    // seam for modal dialogs).
    int Ausfuehren();

protected:
    void PrintReport() override;
    QString PreviewTitle() const override { return "Definitionsdaten"; }
    void FormActivate() override;
};
