#pragma once
// "Offene nicht verrechnete Leistungen (Abrechnechnung nach Aufwand)": the projects billed by
// effort whose delivered work (BE) exceeds what was invoiced (VE) by more than 100, with the
// planned amount (VP), the difference and its total, so that the office sees what is still to
// be billed.
#include "accounting/accrual/WiaDatStore.h"
#include "core/forms/ListWindow.h"

class QAction;
class StringGrid;

class TWiaDatDlg : public TListWindow {
    Q_OBJECT
public:
    explicit TWiaDatDlg(QWidget* owner = nullptr);

    enum { CKunde, CProNr, CBezeichnung, CVE, CVP, CBE, CDelta, CProId, KSpalten };

    QAction* MnuDrucken;
    QAction *BtnAbgeschlossen, *BtnSortiert, *BtnDrucken, *BtnHilfe;
    StringGrid* Sg1;

    // Recalculates the list (wait cursor meanwhile).
    void Rechne() override;
    void BtnDruckenClick();
    // The list ends with the total row.
    bool HatSummenZeile() const { return m_summe; }

protected:
    void Spaltenbreiten() override;

private:
    void Knoepfe();
    bool m_summe = false;
};
