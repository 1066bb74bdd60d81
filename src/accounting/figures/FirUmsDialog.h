#pragma once
// " Umsätze nach Kunden anzeigen": the invoiced revenue of every customer over the ten years that
// end with the chosen year, one row per customer with revenue and one column per year, with row
// and column sums; printed as a table and exported to an .xlsx workbook. It only reads.
#include "accounting/figures/YearChoice.h"
#include "core/forms/ChildWindow.h"

class QAction;
class QMenuBar;
class QToolBar;
class StringGrid;

class TFirUmsDlg : public TChildWindow {
    Q_OBJECT
public:
    explicit TFirUmsDlg(QWidget* owner = nullptr);

    enum { CKunde = 0, CNummer = 1, CErstesJahr = 2, CLetztesJahr = 11, CSumme = 12, CKnrId = 17, KSpalten = 18 };

    QMenuBar* MainMenu;
    QAction *MnuBeenden, *MnuTabellenform, *MnuGraphik, *MnuFilter, *MnuStatistikDrucken;
    QWidget* ToolDock1;   // ToolBar1 and, beside it, ToolBar2
    QToolBar *ToolBar1, *ToolBar2;
    YearChoice* Jahre;
    QAction *BtnExport, *BtnDrucken, *BtnHilfe;
    QAction* BtnKundenFilter2;   // the figures windows' second customer filter: here without an action
    StringGrid* Sg1;

    int Jahr = 0;

    void FormActivate() override;
    void Rechne();
    void JahrWechsel(int jahr);
    // The file dialog, then the table into the chosen workbook.
    void BtnExportClick();
    // The table into a workbook of that name (".xlsx" appended unless the name holds it); false
    // with the message shown when it cannot be written.
    bool Exportiere(QString datei);
    void BtnDruckenClick();

protected:
    bool eventFilter(QObject* o, QEvent* e) override;

private:
    void Spaltenbreiten();
};
