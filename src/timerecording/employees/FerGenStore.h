#pragma once
// The arithmetic of the holiday entitlement calculator and the employment periods it starts
// from: a year split into the employee's periods, each with the firm's average weekly hours,
// the employment level and its days, and the entitlement in hours and in days. Exact: hours in
// hundredths, rounded half away from zero where they are shown.
#include "platform/Decimal.h"
#include <QtCore/QDate>
#include <optional>
#include <vector>

namespace FerGen {

// Hours of a day where no period of the firm's weekly hours covers it: 200, so that the average
// weekly hours and the entitlement in days show that the weekly hours are missing.
constexpr qint64 kStundenOhneWochenzeit = 200;

struct Periode {
    Decimal wochenStunden;   // average weekly hours of the firm over the period, two decimals
    Decimal prozent;         // employment level
    QDate von, bis;          // within the year
};

// The employment periods of the personnel number that overlap the year, cut to it, in order of
// their start (an open end runs to the year's end); at most `hoechstens`, *mehr tells whether
// there were more.
std::vector<Periode> Perioden(const QString& perNr, int jahr, int hoechstens, bool* mehr);

// The firm's weekly hours averaged over the days from..to: the mean of a day's hours (weekly
// hours / 5 of the period covering it) times 5, to two decimals.
Decimal WochenStunden(const QDate& von, const QDate& bis);

struct Anspruch {
    int tage;                // days of the period
    Decimal stunden;         // entitlement in hours, two decimals
    Decimal tageAnspruch;    // entitlement in days, two decimals
};
// The entitlement of one period: weeks x weekly hours x level/100 x days / days of the year.
// The days are end - start + 1 within the start's year (an end after it counts as its last
// day); nullopt when the dates cannot be used
// (missing, the end before the start) or the weekly hours are 0.
std::optional<Anspruch> Rechne(int wochen, const Decimal& wochenStunden, const Decimal& prozent, const QDate& von,
                               const QDate& bis);

}  // namespace FerGen
