#pragma once
// "Ansicht Projektkostenübersicht": period, view, expenses, employee scope and the hidden
// positions of the cost overview. Filled through its public fields, read back after OK; writes
// nothing itself.
#include <QtCore/QDate>
#include <QtCore/QStringList>
#include <QtWidgets/QDialog>
#include "platform/DateEdit.h"

class QComboBox;
class QLineEdit;
class QPushButton;
class QRadioButton;
class StringGrid;

class TKosFilDlg : public QDialog {
    Q_OBJECT
public:
    explicit TKosFilDlg(QWidget* owner = nullptr);

    QDate SDatum, EDatum;
    int AnzTyp = 0;
    int MaTyp = 0;
    QString MaTypId = "0";
    int KosTyp = 0;
    int AktProId = 0;
    QStringList LP;                 // PPO_ID of the hidden positions

    DateEdit* Ed1;
    DateEdit* Ed2;
    QRadioButton* RB1;
    QRadioButton* RB2;
    QRadioButton* RB20;
    QRadioButton* RB21;
    QRadioButton* RB22;
    QRadioButton* RB10;
    QRadioButton* RB11;
    QRadioButton* RB12;
    QComboBox* CB1;                 // the group or employee, its key as item data
    StringGrid* Sg1;
    QPushButton* BtnUebernehemen;
    QPushButton* BtnAbbrechen;

public slots:
    void BtnUebernehemenClick();
    void AlleAnwaehlen();
    void AlleAbwaehlen();

protected:
    void showEvent(QShowEvent* e) override;

private:
    void FormActivate();
    void ZeigeAuswahl();
    void LadePositionen();
    void Spaltenbreiten();
    int m_listenTyp = 10;
    bool m_aktiviert = false;
};
