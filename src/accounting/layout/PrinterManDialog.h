#pragma once
// "Mahnung drucken": a reminder of level 1, 2 or 3 of one invoice, drawn from the invoice's
// template. Printing or previewing it stamps the reminder's date on the entry unless it has one;
// a level is offered only after the one before it was printed. An invoice paid meanwhile gets no
// reminder.
#include "accounting/layout/PrinterRecDialog.h"

class QGroupBox;
class QRadioButton;

class TPrinterManDlg : public TPrinterRecDlg {
    Q_OBJECT
public:
    explicit TPrinterManDlg(QWidget* owner);

    QGroupBox* GBMahnung;        // "Mahnung auswählen"
    QRadioButton* RB1;
    QRadioButton* RB2;
    QRadioButton* RB3;

protected:
    int Mahnstufe() const override;
    void Gelesen() override;
};
