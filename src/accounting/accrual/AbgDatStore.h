#pragma once
// What the services accrual reads: per open project billed by effort, what was invoiced up to
// the end of a year and what it cost (booked hours at the booked rate and paid external costs),
// and the projects invoiced ahead of that cost. Reads only; makes no table.
#include "platform/Decimal.h"
#include <QtCore/QList>
#include <QtCore/QString>
#include <vector>

class TDM1;
class TDBPro;

struct AbgZeile {
    int ProId = 0;
    QString Kunde, ProNr, Bezeichnung;
    Decimal V{0, 2};   // invoiced
    Decimal K{0, 2};   // cost
    Decimal Abgrenzung() const { return V - K; }
};

class AbgDatStore {
public:
    explicit AbgDatStore(TDBPro& pro);

    // The projects of year `jahr` whose invoices exceed their cost; with `nurJahr` only the
    // invoices, hours and external costs of that year count, else also all earlier ones.
    std::vector<AbgZeile> Liste(int jahr, bool nurJahr);

    // The years the year box offers: from the first year of the time tables (setting 60, 2016
    // when empty) to `heute`'s year; a first year that is not a year or lies after the current
    // one counts as the current year.
    static QList<int> Jahre(int heute);

private:
    TDBPro& m_pro;
};
