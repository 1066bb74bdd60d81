#pragma once
// The payroll's arithmetic, without widgets or database: the age rules of the Swiss social
// insurances, the four base amounts, the deductions and the net wage. The wage page shows it
// for today, the generation of a run works it out for the run's month; both use this one code.
// Every deduction is rounded to 0.01 (half away from zero) where it is computed, totals add the
// rounded lines, and the net wage is rounded to 0.05, so that a printed payslip adds up.
#include "platform/Decimal.h"
#include <QtCore/QDate>
#include <QtCore/QString>
#include <QtCore/QStringList>
#include <optional>

namespace Lohn {

// What the wage data says (a wage row or the fields of the wage page).
struct Eingabe {
    bool stdMon = false;                 // paid by the hour
    Decimal stunden{0, 2}, stdAnsatz{0, 2};
    Decimal monatsLohn{0, 2};            // ignored when paid by the hour
    Decimal zul1{0, 2}, zul2{0, 2};
    bool zul1A = false, zul2A = false;   // allowance subject to AHV
    Decimal pSpesen{0, 2}, kZulagen{0, 2}, spesen{0, 2};
    Decimal abzPKtg{0, 3}, abzPNbu{0, 3};
    Decimal abzBPk{0, 2}, abz1{0, 2}, abz2{0, 2};
};

enum class Alter { Normal, Jung, Rentner };

// Age rules for the month of `stichtag`: young up to the year of the 18th birthday, pensioner
// from the month after the month of the 65th birthday. Without a birth date no rule applies
// (nullopt): the wage page works out no deductions and a run is not generated, rather than
// reckoning the employee a pensioner with a wrong net wage.
std::optional<Alter> AlterAm(const QDate& geburt, const QDate& stichtag);
// What the wage page says in its red line when the birth date is missing.
QString OhneGeburtsdatumText(const QString& name);

// The two rates of the installation (settings 22 and 23) and the pensioners' exemption limit
// (setting 21, 0 when missing or not a number).
struct Saetze {
    Decimal ahv{0, 3}, alv{0, 3}, freigrenze{0, 2};
};
// Reads the settings; a missing or unreadable 22 or 23 gives no rates and, in `fehler`, a
// message naming the setting.
std::optional<Saetze> LiesSaetze(QString* fehler = nullptr);

struct Ergebnis {
    Decimal monatsLohn{0, 2};
    Decimal brutto{0, 2};
    Decimal ansAhv{0, 2}, ansAlv{0, 2}, ansKtg{0, 2}, ansNbu{0, 2};
    Decimal abzAhv{0, 2}, abzAlv{0, 2}, abzKtg{0, 2}, abzNbu{0, 2};
    Decimal abzuege{0, 2};
    Decimal nettoRoh{0, 2};              // gross + individual expenses - deductions
    Decimal netto{0, 2};                 // nettoRoh rounded to 0.05
};

Ergebnis Berechne(const Eingabe& e, Alter alter, const Saetze& s);

// The figures of wage data that no payslip may be computed from, each as "<what> <value>: <why>":
// a rate outside 0 to 100 %, a negative monthly wage (paid by the month), hours or hourly wage
// (paid by the hour), allowance, flat-rate expenses or child allowance. Empty when all are fine.
QStringList Ausserhalb(const Eingabe& e);

// Rounded to 0.05, half away from zero.
Decimal Runde05(const Decimal& x);

} // namespace Lohn
