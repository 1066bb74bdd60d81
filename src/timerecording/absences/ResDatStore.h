#pragma once
// What the absence planner reads and writes: the departments and their active employees, the
// colours of the absence types, the holidays of a month, and the absences that overlap a month
// (in the staff module's dataset IBQAbs). A write sets only the columns that changed and finds
// its row by the old values, so that a change or delete by another workstation is told, not
// overwritten.
#include "core/data/DM1.h"
#include <QtCore/QDateTime>
#include <QtGui/QColor>
#include <array>
#include <vector>

struct ResMitarbeiter {
    int mabId = 0;
    QString name;
};

struct Absenz {
    int id = 0;
    int mabId = 0;
    int typ = 0;
    QString titel, text;
    QDateTime start, ende;
};

namespace ResDatStore {

inline const QString kAlleAbteilungen = "* Alle Abteilungen";

// Names of the departments that have at least one employee, by name.
QStringList Abteilungen();
// The active employees of a department (by its name), or of all with kAlleAbteilungen; by name.
std::vector<ResMitarbeiter> Mitarbeiter(const QString& abteilung);
// The colour of each absence type 0 to 20 (black for a type without a row).
std::array<QColor, 21> Farben();
// The colour of an absence type from a table; types outside 0 to 20 are grey.
QColor Farbe(const std::array<QColor, 21>& farben, int typ);
// The holiday colour: that of type 5, blue when the row is missing.
QColor FeiertagsFarbe();
// The absence types offered by the editor (below 11), by number.
std::vector<std::pair<int, QString>> Typen();

// Reads the absences that overlap the month (also those that span it) into DBMab->IBQAbs.
void LadeMonat(int jahr, int monat);
// The rows of DBMab->IBQAbs.
std::vector<Absenz> Absenzen();

// The message for an absence that cannot be stored as given (end before start); empty when fine.
QString Pruefen(const Absenz& a);
// A new absence; its key in *id.
TDM1::SaveResult Neu(const Absenz& a, int* id = nullptr);
// Writes what differs from the loaded row of a.id.
TDM1::SaveResult Aendern(const Absenz& a);
TDM1::SaveResult Loeschen(int id);

} // namespace ResDatStore
