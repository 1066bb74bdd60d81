#pragma once
// Exact decimal numbers for money and quantities: a 64-bit count of units at a fixed scale
// (scale 2 = hundredths). Never passes through a double on the way to or from the database.
#include <QtCore/QString>
#include <cstdint>

class Decimal {
public:
    Decimal() = default;
    Decimal(qint64 units, int scale) : m_units(units), m_scale(scale) {}
    static Decimal fromInt(qint64 v, int scale = 0);
    // Reads "1234.5", "-0,05", "1'234.50" (point or comma as separator); ok=false on anything else.
    static Decimal parse(const QString& text, bool* ok = nullptr);
    // Rounds half away from zero to the given scale.
    static Decimal fromDouble(double v, int scale);

    qint64 units() const { return m_units; }
    int scale() const { return m_scale; }
    Decimal rescaled(int scale) const;        // rounds half away from zero when the scale shrinks
    Decimal roundedTo(const Decimal& step) const; // e.g. to 0.05: half away from zero
    double toDouble() const;
    qint64 toInt() const { return rescaled(0).m_units; }
    QString toString() const;                  // point as separator, all digits of the scale
    QString toString(int decimals) const { return rescaled(decimals).toString(); }
    // Rounded to `decimals` places, with the given group separator every three digits and the
    // given decimal point: "1'234.50". Exact; no double on the way.
    QString toGroupedString(int decimals, const QString& groupSeparator, const QString& decimalPoint) const;
    bool isZero() const { return m_units == 0; }

    Decimal operator+(const Decimal& o) const;
    Decimal operator-(const Decimal& o) const;
    Decimal operator-() const { return Decimal(-m_units, m_scale); }
    Decimal operator*(const Decimal& o) const; // exact: scales add up
    // The quotient to `scale` places, rounded half away from zero; 0 when divisor is 0.
    Decimal dividedBy(const Decimal& divisor, int scale) const;
    // The quotient of the two numbers as shown at `scale` places: both rounded to it first, the
    // quotient then to it as well (hours and days of the time sheets, to the hundredth).
    Decimal dividedAt(const Decimal& divisor, int scale) const { return rescaled(scale).dividedBy(divisor.rescaled(scale), scale); }
    Decimal& operator+=(const Decimal& o) { return *this = *this + o; }
    Decimal& operator-=(const Decimal& o) { return *this = *this - o; }
    int compare(const Decimal& o) const;
    bool operator==(const Decimal& o) const { return compare(o) == 0; }
    bool operator!=(const Decimal& o) const { return compare(o) != 0; }
    bool operator<(const Decimal& o) const { return compare(o) < 0; }
    bool operator<=(const Decimal& o) const { return compare(o) <= 0; }
    bool operator>(const Decimal& o) const { return compare(o) > 0; }
    bool operator>=(const Decimal& o) const { return compare(o) >= 0; }

private:
    qint64 m_units = 0;
    int m_scale = 0;
};
