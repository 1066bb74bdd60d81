#pragma once
// "Gehe zu ......": a year and a calendar week to go to.
#include <QtWidgets/QDialog>

class QComboBox;
class QPushButton;

class TGeheZuDlg : public QDialog {
    Q_OBJECT
public:
    explicit TGeheZuDlg(QWidget* owner);

    int JahrAlt = 0, KwAlt = 1;   // in: the week shown
    int JahrNeu = 0, KwNeu = 1;   // out: the week to go to (the old one on "Abbrechen")

    QComboBox* CbJahr = nullptr;
    QComboBox* CbKw = nullptr;
    QPushButton* BtnAbbrechen = nullptr;
    QPushButton* BtnUebernehmen = nullptr;

    // Fills the boxes from JahrAlt and KwAlt (done when the dialog is shown).
    void FormActivate();
    void CbJahrChange();
    void BtnUebernehmenClick();

protected:
    void showEvent(QShowEvent* e) override;

private:
    void Wochen(int jahr);
};
