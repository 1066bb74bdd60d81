#pragma once
// "Zeiterfassung Drucken": the week report and/or the expense report of the week shown in the
// week sheet, for the projects ticked in the list of the week's projects.
#include "core/print/PrinterDialog.h"

class QAction;
class QCheckBox;
class StringGrid;

class TPrinterZefDlg : public TPrinterDlg {
    Q_OBJECT
public:
    explicit TPrinterZefDlg(QWidget* owner);

    int KW = 0;
    int Jahr = 0;
    QString PerNr;
    QString Name;

    StringGrid* Sg1 = nullptr;
    QCheckBox* CBStunden = nullptr;   // "Stundennachweis drucken"
    QCheckBox* CBSpesen = nullptr;    // "Spesenabrechnung drucken"
    QAction* PmAlle = nullptr;        // "Alle Markieren"
    QAction* PmKeine = nullptr;       // "Markierung aufheben"

    // The keys of the ticked projects, in the list's order.
    QStringList Gewaehlt() const;
    void Knoepfe();

protected:
    void PrintReport() override;
    QString PreviewTitle() const override { return "Stunden- / Spesennachweis"; }
    void FormActivate() override;
};

// The project list of both time print dialogs: tick box, number, name, customer, hidden key.
StringGrid* ZefProjektListe(QWidget* parent);
void ZefProjektSpalten(StringGrid& g);
QStringList ZefGewaehlteProjekte(const StringGrid& g);
// The per-user "PrnZef.Ini": read into a list that nothing uses.
QStringList LeseZefPrnIni();
