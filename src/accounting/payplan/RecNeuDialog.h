#pragma once
// "Neue Rechnung eröffnen": the invoice number (no other entry may carry it) and the invoice type
// of a payment-plan entry.
#include <QtWidgets/QDialog>

class QComboBox;
class QLabel;
class QLineEdit;
class QPushButton;

class TRecNeuDlg : public QDialog {
    Q_OBJECT
public:
    explicit TRecNeuDlg(QWidget* owner);

    // The accepted number and type after "Eröffnen".
    QString RechNr;
    int RechTyp = 0;

    QLineEdit* EdRechNr = nullptr;
    QLabel* LblVergeben = nullptr;
    QComboBox* CBRechTyp = nullptr;
    QPushButton *BtnEroeffnen = nullptr, *BtnAbbrechen = nullptr;

    void FormActivate();
    void BtnEroeffnenClick();

protected:
    void showEvent(QShowEvent* e) override;
};
