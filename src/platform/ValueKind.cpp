/*
 * Turns typed text into the values a column stores, and stored values back into text. The static
 * parsers do the reading: they trim the text, check its form character by character, then its
 * limits, and convert it only at the end. A ValueKind object holds just the type and its limits,
 * and picks the matching parser by type. parse and complaint go through the same readers, so a
 * text that one refuses is a text the other explains. Empty input is kept apart from bad input
 * throughout: both give no value, but only bad input gives a complaint or clears ok.
 */
#include "platform/ValueKind.h"
#include <QtCore/QDate>
#include <climits>

namespace {

using zdb::Value;

// Typed text in a message: long enough to recognise, never a screenful.
QString kurz(const QString& t) { return t.size() > 40 ? t.left(40) + "…" : t; }

// The order of day, month and year in a date format and the character between them.
struct DatumsMuster {
    // The defaults are the day.month.year pattern itself: leseDatum tries it first, and musterAus
    // returns it for a format it cannot use.
    QChar trenner = '.';
    char folge[3] = {'d', 'M', 'y'};
};

// Takes the first letter of each run of d, M or y, so "yyyy-MM-dd" gives y, M, d and '-'. A fourth
// run, as in "ddd, d.M.yyyy", does not fit three fields and yields the default pattern.
DatumsMuster musterAus(const QString& format)
{
    DatumsMuster m;
    int n = 0;
    QChar zuletzt;
    for (QChar c : format) {
        const char a = c.toLatin1();
        if ((a == 'd' || a == 'M' || a == 'y') && c != zuletzt) {
            if (n == 3) return DatumsMuster();
            m.folge[n++] = a;
        } else if (a != 'd' && a != 'M' && a != 'y' && n > 0 && n < 3 && !c.isSpace()) {
            // Only characters between the first and the third field count, and the last of them
            // wins; blanks are passed over, and so is whatever follows the third field.
            m.trenner = c;
        }
        // Remembering the previous character makes "dd" one field instead of two.
        zuletzt = c;
    }
    const QString f = QString(QChar(m.folge[0])) + m.folge[1] + m.folge[2];
    // Three runs are not enough: a repeated letter would leave another one out, so each of the
    // three must occur.
    if (n != 3 || !f.contains('d') || !f.contains('M') || !f.contains('y')) return DatumsMuster();
    return m;
}

// Accepts ASCII digits only, no sign and no empty text. The length limit keeps the callers' toInt
// from overflowing.
bool nurZiffern(const QString& t, int hoechstens)
{
    if (t.isEmpty() || t.size() > hoechstens) return false;
    for (QChar c : t)
        if (c < '0' || c > '9') return false;
    return true;
}

// Reads "d<sep>M<sep>y", "d<sep>M<sep>" and "d<sep>M" in the pattern's order; no year is this
// year, a two-digit year is 20yy. An invalid QDate when the text is not such a date.
QDate leseMitMuster(const QString& t, const DatumsMuster& m)
{
    // A text without the pattern's separator stays in one part and is refused by the count below.
    QStringList p = t.split(m.trenner);
    if (p.size() == 3 && p[2].isEmpty()) p.removeLast();   // "15.4."
    if (p.size() < 2 || p.size() > 3) return {};
    // Without a year the other two keep their order.
    QList<char> folge;
    // With the order y, M, d a text of two parts is read as month, then day.
    for (char c : m.folge)
        if (p.size() == 3 || c != 'y') folge << c;
    int tag = 0, monat = 0, jahr = QDate::currentDate().year();
    for (int i = 0; i < p.size(); ++i) {
        const QString& teil = p[i];
        if (folge[i] == 'y') {
            // Leaves years of two or four digits: "26" becomes 2026, "1926" stays as typed, "6"
            // and "026" are refused.
            if (!nurZiffern(teil, 4) || teil.size() == 3 || teil.size() == 1) return {};
            jahr = teil.toInt() + (teil.size() == 2 ? 2000 : 0);
        } else {
            if (!nurZiffern(teil, 2)) return {};
            (folge[i] == 'd' ? tag : monat) = teil.toInt();
        }
    }
    // The calendar check happens here: for 31.2. or month 13 QDate is invalid, which the caller
    // takes as not a date.
    return QDate(jahr, monat, tag);
}

// Has three outcomes: a valid date with ok true, an invalid date with ok true for empty text, and
// an invalid date with ok false for a refusal. Callers therefore have to look at both.
QDate leseDatum(const QString& text, bool* ok)
{
    const QString t = text.trimmed();
    *ok = true;
    if (t.isEmpty()) return {};
    // The house rule first (day.month.year), then the user's short format.
    QDate d = leseMitMuster(t, DatumsMuster());
    // The user's format is tried only where the first pattern failed. With a short format of
    // M/d/yyyy, "3.4.2026" is still 3 April, while "3/4/2026" is 4 March.
    if (!d.isValid()) d = leseMitMuster(t, musterAus(QLocale().dateFormat(QLocale::ShortFormat)));
    *ok = d.isValid();
    return d;
}

// "8", "8.5", "830", "08:30"; minutes since midnight or -1. 24:00 is 1440.
int leseZeit(const QString& text)
{
    QString t = text.trimmed();
    // "8,5" then takes the same branch as "8.5".
    t.replace(',', '.');
    int h = -1, m = -1;
    const int doppel = int(t.indexOf(':'));
    const int punkt = int(t.indexOf('.'));
    if (doppel >= 0) {
        const QString hs = t.left(doppel), ms = t.mid(doppel + 1);
        // Minutes after a colon need both digits: "8:5" is refused, because it could mean 8:05 or
        // 8:50.
        if (!nurZiffern(hs, 2) || !nurZiffern(ms, 2) || ms.size() != 2) return -1;
        h = hs.toInt();
        m = ms.toInt();
    } else if (punkt >= 0) {
        // Hours with a fraction: 8.5 is half past eight, 8.25 a quarter past, rounded to the minute.
        const QString hs = t.left(punkt), fs = t.mid(punkt + 1);
        // The hour may be missing, the fraction may not: ".5" is 0:30, since toInt gives 0 for
        // empty text, but "8." is refused.
        if (!(hs.isEmpty() || nurZiffern(hs, 2)) || !nurZiffern(fs, 4)) return -1;
        h = hs.toInt();
        qint64 bruch = fs.toLongLong(), teiler = 1;
        for (int i = 0; i < fs.size(); ++i) teiler *= 10;
        // Rounds half up in whole numbers. For 8.33 this is (33 * 120 + 100) / 200 = 20, so 8:20.
        m = int((bruch * 60 * 2 + teiler) / (2 * teiler));
        // A fraction close to one rounds up to 60 minutes and has to carry: 8.9999 becomes 9:00,
        // and 23.9999 becomes 24:00, which parseTime then accepts or refuses by allow24.
        if (m == 60) { ++h; m = 0; }
    } else if (nurZiffern(t, 4)) {
        // One or two digits are hours alone, so "12" is noon; from three digits on the last two
        // are the minutes, so "830" splits into 8 and 30.
        if (t.size() <= 2) {
            h = t.toInt();
            m = 0;
        } else {
            h = t.left(t.size() - 2).toInt();
            m = t.right(2).toInt();
        }
    } else {
        return -1;
    }
    // The one range check for all the notations: it stops "860" for its 60 minutes and "24:01" for
    // going past the end of the day.
    if (h < 0 || m < 0 || m > 59 || h > 24 || (h == 24 && m > 0)) return -1;
    return h * 60 + m;
}

// The last moment of a day: the TIME column's stand-in for 24:00.
const QTime kTagesende(23, 59, 59, 999);

// Empty text fails here like any other non-number, so callers that allow it must test for it
// first. out is left untouched on failure.
bool leseGanzzahl(const QString& text, qint64* out)
{
    const QString t = text.trimmed();
    bool ok = false;
    const qlonglong n = t.toLongLong(&ok);
    // Reading in 64 bits first lets 2147483648 be recognised and refused, and lets callers cast
    // the result to int without loss.
    if (!ok || n < INT_MIN || n > INT_MAX) return false;
    *out = n;
    return true;
}

// Separators between groups of three digits that a typed amount may carry in any locale.
bool istLeerzeichenOderHochkomma(QChar c)
{
    // U+2019 is the typographic apostrophe; U+00A0 and U+202F are no-break spaces. Some locales
    // use them as group separator, so amounts copied from formatted text contain them.
    return c == '\'' || c == QChar(0x2019) || c == ' ' || c == QChar(0x00A0) || c == QChar(0x202F);
}

// Removes group separators; false when the text is grouped wrongly ("1.23.4").
// Where both '.' and ',' occur, the last one is the decimal separator and the other groups;
// where one of them occurs more than once, it groups (only as the locale's group separator).
bool ohneGruppen(QString& t, const QLocale& locale)
{
    // Works on a copy: t keeps its typed form when the grouping is refused.
    QString s;
    for (QChar c : t)
        if (!istLeerzeichenOderHochkomma(c)) s += c;
    // A single point or comma is not taken for grouping, whatever the locale: "1.234" means one
    // and a fraction, which an amount with two places then refuses.
    const int punkte = int(s.count('.')), kommas = int(s.count(','));
    QChar gruppe;
    if (punkte > 0 && kommas > 0) {
        // "1.234,50" groups with the point and "1,234.50" with the comma, independent of the
        // locale.
        gruppe = s.lastIndexOf('.') > s.lastIndexOf(',') ? QChar(',') : QChar('.');
    } else if (punkte > 1 || kommas > 1) {
        gruppe = punkte > 1 ? QChar('.') : QChar(',');
        if (locale.groupSeparator() != QString(gruppe)) return false;
    }
    if (!gruppe.isNull()) {
        // Groups of three digits after the first, nothing grouped after the decimal separator.
        const QChar dezimal = gruppe == '.' ? QChar(',') : QChar('.');
        // Marks the end of the whole-number part: 5 in "1.234,50", or the full length where no
        // decimal separator occurs.
        const int ende = s.contains(dezimal) ? int(s.indexOf(dezimal)) : int(s.size());
        QString ganz = s.left(ende);
        // Without this the sign would count as a character of the first group, and "-123.456,00"
        // would fail the limit of three.
        if (ganz.startsWith('-') || ganz.startsWith('+')) ganz.remove(0, 1);
        const QStringList teile = ganz.split(gruppe);
        // The search from ende on finds a group separator behind the decimal one, as in
        // "1,234.5,0". A second decimal separator is left for parseAmount's scan to refuse.
        if (s.indexOf(gruppe, ende) >= 0 || teile.first().isEmpty() || teile.first().size() > 3) return false;
        for (int i = 1; i < teile.size(); ++i)
            if (teile[i].size() != 3) return false;
        s.remove(gruppe);
    }
    t = s;
    return true;
}

} // namespace

