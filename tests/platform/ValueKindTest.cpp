#include "platform/ValueKind.h"
#include <QtCore/QDate>
#include <gtest/gtest.h>

using zdb::Value;

TEST(ValueKind, TypedAmountsAreReadExactlyOrRefusedWithTheReason)
{
    // A NUMERIC(12,2) column: ten digits before the point.
    const ValueKind betrag = ValueKind::amount(2, 12);
    struct Fall { const char* getippt; const char* wert; const char* klage; };
    const Fall faelle[] = {
        {"1234.5", "1234.50", ""},
        {"12,5", "12.50", ""},                      // comma as the decimal separator
        {" -5 ", "-5.00", ""},
        {"1'234.50", "1234.50", ""},                // Swiss grouping
        {"1,234.50", "1234.50", ""},                // grouped with commas, point last
        {"1.234.567,89", "1234567.89", ""},         // grouped with points, comma last
        {"9999999999.99", "9999999999.99", ""},     // the largest the column holds
        {"", "", ""},                               // nothing typed: no value, no complaint
        {"12x", "", "'12x' ist kein gültiger Gleitkommawert."},
        {"1.2.3", "", "'1.2.3' ist kein gültiger Gleitkommawert."},
        {"1,23.50", "", "'1,23.50' ist kein gültiger Gleitkommawert."},   // groups of three only
        {"--5", "", "'--5' ist kein gültiger Gleitkommawert."},
        {"1.234", "", "'1.234' hat mehr als 2 Nachkommastellen."},       // would be rounded away unseen
        {"10000000000", "", "'10000000000' ist zu gross: höchstens 10 Stellen vor dem Komma."},
        // Beyond a 64-bit count once scaled: once stored as 77,662,796,314,522,418.20 or as 0.00.
        {"999999999999999999", "", "'999999999999999999' ist zu gross: höchstens 10 Stellen vor dem Komma."},
        {"92233720368547758", "", "'92233720368547758' ist zu gross: höchstens 10 Stellen vor dem Komma."},
        {"0000000000012.00", "12.00", ""},          // leading zeros count for nothing
    };
    for (const Fall& f : faelle) {
        SCOPED_TRACE(f.getippt);
        bool ok = false;
        const Value v = betrag.parse(QString::fromUtf8(f.getippt), &ok);
        EXPECT_EQ(ok, QString::fromUtf8(f.klage).isEmpty());
        EXPECT_EQ(betrag.display(v), QString::fromUtf8(f.wert));
        EXPECT_EQ(betrag.complaint(QString::fromUtf8(f.getippt)), QString::fromUtf8(f.klage));
    }
    // Without a column's limit the amount still never leaves the exact range.
    const ValueKind gross = ValueKind::amount(2);
    EXPECT_EQ(gross.display(gross.parse("9999999999999999.99")), "9999999999999999.99");
    EXPECT_FALSE(gross.complaint("99999999999999999").isEmpty());
}

