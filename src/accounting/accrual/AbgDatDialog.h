#pragma once
// "Abgrenzung Dienstleistungen": for the year-end closing, the open projects billed by effort that
// have been invoiced ahead of their cost (booked hours and paid external costs) in a chosen year,
// with the part of the revenue to defer. The user ticks the projects to report and prints them.
#include "accounting/accrual/AbgDatStore.h"
#include "core/forms/ChildWindow.h"
#include <functional>

class QAction;
class QComboBox;
class QMenuBar;
class QToolBar;
class StringGrid;

class TAbgDatDlg : public TChildWindow {
    Q_OBJECT
public:
    explicit TAbgDatDlg(QWidget* owner = nullptr);

    enum { CAnwahl, CKunde, CProNr, CBezeichnung, CVerrechnet, CKosten, CAbgrenzung, CProId, KSpalten };

    QMenuBar* MainMenu;
    QAction *MnuBeenden, *MnuJahr, *MnuDrucken;
    QToolBar* ToolBar1;
    QComboBox* CB0;
    QAction *BtnPrev, *BtnNext, *BtnJahr, *BtnDrucken, *BtnHilfe;
    StringGrid* Sg1;

    // The year shown and the year-only option.
    int Jahr() const;
    bool NurJahr() const;

    // Recalculates the list for the year and option (wait cursor meanwhile); the ticks are gone.
    void Rechne();
    void FormActivate() override;
    void BtnDruckenClick();
    // The year today; tests set it.
    static std::function<int()> AktuellesJahr;

protected:
    void resizeEvent(QResizeEvent* e) override;
    bool eventFilter(QObject* o, QEvent* e) override;

private:
    void Knoepfe();
    void Spaltenbreiten();
    void SetzeNurJahr(bool an);
    std::vector<AbgZeile> m_liste;
};
