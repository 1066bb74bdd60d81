#pragma once
// "Zeiterfassung Monatsabrechnung": the week reports of a range of days (the previous month at
// first) for one project the employee has time lines on, each week cut to the range.
#include "core/print/PrinterDialog.h"
#include <QtCore/QDate>

class QComboBox;
class StringGrid;

class TPrinterZefMDlg : public TPrinterDlg {
    Q_OBJECT
public:
    explicit TPrinterZefMDlg(QWidget* owner);

    int KW = 0;
    int Jahr = 0;
    QString PerNr;
    QString Name;

    bool Anlauf = true;
    int SJahr = 0, SMonat = 0, SKw = 0;
    int EJahr = 0, EMonat = 0, EKw = 0;

    QComboBox* CBSJahr = nullptr;
    QComboBox* CBSTag = nullptr;
    QComboBox* CBSMonat = nullptr;
    QComboBox* CBEJahr = nullptr;
    QComboBox* CBETag = nullptr;
    QComboBox* CBEMonat = nullptr;
    StringGrid* Sg1 = nullptr;

    QDate StartDatum() const;
    QDate EndDatum() const;
    // The weeks of the range and the projects of the employee's lines in them.
    void Neuberechnen();

    // Today, for the proposed range (tests set it).
    static std::function<QDate()> Heute;

protected:
    void PrintReport() override;
    QString PreviewTitle() const override { return "Stunden- / Spesennachweis"; }
    void FormActivate() override;

private:
    void Tage(QComboBox* jahr, QComboBox* monat, QComboBox* tag);
    void Knoepfe();
};
