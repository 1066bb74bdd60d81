#include "core/data/KwFunktionen.h"

namespace Kw {

int AnzahlWochen(int Jahr)
{
    const int dow = QDate(Jahr, 1, 1).dayOfWeek();   // 1 Monday .. 7 Sunday
    if (dow == 4) return 53;
    if (dow == 3 && QDate::isLeapYear(Jahr)) return 53;
    return 52;
}

QDate StartDatum(int Jahr, int KW)
{
    const QDate jan1(Jahr, 1, 1);
    const int dow = jan1.dayOfWeek();
    // Monday to Thursday: week 1 began on or before 1 January; Friday to Sunday: it begins after.
    const int offset = dow <= 4 ? 1 - dow : 8 - dow;
    return jan1.addDays(offset + qint64(KW - 1) * 7);
}

QDate EndDatum(int Jahr, int KW) { return StartDatum(Jahr, KW).addDays(6); }

int DatumToKw(const QDate& InDat, int& Jahr)
{
    int y = 0;
    const int w = InDat.weekNumber(&y);
    Jahr = y;
    return w;
}

namespace {

// Half days are counted in halves so that everything stays a whole number of units:
// hours (scale 2) x percent (scale 2) x halves, summed, over 5 days x 100 % x 2 halves = 1000.
qint64 tagesEinheiten(const QDate& day, const SollGrundlagen& g)
{
    int halves = 2;
    auto it = g.feiertage.find(SollGrundlagen::Feiertagskey(day.year(), day.month(), day.day()));
    if (it == g.feiertage.end()) it = g.feiertage.find(SollGrundlagen::Feiertagskey(0, day.month(), day.day()));
    if (it != g.feiertage.end()) halves = it.value() ? 1 : 0;
    if (halves == 0) return 0;

    Decimal woche = Decimal::fromInt(50, 2);   // 10 hours a day when no period holds the day
    if (g.wochenStunden)
        if (std::optional<Decimal> h = g.wochenStunden(day)) woche = h->rescaled(2);

    Decimal prozent = Decimal::fromInt(100, 2);
    for (const SollGrundlagen::Anstellung& a : g.anstellungen) {
        if (a.von.isValid() && a.von > day) continue;
        if (a.bis.isValid() && a.bis < day) continue;
        prozent = a.prozent.rescaled(2);
        break;
    }
    return woche.units() * prozent.units() * halves;
}

}

Decimal SollStunden(int Jahr, int KW, const SollGrundlagen& g)
{
    const QDate monday = StartDatum(Jahr, KW);
    qint64 sum = 0;
    for (int i = 0; i < 5; ++i) sum += tagesEinheiten(monday.addDays(i), g);
    // sum is at scale 4 (hours x percent) and still to be divided by 1000.
    return Decimal(sum, 7).rescaled(2);
}

} // namespace Kw
