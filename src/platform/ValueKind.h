#pragma once
// The kinds of values a user types into an edit field or a grid cell: an amount (its places and
// the digits its column holds), a whole number, a date, a text (its column's length). Each kind
// reads typed text as the column stores it, says in German why a text cannot be taken, shows a
// stored value for typing again and tells whether two stored values are the same.
//
// This is the one place where the program reads typed amounts, dates and times of day and writes
// them as text: every edit field, grid, print and list uses amountText / currencyText, dateText /
// timeText and the kinds' parse.
#include "platform/Decimal.h"
#include "platform/db/DbValue.h"
#include <QtCore/QDate>
#include <QtCore/QDateTime>
#include <QtCore/QLocale>
#include <QtCore/QString>
#include <QtCore/QTime>
#include <optional>

class ValueKind {
public:
    enum class Type { Amount, Integer, Date, Text, Time, Hours };
    ValueKind() = default;   // text without a limit

    // An exact number with `scale` places in a column of `precision` digits in all
    // (NUMERIC(12,2): precision 12, scale 2). More places than the scale, or more digits than
    // the column holds, are refused: neither is rounded or cut away unseen.
    static ValueKind amount(int scale = 2, int precision = 18);
    // An amount that cannot be below 0 (a wage, an allowance, expenses): "-5000" is refused.
    static ValueKind amountNotNegative(int scale = 2, int precision = 18);
    // A rate in percent, from 0 to 100: "100.5" and "-1" are refused.
    static ValueKind percent(int scale = 3, int precision = 18);
    // A whole number of an INTEGER column.
    static ValueKind integer();
    // A date typed as "T.M.JJJJ", "T.M.JJ" (20JJ), "T.M." (this year) or in the user's short date
    // format (parseDate).
    static ValueKind date();
    // A time of day typed as "8", "8.5", "830", "08:30" (parseTime); stored as a TIME. With
    // allow24 "24:00" (the end of a day) is taken too and stored as 23:59:59.999.
    static ValueKind timeOfDay(bool allow24 = false);
    // Text of a column of maxLength characters (0: no limit); longer text is refused.
    static ValueKind text(int maxLength = 0);

    // ---- hours
    // Hours (and the expenses typed beside them) as a decimal number: digits with at most one
    // decimal point, which may be typed as a comma ("7,5" is 7.50), behind a digit. No sign, no
    // grouping, no exponent, no "hh:mm"; at most `scale` places, at most `maximum` (0: only the
    // column's digits limit the value) in a column of `precision` digits.
    static ValueKind hours(int maximum = 24, int scale = 2, int precision = 12);
    static std::optional<Decimal> parseHours(const QString& typed, int maximum, int scale, int precision,
                                             QString* complaint = nullptr);
    int maximum() const { return m_maximum; }

    Type type() const { return m_type; }
    int scale() const { return m_scale; }
    int precision() const { return m_precision; }
    int maxLength() const { return m_maxLength; }

    // Typed text as the column stores it; empty (or blank) text is no value. ok is false, and
    // the result no value, when the text cannot be taken.
    zdb::Value parse(const QString& typed, bool* ok = nullptr) const;
    // Why the text cannot be taken, as the message box says it; empty when it can.
    QString complaint(const QString& typed) const;
    // A stored value as it is shown for typing: amounts with all places of the scale and no
    // grouping ("1234.50"), dates as "TT.MM.JJJJ"; no value shows empty.
    QString display(const zdb::Value& v) const;
    // Whether two stored values are the same for this kind: amounts and numbers by value, dates
    // by day; no value equals only no value (text: no value equals the empty text).
    bool same(const zdb::Value& a, const zdb::Value& b) const;

    // ---- the one amount formatter
    // Rounded to `places`, grouped every three digits with the locale's separators: "1'234.50".
    static QString amountText(const Decimal& d, int places = 2, const QLocale& locale = QLocale());
    // Rounded to `places` with the locale's decimal separator and no grouping ("1234.50"), for
    // the lists whose format is a plain fixed-point number.
    static QString numberText(const Decimal& d, int places = 2, const QLocale& locale = QLocale());
    // The same with the currency where the locale's pattern puts it: "CHF 1'234.50", "-CHF 5.00".
    static QString currencyText(const Decimal& d, int places = 2, const QLocale& locale = QLocale());

    // ---- the one date formatter and parser
    // The user's short date format with a four-digit year ("dd.MM.yyyy" in Switzerland); a
    // format that names the month in words (the C locale's) gives "dd.MM.yyyy".
    static QString dateFormat(const QLocale& locale = QLocale());
    // A date as lists, prints, captions and files show it; no date is empty text.
    static QString dateText(const QDate& d, const QLocale& locale = QLocale());
    // A date and its time of day ("17.12.2026 10:25:33"; without seconds "17.12.2026 10:25").
    static QString dateTimeText(const QDateTime& dt, bool seconds = true, const QLocale& locale = QLocale());
    // Reads a typed date: "1.2.26", "01.02.2026", "1.2." and "15.4." (this year), and the same
    // in the user's short date format with its own separator and order. Two-digit years are
    // 2000-2099. nullopt when the text is empty (complaint empty) or no date (complaint: X-97).
    static std::optional<QDate> parseDate(const QString& typed, QString* complaint = nullptr);
    // The message for a text that is no date: X-97 of the general catalogue.
    static QString badDateText(const QString& typed);

    // ---- the one time-of-day formatter and parser
    // "hh:mm"; no time is empty text.
    static QString timeText(const QTime& t);
    // A length of time in minutes as "hh:mm", the hours as many as there are ("37:30"), with "-"
    // before a negative one.
    static QString durationText(int minutes);
    // The minutes of a time of day since midnight, seconds dropped; 0 for no time.
    static int minutesOf(const QTime& t) { return t.isValid() ? t.hour() * 60 + t.minute() : 0; }
    // Reads a typed time of day: "8" (8:00), "8.5" or "8,5" (8:30), "830" or "0830" (8:30),
    // "8:30", "08:30". With allow24 "24:00" reads as 23:59:59.999, the end of the day. nullopt
    // when the text is empty (complaint empty) or no time (complaint said).
    static std::optional<QTime> parseTime(const QString& typed, bool allow24 = false, QString* complaint = nullptr);

    // ---- the one whole-number formatter and parser (the integer kind's rule)
    // Plain digits with "-" before a negative number ("4711"), as lists, files and keys show it.
    static QString integerText(qint64 n);
    // Reads a whole number of the integer kind (blanks around it allowed); nullopt when the text
    // is empty or no such number.
    static std::optional<int> parseInteger(const QString& typed);

    // ---- the one amount parser
    // Reads a typed amount: point or comma as decimal separator; the apostrophe, blanks and the
    // locale's group separator between groups of three digits. nullopt (and the complaint)
    // when it is no number, has more than `scale` places or more digits than `precision` allows.
    // Empty text reads as nullopt without a complaint.
    static std::optional<Decimal> parseAmount(const QString& typed, int scale, int precision,
                                              QString* complaint = nullptr);

private:
    ValueKind(Type t, int scale, int precision, int maxLength)
        : m_type(t), m_scale(scale), m_precision(precision), m_maxLength(maxLength) {}
    Type m_type = Type::Text;
    int m_scale = 0;
    int m_precision = 0;
    int m_maxLength = 0;
    bool m_allow24 = false;
    int m_maximum = 0;
    enum class Range { Any, NotNegative, Percent } m_range = Range::Any;
    // Why an amount read lies outside the kind's range; empty when inside.
    QString outOfRange(const Decimal& d, const QString& typed) const;
};
