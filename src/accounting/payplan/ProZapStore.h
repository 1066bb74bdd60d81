#pragma once
// The SQL of the payment plan, without widgets: a project's entries as a dataset whose rows are
// saved by their keys (only the cells the user changed, found by their old values), the project
// details an invoice needs, the check that an invoice number is free, and deleting an entry
// together with its invoice positions.
#include "platform/Decimal.h"
#include <QtCore/QDate>
#include <QtCore/QString>

namespace zdb { class DataSet; class Transaction; }

class ProZapStore {
public:
    explicit ProZapStore(zdb::Transaction& tr);

    // The entries of a project by plan date (NULLS LAST, then key), written to ZAPDATEN by key;
    // new rows take the highest key + 1 (above the keys of rows not stored yet).
    void RichteEin(zdb::DataSet& ds, int proId);

    // What the invoice workflow and the overdue colouring read of the project.
    struct Projekt {
        bool gefunden = false;
        bool rechAdresse = false;   // PRO_RECKONID or PRO_RECKOPID set
        bool zfristGesetzt = false; // PRO_ZFRIST not empty
        int zfrist = 0;             // payment term in days
        int zamId = 0;              // billing mode
    };
    Projekt LeseProjekt(int proId);

    // Whether an entry (of any project) other than ausserZapId carries this invoice number.
    // An empty number is no number and is never taken.
    bool NummerVergeben(const QString& nr, int ausserZapId = 0);

    // Deletes the entry and its invoice positions; false when the entry was gone already. Runs
    // in the caller's save unit.
    bool Loesche(int zapId);

private:
    zdb::Transaction& m_tr;
};
