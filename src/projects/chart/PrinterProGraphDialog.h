#pragma once
// "Projektkostenverlauf  drucken": printer of the job "ProGraph", copies, print or preview of
// the cost chart of the open chart window.
#include "core/print/PrinterDialog.h"

class TProGraphDlg;

class TPrinterProGraphDlg : public TPrinterDlg {
    Q_OBJECT
public:
    explicit TPrinterProGraphDlg(QWidget* owner);

    TProGraphDlg* Graph = nullptr;   // the chart printed

protected:
    void PrintReport() override;
    QString PreviewTitle() const override { return "Projektkostenverlauf"; }
    void FormActivate() override;
};
