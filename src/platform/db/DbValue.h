/*
 * Holds one typed value in a variant whose index serves as its type tag. The converting
 * constructors let plain C++ values be passed where a parameter is expected, and the to... methods
 * read the value back as the type wanted.
 */
#pragma once
// One value travelling to or from the database: typed, exact for NUMERIC columns.
#include "platform/Decimal.h"
#include <QtCore/QByteArray>
#include <QtCore/QDate>
#include <QtCore/QDateTime>
#include <QtCore/QString>
#include <QtCore/QTime>
#include <variant>

namespace zdb {

class Value {
public:
    // Same order as the variant's alternatives in m_v: type() casts the index straight to this
    // enum, so a new type must go to the same position in both.
    enum class Type { Null, Int, Double, Decimal, Text, Date, Time, Timestamp, Bool, Bytes };

    Value() = default;
    Value(std::nullptr_t) {}
    Value(int v) : m_v(qint64(v)) {}
    Value(qint64 v) : m_v(v) {}
    Value(double v) : m_v(v) {}
    Value(const ::Decimal& v) : m_v(v) {}
    Value(const QString& v) : m_v(v) {}
    // Without this overload a string literal would pick the bool constructor, as pointer to bool
    // is a built-in conversion.
    Value(const char* v) : m_v(QString::fromUtf8(v)) {}
    // An invalid date, time or timestamp leaves the value null.
    Value(const QDate& v) { if (v.isValid()) m_v = v; }
    Value(const QTime& v) { if (v.isValid()) m_v = v; }
    Value(const QDateTime& v) { if (v.isValid()) m_v = v; }
    Value(bool v) : m_v(v) {}
    Value(const QByteArray& v) : m_v(v) {}

    Type type() const { return Type(m_v.index()); }
    bool isNull() const { return m_v.index() == 0; }

    // Conversions; a null gives the fallback (0, "", invalid date).
    qint64 toInt(qint64 fallback = 0) const;
    double toDouble(double fallback = 0.0) const;
    ::Decimal toDecimal(int scale = 2) const;
    QString toString() const;
    QDate toDate() const;
    QTime toTime() const;
    QDateTime toDateTime() const;
    bool toBool() const;
    QByteArray toBytes() const;

    // Compares type and content: integer 1 differs from double 1.0, and two nulls are equal,
    // unlike in SQL.
    bool operator==(const Value& o) const { return m_v == o.m_v; }

private:
    std::variant<std::monostate, qint64, double, ::Decimal, QString, QDate, QTime, QDateTime, bool, QByteArray> m_v;
};

} // namespace zdb
