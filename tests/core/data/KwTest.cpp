/*
 * Checks the calendar-week functions and the target hours of a week by calculation alone, without
 * a database. Weeks run from Monday to Sunday and are numbered as in ISO 8601, so a week can
 * belong to another year than some of its days. For the hours, each case builds a SollGrundlagen
 * from weekly-hours periods, employment periods and holidays, and SollStunden turns it into one
 * rounded amount. Without other rows a day from Monday to Friday is worth a fifth of the weekly
 * hours.
 */
#include "core/data/DmZefDb.h"
#include "core/data/KwFunktionen.h"
#include <gtest/gtest.h>

namespace {

// One year's expected values. The Monday of week 1 may lie in the December before: 2026 begins on
// a Thursday, so its week 1 starts on 29 December 2025.
struct JahrFall {
    int jahr;
    QDate montagKw1;
    int wochen;
};

// Years beginning on every weekday, leap years among them.
const JahrFall kJahre[] = {
    {2018, QDate(2018, 1, 1), 52},    // Monday
    {2024, QDate(2024, 1, 1), 52},    // Monday, leap year
    {2019, QDate(2018, 12, 31), 52},  // Tuesday
    {2008, QDate(2007, 12, 31), 52},  // Tuesday, leap year
    {2025, QDate(2024, 12, 30), 52},  // Wednesday
    {2020, QDate(2019, 12, 30), 53},  // Wednesday, leap year
    {2015, QDate(2014, 12, 29), 53},  // Thursday
    {2026, QDate(2025, 12, 29), 53},  // Thursday
    {2004, QDate(2003, 12, 29), 53},  // Thursday, leap year
    {2021, QDate(2021, 1, 4), 52},    // Friday
    {2016, QDate(2016, 1, 4), 52},    // Friday, leap year
    {2022, QDate(2022, 1, 3), 52},    // Saturday
    {2000, QDate(2000, 1, 3), 52},    // Saturday, leap year
    {2023, QDate(2023, 1, 2), 52},    // Sunday
    {2012, QDate(2012, 1, 2), 52},    // Sunday, leap year
};

TEST(KwTest, FirstWeekAndNumberOfWeeksForYearsStartingOnEachWeekday)
{
    for (const JahrFall& f : kJahre) {
        SCOPED_TRACE(f.jahr);
        EXPECT_EQ(TDBZef::KwStartDatum(f.jahr, 1), f.montagKw1);
        EXPECT_EQ(TDBZef::KwEndDatum(f.jahr, 1), f.montagKw1.addDays(6));
        // A year has 53 weeks when it begins on a Thursday, or on a Wednesday in a leap year; in
        // this table these are 2015, 2026, 2004 and 2020.
        EXPECT_EQ(Kw::AnzahlWochen(f.jahr), f.wochen);
        // The last real week ends where the next year's week 1 begins.
        EXPECT_EQ(TDBZef::KwStartDatum(f.jahr, f.wochen).addDays(7), TDBZef::KwStartDatum(f.jahr + 1, 1));
        // Week 53 of a 52-week year is the Monday after its last week.
        if (f.wochen == 52) EXPECT_EQ(TDBZef::KwStartDatum(f.jahr, 53), TDBZef::KwStartDatum(f.jahr + 1, 1));
    }
}

TEST(KwTest, DatesAroundTheTurnOfTheYearBelongToOneWeekOnly)
{
    struct Fall { QDate datum; int kw; int jahr; };
    const Fall faelle[] = {
        {QDate(2021, 1, 4), 1, 2021},   {QDate(2021, 1, 1), 53, 2020},  {QDate(2022, 1, 1), 52, 2021},
        {QDate(2019, 12, 30), 1, 2020}, {QDate(2019, 12, 29), 52, 2019}, {QDate(2015, 12, 31), 53, 2015},
        {QDate(2016, 1, 3), 53, 2015},  {QDate(2016, 1, 4), 1, 2016},   {QDate(2026, 12, 31), 53, 2026},
        {QDate(2027, 1, 3), 53, 2026},  {QDate(2027, 1, 4), 1, 2027},   {QDate(2025, 12, 29), 1, 2026},
        {QDate(2024, 12, 30), 1, 2025}, {QDate(2024, 12, 29), 52, 2024}, {QDate(2020, 12, 31), 53, 2020},
        {QDate(2018, 12, 31), 1, 2019}, {QDate(2012, 1, 1), 52, 2011},  {QDate(2000, 1, 2), 52, 1999},
    };
    for (const Fall& f : faelle) {
        SCOPED_TRACE(f.datum.toString(Qt::ISODate).toStdString());
        // DatumToKw returns the week and sets the year it belongs to through this reference. That
        // year can differ from the date's own: 1 January 2021 gives week 53 of 2020.
        int jahr = 0;
        EXPECT_EQ(TDBZef::DatumToKw(f.datum, jahr), f.kw);
        EXPECT_EQ(jahr, f.jahr);
    }
}

TEST(KwTest, EveryDayLiesInTheWeekThatItsNumberNames)
{
    // A walk over every day through 33 turns of the year, checking that number and date limits
    // agree in both directions. ASSERT ends it at the first wrong day instead of reporting
    // thousands.
    for (QDate d(1998, 12, 1); d <= QDate(2031, 1, 31); d = d.addDays(1)) {
        int jahr = 0;
        const int kw = TDBZef::DatumToKw(d, jahr);
        ASSERT_GE(kw, 1);
        ASSERT_LE(kw, Kw::AnzahlWochen(jahr)) << d.toString(Qt::ISODate).toStdString();
        ASSERT_LE(TDBZef::KwStartDatum(jahr, kw), d);
        ASSERT_GE(TDBZef::KwEndDatum(jahr, kw), d);
    }
}

// Target hours --------------------------------------------------------------------------------

struct Woc {
    // Both ends belong to the period; std is the hours of a whole week.
    QDate von, bis;
    Decimal std;
};

Kw::SollGrundlagen grundlagen(std::vector<Woc> perioden)
{
    Kw::SollGrundlagen g;
    // The periods are captured by copy, since the function object is called after this function
    // has returned. The first period containing the day wins; a day in none gives no value, which
    // SollStunden counts as 10 hours.
    g.wochenStunden = [perioden](const QDate& d) -> std::optional<Decimal> {
        for (const Woc& w : perioden)
            if (w.von <= d && w.bis >= d) return w.std;
        return std::nullopt;
    };
    return g;
}

Decimal dec(const char* s) { return Decimal::parse(s); }

TEST(KwTest, TargetHoursOfAWeek)
{
    const std::vector<Woc> firma42{{QDate(2019, 1, 1), QDate(2026, 12, 31), dec("42")}};
    struct Fall {
        const char* name;
        std::function<Kw::SollGrundlagen()> g;
        int jahr, kw;
        const char* soll;
    };
    // The cases capture firma42 by reference, so it must live as long as this table.
    const Fall faelle[] = {
        {"full week at 100 %", [&] { return grundlagen(firma42); }, 2021, 2, "42.00"},
        {"holiday on Wednesday and half day on Friday",
         [&] {
             // 42 / 5 = 8.40 a day. Wednesday falls away and Friday counts half: 3.5 x 8.40 =
             // 29.40.
             auto g = grundlagen(firma42);
             g.addFeiertag(2021, 1, 13, false);
             g.addFeiertag(2021, 1, 15, true);
             return g;
         },
         2021, 2, "29.40"},
        {"every-year holiday on New Year in week 1 of 2020",
         [&] {
             // Year 0 stands for every year. The week starts on 30 December 2019 and loses its
             // Wednesday: 4 x 8.40 = 33.60.
             auto g = grundlagen(firma42);
             g.addFeiertag(0, 1, 1, false);
             return g;
         },
         2020, 1, "33.60"},
        {"the year's own row goes before the every-year row",
         [&] {
             // The half day of 2021 replaces the full one instead of adding to it: 4.5 x 8.40 =
             // 37.80.
             auto g = grundlagen(firma42);
             g.addFeiertag(0, 1, 13, false);
             g.addFeiertag(2021, 1, 13, true);
             return g;
         },
         2021, 2, "37.80"},
        {"holidays on Saturday and Sunday change nothing",
         [&] {
             auto g = grundlagen(firma42);
             g.addFeiertag(2021, 1, 16, false);
             g.addFeiertag(2021, 1, 17, false);
             return g;
         },
         2021, 2, "42.00"},
        {"no weekly-hours period and 50 %",
         [&] {
             // 5 x 10 hours at 50 % = 25.00.
             auto g = grundlagen({});
             g.anstellungen.push_back({QDate(2020, 1, 1), QDate(2022, 12, 31), dec("50")});
             return g;
         },
         2021, 2, "25.00"},
        {"no period at all: 10 hours a day",
         [&] { return grundlagen({}); }, 2021, 2, "50.00"},
        {"part-time period from Wednesday on",
         [&] {
             // Monday and Tuesday lie in no employment period and count in full: 2 x 8.40 + 3 x
             // 8.40 x 0.6 = 31.92.
             auto g = grundlagen(firma42);
             g.anstellungen.push_back({QDate(2021, 1, 13), QDate(2021, 6, 30), dec("60")});
             return g;
         },
         2021, 2, "31.92"},
        {"open-ended period runs on",
         [&] {
             // An invalid end date means that the period has no end.
             auto g = grundlagen(firma42);
             g.anstellungen.push_back({QDate(2020, 1, 1), QDate(), dec("80")});
             return g;
         },
         2025, 30, "33.60"},
        {"the first containing period counts",
         [&] {
             // Monday and Tuesday lie in both periods and take the 50 % of the first: 2 x 4.20 + 3
             // x 8.40 = 33.60.
             auto g = grundlagen(firma42);
             g.anstellungen.push_back({QDate(2021, 1, 1), QDate(2021, 1, 12), dec("50")});
             g.anstellungen.push_back({QDate(2021, 1, 1), QDate(), dec("100")});
             return g;
         },
         2021, 2, "33.60"},
        {"paid by the hour (0 %)",
         [&] {
             // 0 % is a value of its own; taken for a missing period it would give 42.00.
             auto g = grundlagen(firma42);
             g.anstellungen.push_back({QDate(2020, 1, 1), QDate(), dec("0")});
             return g;
         },
         2021, 2, "0.00"},
        {"weekly hours change in mid-week",
         [&] {
             // Three days at 8.00 and two at 8.40 give 40.80.
             return grundlagen({{QDate(2020, 1, 1), QDate(2021, 1, 13), dec("40")},
                                {QDate(2021, 1, 14), QDate(2021, 12, 31), dec("42")}});
         },
         2021, 2, "40.80"},
        {"week 1 reaching into the old year outside the period: 10 hours there",
         [&] { return grundlagen({{QDate(2025, 1, 1), QDate(2025, 12, 31), dec("42")}}); }, 2025, 1, "45.20"},
        {"uneven hours are rounded only at the end",
         [&] {
             // 41.33 / 5 x 0.3333 x 4.5 days = 12.3978, so 12.40. Rounding each day first would
             // give 4 x 2.76 + 1.38 = 12.42.
             auto g = grundlagen({{QDate(2020, 1, 1), QDate(2026, 12, 31), dec("41.33")}});
             g.anstellungen.push_back({QDate(2020, 1, 1), QDate(), dec("33.33")});
             g.addFeiertag(2021, 1, 15, true);
             return g;
         },
         2021, 2, "12.40"},
    };
    for (const Fall& f : faelle) {
        SCOPED_TRACE(f.name);
        EXPECT_EQ(Kw::SollStunden(f.jahr, f.kw, f.g()).toString(), QString(f.soll));
    }
}

} // namespace
