#pragma once
// "Lieferant auswählen": the modal picker of a company with one of its contact persons, one
// line per person (companies without a person are not listed); a double click chooses.
#include <QtWidgets/QDialog>

class QPushButton;
class StringGrid;

class TKonKopAusDlg : public QDialog {
    Q_OBJECT
public:
    explicit TKonKopAusDlg(QWidget* owner = nullptr);

    // Columns 9 and 10 of Sg1: the keys of company and person.
    enum { CKonId = 9, CKopId = 10 };

    // In: the company and person to select (0: none). Out: the chosen ones; after "Abbrechen"
    // they keep the values given.
    int KonId = 0;
    int KopId = 0;

    StringGrid* Sg1 = nullptr;
    QPushButton* BtnAbbrechen = nullptr;

    // Fills the list (when the picker is created).
    void LadeDaten();
    void Sg1DblClick(int row);

protected:
    void showEvent(QShowEvent* e) override;

private:
    void Spaltenbreiten();
};
