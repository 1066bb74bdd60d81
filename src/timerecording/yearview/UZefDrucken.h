#pragma once
// The print of the year overview: the year list of one employee's weeks with the overtime paid
// out ("Zeiterfassung Jahresbericht").
#include <QtCore/QString>

// The year list: every week of the year with target and actual hours, payout, flextime and
// holiday balances (in days when `tage`), status and check; the overtime paid out is summed and
// carried from page to page.
void DruckeJahresliste(int Jahr, const QString& Name, const QString& PerNr, bool tage);