TEST(ValueKind, NumbersDatesAndTextsAreReadByTheirKind)
{
    struct Fall { ValueKind kind; const char* getippt; const char* wert; bool ok; };
    const Fall faelle[] = {
        {ValueKind::integer(), "45", "45", true},
        {ValueKind::integer(), "-3", "-3", true},
        {ValueKind::integer(), "4.5", "", false},
        {ValueKind::integer(), "99999999999", "", false},   // beyond an INTEGER column
        {ValueKind::date(), "15.4.26", "15.04.2026", true},  // two-digit year: 20yy
        {ValueKind::date(), "1.2.2031", "01.02.2031", true},
        {ValueKind::date(), "31.02.2026", "", false},
        {ValueKind::date(), "heute", "", false},
        {ValueKind::text(5), "Halle", "Halle", true},
        {ValueKind::text(5), "Hallen", "", false},           // longer than the column
    };
    for (const Fall& f : faelle) {
        SCOPED_TRACE(f.getippt);
        bool ok = false;
        const Value v = f.kind.parse(f.getippt, &ok);
        EXPECT_EQ(ok, f.ok);
        EXPECT_EQ(f.kind.display(v), f.wert);
        EXPECT_EQ(f.kind.complaint(f.getippt).isEmpty(), f.ok);
    }
    EXPECT_EQ(ValueKind::integer().complaint("4.5"), "'4.5' ist kein gültiger Integerwert.");
    EXPECT_EQ(ValueKind::date().complaint("heute"), "(Meldung X-97) <heute> ist kein gültiges Datumsformat !");
    // Same values by kind: 12.5 and 12.50 are one amount; no text and "" are one text.
    EXPECT_TRUE(ValueKind::amount().same(Value(Decimal(125, 1)), Value(Decimal(1250, 2))));
    EXPECT_FALSE(ValueKind::amount().same(Value(), Value(Decimal(0, 2))));
    EXPECT_TRUE(ValueKind::text().same(Value(), Value(QString())));
    EXPECT_TRUE(ValueKind::integer().same(Value(7), Value(qint64(7))));
    // A whole number read from a file or a hidden cell by the same rule, and written back alike.
    EXPECT_EQ(ValueKind::parseInteger(" 4711 "), 4711);
    for (const char* kein : {"", "4.5", "12a", "99999999999"}) EXPECT_FALSE(ValueKind::parseInteger(kein)) << kein;
    EXPECT_EQ(ValueKind::integerText(-3), "-3");
    EXPECT_EQ(ValueKind::parseInteger(ValueKind::integerText(104277)), 104277);
}

TEST(ValueKind, AmountTextIsGroupedInTheUsersFormatAndReadsBack)
{
    const QLocale orte[] = {QLocale(QLocale::German, QLocale::Switzerland), QLocale(QLocale::German, QLocale::Germany),
                            QLocale(QLocale::English, QLocale::UnitedStates), QLocale::c()};
    for (const QLocale& l : orte) {
        SCOPED_TRACE(l.name().toStdString());
        const Decimal d = Decimal::parse("-1234567.891");
        const QString t = ValueKind::amountText(d, 2, l);
        EXPECT_EQ(t, "-1" + l.groupSeparator() + "234" + l.groupSeparator() + "567" + l.decimalPoint() + "89");
        EXPECT_EQ(ValueKind::parseAmount(t, 2, 18), Decimal::parse("-1234567.89"));
        // The plain fixed-point form of the lists that ask for one: rounded, not grouped.
        EXPECT_EQ(ValueKind::numberText(d, 2, l), "-1234567" + l.decimalPoint() + "89");
        EXPECT_EQ(ValueKind::numberText(Decimal::parse("0.005"), 2, l), "0" + l.decimalPoint() + "01");
    }
    const QLocale ch(QLocale::German, QLocale::Switzerland);
    const QString chf = ValueKind::currencyText(Decimal::parse("4500"), 2, ch);
    EXPECT_TRUE(chf.contains(ch.currencySymbol())) << chf.toStdString();
    EXPECT_TRUE(chf.contains("4" + ch.groupSeparator() + "500.00")) << chf.toStdString();
    const QString minus = ValueKind::currencyText(Decimal::parse("-5"), 2, ch);
    EXPECT_TRUE(minus.contains('-') && minus.contains("5.00")) << minus.toStdString();
}

