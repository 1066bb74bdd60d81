#pragma once
// What the print of the employee window reads: the departments and employees to choose from,
// the master data of the employees with their employment periods, and the cost centres.
#include "platform/Decimal.h"
#include <QtCore/QDate>
#include <QtCore/QString>
#include <QtCore/QStringList>
#include <optional>
#include <vector>

namespace MabDruckStore {

struct Eintrag {
    int id;
    QString name;
};
int AnzahlKostenstellen();
// Departments that have at least one employee, by name.
std::vector<Eintrag> Abteilungen();
// The employees of a department (0: of every department, or of none), by name; with nurAktive
// only those with MAB_AKTIV "1".
std::vector<Eintrag> Mitarbeiter(int grpId, bool nurAktive);

struct Blatt {
    int id = 0;
    QString abteilung, name, personalNr, anstellung, email, tel, zeiterfassungTyp;
    bool aktiv = false;
    QDate eintritt, austritt, startZef, geburt;
    std::optional<Decimal> stundensatz;
    QString anrede, beruf, strasse, plz, ort, privTel, natel, zivilstand, ahv, kk, nation, ktRef, bewilligung;
    QString bank, bankStr, bankOrt, bankKonto, bankIban;
    QStringList perioden;   // "100 % vom 01.01.2020 bis 31.12.2020", by start
};
// Every employee of an existing department with its lookups and periods, ordered by department
// and name.
std::vector<Blatt> Blaetter();

struct Kostenstelle {
    QString nummer, name, leiter;
};
// All cost centres by number.
std::vector<Kostenstelle> Kostenstellen();

// A date as the prints show it; empty for none.
QString Datum(const QDate& d);

}  // namespace MabDruckStore
