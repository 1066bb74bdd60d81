/*
 * Asks for one date: the caller sets Datum before showing the dialog and reads it back after
 * acceptance.
 */
#pragma once
// "Rechnungsdatum anpassen....": the invoice date of an invoice.
#include <QtCore/QDate>
#include <QtWidgets/QDialog>
#include "platform/DateEdit.h"

class QPushButton;

class TZapKorDlg : public QDialog {
    Q_OBJECT
public:
    explicit TZapKorDlg(QWidget* owner);
    // In and out; an invalid date shows as today.
    QDate Datum;
    DateEdit* DTPDatum = nullptr;
    QPushButton *BtnHeute = nullptr, *BtnUebernehmen = nullptr, *BtnAbbrechen = nullptr;

protected:
    void showEvent(QShowEvent* e) override;
};
