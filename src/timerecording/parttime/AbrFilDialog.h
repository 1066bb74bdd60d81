#pragma once
// "Ansicht Abrechnungsübersicht": the part-time statement's period and employees (all, one
// department, one employee; former employees offered too). Closes with OK only through
// "Übernehmen" with two valid dates.
#include <QtCore/QDate>
#include <QtWidgets/QDialog>

class PeriodBox;
class QPushButton;
class TAswAuswahl;

class TAbrFilDlg : public QDialog {
    Q_OBJECT
public:
    explicit TAbrFilDlg(QWidget* owner = nullptr);

    // In and out (after OK).
    QDate SDatum, EDatum;
    int MaTyp = 0;            // 0 all employees, 1 one department, 2 one employee
    QString MaTypId = "0";    // GRP_ID or MAB_PERNR

    PeriodBox* GBDaten;
    TAswAuswahl* GBMitarbeiter;
    QPushButton *BtnUebernehmen, *BtnAbbrechen;

    void FormActivate();
    void BtnUebernehmenClick();

protected:
    void showEvent(QShowEvent* e) override;
};
