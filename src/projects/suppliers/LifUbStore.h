#pragma once
// The data side of the supplier services list: every external cost entry bought from a supplier
// company in a period, with its project, customer and supplier. Reads only; no widget code.
#include "platform/Decimal.h"
#include <QtCore/QDate>
#include <QtCore/QString>
#include <vector>

namespace zdb { class Transaction; }

struct LifUbEintrag {
    int HwkId = 0;
    QString Lieferant;        // firm, name addition, postcode and town, separated by single blanks
    QString ProNummer;
    QString Kunde;            // firm + " " + name addition
    QString Bezeichnung;
    QDate Datum;
    QString Text;
    Decimal Betrag{0, 2};
};

class LifUbStore {
public:
    explicit LifUbStore(zdb::Transaction& tr);

    // The entries dated from `von` to `bis` (both included) whose supplier, project and customer
    // exist, by supplier firm, name addition, postcode and project number.
    std::vector<LifUbEintrag> Eintraege(const QDate& von, const QDate& bis);

private:
    zdb::Transaction& m_tr;
};