// parseAmount applies the same cap of 18 digits again, because it can also be called directly with
// any precision.
ValueKind ValueKind::amount(int scale, int precision) { return ValueKind(Type::Amount, scale, std::min(precision, 18), 0); }
// Starts from amount, so its precision cap holds here too; the range only takes effect afterwards,
// when parse and complaint call outOfRange on the number read.
ValueKind ValueKind::amountNotNegative(int scale, int precision)
{
    ValueKind k = amount(scale, precision);
    k.m_range = Range::NotNegative;
    return k;
}
ValueKind ValueKind::percent(int scale, int precision)
{
    ValueKind k = amount(scale, precision);
    k.m_range = Range::Percent;
    return k;
}
// The 10 is only what precision() reports; the limits that count are those of int, checked in
// leseGanzzahl.
ValueKind ValueKind::integer() { return ValueKind(Type::Integer, 0, 10, 0); }

// An empty result means inside the range. parse looks only at that, complaint shows the text. The
// bounds themselves, 0 and 100, are allowed.
QString ValueKind::outOfRange(const Decimal& d, const QString& typed) const
{
    // This is the number zero, not a missing value.
    const Decimal null(0, 0);
    switch (m_range) {
    case Range::Any: return {};
    case Range::NotNegative:
        return d < null ? QString("'%1' ist nicht möglich: der Betrag kann nicht negativ sein.").arg(kurz(typed)) : QString();
    case Range::Percent:
        return d < null || d > Decimal::fromInt(100, 0)
                   ? QString("'%1' ist kein gültiger Satz: erlaubt sind 0 bis 100 %.").arg(kurz(typed))
                   : QString();
    }
    return {};
}
ValueKind ValueKind::date() { return ValueKind(Type::Date, 0, 0, 0); }
ValueKind ValueKind::text(int maxLength) { return ValueKind(Type::Text, 0, 0, maxLength); }
ValueKind ValueKind::timeOfDay(bool allow24)
{
    ValueKind k(Type::Time, 0, 0, 0);
    k.m_allow24 = allow24;
    return k;
}

