#pragma once
// "Projektkostenübersicht drucken": the printer of the (unnamed) job, the view shown (not
// changeable here), copies, print or preview of the overview's lines.
#include "core/print/PrinterDialog.h"
#include <QtCore/QDate>

class QRadioButton;

class TPrinterKosDlg : public TPrinterDlg {
    Q_OBJECT
public:
    explicit TPrinterKosDlg(QWidget* owner);

    int AnzTyp = 0;
    int KosTyp = 0;
    int MaTyp = 0;
    QString MaTypId;
    int ProId = 0;
    QDate SDatum, EDatum;

    QRadioButton* RB0;
    QRadioButton* RB1;

protected:
    void PrintReport() override;
    QString PreviewTitle() const override { return "Kostenübersicht"; }
    void FormActivate() override;
};
