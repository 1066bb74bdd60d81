#pragma once
// "Leistungsbezüge bei Lieferanten": every external cost entry of every project that was bought
// from a supplier company in a period chosen in the tool bar, sortable by any column and copied
// to the clipboard as text. Nothing is edited here.
#include "core/forms/ListWindow.h"
#include <QtCore/QDate>
#include "platform/DateEdit.h"

class QAction;
class QTimer;
class StringGrid;

class TLifUbDlg : public TListWindow {
    Q_OBJECT
public:
    explicit TLifUbDlg(QWidget* owner = nullptr);

    // The period listed, both ends included.
    QDate StartDatum, EndDatum;

    // ---- components
    QAction *MnuNavigation = nullptr, *MnuDatenDrucken = nullptr;
    DateEdit *DTPVon = nullptr, *DTPBis = nullptr;
    QAction *BtnZwischenablage = nullptr, *BtnDrucken = nullptr, *BtnHilfe = nullptr;
    StringGrid* Sg1 = nullptr;
    QTimer* Timer1 = nullptr;

    // Grid columns.
    enum Spalte { SpLieferant, SpProjekt, SpKunde, SpBezeichnung, SpDatum, SpText, SpKosten, SpId, SpDatumSort };

    void FormActivate() override;
    // Reads the period's entries into the grid; on every activation too.
    void LadeListe();
    // A date picker changed: the period follows both pickers and the list is read again.
    void DatumChange();
    // Sorts by a column; the same column again reverses the order.
    void Sortieren(int spalte);
    void BtnZwischenablageClick();

protected:
    void Rechne() override { LadeListe(); }
    void Spaltenbreiten() override;

private:
    bool m_laden = true;
    int m_sortSpalte = -1;
    bool m_aufsteigend = true;
};
