#pragma once
// The yearly cost workbook: the costs the database does not know (insurances, taxes, rent, IT,
// advertising, bookkeeping), kept by the office in "GKDaten/J<year>.xlsx" of the shared data
// folder, or "J<year><department>.xlsx" for one department. The business figures read its sheet
// "Summe": for each month the first column of the month's pair before the month has begun, the
// second once it has (January C/D, ..., December Y/Z), in the rows below.
//
// The file is found by listing the folder and comparing every entry's name with the one sought,
// without regard to case: no path is ever built from a department's name, and a name that holds
// a path separator or ".." reads nothing. A cell that holds text, an error or a formula without a
// stored result counts as 0 and is named ("Summe!D11"), so that the user knows which figures lack
// it; a workbook that cannot be read is named with its reason.
#include "platform/Decimal.h"
#include <QtCore/QDateTime>
#include <QtCore/QString>
#include <QtCore/QStringList>
#include <array>

struct KostenMappe {
    enum class Stand {
        NichtGesucht,   // no workbook belongs to the filter (a customer or one employee chosen)
        Gelesen,        // read (perhaps with cells counted as 0, named in `meldung`)
        Fehlt,          // sought, but the folder or the file is not there
        Fehler,         // sought and found, but it cannot be read; or the name is refused
    };
    Stand stand = Stand::NichtGesucht;
    QString datei;      // the name sought ("J2025.xlsx"), or the file's name as found
    QString meldung;    // what the user is told; empty when there is nothing to tell

    // Rows of the sheet that the figures take (0-based, the spreadsheet row is one higher).
    enum Zeile {
        PK = 3, AHV = 4, ALV = 5, NBU = 6, KTG = 7, AndereVers = 8,
        Sachvers = 10, Steuern = 12, MwSt = 13, Miete = 15, Telefon = 16, Strom = 17,
        EDV = 18, Werbung = 19, Buchhaltung = 20, Diverse = 21,
        kZeilen = 22
    };

    bool gelesen() const { return stand == Stand::Gelesen; }
    // Sought but not (wholly) read: the figures carry a marker.
    bool unvollstaendig() const { return stand == Stand::Fehlt || stand == Stand::Fehler || !zellFehler.isEmpty(); }
    // The value of a row in month m (1..12); 0 without workbook.
    Decimal wert(int zeile, int m) const;

    std::array<std::array<Decimal, 12>, kZeilen> werte{};
    QStringList zellFehler;   // "Summe!D11", ...
};

namespace KostenMappeLesen {

// The workbook's name: "J" + year + department + ".xlsx" (department empty: the firm's).
QString Name(int jahr, const QString& abteilung);
// Reads the workbook of the year (and department) from "GKDaten" below `datenOrdner`, the
// columns chosen by `jetzt`.
KostenMappe Lese(const QString& datenOrdner, int jahr, const QString& abteilung, const QDateTime& jetzt);
// The column of month m (1..12) as of `jetzt`: 2m before the month's first day, else 2m + 1.
int Spalte(int jahr, int m, const QDateTime& jetzt);

}  // namespace KostenMappeLesen
