/*
 * Works out a payslip in decimals: LiesSaetze fetches the rates, AlterAm picks the age rule, and
 * Berechne forms gross, base amounts, deductions and net wage from them. Berechne does no range
 * check; a caller has to ask Ausserhalb separately. Only LiesSaetze reads settings, the other
 * results depend on the arguments alone.
 */
#include "accounting/payroll/LohnRechnung.h"
#include "core/data/Settings.h"
#include "platform/ValueKind.h"

namespace Lohn {

namespace {

Decimal geld(const Decimal& d) { return d.rescaled(2); }

// base x rate % -> the deduction, rounded to 0.01; nothing on a zero rate or a base of 0 or less.
Decimal abzug(const Decimal& basis, const Decimal& satz)
{
    if (satz.isZero() || basis <= Decimal(0, 2)) return Decimal(0, 2);
    // A base of 5000.00 at 5.300 % gives 26500 / 100 = 265.00.
    return (basis * satz).dividedBy(Decimal::fromInt(100), 2);
}

bool istSatz(const Decimal& d) { return d >= Decimal(0, 3) && d <= Decimal::fromInt(100); }

QString satzText(const Decimal& d) { return ValueKind::numberText(d.rescaled(3), 3) + " %"; }

// A missing setting leaves ok false, just like unreadable text, so both get the second message; a
// number outside 0 to 100 has ok true and gets the first.
std::optional<Decimal> satz(int nr, QString* fehler)
{
    bool ok = false;
    const Decimal d = Settings::rowExists(nr) ? Decimal::parse(Settings::text(nr).trimmed(), &ok) : Decimal();
    if (ok && istSatz(d)) return d.rescaled(3);
    if (fehler) {
        const QString was = nr == 22 ? "AHV / IV / EO" : "ALV";
        *fehler = ok ? QString("Die Einstellung %1 (Satz %2) ist %3: erlaubt sind 0 bis 100 %.\n"
                               "Bitte in den Systemeinstellungen den Satz in Prozent berichtigen; "
                               "bis dahin werden keine Abzüge berechnet.")
                           .arg(nr)
                           .arg(was, satzText(d))
                     : QString("Die Einstellung %1 (Satz %2) fehlt oder ist keine Zahl.\n"
                               "Bitte in den Systemeinstellungen den Satz in Prozent eintragen; "
                               "ohne ihn werden keine Abzüge berechnet.")
                           .arg(nr)
                           .arg(was);
    }
    return std::nullopt;
}

} // namespace

std::optional<Alter> AlterAm(const QDate& geburt, const QDate& stichtag)
{
    if (!geburt.isValid()) return std::nullopt;
    const int j = stichtag.year(), gj = geburt.year();
    // The day of the month plays no part. Born in June 1960: June 2025 is still Normal, July 2025
    // is Rentner. Born in 2007: Jung through December 2024, Normal from January 2025.
    if (j > gj + 65 || (j == gj + 65 && stichtag.month() > geburt.month())) return Alter::Rentner;
    if (j < gj + 18) return Alter::Jung;
    return Alter::Normal;
}

QString OhneGeburtsdatumText(const QString& name)
{
    return QString("Für <%1> ist kein Geburtsdatum erfasst: ohne Geburtsdatum werden keine Abzüge berechnet und "
                   "keine Lohnabrechnung generiert. Bitte das Geburtsdatum im Mitarbeiterfenster eintragen.")
        .arg(name.left(60));
}

std::optional<Saetze> LiesSaetze(QString* fehler)
{
    const std::optional<Decimal> ahv = satz(22, fehler);
    if (!ahv) return std::nullopt;
    const std::optional<Decimal> alv = satz(23, fehler);
    if (!alv) return std::nullopt;
    Saetze s;
    s.ahv = *ahv;
    s.alv = *alv;
    s.freigrenze = Settings::toDecimal(21, Decimal(0, 2)).rescaled(2);
    return s;
}

Ergebnis Berechne(const Eingabe& e, Alter alter, const Saetze& s)
{
    Ergebnis r;
    r.monatsLohn = e.stdMon ? geld(e.stunden * e.stdAnsatz) : geld(e.monatsLohn);
    r.brutto = r.monatsLohn + geld(e.pSpesen) + geld(e.kZulagen) + geld(e.zul1) + geld(e.zul2);
    // The base leaves out child allowances and unticked allowances, though the gross has them.
    // Wage 5000, flat expenses 200, child allowance 250 and a ticked allowance of 100 give a gross
    // of 5550 but a base of 5300.
    Decimal w = r.monatsLohn + geld(e.pSpesen);
    if (e.zul1A) w += geld(e.zul1);
    if (e.zul2A) w += geld(e.zul2);
    const Decimal null(0, 2);
    switch (alter) {
    case Alter::Rentner: {
        // With a limit of 1000 a base of 1200 leaves 200, and a base of 900 leaves 0 instead of a
        // negative amount. The NBU base keeps the full wage.
        const Decimal rest = w - s.freigrenze.rescaled(2);
        r.ansAhv = rest > null ? rest : null;
        r.ansAlv = null;
        r.ansKtg = null;
        r.ansNbu = w;
        break;
    }
    case Alter::Jung:
        r.ansAhv = null;
        r.ansAlv = null;
        r.ansKtg = w;
        r.ansNbu = w;
        break;
    case Alter::Normal:
        r.ansAhv = r.ansAlv = r.ansKtg = r.ansNbu = w;
        break;
    }
    r.abzAhv = abzug(r.ansAhv, s.ahv);
    r.abzAlv = abzug(r.ansAlv, s.alv);
    r.abzKtg = abzug(r.ansKtg, e.abzPKtg);
    r.abzNbu = abzug(r.ansNbu, e.abzPNbu);
    r.abzuege = r.abzAhv + r.abzAlv + r.abzKtg + r.abzNbu + geld(e.abzBPk) + geld(e.abz1) + geld(e.abz2);
    // Individual expenses are added after the deductions, so they raise neither the gross nor a
    // base amount.
    r.nettoRoh = r.brutto - r.abzuege + geld(e.spesen);
    r.netto = Runde05(r.nettoRoh);
    return r;
}

QStringList Ausserhalb(const Eingabe& e)
{
    QStringList l;
    const Decimal null(0, 2);
    const auto betrag = [&](const char* was, const Decimal& d) {
        if (d < null) l << QString("%1 %2: kann nicht negativ sein").arg(was, ValueKind::amountText(d, 2));
    };
    // Just the figures Berechne will use are checked: a leftover monthly wage of an hourly
    // employee is not reported.
    if (e.stdMon) {
        betrag("Stunden", e.stunden);
        betrag("Stundenlohn", e.stdAnsatz);
    } else {
        betrag("Monatslohn", e.monatsLohn);
    }
    betrag("Zulage 1", e.zul1);
    betrag("Zulage 2", e.zul2);
    betrag("Pauschalspesen", e.pSpesen);
    betrag("Kinderzulagen", e.kZulagen);
    for (const auto& [was, d] : {std::pair{"Satz Krankentaggeld", e.abzPKtg}, {"Satz Unfallversicherung (NBU)", e.abzPNbu}})
        if (!istSatz(d)) l << QString("%1 %2: erlaubt sind 0 bis 100 %").arg(was, satzText(d));
    return l;
}

// 1234.52 becomes 1234.50 and 1234.53 becomes 1234.55.
Decimal Runde05(const Decimal& x) { return x.rescaled(2).roundedTo(Decimal(5, 2)).rescaled(2); }

} // namespace Lohn
