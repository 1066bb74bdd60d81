#pragma once
// The effort picker: the project's positions with the hours and external costs booked within the
// billed period; the billing position of an effort invoice is taken from the picked row.
#include "accounting/invoices/BebAusStore.h"
#include "accounting/invoices/InvoicePicker.h"
#include "platform/Decimal.h"
#include <QtCore/QDate>

class TBebIstDlg : public TInvoicePicker {
    Q_OBJECT
public:
    explicit TBebIstDlg(QWidget* owner);

    // In: the project and the billed period.
    QString ProNr;
    int ProId = 0;
    // The store the editor chose the candidates with (none: one of the picker's own).
    BebAusStore* Store = nullptr;
    QDate VonDatum, BisDatum;
    // Out, after OK.
    int PpoId = 0, PpoPos = 0;
    Decimal Anzahl{0, 2}, EPreis{0, 2};
    QString Text;
    bool DlPos = false;
    int KwVon = 0, KwBis = 0;   // the weeks of the period's ends

    StringGrid* SgBeb = nullptr;
    enum Spalte { CPos = 0, CText = 1, CAnzahl = 2, CPreis = 3, CKosten = 4, CPpoId = 5, CDl = 6 };

protected:
    void Fuellen() override;
    void Uebernehmen(int row) override;

private:
    std::vector<BebAusStore::Aufwand> m_zeilen;   // row r shows m_zeilen[r - 1]
};
