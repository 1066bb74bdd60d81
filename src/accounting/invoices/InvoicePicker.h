#pragma once
// The common part of the invoice editor's position pickers: a tool window centred on the editor
// with a list of the candidates the editor handed over (in that order; those gone meanwhile are
// left out), built afresh each time it is shown, the first row selected and the focus on the
// list. A double click on a row with a key takes it and closes with OK; "Abbrechen" cancels.
#include <QtCore/QList>
#include <QtWidgets/QDialog>

class QGroupBox;
class QPushButton;
class StringGrid;

// Centres a dialog of the invoice editor on the editor's window (its owner's).
void CentreOnEditor(QWidget* dlg);

class TInvoicePicker : public QDialog {
    Q_OBJECT
public:
    // In: the keys of the candidates, in the order to list them.
    QList<int> Kandidaten;

    QGroupBox* GroupBox1 = nullptr;
    QPushButton* BtnAbbrechen = nullptr;

    // Builds the list (the dialog does it whenever it is shown).
    void FormActivate();
    // A double click on a row: nothing unless the row carries a key.
    void DblClick(int row);

protected:
    // widths: one per column, -1 for the one that takes the rest; keyCol holds the key.
    TInvoicePicker(QWidget* owner, const char* name, const QString& caption, const QString& boxTitle,
                   const char* gridName, const QStringList& headings, const QList<int>& widths, int keyCol);
    StringGrid* grid() const { return m_grid; }
    // Fills the rows from row 1 on for Kandidaten.
    virtual void Fuellen() = 0;
    // Reads the outputs from a row with a key.
    virtual void Uebernehmen(int row) = 0;
    void showEvent(QShowEvent* e) override;

private:
    void Spaltenbreiten();
    StringGrid* m_grid = nullptr;
    QList<int> m_widths;
    int m_keyCol = 0;
};
