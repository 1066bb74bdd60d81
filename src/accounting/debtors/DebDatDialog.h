#pragma once
// "Debitorenliste bearbeiten": the firm's invoices with due date, payment date, days late,
// reminder state and amount, and the sums of all, open and overdue receivables. Narrowed by
// period, state and employees (the filter), by customer (the customer picker); the filter is
// kept per user in "DebFilter.Ini". From here: reminders, the invoice search, the payment
// overview per customer and the list print.
#include "accounting/debtors/DebDatStore.h"
#include "core/forms/ChildWindow.h"

class QAction;
class QLabel;
class QMenu;
class QMenuBar;
class QToolBar;
class StringGrid;

class TDebDatDlg : public TChildWindow {
    Q_OBJECT
public:
    explicit TDebDatDlg(QWidget* owner = nullptr);

    // Grid columns.
    enum { CFaellig, CBezahlt, CVerfallen, CRechnung, CMahnung, CBetrag, CProNr, CProjekt, CKunde, CRot, CZapId,
           KSpalten };

    QMenuBar* MainMenu;
    QAction *MnuBeenden, *MnuAnzeigefilter, *MnuKundenfilter, *MnuProjektSuchen, *MnuMahnen, *MnuKundeMahnen;
    QToolBar* ToolBar1;
    QAction *BtnFilter, *BtnKnrFilter, *BtnStatistik, *BtnMahnen, *BtnSuchen, *BtnDrucken, *BtnHilfe;
    QLabel *LT1, *LT2, *P1, *P2, *P3, *Lt3, *LT4, *LT5;
    StringGrid* SgDat;

    // The filter shown, and the sums of the last load.
    DebFilter Filter;
    const DebListe& Liste() const { return m_liste; }

    // Reads the list for the filter (wait cursor meanwhile).
    void LadeListe();
    void SpeichereFilter();

    void BtnFilterClick();
    void BtnKnrFilterClick();
    void BtnStatistikClick();
    void BtnMahnenClick();
    void BtnSuchenClick();
    void BtnDruckenClick();
    void FormCloseQuery(bool& CanClose) override;

    // The filter file of the logged-in user.
    static QString FilterDatei();

protected:
    void resizeEvent(QResizeEvent* e) override;
    bool eventFilter(QObject* o, QEvent* e) override;

private:
    void Kopf();
    void Knoepfe();
    void Spaltenbreiten();
    // The key of the selected invoice row; 0 when none.
    int GewaehlteZapId() const;
    void WaehleZapId(int zapId);

    DebListe m_liste;
};
