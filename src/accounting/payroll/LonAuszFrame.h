#pragma once
// The payout page of the payroll window: one payslip as it was generated, read-only, with the
// vacation balance of its day.
#include "accounting/payroll/LonDatStore.h"
#include "accounting/payroll/LonLohnSeite.h"

class TLonAuszFrm : public LonLohnSeite {
    Q_OBJECT
public:
    explicit TLonAuszFrm(QWidget* parent = nullptr);

    // Shows the payslip as stored.
    void Zeige(const LonDatStore::Zeile& z);
};
