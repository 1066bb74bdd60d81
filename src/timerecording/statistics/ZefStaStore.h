#pragma once
// The figures of the hours statistics: for one year and one employee scope, the booked hours and
// their internal costs month by month, split between the overhead positions of the internal
// project (project key 0), hours booked without a position, and the customer projects. Read from
// the hours rows of the year's cost table in one grouped statement; a year without its cost table
// has no figures (nothing is created for looking).
#include "platform/Decimal.h"
#include "platform/db/Database.h"
#include <QtCore/QString>
#include <array>
#include <vector>

struct ZefStaPosition {
    QString Pos;            // "000" for hours without a position, else PPO_POS
    QString Bezeichnung;
};

// The calendar weeks counted in one month: a week that spans two months counts in the earlier.
struct ZefStaWochen {
    int Von = 0;
    int Bis = 0;
};

using ZefStaMonate = std::array<Decimal, 12>;

struct ZefStatistik {
    int Jahr = 0;
    bool TabelleFehlt = false;               // the year has no cost table
    std::vector<ZefStaPosition> Positionen;  // the overhead rows, "000" first
    std::vector<ZefStaMonate> GkStunden;     // hours per overhead row and month
    ZefStaMonate KundenStunden{};            // hours on customer projects
    ZefStaMonate GkKosten{};                 // internal costs of the overhead hours
    ZefStaMonate KundenKosten{};             // internal costs of the customer-project hours

    int AnzGkPos() const { return int(Positionen.size()); }
    Decimal GkSumme(int monat) const;        // all overhead rows of a month
    // A year's figures before anything is read: every row and month zero.
    static ZefStatistik Leer(int jahr, const std::vector<ZefStaPosition>& positionen);
};

class ZefStaStore {
public:
    explicit ZefStaStore(zdb::Transaction& tr) : m_tr(tr) {}

    // "000" ("Nicht zugeordnete Position") followed by the positions of the internal project by
    // their key.
    std::vector<ZefStaPosition> GkPositionen();

    // The weeks of each month of a year (ISO 8601 weeks): January from week 1; each further
    // month from the week after the previous month's last; a month ends with the week of its
    // last day, and December with week 53 when its last days lie in week 1 of the next year.
    static std::array<ZefStaWochen, 12> Wochenbereiche(int jahr);

    // The figures of a year for a scope (0 all, 1 the department with key `schluessel`, 2 the
    // employee with personnel number `schluessel`); a key that matches nothing gives none.
    ZefStatistik Rechne(int jahr, const std::vector<ZefStaPosition>& positionen, int maTyp, const QString& schluessel);

    // "Statistik Zeiterfassung" and the scope: " alle Mitarbeiter", " Mitarbeitergruppe " + name,
    // " Mitarbeiter " + name ("*unbekannt" for a key that matches nothing).
    QString Titel(int maTyp, const QString& schluessel);

    // Productivity in per cent with two decimals: kunden / total x 100, rounded half away from
    // zero; 0 when total is not above 0.
    static Decimal Prozent(const Decimal& kunden, const Decimal& total);

private:
    zdb::Transaction& m_tr;
};
