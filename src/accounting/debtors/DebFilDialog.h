#pragma once
// "Ansicht Debitorenliste": the debtor list's filter — the period of invoice dates, which invoices
// (all, open, overdue) and which employees' projects (former employees offered too). It closes
// with OK only through "Beenden" with two valid dates.
#include <QtCore/QDate>
#include <QtWidgets/QDialog>

class PeriodBox;
class QGroupBox;
class QPushButton;
class QRadioButton;
class TAswAuswahl;

class TDebFilDlg : public QDialog {
    Q_OBJECT
public:
    explicit TDebFilDlg(QWidget* owner = nullptr);

    // In and out (after OK).
    QDate SDatum, EDatum;
    int ATyp = 0;              // 0 all, 1 open, 2 overdue
    int MaTyp = 0;             // 0 all employees, 1 one department, 2 one employee
    QString MaTypId = "0";     // GRP_ID or MAB_PERNR

    PeriodBox* GBDaten;
    QGroupBox* GBAusgabe;
    QRadioButton *RB1, *RB2, *RB3;
    TAswAuswahl* GBMitarbeiter;
    QPushButton* BtnBeenden;

    void FormActivate();
    void BtnBeendenClick();

protected:
    void showEvent(QShowEvent* e) override;
};
