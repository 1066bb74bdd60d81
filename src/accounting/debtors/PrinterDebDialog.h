#pragma once
// "Debitorenliste drucken": the debtor list as the window shows it, to the printer or into the
// preview (and from there to PDF), with copies and the printer of the job "DebListe".
#include "core/print/PrinterDialog.h"
#include "platform/Decimal.h"
#include <QtCore/QDate>

class TPrinterDebDlg : public TPrinterDlg {
    Q_OBJECT
public:
    explicit TPrinterDebDlg(QWidget* owner);

    // Set by the debtor list.
    int ATyp = 0;
    QString KnrNr = "0";
    int MaTyp = 0;
    QString MaTypId = "0";
    QDate SDatum, EDatum;
    Decimal S1{0, 2}, S2{0, 2}, S3{0, 2};   // all, unpaid not overdue, overdue

    // Placed in the main window's free area and run through the main window's modal seam.
    int Ausfuehren();

protected:
    void FormActivate() override;
    void PrintReport() override;
    QString PreviewTitle() const override { return "Debitorenliste"; }
};
