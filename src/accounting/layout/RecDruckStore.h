#pragma once
// The SQL of the invoice renderer and its print dialogs: an invoice with everything its template
// fields show, its positions, and the two things the print dialogs write to the entry (the VAT
// rate and the date of a reminder), each so that another workstation's change is not overwritten
// unknowingly.
#include "accounting/layout/RecDaten.h"
#include <optional>

namespace zdb { class Transaction; }

class RecDruckStore {
public:
    explicit RecDruckStore(zdb::Transaction& tr);

    // The entry, its project, invoice address, customer and responsible employee, the firm's
    // settings 10 to 18, and the positions. An entry that does not exist gives Vorhanden false.
    RecDaten Laden(int zapId);
    std::vector<RecPosition> Positionen(int zapId);

    // The values the dialogs show on activation; nullopt when the entry does not exist.
    struct Stand {
        Decimal MwStSatz{0, 2};
        QDate MDatum[3];
    };
    std::optional<Stand> LeseStand(int zapId);

    // Writes the rate when it is still stored as `alt` (as read). Throws zdb::Error RowMissing
    // when the entry is gone, a conflict error when another workstation changed the rate.
    void SpeichereMwStSatz(int zapId, const Decimal& alt, const Decimal& neu);
    // Writes `datum` as the date of reminder level 1 to 3 unless the entry has one; returns the
    // date the entry holds afterwards (the first one stays). Throws RowMissing when it is gone.
    QDate StempleMahnung(int zapId, int stufe, const QDate& datum);

    // Dates in the template fields: the short date of the format settings with four-digit years.
    static QString Datum(const QDate& d);

private:
    zdb::Transaction& m_tr;
};
