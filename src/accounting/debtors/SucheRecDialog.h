#pragma once
// "Rechnung  suchen": asks for an invoice number to find in the debtor list. "Suchen" is enabled
// exactly while a number is typed.
#include <QtWidgets/QDialog>

class QGroupBox;
class QLineEdit;
class QPushButton;

class TSucheRecDlg : public QDialog {
    Q_OBJECT
public:
    explicit TSucheRecDlg(QWidget* owner = nullptr);

    // Out (after OK): the number to find.
    QString RechNr;

    QGroupBox* GroupBox1;
    QLineEdit* Ed1;
    QPushButton* BtnSuchen;
    QPushButton* BtnAbbrechen;

    void FormActivate();
    void BtnSuchenClick();

protected:
    void showEvent(QShowEvent* e) override;
};
