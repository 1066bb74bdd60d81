#pragma once
// "Offene nicht verrechnete Leistungen (Abrechnechnung nach Aufwand)": the projects billed by
// effort whose delivered work (BE) exceeds what was invoiced (VE) by more than 100, with the
// planned amount (VP), the difference and its total, so that the office sees what is still to
// be billed.
#include "accounting/accrual/WiaDatStore.h"
#include "core/forms/ChildWindow.h"

class QAction;
class QMenuBar;
class QToolBar;
class StringGrid;

class TWiaDatDlg : public TChildWindow {
    Q_OBJECT
public:
    explicit TWiaDatDlg(QWidget* owner = nullptr);

    enum { CKunde, CProNr, CBezeichnung, CVE, CVP, CBE, CDelta, CProId, KSpalten };

    QMenuBar* MainMenu;
    QAction *MnuBeenden, *MnuDrucken;
    QToolBar* ToolBar1;
    QAction *BtnAbgeschlossen, *BtnSortiert, *BtnDrucken, *BtnHilfe;
    StringGrid* Sg1;

    // Recalculates the list (wait cursor meanwhile).
    void Rechne();
    void FormActivate() override;
    void BtnDruckenClick();
    // The list ends with the total row.
    bool HatSummenZeile() const { return m_summe; }

protected:
    void resizeEvent(QResizeEvent* e) override;
    bool eventFilter(QObject* o, QEvent* e) override;

private:
    void Spaltenbreiten();
    void Knoepfe();
    bool m_summe = false;
};