QString ValueKind::dateFormat(const QLocale& locale)
{
    QString f = locale.dateFormat(QLocale::ShortFormat);
    if (f.contains("MMM") || f.contains("ddd") || !f.contains('d') || !f.contains('M') || !f.contains('y'))
        return "dd.MM.yyyy";
    // A two-digit year would be read back as 19yy elsewhere, and is ambiguous on paper.
    if (!f.contains("yyyy")) f.replace("yy", "yyyy");
    return f;
}

QString ValueKind::integerText(qint64 n) { return QString::number(n); }

std::optional<int> ValueKind::parseInteger(const QString& typed)
{
    qint64 n = 0;
    if (!leseGanzzahl(typed, &n)) return std::nullopt;
    return int(n);
}

QString ValueKind::dateText(const QDate& d, const QLocale& locale)
{
    return d.isValid() ? locale.toString(d, dateFormat(locale)) : QString();
}

QString ValueKind::dateTimeText(const QDateTime& dt, bool seconds, const QLocale& locale)
{
    if (!dt.isValid()) return {};
    // Seconds are cut off, not rounded: 10:25:59 shows as 10:25.
    return dateText(dt.date(), locale) + " " + dt.time().toString(seconds ? "hh:mm:ss" : "hh:mm");
}

QString ValueKind::badDateText(const QString& typed)
{
    // Message X-97 of the general catalogue, word for word.
    return QString("(Meldung X-97) <%1> ist kein gültiges Datumsformat !").arg(kurz(typed.trimmed()));
}

