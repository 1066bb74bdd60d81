#pragma once
// What the list of unbilled services reads: the projects billed by effort with their invoiced
// (VE), planned (VP) and delivered (BE) amounts, those whose delivered work exceeds the invoices
// by more than 100. Reads only; makes no table. Works in the transaction it is given: the window
// reads on an attachment of its own in a worker thread.
#include "platform/Decimal.h"
#include <QtCore/QString>
#include <vector>

namespace zdb { class Transaction; }

struct WiaZeile {
    int ProId = 0;
    QString Kunde, ProNr, Bezeichnung;
    Decimal VE{0, 2}, VP{0, 2}, BE{0, 2};
    Decimal Delta() const { return VE - BE; }
};

class WiaDatStore {
public:
    explicit WiaDatStore(zdb::Transaction& tr);

    // With `nurOffene` only open projects; ordered by customer with `nachKunde`, else by number.
    std::vector<WiaZeile> Liste(bool nurOffene, bool nachKunde);

private:
    zdb::Transaction& m_tr;
};
