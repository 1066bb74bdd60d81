#pragma once
// The progress picker: the project's positions with what was ordered, what they have cost up to
// a day and the share done, with a sum row; the billing position of a progress invoice is taken
// from the picked row.
#include "accounting/invoices/InvoicePicker.h"
#include "accounting/invoices/BebAusStore.h"
#include "platform/Decimal.h"
#include <QtCore/QDate>

class TBebAusDlg : public TInvoicePicker {
    Q_OBJECT
public:
    explicit TBebAusDlg(QWidget* owner);

    // In.
    QString ProNr;
    int ProId = 0;
    // The store the editor chose the candidates with (none: one of the picker's own).
    BebAusStore* Store = nullptr;
    QDate Datum;   // costs up to this day
    // Out, after OK.
    int PpoId = 0, PpoPos = 0;
    Decimal BebIst{0, 2}, BebMax{0, 2};
    int BebProz = 0;
    QString Text;
    bool DlPos = false;
    int KW = 0;    // the week of Datum

    StringGrid* SgBeb = nullptr;
    enum Spalte { CPos = 0, CText = 1, CMax = 2, CKosten = 3, CProzent = 4, CPpoId = 5, CDl = 6 };

protected:
    void Fuellen() override;
    void Uebernehmen(int row) override;

private:
    int m_summenZeile = -1;
    std::vector<BebAusStore::Fortschritt> m_zeilen;   // row r shows m_zeilen[r - 1]
};
