#pragma once
// "Kunden-Nummer auswählen (Doppelklick)": offers the customer numbers of the configured band
// that no other customer carries; a double click on a number chooses it.
#include <QtCore/QBitArray>
#include <QtCore/QList>
#include <QtWidgets/QDialog>

class QPushButton;
class QTimer;
class StringGrid;

class TKnrNrDlg : public QDialog {
    Q_OBJECT
public:
    explicit TKnrNrDlg(QWidget* owner);

    // In: the number of the customer being changed, empty for a new customer.
    // Out (result OK): the chosen number in decimal, without prefix and suffix.
    QString Nummer;

    StringGrid* Sg1;        // column 0 the number texts, column 1 (width 0) the numbers
    QPushButton* Button1;   // "Abbrechen"
    QTimer* Timer1;
    // The numbers of the band still under consideration, ascending.
    QList<qint64> LB0;

    // Chooses the number of a grid row as a double click does.
    void Sg1DblClickCell(int col, int row);

protected:
    void showEvent(QShowEvent* e) override;
    void resizeEvent(QResizeEvent* e) override;

private:
    void FormCreate();
    void FormActivate();
    void Sg1Resize();
    void Timer1Timer();
    // A band may hold a million numbers: the cell texts are written when their rows come into view.
    // Writes the rows in view (and `zeile`, when given) with some rows around them.
    void ZeilenFuellen(int zeile = -1);
    QBitArray m_gefuellt;   // rows that carry their texts
    bool m_aktiviert = false;
};