std::optional<QDate> ValueKind::parseDate(const QString& typed, QString* complaint)
{
    // Cleared first, so that after nullopt an empty complaint reliably means empty input and not a
    // text left from an earlier call.
    if (complaint) complaint->clear();
    bool ok = true;
    const QDate d = leseDatum(typed, &ok);
    if (!ok) {
        if (complaint) *complaint = badDateText(typed);
        return std::nullopt;
    }
    if (!d.isValid()) return std::nullopt;
    return d;
}

QString ValueKind::timeText(const QTime& t)
{
    if (!t.isValid()) return {};
    // Matches to the millisecond: a value of 23:59:59.000 shows as "23:59".
    if (t == kTagesende) return "24:00";
    return t.toString("hh:mm");
}

QString ValueKind::durationText(int minutes)
{
    // The sign is written once in front and the parts are computed from the absolute value: -90
    // gives "-01:30". Two is only the minimum width, so 2250 gives "37:30".
    const int m = std::abs(minutes);
    return QString("%1%2:%3").arg(minutes < 0 ? "-" : "").arg(m / 60, 2, 10, QChar('0')).arg(m % 60, 2, 10, QChar('0'));
}

std::optional<QTime> ValueKind::parseTime(const QString& typed, bool allow24, QString* complaint)
{
    if (complaint) complaint->clear();
    // Has to come before leseZeit, which returns -1 for empty text and would bring up the
    // complaint.
    if (typed.trimmed().isEmpty()) return std::nullopt;
    const int m = leseZeit(typed);
    if (m < 0 || (m == 24 * 60 && !allow24)) {
        if (complaint)
            *complaint = QString("<%1> ist keine gültige Zeit: die Stunden müssen unter %2 und die Minuten unter 60 "
                                 "liegen (hh:mm).")
                             .arg(kurz(typed.trimmed()))
                             .arg(allow24 ? "24 (oder 24:00)" : "24");
        return std::nullopt;
    }
    // QTime has no hour 24 and would be invalid, so the end of the day gets its own value, which
    // timeText turns back into "24:00".
    return m == 24 * 60 ? kTagesende : QTime(m / 60, m % 60);
}

