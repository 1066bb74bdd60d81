#pragma once
// A half-open range of days [From, To): From is the first day that belongs to it, To the first
// day that no longer does. A month or a year as a statement's bounds:
//     WHERE LGN_DATUM >= ? AND LGN_DATUM < ?      bound to r.FromTime(), r.ToTime()
//     WHERE ZAP_IDATUM >= ? AND ZAP_IDATUM < ?    bound to r.From, r.To
// so that a timestamp on the last day at 14:30 lies inside, where "BETWEEN first AND last day"
// (the last day at 00:00) would leave it out.
#include <QtCore/QDate>
#include <QtCore/QDateTime>
#include <QtCore/QTime>

struct DateRange {
    QDate From;   // first day inside
    QDate To;     // first day outside

    // Month m (1..12) of a year: the 1st of the month up to the 1st of the next.
    static DateRange month(int year, int m)
    {
        const QDate first(year, m, 1);
        return {first, first.addMonths(1)};
    }
    // A calendar year: 1 January up to 1 January of the next year.
    static DateRange year(int year) { return {QDate(year, 1, 1), QDate(year + 1, 1, 1)}; }
    // The days from `first` to `last`, both included.
    static DateRange days(const QDate& first, const QDate& last) { return {first, last.addDays(1)}; }

    bool isValid() const { return From.isValid() && To.isValid() && From <= To; }
    // The last day inside (the day before To).
    QDate last() const { return To.addDays(-1); }
    qint64 dayCount() const { return From.daysTo(To); }

    // The bounds as timestamps at midnight, for TIMESTAMP columns.
    QDateTime FromTime() const { return QDateTime(From, QTime(0, 0)); }
    QDateTime ToTime() const { return QDateTime(To, QTime(0, 0)); }

    bool contains(const QDate& d) const { return d.isValid() && d >= From && d < To; }
    bool contains(const QDateTime& t) const { return t.isValid() && t >= FromTime() && t < ToTime(); }

    bool operator==(const DateRange& o) const { return From == o.From && To == o.To; }
};
