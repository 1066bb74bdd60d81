/*
 * Exact decimal arithmetic on a count of units and a scale. Sums, differences and comparisons
 * first bring both operands to the larger scale in 128-bit integers; products add the scales, and
 * quotients take the scale the caller names. Rounding compares twice the remainder with the
 * divisor, so halves go away from zero. Text is read and written from the units themselves,
 * without a double.
 */
#include "platform/Decimal.h"
#include <cmath>
#include <stdexcept>

// Arithmetic is checked: a result beyond the 64-bit count throws std::overflow_error instead of
// wrapping round into a wrong amount (an amount typed too large once came out as another one).
namespace {
using Wide = __int128;

// Stops at 10^38, the largest power of ten a signed 128-bit integer holds; an n of 0 or less gives
// 1.
Wide pow10(int n)
{
    Wide r = 1;
    for (int i = 0; i < n && i < 38; ++i) r *= 10;
    return r;
}

qint64 checked(Wide v)
{
    if (v > Wide(INT64_MAX) || v < Wide(INT64_MIN))
        throw std::overflow_error("Der Betrag ist zu gross, um ihn genau zu rechnen.");
    return qint64(v);
}

// The units of a at scale s (s >= a's scale), wide enough for any pair of operands.
Wide wideAt(const Decimal& a, int s) { return Wide(a.units()) * pow10(s - a.scale()); }
}

Decimal Decimal::fromInt(qint64 v, int scale) { return Decimal(checked(Wide(v) * pow10(scale)), scale); }

// ok stays false until the last character has passed, so an early return reports failure by
// itself. Apostrophes are dropped wherever they stand; a second separator fails. "-0,05" gives 5
// units at scale 2, and the sign is put on at the end.
Decimal Decimal::parse(const QString& text, bool* ok)
{
    QString t = text.trimmed();
    t.remove(QChar('\'')).remove(QChar(0x2019));
    if (ok) *ok = false;
    if (t.isEmpty()) return {};
    bool neg = false;
    int i = 0;
    if (t[0] == '-' || t[0] == '+') { neg = t[0] == '-'; ++i; }
    qint64 units = 0;
    int scale = 0;
    bool sep = false, digits = false;
    for (; i < t.size(); ++i) {
        QChar c = t[i];
        if (c.isDigit()) {
            // Tested before the multiplication: the largest count let through still fits after
            // times ten plus 9, so a number with too many digits is refused instead of wrapping
            // round.
            if (units > (INT64_MAX - 9) / 10) return {};
            units = units * 10 + c.digitValue();
            digits = true;
            if (sep) ++scale;
        } else if ((c == '.' || c == ',') && !sep) {
            sep = true;
        } else {
            return {};
        }
    }
    if (!digits) return {};
    if (ok) *ok = true;
    return Decimal(neg ? -units : units, scale);
}

Decimal Decimal::fromDouble(double v, int scale)
{
    double scaled = v * double(qint64(pow10(scale)));
    return Decimal(qint64(std::llround(scaled)), scale);
}

Decimal Decimal::rescaled(int scale) const
{
    if (scale == m_scale) return *this;
    if (scale > m_scale) return Decimal(checked(wideAt(*this, scale)), scale);
    const Wide wdiv = pow10(m_scale - scale);
    if (wdiv > Wide(INT64_MAX)) return Decimal(0, scale);
    const qint64 div = qint64(wdiv);
    // -1.25 to one place: -125 / 10 gives q = -12 and r = -5; twice 5 reaches 10, so q becomes
    // -13.
    qint64 q = m_units / div, r = m_units % div;
    if (2 * (r < 0 ? -r : r) >= div) q += (m_units < 0 ? -1 : 1);
    return Decimal(q, scale);
}

Decimal Decimal::roundedTo(const Decimal& step) const
{
    if (step.m_units == 0) return *this;
    int s = std::max(m_scale, step.m_scale);
    qint64 a = rescaled(s).m_units, st = step.rescaled(s).m_units;
    if (st < 0) st = -st;
    // 1.23 to steps of 0.05: 123 / 5 gives 24, remainder 3; twice 3 exceeds 5, so 25 steps make
    // 1.25.
    qint64 q = a / st, r = a % st;
    if (2 * (r < 0 ? -r : r) >= st) q += (a < 0 ? -1 : 1);
    return Decimal(checked(Wide(q) * st), s);
}

double Decimal::toDouble() const { return double(m_units) / double(qint64(pow10(m_scale))); }

QString Decimal::toString() const
{
    qint64 a = m_units < 0 ? -m_units : m_units;
    QString digits = QString::number(a);
    if (m_scale > 0) {
        // Zeros in front leave one digit before the point: 5 units at scale 2 become "005", then
        // "0.05".
        if (digits.size() <= m_scale) digits = QString(m_scale - digits.size() + 1, '0') + digits;
        digits.insert(digits.size() - m_scale, '.');
    }
    return (m_units < 0 ? "-" : "") + digits;
}

Decimal Decimal::operator+(const Decimal& o) const
{
    const int s = std::max(m_scale, o.m_scale);
    return Decimal(checked(wideAt(*this, s) + wideAt(o, s)), s);
}

Decimal Decimal::operator-(const Decimal& o) const
{
    const int s = std::max(m_scale, o.m_scale);
    return Decimal(checked(wideAt(*this, s) - wideAt(o, s)), s);
}

Decimal Decimal::operator*(const Decimal& o) const
{
    // 1.50 * 0.2 is 150 * 2 = 300 units at scale 3, shown as 0.300.
    return Decimal(checked(Wide(m_units) * Wide(o.m_units)), m_scale + o.m_scale);
}

Decimal Decimal::dividedBy(const Decimal& divisor, int scale) const
{
    if (divisor.m_units == 0) return Decimal(0, scale);
    // units/10^s1 / (d/10^s2) at 10^-scale: units * 10^(scale + s2 - s1) / d.
    const int shift = scale + divisor.m_scale - m_scale;
    Wide z = Wide(m_units), n = Wide(divisor.m_units);
    if (shift >= 0) z *= pow10(shift);
    else n *= pow10(-shift);
    Wide q = z / n;
    const Wide r = z % n;
    const Wide rb = r < 0 ? -r : r, nb = n < 0 ? -n : n;
    // The sign comes from the operands because q may be 0: -1 / 2 to no places has q = 0 and r =
    // -1, and rounds to -1.
    if (2 * rb >= nb) q += ((z < 0) != (n < 0)) ? -1 : 1;
    return Decimal(checked(q), scale);
}

int Decimal::compare(const Decimal& o) const
{
    const int s = std::max(m_scale, o.m_scale);
    const Wide a = wideAt(*this, s), b = wideAt(o, s);
    return a < b ? -1 : (a > b ? 1 : 0);
}

QString Decimal::toGroupedString(int decimals, const QString& groupSeparator, const QString& decimalPoint) const
{
    QString s = toString(decimals);
    const bool minus = s.startsWith('-');
    if (minus) s.remove(0, 1);
    const int punkt = int(s.indexOf('.'));
    QString ganz = punkt < 0 ? s : s.left(punkt);
    const QString rest = punkt < 0 ? QString() : s.mid(punkt + 1);
    // Going from right to left keeps the places still to come valid: 1234567 is split at 4, then
    // at 1. The sign was taken off before, so it does not count as a digit.
    for (int i = int(ganz.size()) - 3; i > 0; i -= 3) ganz.insert(i, groupSeparator);
    return (minus ? "-" : "") + ganz + (rest.isEmpty() ? QString() : decimalPoint + rest);
}
