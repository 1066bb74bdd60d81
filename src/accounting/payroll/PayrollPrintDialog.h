#pragma once
// The payroll's print dialogs: the common print dialog, placed in the main window's free area
// and shown through the main window's modal seam, so that tests can drive it.
#include "core/print/PrinterDialog.h"

class PayrollPrintDialog : public TPrinterDlg {
    Q_OBJECT
public:
    PayrollPrintDialog(const QString& jobKey, QWidget* owner);
    int Ausfuehren();

protected:
    // The years the year lists offer: from the first year of the yearly tables (setting 60; 1999
    // when empty or no year) up to this year.
    static std::pair<int, int> Jahre();
};
