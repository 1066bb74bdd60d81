#pragma once
// The invoiced revenue of every customer over ten years, without widgets: the sums of the
// invoices with a number, grouped by customer and year in one statement, and the customers in
// the order of their firm names.
#include "platform/Decimal.h"
#include <QtCore/QString>
#include <array>
#include <vector>

namespace zdb { class Transaction; }

struct FirUmsZeile {
    int KnrId = 0;
    QString Firma;
    QString Nummer;                      // KNR_NUMMER as stored
    std::array<Decimal, 10> Jahre{};     // index i: the first year + i
    Decimal Summe{0, 2};
};

class FirUmsStore {
public:
    explicit FirUmsStore(zdb::Transaction& tr) : m_tr(tr) {}

    // The customers with revenue in the ten years up to `letztesJahr`, by firm name.
    std::vector<FirUmsZeile> Rechne(int letztesJahr);

private:
    zdb::Transaction& m_tr;
};
