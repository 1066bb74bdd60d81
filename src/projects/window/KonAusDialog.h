#pragma once
// "Lieferant auswählen": the modal picker of a company of the address book, one row per company
// and contact person; a double click chooses. Used by the external costs and by the customer page
// of the project window.
#include <QtWidgets/QDialog>

class QPushButton;
class StringGrid;

class TKonAusDlg : public QDialog {
    Q_OBJECT
public:
    explicit TKonAusDlg(QWidget* owner = nullptr);

    // In: the company and contact person to preselect (0: none; a company without a person
    // preselects the company's first row). Out: the chosen ones; on
    // cancel they keep the values they had.
    int KonId = 0;
    int KopId = 0;

    StringGrid* Sg1 = nullptr;
    QPushButton* BtnAbbrechen = nullptr;

    // Fills the list and preselects (runs when the dialog is shown).
    void Laden();
    // A double click on a row of the list.
    void Sg1DblClick(int row);

protected:
    void showEvent(QShowEvent* e) override;

private:
    void Spaltenbreiten();
    bool m_geladen = false;
    bool m_laedt = false;
};
