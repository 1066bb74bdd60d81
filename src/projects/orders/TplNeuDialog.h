#pragma once
// "Neues (Teil) Projekt erfassen...": asks the name and the date of a new order.
#include <QtCore/QDate>
#include <QtWidgets/QDialog>

class QLineEdit;
class QPushButton;

class TTplNeuDlg : public QDialog {
    Q_OBJECT
public:
    explicit TTplNeuDlg(QWidget* owner = nullptr);

    // Out, after OK.
    QString Bezeichnung;
    QDate Datum;

    QLineEdit *TplEd1 = nullptr, *TplEd2 = nullptr;
    QPushButton *BtnDatum = nullptr, *BtnUebernehmen = nullptr, *Button2 = nullptr;

    void BtnDatumClick();
    void BtnUebernehmenClick();
    // "Übernehmen" only while both fields hold text.
    void Pruefen();

    // "T.M.JJJJ" (also "T.M.JJ", 20JJ) or the short date format of the program; invalid: none.
    static QDate LeseDatum(const QString& text);

protected:
    void showEvent(QShowEvent* e) override;
};
