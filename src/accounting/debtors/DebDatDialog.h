#pragma once
// "Debitorenliste bearbeiten": the firm's invoices with due date, payment date, days late,
// reminder state and amount, and the sums of all, open and overdue receivables. Narrowed by
// period, state and employees (the filter), by customer (the customer picker); the filter is
// kept per user in "DebFilter.Ini". From here: reminders, the invoice search, the payment
// overview per customer and the list print.
#include "accounting/debtors/DebDatStore.h"
#include "core/forms/ListWindow.h"

class QAction;
class QLabel;
class StringGrid;

class TDebDatDlg : public TListWindow {
    Q_OBJECT
public:
    explicit TDebDatDlg(QWidget* owner = nullptr);

    // Grid columns.
    enum { CFaellig, CBezahlt, CVerfallen, CRechnung, CMahnung, CBetrag, CProNr, CProjekt, CKunde, CRot, CZapId,
           KSpalten };

    QAction *MnuAnzeigefilter, *MnuKundenfilter, *MnuProjektSuchen, *MnuMahnen, *MnuKundeMahnen;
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
    void Spaltenbreiten() override;

private:
    void Kopf();
    void Knoepfe();
    // The key of the selected invoice row; 0 when none.
    int GewaehlteZapId() const;
    void WaehleZapId(int zapId);

    DebListe m_liste;
};
