#pragma once
// The common part of the rate pickers of the positions page: a list of rates with name and
// rate, a double click picks one.
#include <QtWidgets/QDialog>

class QGroupBox;
class QPushButton;
class StringGrid;

class TRatePicker : public QDialog {
    Q_OBJECT
public:
    // The list's rows: name, rate text, key.
    struct Zeile { QString name, satz; int id; };

    StringGrid* SgDat = nullptr;
    QGroupBox* GroupBox1 = nullptr;
    QPushButton* BtnAbbrechen = nullptr;

    // A double click on a row: its key becomes the picked value, the picker closes with OK.
    void SgDatDblClick(int row);

protected:
    TRatePicker(QWidget* owner, const QString& name, const QString& caption);
    // Fills the list from row 1 on (an empty list keeps one hidden row).
    void Fuelle(const std::vector<Zeile>& zeilen);
    // Selects the row of the key (none in particular when it is not listed).
    void Waehle(int id);
    virtual int& Wert() = 0;

private:
    void Spaltenbreiten();
};

// Places a picker of the positions page in the free client area of the main window, never above
// its top edge.
void PlacePicker(QWidget* dlg);
