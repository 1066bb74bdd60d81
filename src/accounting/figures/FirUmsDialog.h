#pragma once
// " Umsätze nach Kunden anzeigen": the invoiced revenue of every customer over the ten years that
// end with the chosen year, one row per customer with revenue and one column per year, with row
// and column sums; printed as a table and exported to an .xlsx workbook. It only reads.
#include "accounting/figures/FigureWindow.h"

class QAction;
class QMenuBar;
class QToolBar;
class StringGrid;

class TFirUmsDlg : public TFigureWindow {
    Q_OBJECT
public:
    explicit TFirUmsDlg(QWidget* owner = nullptr);

    enum { CKunde = 0, CNummer = 1, CErstesJahr = 2, CLetztesJahr = 11, CSumme = 12, CKnrId = 17, KSpalten = 18 };

    QAction *BtnExport, *BtnDrucken, *BtnHilfe;
    StringGrid* Sg1;


    void FormActivate() override;
    void Rechne();
    void JahrWechsel(int jahr);
    // The file dialog, then the table into the chosen workbook.
    void BtnExportClick();
    // The table into a workbook of that name (".xlsx" appended unless the name holds it); false
    // with the message shown when it cannot be written.
    bool Exportiere(QString datei);
    void BtnDruckenClick();

private:
    void Spaltenbreiten() override;
};
