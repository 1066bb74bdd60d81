#pragma once
// "Abrechnungsübersicht drucken": the part-time hour statement on paper, with copies and the
// printer of the job "AbrDrucken".
#include "core/print/PrinterDialog.h"
#include "timerecording/parttime/StdAbrStore.h"

class TPrinterAbrDlg : public TPrinterDlg {
    Q_OBJECT
public:
    explicit TPrinterAbrDlg(QWidget* owner);

    // Set by the statement.
    QString Zeitbereich, Mitarbeiter;
    StdAbrListe Zeilen;
    Decimal Summe{0, 2};

protected:
    void FormActivate() override;
    void PrintReport() override;
    QString PreviewTitle() const override { return "Stundenabrechnung"; }
};
