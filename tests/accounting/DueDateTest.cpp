// The one due date of invoices: the function and its SQL expression give the same dates, and the
// "no invoice number" predicate means the same in C++ and in SQL.
#include "accounting/DueDate.h"
#include "platform/db/Database.h"
#include "support/TestDatabase.h"
#include <gtest/gtest.h>

namespace {

// An empty optional stands for "no payment term", which the SQL test below turns into a null
// parameter.
const std::optional<int> ohne;

// One table feeds both the C++ and the SQL test, so the two are held to the same expected dates
// and a new case added here is checked on both sides.
struct Fall {
    QDate rechnung;
    std::optional<int> frist;
    QDate faellig;
    const char* warum;
};
// The term counts calendar days: 1 February 2025 plus 30 passes the 28 days of that month and
// lands on 3 March, while in 2024 plus 29 already gives 1 March. Zero is a real term; only a
// missing or negative one falls back to 30.
const Fall kFaelle[] = {
    {QDate(2025, 3, 1), 30, QDate(2025, 3, 31), "30 days"},
    {QDate(2025, 3, 1), 0, QDate(2025, 3, 1), "term 0: due on the invoice date"},
    {QDate(2025, 3, 1), ohne, QDate(2025, 3, 31), "no term: 30 days"},
    {QDate(2025, 3, 1), -5, QDate(2025, 3, 31), "a negative term: 30 days"},
    {QDate(2025, 2, 1), 30, QDate(2025, 3, 3), "over the end of February"},
    {QDate(2024, 12, 20), 14, QDate(2025, 1, 3), "over the turn of the year"},
    {QDate(2024, 2, 1), 29, QDate(2024, 3, 1), "leap year"},
};

}  // namespace

TEST(DueDate, TheTermCountsFromTheInvoiceDateAndAMissingOrNegativeTermIs30Days)
{
    for (const Fall& f : kFaelle) {
        SCOPED_TRACE(f.warum);
        EXPECT_EQ(DueDate::due(f.rechnung, f.frist), f.faellig);
    }
    // Without a valid invoice date there is no due date, even when the term is given.
    EXPECT_FALSE(DueDate::due(QDate(), 30).isValid());
}

TEST(DueDate, DaysLateAndOverdueAsTheListsShowThem)
{
    // The time of day matters: from 15.04. 10:00 to 01.05. 00:00 are 15 days and 14 hours, which
    // cut towards zero gives -15, not -16.
    const QDateTime jetzt(QDate(2025, 4, 15), QTime(10, 0));
    // An empty `bezahlt` means unpaid. Overdue has its own column because the days don't decide
    // it: due today and due tomorrow both give 0, and a late but paid invoice is not overdue.
    struct Spaet { QDate rechnung, bezahlt; int tage; bool ueberfaellig; const char* warum; };
    const Spaet faelle[] = {
        {QDate(2025, 3, 1), {}, 15, true, "A: due 31.03"},
        {QDate(2025, 4, 1), {}, -15, false, "B: due 01.05, 15.6 days ahead, cut towards zero"},
        {QDate(2025, 2, 1), QDate(2025, 3, 10), 7, false, "C: paid 7 days after 03.03"},
        {QDate(2025, 3, 5), {}, 11, true, "D: due 04.04"},
        {QDate(2025, 3, 16), {}, 0, true, "due today: 0 days and overdue"},
        {QDate(2025, 3, 17), {}, 0, false, "due tomorrow: not yet"},
        {QDate(2025, 3, 1), QDate(2025, 3, 26), -5, false, "paid 5 days early"},
    };
    for (const Spaet& f : faelle) {
        SCOPED_TRACE(f.warum);
        EXPECT_EQ(DueDate::daysLate(f.rechnung, f.bezahlt, 30, jetzt), f.tage);
        EXPECT_EQ(DueDate::overdue(f.rechnung, f.bezahlt, 30, jetzt), f.ueberfaellig);
        // The overload that takes only a date must agree with the one that takes the time too.
        EXPECT_EQ(DueDate::overdue(f.rechnung, f.bezahlt, 30, jetzt.date()), f.ueberfaellig);
    }
}

class DueDateSql : public DbTest {};

TEST_F(DueDateSql, TheSqlExpressionGivesTheSameDatesAsTheFunction)
{
    zdb::Transaction tr(*db);
    // The expression names its two columns itself, so the inner select has to supply them under
    // exactly these names. RDB$DATABASE holds one row, and the casts give the bare parameters a
    // type.
    const QString sql = "SELECT " + DueDate::sql() +
                        " FROM (SELECT CAST(? AS DATE) AS ZAP_IDATUM, CAST(? AS INTEGER) AS PRO_ZFRIST FROM RDB$DATABASE)";
    for (const Fall& f : kFaelle) {
        SCOPED_TRACE(f.warum);
        const zdb::Value frist = f.frist ? zdb::Value(*f.frist) : zdb::Value();
        EXPECT_EQ(zdb::selectValue(tr, sql, {f.rechnung, frist}).toDate(), f.faellig);
    }
    tr.commit();
}

TEST_F(DueDateSql, NoInvoiceNumberIsNullOrEmptyInCodeAndInSql)
{
    zdb::Transaction tr(*db);
    // The source has one row, so the count is 1 when the predicate holds and 0 when it does not.
    const QString nr = "SELECT COUNT(*) FROM (SELECT CAST(? AS VARCHAR(30)) AS ZAP_RECHNR FROM RDB$DATABASE) WHERE ";
    const QString ohneNr = nr + DueDate::noInvoiceNumberSql();
    const QString mitNr = nr + DueDate::hasInvoiceNumberSql();
    struct Nr { zdb::Value wert; bool ohne; };
    const Nr faelle[] = {{zdb::Value(), true}, {"", true}, {"   ", true}, {"R-1", false}, {"0", false}};
    for (const Nr& n : faelle) {
        SCOPED_TRACE(n.wert.toString().toStdString());
        EXPECT_EQ(DueDate::noInvoiceNumber(n.wert), n.ohne);
        EXPECT_EQ(zdb::selectValue(tr, ohneNr, {n.wert}).toInt(), n.ohne ? 1 : 0);
        // The opposite predicate is checked on its own because in SQL a condition on NULL can be
        // unknown, and then neither it nor its negation would select the row.
        EXPECT_EQ(zdb::selectValue(tr, mitNr, {n.wert}).toInt(), n.ohne ? 0 : 1);
    }
    tr.commit();
}