// Removes the grouping first, then counts digits on both sides of the separator, and converts only
// when the counts fit. Limits are thus checked on what was typed, before any rounding could hide a
// digit.
std::optional<Decimal> ValueKind::parseAmount(const QString& typed, int scale, int precision, QString* complaint)
{
    if (complaint) complaint->clear();
    QString t = typed.trimmed();
    if (t.isEmpty()) return std::nullopt;
    const auto nein = [&](const QString& text) -> std::optional<Decimal> {
        if (complaint) *complaint = text;
        return std::nullopt;
    };
    const QString keinWert = QString("'%1' ist kein gültiger Gleitkommawert.").arg(kurz(typed.trimmed()));
    if (!ohneGruppen(t, QLocale())) return nein(keinWert);
    // Sign, digits, at most one separator, digits: nothing else.
    int i = (t.startsWith('-') || t.startsWith('+')) ? 1 : 0;
    // vorne leaves out leading zeros, so "0012.5" uses two places before the separator, not four.
    int vorne = 0, hinten = 0, fuehrendeNullen = 0;
    bool trenner = false, ziffern = false;
    for (; i < t.size(); ++i) {
        const QChar c = t[i];
        if (c >= '0' && c <= '9') {
            ziffern = true;
            if (trenner) ++hinten;
            else if (vorne == 0 && c == '0') ++fuehrendeNullen;
            else ++vorne;
        } else if ((c == '.' || c == ',') && !trenner) {
            trenner = true;
        } else {
            return nein(keinWert);
        }
    }
    // Catches a lone sign or separator, which the scan above lets through.
    if (!ziffern) return nein(keinWert);
    if (hinten > scale)
        return nein(QString("'%1' hat mehr als %2 Nachkommastellen.").arg(kurz(typed.trimmed())).arg(scale));
    // For precision 12 and scale 2 this allows 10 digits before the separator; a scale above the
    // precision gives 0, not a negative limit.
    const int erlaubt = std::max(0, std::min(precision, 18) - scale);
    if (vorne > erlaubt)
        return nein(QString("'%1' ist zu gross: höchstens %2 Stellen vor dem Komma.").arg(kurz(typed.trimmed())).arg(erlaubt));
    bool ok = false;
    const Decimal d = Decimal::parse(t, &ok);
    if (!ok) return nein(keinWert);
    // With no more than scale places typed, this can only add zeros: "12.5" becomes 12.50.
    return d.rescaled(scale);
}

zdb::Value ValueKind::parse(const QString& typed, bool* ok) const
{
    // Set at the start, so the branches below need to touch ok only for a refusal, and an early
    // return for empty text counts as accepted.
    if (ok) *ok = true;
    const QString t = typed.trimmed();
    switch (m_type) {
    case Type::Text:
        // Text is measured and stored as typed, not trimmed, so blanks at either end count towards
        // the length.
        if (m_maxLength > 0 && typed.size() > m_maxLength) {
            if (ok) *ok = false;
            return {};
        }
        return typed.isEmpty() ? Value() : Value(typed);
    case Type::Amount: {
        // parseAmount gives nullopt for empty text as well; without this return a cleared field
        // would be reported as refused.
        if (t.isEmpty()) return {};
        QString klage;
        const std::optional<Decimal> d = parseAmount(t, m_scale, m_precision, &klage);
        if (!d || !outOfRange(*d, t).isEmpty()) {
            if (ok) *ok = false;
            return {};
        }
        return Value(*d);
    }
    case Type::Integer: {
        if (t.isEmpty()) return {};
        qint64 n = 0;
        if (!leseGanzzahl(t, &n)) {
            if (ok) *ok = false;
            return {};
        }
        return Value(int(n));
    }
    case Type::Date: {
        bool gut = true;
        const QDate d = leseDatum(t, &gut);
        if (ok) *ok = gut;
        // gut with an invalid date is the empty field: accepted, but no value.
        return gut && d.isValid() ? Value(d) : Value();
    }
    case Type::Time: {
        if (t.isEmpty()) return {};
        const std::optional<QTime> z = parseTime(t, m_allow24);
        if (ok) *ok = z.has_value();
        return z ? Value(*z) : Value();
    }
    case Type::Hours: {
        if (t.isEmpty()) return {};
        const std::optional<Decimal> d = parseHours(t, m_maximum, m_scale, m_precision);
        if (!d && ok) *ok = false;
        return d ? Value(*d) : Value();
    }
    }
    return {};
}

