#pragma once
// "Umsatzdaten drucken": printer of the job "UmsUb", copies, and the table of the business
// figures or of the revenue per customer as its window shows it (the caller's own grid, not a
// copy: a closed group prints its group row only).
#include "core/print/PrinterDialog.h"

class QRadioButton;
class StringGrid;

class TPrinterUmsDlg : public TPrinterDlg {
    Q_OBJECT
public:
    explicit TPrinterUmsDlg(QWidget* owner);

    enum class Art { Geschaeftseckdaten, Kundenumsaetze };

    QString Titel;                   // the letterhead's title: the window's caption
    bool Graph = false;              // set by the callers, not read
    StringGrid* Tabelle = nullptr;   // the window's table
    Art Layout = Art::Geschaeftseckdaten;

    QRadioButton* RBTabelle;         // "Stundenstatistik in Tabellenform", the only choice

protected:
    void FormActivate() override;
    void PrintReport() override;
    QString PreviewTitle() const override { return "Geschäftseckdaten"; }
};
