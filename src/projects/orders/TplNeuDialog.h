#pragma once
// "Neues (Teil) Projekt erfassen...": asks the name and the date of a new order.
#include <QtCore/QDate>
#include <QtWidgets/QDialog>
#include "platform/DateEdit.h"

class QLineEdit;
class QPushButton;

class TTplNeuDlg : public QDialog {
    Q_OBJECT
public:
    explicit TTplNeuDlg(QWidget* owner = nullptr);

    // Out, after OK.
    QString Bezeichnung;
    QDate Datum;

    QLineEdit* TplEd1 = nullptr;
    DateEdit* TplEd2 = nullptr;
    QPushButton *BtnDatum = nullptr, *BtnUebernehmen = nullptr, *Button2 = nullptr;

    void BtnDatumClick();
    void BtnUebernehmenClick();
    // "Übernehmen" only while both fields hold text.
    void Pruefen();

protected:
    void showEvent(QShowEvent* e) override;
};
