#pragma once
// "Abgrenzung Dienstleistungen": for the year-end closing, the open projects billed by effort that
// have been invoiced ahead of their cost (booked hours and paid external costs) in a chosen year,
// with the part of the revenue to defer. The user ticks the projects to report and prints them.
#include "accounting/accrual/AbgDatStore.h"
#include "core/forms/ListWindow.h"
#include <functional>

class QAction;
class QComboBox;
class StringGrid;

class TAbgDatDlg : public TListWindow {
    Q_OBJECT
public:
    explicit TAbgDatDlg(QWidget* owner = nullptr);

    enum { CAnwahl, CKunde, CProNr, CBezeichnung, CVerrechnet, CKosten, CAbgrenzung, CProId, KSpalten };

    QAction *MnuJahr, *MnuDrucken;
    QComboBox* CB0;
    QAction *BtnPrev, *BtnNext, *BtnJahr, *BtnDrucken, *BtnHilfe;
    StringGrid* Sg1;

    // The year shown and the year-only option.
    int Jahr() const;
    bool NurJahr() const;

    // Recalculates the list for the year and option (wait cursor meanwhile); the ticks are gone.
    void Rechne() override;
    void BtnDruckenClick();
    // The year today; tests set it.
    static std::function<int()> AktuellesJahr;

protected:
    void Spaltenbreiten() override;

private:
    void Knoepfe();
    void SetzeNurJahr(bool an);
    std::vector<AbgZeile> m_liste;
};
