#pragma once
// "Feiertagesliste drucken": the year of the holiday list, copies and the printer (shared with the
// employee print under the job key "MabDrucken").
#include "core/print/PrinterDialog.h"

class QComboBox;

class TPrinterFetDlg : public TPrinterDlg {
    Q_OBJECT
public:
    explicit TPrinterFetDlg(QWidget* owner);

    QComboBox* CB0 = nullptr;   // the year, typed or chosen

    // Places the dialog in the free client area and runs it through the main window's seam.
    int Ausfuehren();

protected:
    void PrintReport() override;
    QString PreviewTitle() const override { return "Feiertagsliste drucken"; }
    void FormActivate() override;
};
