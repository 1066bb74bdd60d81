#pragma once
// "Übersicht Zahlungseingang": per customer, the invoiced sum of a period and the mean number of
// days from invoice to payment (paid invoices only; "--" for a customer without any), and below
// them the sums: the amounts added up and the mean of the customers' means.
#include <QtCore/QDate>
#include <QtWidgets/QDialog>

class QPushButton;
class StringGrid;

class TDebInfDlg : public QDialog {
    Q_OBJECT
public:
    explicit TDebInfDlg(QWidget* owner = nullptr);

    QDate StartDatum, EndDatum;
    QString KnrId = "0";   // "0": all customers

    StringGrid* SgDat;
    QPushButton* BtnAbbrechen;

    void FormActivate();

protected:
    void showEvent(QShowEvent* e) override;

private:
    void Lade();
    void Spaltenbreiten();
};
