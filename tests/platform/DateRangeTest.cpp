#include "platform/DateRange.h"
#include "support/TestDatabase.h"
#include <gtest/gtest.h>

TEST(DateRange, MonthsAndYearsAreHalfOpen)
{
    struct Fall { int jahr, monat; const char *von, *bis, *letzter; };
    const Fall faelle[] = {
        {2025, 1, "2025-01-01", "2025-02-01", "2025-01-31"},
        {2024, 2, "2024-02-01", "2024-03-01", "2024-02-29"},   // leap year
        {2025, 12, "2025-12-01", "2026-01-01", "2025-12-31"},  // into the next year
    };
    for (const Fall& f : faelle) {
        SCOPED_TRACE(f.monat);
        const DateRange r = DateRange::month(f.jahr, f.monat);
        EXPECT_EQ(r.From, QDate::fromString(f.von, Qt::ISODate));
        EXPECT_EQ(r.To, QDate::fromString(f.bis, Qt::ISODate));
        EXPECT_EQ(r.last(), QDate::fromString(f.letzter, Qt::ISODate));
        EXPECT_TRUE(r.contains(r.last()));
        EXPECT_FALSE(r.contains(r.To));
        EXPECT_TRUE(r.contains(QDateTime(r.last(), QTime(23, 59, 59))));
        EXPECT_FALSE(r.contains(QDateTime(r.To, QTime(0, 0))));
    }
    const DateRange j = DateRange::year(2025);
    EXPECT_EQ(j.dayCount(), 365);
    EXPECT_EQ(j, DateRange::days(QDate(2025, 1, 1), QDate(2025, 12, 31)));
}

// The reason for the range: a payroll run dated on the month's last day in the afternoon lies in
// that month when the statement compares with the next month's first day.
TEST_F(DbTest, ARangeBoundToATimestampColumnKeepsTheLastAfternoon)
{
    zdb::Transaction tr(*db);
    zdb::execute(tr, "INSERT INTO LGNDATEN (LGN_ID, LGN_DATUM) VALUES (1, ?)", {QDateTime(QDate(2025, 1, 31), QTime(14, 30))});
    zdb::execute(tr, "INSERT INTO LGNDATEN (LGN_ID, LGN_DATUM) VALUES (2, ?)", {QDateTime(QDate(2025, 2, 1), QTime(0, 0))});
    const DateRange jan = DateRange::month(2025, 1);
    EXPECT_EQ(zdb::selectValue(tr, "SELECT LIST(LGN_ID) FROM LGNDATEN WHERE LGN_DATUM >= ? AND LGN_DATUM < ?",
                               {jan.FromTime(), jan.ToTime()}).toString(), "1");
    // A plain date bound to the timestamp column means its midnight.
    EXPECT_EQ(zdb::selectValue(tr, "SELECT COUNT(*) FROM LGNDATEN WHERE LGN_DATUM >= ? AND LGN_DATUM < ?",
                               {jan.From, jan.To}).toInt(), 1);
    tr.rollback();
}
