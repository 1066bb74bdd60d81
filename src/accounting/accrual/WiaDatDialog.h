#pragma once
// "Offene nicht verrechnete Leistungen (Abrechnechnung nach Aufwand)": the projects billed by
// effort whose delivered work (BE) exceeds what was invoiced (VE) by more than 100, with the
// planned amount (VP), the difference and its total, so that the office sees what is still to
// be billed. The window shows at once; the figures are read on an attachment of its own in a
// worker thread and fill the list when they arrive.
#include "accounting/accrual/WiaDatStore.h"
#include "core/forms/ListWindow.h"
#include <memory>

class QAction;
class StringGrid;
namespace zdb { class BackgroundReader; }

class TWiaDatDlg : public TListWindow {
    Q_OBJECT
public:
    explicit TWiaDatDlg(QWidget* owner = nullptr);
    ~TWiaDatDlg() override;

    enum { CKunde, CProNr, CBezeichnung, CVE, CVP, CBE, CDelta, CProId, KSpalten };

    QAction* MnuDrucken;
    QAction *BtnAbgeschlossen, *BtnSortiert, *BtnDrucken, *BtnHilfe;
    StringGrid* Sg1;

    // Recalculates the list: empties it at once and fills it when the figures arrive (busy
    // cursor over the list meanwhile). A read still on its way is cancelled.
    void Rechne() override;
    // The figures are on their way.
    bool Laedt() const;
    void BtnDruckenClick();
    // The list ends with the total row.
    bool HatSummenZeile() const { return m_summe; }

protected:
    void Spaltenbreiten() override;
    void closeEvent(QCloseEvent* e) override;

private:
    void Knoepfe();
    void Fuelle(const std::vector<WiaZeile>& liste);
    bool m_summe = false;
    std::unique_ptr<zdb::BackgroundReader> m_leser;
};
