#pragma once
// "Zahlungeeingang erfassen": every open invoice of all projects with its due date and the days
// it is overdue; the user types the payment dates and saves them. The list is read afresh whenever
// the user comes back to the dialog (from the help or another program), so that it shows what
// other workstations have paid and invoiced meanwhile; dates typed before are replaced by it. A
// message box the dialog itself shows over it is no leaving: the typed dates stay.
#include "accounting/debtors/ZahlErfStore.h"
#include <QtWidgets/QDialog>

class GridBinding;
class QGroupBox;
class QPushButton;
class StringGrid;

class TZahlErfDlg : public QDialog {
    Q_OBJECT
public:
    explicit TZahlErfDlg(QWidget* owner = nullptr);
    ~TZahlErfDlg() override;

    enum { CRechnung, CFaellig, CBezahlt, CBetrag, CVerfallen, CProjekt, CKunde, CZapId, CRot, KSpalten };

    QGroupBox* GroupBox1;
    StringGrid* Sg1;
    QPushButton* BtnSichern;
    QPushButton* BtnAbbrechen;
    QPushButton* BtnHilfe;

    // Reads the open invoices afresh (typed dates are dropped).
    void LadeListe();
    // Saves the typed dates as one unit and closes with OK; on failure stays with them.
    void BtnSichernClick();

protected:
    bool event(QEvent* e) override;
    bool eventFilter(QObject* o, QEvent* e) override;

private:
    void ZelleGeaendert(int col, int row);
    void Spaltenbreiten();
    std::vector<ZahlOffen> m_offen;     // by grid row - 2
    std::vector<QDate> m_angenommen;    // the payment date accepted per row (invalid: none)
    GridBinding* m_bind = nullptr;
    bool m_rw = false;
    bool m_zeigt = false;
    bool m_verlassen = false;           // the user left the dialog: its next activation reads the list
    int m_betragBreite = 100;
    int m_datumBreite = 100;
};
