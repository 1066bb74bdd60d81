#pragma once
// "Verrechnung auswählen (Doppelklick)": one of the project's earlier invoices, to be deducted
// on the invoice being edited.
#include "accounting/invoices/InvoicePicker.h"

class TZapAusDlg : public TInvoicePicker {
    Q_OBJECT
public:
    explicit TZapAusDlg(QWidget* owner);

    // Out: the chosen invoice (the candidates' keys go into Kandidaten).
    int ZapId = 0;

    StringGrid* SgZap = nullptr;
    enum Spalte { CDatum = 0, CTitel = 1, CBetrag = 2, CZapId = 3 };

    void SgZapDblClick(int row) { DblClick(row); }

protected:
    void Fuellen() override;
    void Uebernehmen(int row) override;
};
