#pragma once
// The accounting part of the example firm, dated from the day it is made, written through the
// stores the windows use: a year of business up to that day (the Aarehof billed by effort month
// by month and paid, one overdue invoice of the school project with its first reminder, one
// invoice still open and not yet due, planned terms in the coming months), an order of this
// year, the employees' birth dates, bank connections and wage data, one payroll run per month
// and the shared folder's cost workbooks. Nothing is dated after the day the demo is made, and
// no invoice, payment or run on a weekend or a public holiday of the firm's calendar.
#include <QtCore/QDate>
#include <QtCore/QSet>
#include <QtCore/QString>
#include <utility>
#include <vector>

class TDM1;
class TDBMab;

namespace DemoAccounting {

// The invoice numbers the demo gives to the invoices that are there whatever the day.
inline constexpr const char* kBezahltVorjahr = "24001-01";
inline constexpr const char* kUeberfaellig = "24001-02";
inline constexpr const char* kBezahlt = "24003-01";

// The firm's working days: Monday to Friday, without the public holidays of its calendar
// (FETDATEN: those of every year and those of one year).
class Kalender {
public:
    explicit Kalender(TDM1& dm);
    bool Feiertag(const QDate& d) const;
    bool Werktag(const QDate& d) const;
    // The last working day on or before `d`.
    QDate WerktagBis(const QDate& d) const;
    // The first working day on or after `d`.
    QDate WerktagAb(const QDate& d) const;

private:
    QSet<QDate> m_tage;
    QSet<int> m_jedesJahr;   // month * 100 + day
};

// The first month of the demo's year of business: the same month a year before `heute`.
QDate ErsterMonat(const QDate& heute);

// The month whose payroll run is in check on `heute`: this month, or the month before when no
// working day of this month has come yet (New Year's Day); its run is dated on that month's
// last working day up to `heute`, not after the 25th for the month before.
std::pair<QDate, QDate> MonatInPruefung(const Kalender& kal, const QDate& heute);

// The payday of a completed month: the 25th, or the last working day before it.
QDate Zahltag(const Kalender& kal, const QDate& monat);

// Payment plans and invoices of the school project (24001) and the Aarehof (24003), planned
// terms of the pipe project (24002), and the Aarehof's order of this year.
void Debitoren(TDM1& dm, const Kalender& kal, const QDate& heute);

// Birth dates, bank connections and wage data of the five employees.
void Lohndaten(TDM1& dm, TDBMab& mab, const QDate& heute);

// A payroll run of `monat` dated `datum`, named after its month; generated and completed when
// `abschliessen`, else left in check and not generated. Returns its key.
int Lohnlauf(TDM1& dm, TDBMab& mab, const QDate& monat, const QDate& datum, bool abschliessen);

// "GKDaten/J<year>.xlsx" of the year of `heute` below the shared data folder, unless a workbook of
// that name is there already (whatever the case of its name); the months before `ersterMonat`
// carry no costs (the firm did not exist for the demo then). False with the reason in `fehler`
// when it cannot be written.
bool Kostenmappe(const QString& datenOrdner, const QDate& heute, QString* fehler, const QDate& ersterMonat = {});

} // namespace DemoAccounting
