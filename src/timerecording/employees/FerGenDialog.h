#pragma once
// "Ferienanspruch berechnen": an employee's holiday entitlement for one year from the firm's
// weekly hours, the employee's employment periods (up to three rows) and the holiday weeks of a
// full-time employee. Every row can be changed and computed again by hand.
#include "platform/Decimal.h"
#include <QtWidgets/QDialog>
#include "platform/DateEdit.h"

class QLabel;
class QLineEdit;
class QPushButton;

class TFerGenDlg : public QDialog {
    Q_OBJECT
public:
    explicit TFerGenDlg(QWidget* owner = nullptr);

    // In: the personnel number, the year, 1 to offer "Übernehmen". Out: the entitlement in hours.
    QString PerNr;
    int Jahr = 0;
    int Typ = 0;
    Decimal Wert;

    QLineEdit* FA100 = nullptr;
    QLabel* Lstatus = nullptr;
    QLineEdit *EWA[3] = {}, *EA[3] = {};
    DateEdit *ESDat[3] = {}, *EEDat[3] = {};
    QLineEdit *AD[3] = {}, *FAS[3] = {}, *FAT[3] = {};
    QPushButton* SB[3] = {};
    QLineEdit *ASS = nullptr, *SAS = nullptr, *SAT = nullptr;
    QPushButton *BtnAbbrechen = nullptr, *BtnUebernehmen = nullptr;

    // The employee's periods of the year into the rows, each computed (done once when shown).
    void FormActivate();
    void RechneZeile(int n);
    void LeereZeile(int n);
    void Summen();

protected:
    void showEvent(QShowEvent* e) override;

private:
    void EndeVerlassen(int n);
    bool m_aktiviert = false;
    bool m_setzt = false;
};