QString ValueKind::complaint(const QString& typed) const
{
    const QString t = typed.trimmed();
    switch (m_type) {
    case Type::Text:
        return m_maxLength > 0 && typed.size() > m_maxLength
                   ? QString("Der Text ist zu lang: höchstens %1 Zeichen.").arg(m_maxLength)
                   : QString();
    case Type::Amount: {
        QString klage;
        const std::optional<Decimal> d = parseAmount(t, m_scale, m_precision, &klage);
        // For empty text there is neither a number nor a complaint, so klage is returned empty.
        return d ? outOfRange(*d, t) : klage;
    }
    case Type::Integer: {
        qint64 n = 0;
        // The order matters: leseGanzzahl fails on empty text, which is no error here.
        return t.isEmpty() || leseGanzzahl(t, &n) ? QString() : QString("'%1' ist kein gültiger Integerwert.").arg(kurz(t));
    }
    case Type::Date: {
        QString klage;
        parseDate(t, &klage);
        return klage;
    }
    case Type::Time: {
        QString klage;
        parseTime(t, m_allow24, &klage);
        return klage;
    }
    case Type::Hours: {
        QString klage;
        parseHours(t, m_maximum, m_scale, m_precision, &klage);
        return klage;
    }
    }
    return {};
}

QString ValueKind::display(const zdb::Value& v) const
{
    if (v.isNull()) return {};
    switch (m_type) {
    // Written with a point whatever the locale; parseAmount takes a single point as the decimal
    // separator, so the shown text can be read again unchanged.
    case Type::Amount: return v.toDecimal(m_scale).toString();
    case Type::Hours: return v.toDecimal(m_scale).toString();
    case Type::Integer: return integerText(v.toInt());
    case Type::Date: return dateText(v.toDate());
    case Type::Time: return timeText(v.toTime());
    case Type::Text: return v.toString();
    }
    return {};
}

bool ValueKind::same(const zdb::Value& a, const zdb::Value& b) const
{
    // Has to come before the null test, which would tell no value and empty text apart; parse
    // stores an emptied text field as no value.
    if (m_type == Type::Text) return a.toString() == b.toString();
    if (a.isNull() || b.isNull()) return a.isNull() && b.isNull();
    switch (m_type) {
    // Both sides are brought to the column's scale first, so 5 and 5.00 do not count as a change.
    case Type::Amount: return a.toDecimal(m_scale) == b.toDecimal(m_scale);
    case Type::Hours: return a.toDecimal(m_scale) == b.toDecimal(m_scale);
    case Type::Integer: return a.toInt() == b.toInt();
    case Type::Date: return a.toDate() == b.toDate();
    // Compares at the precision a user can type: 08:30:00 and 08:30:45 are the same, while the end
    // of the day differs from 23:59.
    case Type::Time: return timeText(a.toTime()) == timeText(b.toTime());
    case Type::Text: break;
    }
    return a.toString() == b.toString();
}

QString ValueKind::amountText(const Decimal& d, int places, const QLocale& locale)
{
    return d.toGroupedString(places, locale.groupSeparator(), locale.decimalPoint());
}

QString ValueKind::numberText(const Decimal& d, int places, const QLocale& locale)
{
    // Rounding comes first; the text then has no grouping, so the only point to replace is the
    // decimal one.
    return d.rescaled(places).toString().replace('.', locale.decimalPoint());
}