TEST(ValueKind, HoursAreADecimalNumberWithPointOrCommaUpToTheDaysLimit)
{
    const ValueKind tag = ValueKind::hours();   // up to 24 in a NUMERIC(12,2) column
    struct Fall { const char* getippt; const char* wert; const char* klage; };
    const Fall faelle[] = {
        {"7,5", "7.50", ""},                        // the comma is the decimal point
        {"7.5", "7.50", ""},
        {"7,", "7.00", ""},
        {"007.25", "7.25", ""},
        {"24", "24.00", ""},
        {"0", "0.00", ""},
        {"", "", ""},                               // nothing typed: no value, no complaint
        {",5", "", "keine gültige Zahl"},           // the separator only behind a digit
        {"1,000.50", "", "keine gültige Zahl"},     // no grouping
        {"1.2.3", "", "keine gültige Zahl"},
        {"+3", "", "keine gültige Zahl"},
        {"1e12", "", "keine gültige Zahl"},
        {"abc", "", "keine gültige Zahl"},
        {"-3", "", "nicht negativ"},
        {":30", "", "Dezimalzahl"},
        {"7:30", "", "Dezimalzahl"},
        {"24.01", "", "höchstens 24 Stunden"},
        {"25", "", "höchstens 24 Stunden"},
        {"0.005", "", "mehr als 2 Nachkommastellen"},
    };
    for (const Fall& f : faelle) {
        SCOPED_TRACE(f.getippt);
        bool ok = false;
        const Value v = tag.parse(QString::fromUtf8(f.getippt), &ok);
        const QString klage = QString::fromUtf8(f.klage);
        EXPECT_EQ(ok, klage.isEmpty());
        EXPECT_EQ(tag.display(v), QString::fromUtf8(f.wert));
        const QString gesagt = tag.complaint(QString::fromUtf8(f.getippt));
        if (klage.isEmpty()) EXPECT_TRUE(gesagt.isEmpty()) << gesagt.toStdString();
        else EXPECT_TRUE(gesagt.startsWith("'" + QString::fromUtf8(f.getippt) + "'") && gesagt.contains(klage))
            << gesagt.toStdString();
    }
    // Without a daily limit (expenses) only the column's digits count.
    const ValueKind spesen = ValueKind::hours(0);
    EXPECT_EQ(spesen.display(spesen.parse("9999999999,99")), "9999999999.99");
    EXPECT_TRUE(spesen.complaint("10000000000").contains("höchstens 10 Stellen"));
    EXPECT_TRUE(spesen.same(Value(Decimal::parse("7.5")), spesen.parse("7,50")));
}

TEST(ValueKind, AmountsThatCannotBeNegativeAndRatesFromZeroToHundred)
{
    struct Fall {
        ValueKind kind;
        const char* typed;
        const char* stored;   // nullptr: refused
        const char* complaint;
    };
    const ValueKind lohn = ValueKind::amountNotNegative(2, 12), satz = ValueKind::percent(3, 9);
    const Fall faelle[] = {
        {lohn, "-5000", nullptr, "'-5000' ist nicht möglich: der Betrag kann nicht negativ sein."},
        {lohn, "-0.01", nullptr, "'-0.01' ist nicht möglich: der Betrag kann nicht negativ sein."},
        {lohn, "0", "0.00", ""},
        {lohn, "5'000.50", "5000.50", ""},
        {lohn, "abc", nullptr, nullptr},   // no number: the amount's own complaint
        {satz, "100.5", nullptr, "'100.5' ist kein gültiger Satz: erlaubt sind 0 bis 100 %."},
        {satz, "-1", nullptr, "'-1' ist kein gültiger Satz: erlaubt sind 0 bis 100 %."},
        {satz, "100", "100.000", ""},
        {satz, "0", "0.000", ""},
        {satz, "5,3", "5.300", ""},
        {satz, "", nullptr, ""},           // empty is no value, and no complaint
    };
    for (const Fall& f : faelle) {
        SCOPED_TRACE(f.typed);
        bool ok = false;
        const zdb::Value v = f.kind.parse(f.typed, &ok);
        if (f.stored) {
            EXPECT_TRUE(ok);
            EXPECT_EQ(v.toDecimal(f.kind.scale()).toString(), f.stored);
        } else {
            EXPECT_TRUE(v.isNull());
            EXPECT_EQ(ok, QString(f.typed).isEmpty());
        }
        if (f.complaint) EXPECT_EQ(f.kind.complaint(f.typed), QString::fromUtf8(f.complaint));
        else EXPECT_FALSE(f.kind.complaint(f.typed).isEmpty());
    }
    // An amount of any sign stays so.
    EXPECT_TRUE(ValueKind::amount(2).complaint("-5000").isEmpty());
}
