#pragma once
// The data side of the project's cost structure page: per cost position what was ordered (or,
// billed by effort, what can be billed), what was spent, what is still expected and the margin,
// with a sum row. Reads the ordered amounts, the project's cost table, the planned services and
// the external costs with one grouped query each, whatever the size of the project.
#include "platform/Decimal.h"
#include <QtCore/QString>
#include <vector>

namespace zdb { class Transaction; }

// One row of the page: the six figures of columns 1 to 6.
struct ProKosZeile {
    QString Text;                 // "[pos] name", or the text of the sum row
    Decimal Bestellungen{0, 2};   // ordered amount, or billable value for billing by effort
    Decimal Istkosten{0, 2};
    Decimal Offen{0, 2};
    Decimal Gesamt{0, 2};         // Istkosten + Offen
    Decimal Marge{0, 2};          // Bestellungen - Gesamt
    Decimal Prozent{0, 2};        // margin in per cent of the orders, see ProKosStore::Prozent
};

struct ProKosZahlen {
    std::vector<ProKosZeile> Positionen;   // by position number
    ProKosZeile Summe;                     // "Summe exkl. Mwst."
};

class ProKosStore {
public:
    explicit ProKosStore(zdb::Transaction& tr);

    // The figures of a project. ProNr names its cost table, which is created when missing (with
    // anlegen; without, a missing table has no costs); a number that cannot name one throws
    // zdb::Error.
    ProKosZahlen Kostenstruktur(int ProNr, int ProId, bool anlegen = true);

    // Column 6: margin / orders x 100 to two decimals (half away from zero); 0 without orders;
    // 100 for a margin of 0 on orders that are not 0.
    static Decimal Prozent(const Decimal& bestellungen, const Decimal& marge);

private:
    zdb::Transaction& m_tr;
};
