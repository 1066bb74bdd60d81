#pragma once
// " Ansicht ... anpassen ...": which columns a list type of the address book shows, in which
// order and how wide (ticked rows, top to bottom; rows are moved by dragging).
#include <QtWidgets/QDialog>

class QPushButton;
class StringGrid;

class TKonTabDlg : public QDialog {
    Q_OBJECT
public:
    explicit TKonTabDlg(QWidget* owner);

    int AnzTyp = 0;
    QString AnzText;
    QString AnzBereich = "KON";

    StringGrid* Sg1;
    QPushButton* BtnOk;
    QPushButton* BtnAbbrechen;
    QPushButton* BtnHilfe;

    // Moves a row as a drop of a drag does: the row `von` goes to `nach` and is selected there.
    void ZeileVerschieben(int von, int nach);
    void BtnOkClick();

protected:
    void showEvent(QShowEvent* e) override;
    bool eventFilter(QObject* o, QEvent* e) override;

private:
    void Laden();
    void OkFreigeben();
    int m_ziehen = -1;
    bool m_geladen = false;
};
