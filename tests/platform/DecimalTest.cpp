/*
 * Checks a decimal number held as whole 64-bit units plus a count of places, so that 12345 units
 * at scale 3 mean 12.345. Text enters through parse and leaves through toString or
 * toGroupedString, with arithmetic, rounding and comparison checked in between. Exact halves are
 * expected to round away from zero, and a result too large for the units must throw rather than
 * wrap. The tests share no state and can run in any order.
 */
#include "platform/Decimal.h"
#include <gtest/gtest.h>
#include <functional>
#include <stdexcept>

TEST(Decimal, ParseRoundAndFormat)
{
    struct Case { const char* in; bool ok; const char* at2; };
    const Case cases[] = {
        {"12.5", true, "12.50"}, {"12,5", true, "12.50"}, {"-0.005", true, "-0.01"}, {"0.004", true, "0.00"},
        {"1'234.567", true, "1234.57"}, {"+7", true, "7.00"}, {"", false, "0.00"}, {"1.2.3", false, "0.00"},
        {"abc", false, "0.00"}, {"-", false, "0.00"},
    };
    for (const Case& c : cases) {
        // Starts false, so a readable text passes only if parse itself sets the flag.
        bool ok = false;
        Decimal d = Decimal::parse(c.in, &ok);
        EXPECT_EQ(ok, c.ok) << c.in;
        // Checked for refused texts too: they must leave a usable zero, not a half-read number
        // such as 1.2 from "1.2.3".
        EXPECT_EQ(d.rescaled(2).toString(), c.at2) << c.in;
    }
}

TEST(Decimal, ArithmeticIsExact)
{
    Decimal a = Decimal::parse("0.10"), b = Decimal::parse("0.20");
    EXPECT_EQ((a + b).toString(), "0.30");
    // The sum prints as 0.30 yet equals a parsed 0.3: equality goes by value, not by places.
    EXPECT_EQ((a + b), Decimal::parse("0.3"));
    EXPECT_EQ((Decimal::parse("19.99") * Decimal::parse("3")).toString(), "59.97");
    EXPECT_EQ(Decimal::parse("10.024").roundedTo(Decimal::parse("0.05")).toString(2), "10.00");
    // 10.025 / 0.05 is 200.5 steps, which rounds to 201 and gives 10.05; 10.024 is 200.48 steps
    // and falls back to 200.
    EXPECT_EQ(Decimal::parse("10.025").roundedTo(Decimal::parse("0.05")).toString(2), "10.05");
    EXPECT_EQ(Decimal::parse("-10.025").roundedTo(Decimal::parse("0.05")).toString(2), "-10.05");
    // The double nearest 2.675 lies slightly below it, so rounding its exact binary value would
    // give 2.67.
    EXPECT_EQ(Decimal::fromDouble(2.675, 2).toString(), "2.68");
    EXPECT_LT(Decimal::parse("-1"), Decimal::parse("0.5"));
}

TEST(Decimal, GroupedTextIsExactAndGroupsOnlyWholeDigits)
{
    struct Fall { qint64 units; int scale; int decimals; const char* text; };
    const Fall faelle[] = {
        {0, 2, 2, "0.00"},
        {-5, 2, 2, "-0.05"},
        {99999, 2, 2, "999.99"},
        {100000, 2, 2, "1'000.00"},
        {-123456789005LL, 2, 2, "-1'234'567'890.05"},
        {9007199254740993LL, 0, 2, "9'007'199'254'740'993.00"},   // beyond a double's exact range
        {12345, 3, 2, "12.35"},                                  // rounded half away from zero
        {1234567, 0, 0, "1'234'567"},
    };
    for (const Fall& f : faelle) {
        SCOPED_TRACE(f.text);
        EXPECT_EQ(Decimal(f.units, f.scale).toGroupedString(f.decimals, "'", "."), QString::fromUtf8(f.text));
    }
    EXPECT_EQ(Decimal(123456789, 2).toGroupedString(2, ".", ","), "1.234.567,89");
}

TEST(Decimal, ArithmeticBeyondTheExactRangeIsRefusedNotWrappedRound)
{
    const Decimal gross(INT64_MAX / 10, 0);   // 922337203685477580
    // The calculation is wrapped in a function so that it throws inside EXPECT_THROW and not while
    // the table is built.
    struct Fall { const char* warum; std::function<Decimal()> rechnung; };
    // Ten times gross is 9223372036854775800, still 7 below INT64_MAX, so the sum needs its
    // eleventh term to overflow.
    const Fall faelle[] = {
        {"more places do not fit", [&] { return gross.rescaled(2); }},
        {"a sum beyond the range", [&] { return gross + gross + gross + gross + gross + gross + gross + gross + gross + gross + gross; }},
        {"a difference beyond the range", [&] { return Decimal(INT64_MIN + 5, 0) - Decimal(10, 0); }},
        {"a product beyond the range", [&] { return gross * Decimal(100, 0); }},
        {"a whole number at a scale", [&] { return Decimal::fromInt(INT64_MAX / 10, 2); }},
        {"the issue's typed amount once scaled", [] { return Decimal::parse("999999999999999999").rescaled(2); }},
    };
    for (const Fall& f : faelle) {
        SCOPED_TRACE(f.warum);
        EXPECT_THROW(f.rechnung(), std::overflow_error);
    }
    // Sums that need a wider intermediate but fit are exact, and comparing never overflows.
    EXPECT_EQ((Decimal(INT64_MAX - 1, 2) + Decimal(1, 2)).units(), INT64_MAX);
    EXPECT_LT(Decimal(-1, 0), Decimal(INT64_MAX, 2));
    // At a common scale of 2 the left side would need about 9.2e19 units, more than 64 bits hold,
    // so comparing can't rely on a rescale that throws.
    EXPECT_GT(Decimal(INT64_MAX / 10, 0), Decimal(INT64_MAX, 2));   // 9.2e17 against 9.2e16
    EXPECT_EQ(Decimal(5, 0).rescaled(2).toString(), "5.00");
}

TEST(Decimal, AQuotientIsRoundedHalfAwayFromZeroAtTheAskedPlaces)
{
    struct Fall { const char *a, *b; int scale; const char* q; const char* warum; };
    const Fall faelle[] = {
        {"400000.00", "10000.00", 2, "40.00", "4'000 of 10'000 as per cent (x100 beforehand)"},
        {"1", "3", 2, "0.33", "a repeating quotient is cut at the places"},
        {"2", "3", 2, "0.67", "and rounded up from the half"},
        {"-2", "3", 2, "-0.67", "away from zero below zero"},
        {"1", "8", 2, "0.13", "an exact half goes up"},
        {"-1", "8", 2, "-0.13", "and down below zero"},
        {"39.50", "1", 0, "40", "to a whole number"},
        {"12.3456", "0.5", 2, "24.69", "a divisor with places"},
        {"5", "0", 2, "0.00", "nothing to divide by gives 0"},
    };
    for (const Fall& f : faelle) {
        SCOPED_TRACE(f.warum);
        // toString gets no places here, so the text also proves the quotient carries exactly the
        // asked scale, even for a zero divisor.
        EXPECT_EQ(Decimal::parse(f.a).dividedBy(Decimal::parse(f.b), f.scale).toString(), f.q);
    }
}
