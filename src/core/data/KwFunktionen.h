#pragma once
// Calendar weeks (ISO 8601: weeks begin on Monday, week 1 holds the year's first Thursday) and
// the target hours of a week. Pure functions; the time-recording data module feeds them from
// the database.
#include "platform/Decimal.h"
#include <QtCore/QDate>
#include <QtCore/QHash>
#include <functional>
#include <optional>
#include <vector>

namespace Kw {

// 52 or 53: a year has 53 weeks when 1 January is a Thursday, or a Wednesday in a leap year.
int AnzahlWochen(int Jahr);
// Monday of week KW of Jahr; week 53 of a 52-week year gives the Monday after its last week.
QDate StartDatum(int Jahr, int KW);
// Sunday of that week.
QDate EndDatum(int Jahr, int KW);
// The week of a date; Jahr receives the week's own year (1 Jan 2021 is week 53 of 2020,
// 30 Dec 2019 is week 1 of 2020).
int DatumToKw(const QDate& InDat, int& Jahr);

// What the target hours of a week depend on.
struct SollGrundlagen {
    // Hours of a full week on the day (the company's weekly hours); nullopt outside every period.
    std::function<std::optional<Decimal>(const QDate&)> wochenStunden;
    // Public holidays: key Feiertagskey(year or 0, month, day) -> half day.
    QHash<int, bool> feiertage;
    // Employment periods in the order they are looked through; an invalid date is open.
    struct Anstellung {
        QDate von, bis;
        Decimal prozent;
    };
    std::vector<Anstellung> anstellungen;

    static int Feiertagskey(int jahr, int monat, int tag) { return jahr * 10000 + monat * 100 + tag; }
    void addFeiertag(int jahr, int monat, int tag, bool halb) { feiertage.insert(Feiertagskey(jahr, monat, tag), halb); }
};

// Target hours of one week, Monday to Friday: the daily hours (weekly hours / 5, 10 outside every
// period) times the employment share of the first period containing the day (1 without one);
// nothing on a public holiday, half on a half-day holiday. Exact; rounded to hundredths.
Decimal SollStunden(int Jahr, int KW, const SollGrundlagen& g);

} // namespace Kw
