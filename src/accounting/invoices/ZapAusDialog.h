#pragma once
// "Verrechnung auswählen (Doppelklick)": one of the project's earlier invoices, to be deducted
// on the invoice being edited.
#include <QtWidgets/QDialog>

class StringGrid;

class TZapAusDlg : public QDialog {
    Q_OBJECT
public:
    explicit TZapAusDlg(QWidget* owner);

    // In: the candidates' keys in the order to list them; out: the chosen one.
    QList<int> Kandidaten;
    int ZapId = 0;

    StringGrid* SgZap = nullptr;
    enum Spalte { CDatum = 0, CTitel = 1, CBetrag = 2, CZapId = 3 };

    void FormActivate();
    void SgZapDblClick(int row);

protected:
    void showEvent(QShowEvent* e) override;
};
