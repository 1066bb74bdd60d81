#pragma once
// Firm-scale absences for the planner's benchmark and its screenshot: 12 departments, the staff
// (the first 60 in "Abteilung 01"), one or two absences a month per employee over the years up to
// this one (some overlapping, some in the background), and eight every-year holidays.
#include "platform/db/Database.h"
#include <QtCore/QDate>
#include <QtCore/QRandomGenerator>

// Departments, staff and their absences of `jahre` years up to this one, and the holidays.
// Department 1 ("Abteilung 01") holds 60 employees, the others share the rest.
inline qint64 FuelleAbsenzen(zdb::Database& db, int staff, int jahre)
{
    QRandomGenerator zufall(4711);
    zdb::Transaction tr(db);
    for (int g = 1; g <= 12; ++g)
        zdb::execute(tr, "INSERT INTO GRPDATEN (GRP_ID, GRP_NAME) VALUES (?, ?)", {g, QString("Abteilung %1").arg(g, 2, 10, QChar('0'))});
    zdb::Query mab(tr, "INSERT INTO MABDATEN (MAB_ID, MAB_NAME, MAB_GRPID, MAB_AKTIV, MAB_PERNR) VALUES (?, ?, ?, '1', ?)");
    for (int m = 1; m <= staff; ++m) {
        const int grp = m <= 60 ? 1 : 2 + (m - 61) % 11;
        mab.bind(0, m).bind(1, QString("Mitarbeiter %1").arg(m, 3, 10, QChar('0'))).bind(2, grp)
            .bind(3, QString("P%1").arg(m, 4, 10, QChar('0'))).exec();
    }
    zdb::Query abs(tr, "INSERT INTO ABSDATEN (ABS_ID, ABS_MABID, ABS_TYP, ABS_TITEL, ABS_TEXT, ABS_START, ABS_ENDE) "
                       "VALUES (?, ?, ?, ?, ?, ?, ?)");
    const char* titel[] = {"Ferien", "Krankheit", "Unfall", "Militär", "Weiterbildung", "Feiertag", "Kompensation",
                           "Urlaub unbezahlt", "Diverses"};
    const int bis = QDate::currentDate().year();
    qint64 id = 0;
    for (int m = 1; m <= staff; ++m)
        for (int j = bis - jahre + 1; j <= bis; ++j)
            for (int k = 0; k < 12; ++k) {
                // One absence a month, starting somewhere in it; in every fourth month a second one
                // that overlaps it.
                const QDate start = QDate(j, k + 1, 1).addDays(zufall.bounded(25));
                const int typ = k % 5 == 4 ? 11 : int(zufall.bounded(9));
                const int tage = typ == 0 ? 5 + int(zufall.bounded(10)) : int(zufall.bounded(4));
                abs.bind(0, ++id).bind(1, m).bind(2, typ).bind(3, QString(typ < 9 ? titel[typ] : "Hintergrund"))
                    .bind(4, QString()).bind(5, QDateTime(start, QTime(8, 0)))
                    .bind(6, QDateTime(start.addDays(tage), QTime(17, 0))).exec();
                if (k % 4 == 1)
                    abs.bind(0, ++id).bind(1, m).bind(2, 4).bind(3, QString(titel[4])).bind(4, QString("Kurs"))
                        .bind(5, QDateTime(start.addDays(1), QTime(8, 0)))
                        .bind(6, QDateTime(start.addDays(3), QTime(17, 0))).exec();
            }
    for (int t = 0; t < 8; ++t)
        zdb::execute(tr, "INSERT INTO FETDATEN (FET_ID, FET_BEZEICHNUNG, FET_TAG, FET_MONAT, FET_JAHR, FET_TYP, FET_HALBTAG) "
                         "VALUES (?, ?, ?, ?, 0, 0, FALSE)",
                     {t + 1, QString("Feiertag %1").arg(t + 1), 1 + t * 3, 1 + t});
    tr.commit();
    return id;
}

