#pragma once
// "Rechnung drucken": one invoice to the printer or the preview through the invoice renderer,
// with copies, the internal copy and the invoice's VAT rate. TPrinterManDlg ("Mahnung drucken")
// is the same dialog with the reminder level.
#include "accounting/layout/InvoiceTemplate.h"
#include "accounting/layout/RecDaten.h"
#include "core/print/PrinterDialog.h"
#include <QtCore/QDateTime>

class QCheckBox;
class QLineEdit;

class TPrinterRecDlg : public TPrinterDlg {
    Q_OBJECT
public:
    explicit TPrinterRecDlg(QWidget* owner);

    // Set by the caller before the dialog is shown.
    int ZapId = 0;
    QString RecNr;       // the invoice number
    QDateTime RDatum;    // the invoice date

    // Placed in the main window's free area and run through the main window's modal seam.
    int Ausfuehren();

    QCheckBox* CBKop;            // "Kopie für interne Ablage :"
    QLineEdit* EdMwStSatz;       // "Mehrwertsteuersatz :" ... "in %"

protected:
    TPrinterRecDlg(const QString& jobKey, QWidget* owner);
    // 0 for the invoice, 1 to 3 for a reminder.
    virtual int Mahnstufe() const { return 0; }
    // The reminder dialog reads its dates here too.
    virtual void Gelesen() {}

    void FormActivate() override;
    bool VorDemDruck(bool direkt) override;
    void NachDemDruck(bool direkt) override;
    void PrintReport() override;
    QString PreviewTitle() const override { return "Kundenrechnung"; }

    // As read on activation: whether the entry exists, its rate and its reminder dates.
    bool m_vorhanden = false;
    Decimal m_satz{0, 2};
    QDate m_mahnDatum[3];

private:
    void Baue();
    RecDaten m_daten;
    InvoiceTemplate m_vorlage;
    int m_stufe = 0;
    bool m_neueMahnung = false;   // a reminder level shown for the first time: dated once it is drawn
    void Stempeln();
};
