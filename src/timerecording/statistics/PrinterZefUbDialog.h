#pragma once
// "Statistik Zeiterfassung drucken": printer of the job "ZefUbDrucken", copies, and the hours
// statistics of the open statistics window as its table or as its chart.
#include "core/print/PrinterDialog.h"

class QRadioButton;
class TZefStaDlg;

class TPrinterZefUbDlg : public TPrinterDlg {
    Q_OBJECT
public:
    explicit TPrinterZefUbDlg(QWidget* owner);

    // Set by the statistics window.
    bool Graph = false;        // the window shows its chart
    int AnzGkPos = 0;          // N, the overhead rows of its table
    QString Titel;             // the window's caption
    TZefStaDlg* Statistik = nullptr;

    QRadioButton* RBTabelle;   // "Stundenstatistik in Tabellenform"
    QRadioButton* RBGraphik;   // "Stundenstatistik als Graphik"

protected:
    void PrintReport() override;
    QString PreviewTitle() const override { return "Stundenstatistik"; }
    void FormActivate() override;
};
