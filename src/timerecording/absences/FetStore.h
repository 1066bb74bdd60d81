#pragma once
// The public holidays of FETDATEN as the holiday editor, its print and the absence planner read
// and write them. A day is a holiday when a row has its month and day with FET_JAHR 0 (every
// year) or its own year; where both exist, the row of the year goes first, here as in the target
// hours of the time tables. Writes go through the staff module's dataset IBQFet, each a save of its
// own, the row read afresh by its key first.
#include "core/data/DM1.h"
#include <QtCore/QDate>
#include <QtCore/QSet>
#include <QtCore/QString>
#include <optional>
#include <vector>

struct FetZeile {
    int id = 0;
    QString bezeichnung;
    int tag = 0, monat = 0, jahr = 0, typ = 0;
    bool halbtag = false;
};

namespace FetStore {

// "Nationaler Feiertag", "Regionaler Feiertag", "Sonstiger Feiertag"; empty for other types.
QString TypText(int typ);
// The holidays of a year: its own rows and the every-year rows, by month and day.
std::vector<FetZeile> Liste(int jahr);
// The row of a day (see above); id 0 when the day is no holiday.
FetZeile TagesZeile(const QDate& datum);
// The row of the key as stored now; nullopt when another workstation deleted it.
std::optional<FetZeile> Zeile(int id);
// Whether another row than `ohneId` holds the day for the year (0: every year).
bool TagBelegt(int monat, int tag, int jahr, int ohneId);
// Keys jahr * 10000 + monat * 100 + tag of the rows of the years and of every year (jahr 0).
QSet<int> Feiertage(int vonJahr, int bisJahr);
inline int Schluessel(int jahr, int monat, int tag) { return jahr * 10000 + monat * 100 + tag; }
bool IstFeiertag(const QSet<int>& tage, const QDate& d);
// The days of a month that are holidays.
QList<int> TageImMonat(int jahr, int monat);

// Writes one column of the row `id`. Saved when the row was still there and the database took it;
// otherwise the message was shown ("gelöscht" or X-3). With `gesehen`, the value the user saw:
// when another workstation changed the column meanwhile, X-3 and nothing is written.
TDM1::SaveResult Aendern(int id, const QString& spalte, const zdb::Value& wert,
                         const std::optional<zdb::Value>& gesehen = std::nullopt);
// A new row; its key, or 0 when the save failed (the message was shown).
int Neu(const FetZeile& z);
TDM1::SaveResult Loeschen(int id);

} // namespace FetStore
