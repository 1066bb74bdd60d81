#pragma once
// The customer picker: all customers with a number and, on top, "*alle Kunden"; a double click
// chooses. The debtor list and the business figures narrow themselves to one customer with it.
//
//     QString knr = filter.knrId;                       // "0" = all customers
//     if (TDebKnrDlg::Waehle(this, "Geschäftsdaten Kundenauswahl", knr)) ...   // OK: knr chosen
#include <QtWidgets/QDialog>

class QGroupBox;
class QPushButton;
class StringGrid;

class TDebKnrDlg : public QDialog {
    Q_OBJECT
public:
    explicit TDebKnrDlg(QWidget* owner = nullptr);

    // In: the key KNR_ID of the chosen customer as text, "0" for all; out (after OK): the choice.
    QString KnrId = "0";
    // The window caption.
    QString Titel;

    QGroupBox* GroupBox1 = nullptr;
    StringGrid* SgDat = nullptr;
    QPushButton* BtnAbbrechen = nullptr;

    // Activation: caption, and the row of KnrId selected ("*alle Kunden" when it is not listed).
    void FormActivate();
    // A double click on a row: its key is the choice, the picker closes with OK.
    void SgDatDblClick(int row);

    // The callers' protocol: shows the picker modally on knrId; true (and knrId the choice) after
    // a double click, false after "Abbrechen" (knrId unchanged).
    static bool Waehle(QWidget* owner, const QString& titel, QString& knrId);

protected:
    void showEvent(QShowEvent* e) override;

private:
    void Spaltenbreiten();
};