QString ValueKind::currencyText(const Decimal& d, int places, const QLocale& locale)
{
    // The locale's currency pattern (the symbol's place, the sign) with our exact digits in it.
    const bool minus = d < Decimal(0, 0);
    // toCurrencyString works on a double, which cannot hold every long amount exactly, so it only
    // formats 1 or -1 as a pattern.
    const QString muster = locale.toCurrencyString(minus ? -1.0 : 1.0, locale.currencySymbol(), places);
    const QString eins = locale.toString(1.0, 'f', places);
    const int p = int(muster.indexOf(eins));
    // Where the pattern writes the 1 differently or there is no symbol, the symbol goes in front
    // and the amount brings its own sign.
    if (p < 0 || locale.currencySymbol().isEmpty()) return locale.currencySymbol() + " " + amountText(d, places, locale);
    QString s = muster;
    // The pattern already has the minus, so the amount goes in without one: for -5 "1.00" in "-CHF
    // 1.00" is replaced by "5.00".
    return s.replace(p, eins.size(), amountText(minus ? -d : d, places, locale));
}

// ---------------------------------------------------------------------------------------------
// Hours

ValueKind ValueKind::hours(int maximum, int scale, int precision)
{
    ValueKind k(Type::Hours, scale, std::min(precision, 18), 0);
    // A negative maximum becomes 0, which parseHours reads as no upper limit.
    k.m_maximum = std::max(0, maximum);
    return k;
}

// Stricter than parseAmount: grouping is not removed, so "1'000" is refused at the apostrophe.
std::optional<Decimal> ValueKind::parseHours(const QString& typed, int maximum, int scale, int precision,
                                             QString* complaint)
{
    if (complaint) complaint->clear();
    const QString t = typed.trimmed();
    if (t.isEmpty()) return std::nullopt;
    const auto nein = [&](const QString& text) -> std::optional<Decimal> {
        if (complaint) *complaint = text;
        return std::nullopt;
    };
    const QString z = kurz(t);
    // The scan below would refuse a minus or a colon too, but only with the general message; these
    // two tests come first to name the actual mistake.
    if (t.startsWith('-'))
        return nein(QString("'%1' ist nicht möglich: der Wert kann nicht negativ sein.").arg(z));
    if (t.contains(':'))
        return nein(QString("'%1' ist keine Stundenzahl: Stunden werden als Dezimalzahl eingegeben, "
                            "eine halbe Stunde als 0.5 oder 0,5.").arg(z));
    // Digits, then at most one decimal separator (point or comma) behind a digit, then digits.
    int vorne = 0, hinten = 0;
    bool trenner = false;
    for (int i = 0; i < t.size(); ++i) {
        const QChar c = t[i];
        if (c >= '0' && c <= '9') {
            if (trenner) ++hinten;
            else if (vorne > 0 || c != '0') ++vorne;   // leading zeros take no place
        } else if ((c == '.' || c == ',') && !trenner && i > 0) {
            // Anything but a digit has already ended the scan, so a separator past the first
            // position always follows a digit: "7." passes, ".5" does not.
            trenner = true;
        } else {
            return nein(QString("'%1' ist keine gültige Zahl: erlaubt sind Ziffern und ein Dezimalpunkt "
                                "(oder Komma) nach einer Ziffer, z.B. 7.5 oder 7,5.").arg(z));
        }
    }
    if (hinten > scale) return nein(QString("'%1' hat mehr als %2 Nachkommastellen.").arg(z).arg(scale));
    const int erlaubt = std::max(0, std::min(precision, 18) - scale);
    if (vorne > erlaubt)
        return nein(QString("'%1' ist zu gross: höchstens %2 Stellen vor dem Komma.").arg(z).arg(erlaubt));
    QString zahl = t;
    zahl.replace(',', '.');
    // Drops the point of "7.", which the scan allows without digits after it.
    if (zahl.endsWith('.')) zahl.chop(1);
    bool ok = false;
    const Decimal d = Decimal::parse(zahl, &ok);
    if (!ok) return nein(QString("'%1' ist keine gültige Zahl.").arg(z));
    // Compares by value, so with a maximum of 24 "24.00" is accepted and "24.01" refused.
    if (maximum > 0 && d > Decimal::fromInt(maximum, 0))
        return nein(QString("'%1' ist zu viel: höchstens %2 Stunden.").arg(z).arg(maximum));
    return d.rescaled(scale);
}
