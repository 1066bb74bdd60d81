#pragma once
// "Kategorien zuordnen / anpassen": the list of categories with the number of their
// assignments; ticks assign categories to one contact person; names are edited, categories
// created and deleted here.
#include <QtWidgets/QDialog>

class QLineEdit;
class QMenu;
class QPushButton;
class QToolButton;
class StringGrid;

class TKatFilDlg : public QDialog {
    Q_OBJECT
public:
    explicit TKatFilDlg(QWidget* owner);

    int AktKopId = 0;
    bool KatMod = false;

    StringGrid* Sg1;
    QLineEdit* EdKatName;
    QToolButton* BtnFreigabe;
    QPushButton *BtnOk, *BtnAbbrechen, *BtnHilfe;
    QMenu* PopupMenu1;

    // The row of a category, -1 when none.
    int Zeile(int katId) const;
    void SelectRow(int row);
    void FreigabeClick();
    void NeueKategorieClick();
    void KategorieLoeschenClick();
    // Saves a name typed into the edit; false when the user chose to correct it (A-1, OK).
    bool NameSichern();

protected:
    void showEvent(QShowEvent* e) override;
    void done(int r) override;

private:
    void Laden();
    void Zuordnungen();
    bool ZuordnungenSchreiben();
    void ZeileGewechselt(int neu, int alt);
    bool KategoriePositionieren(int katId);
    bool m_wechsel = false;
    bool m_abbruch = false;
    QString m_nameAlt;
    int m_katId = -1;
};
