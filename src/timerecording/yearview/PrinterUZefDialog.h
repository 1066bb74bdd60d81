#pragma once
// "Zeiterfassung Übersicht Drucken": printer of the job "ZefJahr", copies, and the year list of
// the employee and year shown in the yearly time overview.
#include "core/print/PrinterDialog.h"

class TPrinterUZefDlg : public TPrinterDlg {
    Q_OBJECT
public:
    explicit TPrinterUZefDlg(QWidget* owner);

    int Jahr = 0;
    QString Name;
    QString PerNr;
    bool ATage = false;   // holiday balances in days

protected:
    void PrintReport() override;
    QString PreviewTitle() const override { return QString::fromUtf8("Zeiterfassungsübersicht"); }
    void FormActivate() override;
};
