#pragma once
// What the part-time hour statement reads: the booked hours rows of the year cost tables whose
// whole calendar week lies in a period, for all employees, one department or one employee, with
// their project and the employee's name. Reads only: a year without cost table has no rows.
#include "platform/Decimal.h"
#include <QtCore/QDate>
#include <QtCore/QString>
#include <vector>

class TDM1;

struct StdAbrZeile {
    QDate Montag, Sonntag;
    int Kw = 0;
    QString Mitarbeiter, ProNr, Projekt, Taetigkeit;
    Decimal Stunden{0, 2};
};

class StdAbrStore {
public:
    explicit StdAbrStore(TDM1& dm);

    // The rows of the period, week by week (ISO 8601), year table by year table: a row is taken
    // when its week's Monday is not before `von` and its Sunday not after `bis`, so that the week
    // over New Year counts when the period holds it whole. MaTyp 0 all, 1 the department with key
    // MaTypId, 2 the personnel number MaTypId.
    std::vector<StdAbrZeile> Zeilen(const QDate& von, const QDate& bis, int MaTyp, const QString& MaTypId);

    // The statement's scope as text: "allen Mitarbeiter", "Gruppe " + name, or the employee's
    // name; empty when the department or employee is not found.
    QString BereichText(int MaTyp, const QString& MaTypId);

    // The week as the statement shows it: "29.12 - 04.01.2026".
    static QString WochenText(const QDate& montag, const QDate& sonntag);

private:
    TDM1& m_dm;
};
