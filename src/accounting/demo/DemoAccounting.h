#pragma once
// The accounting part of the example firm, dated from the day it is made, written through the
// stores the windows use: the payment plans with their invoices (one of last year paid, one
// overdue with its first reminder, two of this year, one of them paid and one open and not yet
// due, planned terms in the coming months), an order of this year, the employees' birth dates,
// bank connections and wage data, the payroll runs of the last two months completed with their
// payslips and this month's run in check, and the shared folder's cost workbook of the year.
#include <QtCore/QDate>
#include <QtCore/QString>

class TDM1;
class TDBMab;

namespace DemoAccounting {

// The invoice numbers the demo gives (the tests find the invoices by them).
inline constexpr const char* kBezahltVorjahr = "24001-01";
inline constexpr const char* kUeberfaellig = "24001-02";
inline constexpr const char* kBezahlt = "24003-01";
inline constexpr const char* kOffen = "24003-02";

// Payment plans and invoices of the school project (24001) and the Aarehof (24003), planned
// terms of the pipe project (24002), and the Aarehof's order of this year.
void Debitoren(TDM1& dm, const QDate& heute);

// Birth dates, bank connections and wage data of the five employees; the runs of the two months
// before `heute`'s completed, `heute`'s month's run in check, not generated.
void Lohn(TDM1& dm, TDBMab& mab, const QDate& heute);

// "GKDaten/J<year>.xlsx" of the year of `heute` below the shared data folder, unless a workbook of
// that name is there already (whatever the case of its name). False with the reason in `fehler`
// when it cannot be written.
bool Kostenmappe(const QString& datenOrdner, const QDate& heute, QString* fehler);

} // namespace DemoAccounting
