#pragma once
// The part-time hour statement on paper: landscape, period and employees in the page head, one
// line per hours row, "Zwischentotal:" with the running total at the foot of every full page and
// "Schlusstotal:" with the statement's sum on the last.
#include "timerecording/parttime/StdAbrStore.h"

void DruckeStundenabrechnung(const QString& Zeitbereich, const QString& Mitarbeiter, const StdAbrListe& Zeilen,
                             const Decimal& Summe);
