#pragma once
// The resource plan of one month on landscape pages: one row per employee (ten to a page), one
// column per day in the planner's day colours, the absences as bars in their type's colour and a
// legend of all absence types. Bars of one row that overlap go into lanes, as many as the
// greatest overlap, so that no two overlapping bars share one; a bar that overlaps none keeps the
// middle of the row. Background absences (types above 10) fill their days over the whole row.
#include <QtCore/QString>
#include <QtGui/QColor>
#include <vector>

struct ResBalken {
    int erster = 0, letzter = 0;   // days of the month, 1-based
    QColor farbe;
    bool hintergrund = false;
};

struct ResZeile {
    QString caption;
    std::vector<ResBalken> balken;   // in the planner's order
};

struct ResPlan {
    std::vector<ResZeile> zeilen;
    QColor werktag, samstag, sonntag, kopf;
};

// Lanes of the bars of one row (background ones get 0, as do bars that overlap no other) and
// the number of lanes of the row (0 or 1: no lanes).
std::vector<int> ResSpuren(const std::vector<ResBalken>& balken, int* anzahl);

// Prints the plan of the open planner window (ResDatDlg).
void ResDrucken(int Jahr, int Monat, int AnzRes, const QString& Titel);
void ResDrucken(const ResPlan& plan, int Jahr, int Monat, const QString& Titel);
