#pragma once
// The records behind one month cell of the business figures: payments received, actual and
// planned revenue, external costs and order intake, with date, customer, project and amount.
// The figures window sets the public fields and shows it modally; it only reads.
#include <QtWidgets/QDialog>

class QPushButton;
class StringGrid;

class TUmsDetDlg : public QDialog {
    Q_OBJECT
public:
    explicit TUmsDetDlg(QWidget* owner = nullptr);

    int AnzTyp = 0;            // the list kind 0..5 (UmsArt)
    int Jahr = 0;
    int Monat = 1;             // 1..12
    int MaTyp = 0;             // 0 all employees, 1 department, 2 project manager
    QString MaTypId = "0";
    QString AktKnrId = "0";    // KNR_ID as text, "0" all customers

    StringGrid* Sg1;
    QPushButton* BtnBeenden;

    // Loads the list of AnzTyp (what activation does).
    void FormActivate();

protected:
    void showEvent(QShowEvent* e) override;

private:
    void Spaltenbreiten();
};
