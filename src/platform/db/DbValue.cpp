/*
 * Turns the held variant into the type a caller asks for. Each conversion looks at the stored type
 * first, so std::get is called only for the alternative that is present. What cannot be converted
 * gives a default instead of an error: the caller's fallback, a zero, an empty string or an
 * invalid date. Text read as a number goes through Decimal::parse, and toBool and toBytes lean on
 * toInt and toString for the types they don't handle themselves.
 */
#include "platform/db/DbValue.h"
#include <cmath>

namespace zdb {

qint64 Value::toInt(qint64 fallback) const
{
    switch (type()) {
    case Type::Int: return std::get<qint64>(m_v);
    // llround goes half away from zero whatever the rounding mode: 2.5 gives 3 and -2.5 gives -3.
    case Type::Double: return qint64(std::llround(std::get<double>(m_v)));
    case Type::Decimal: return std::get<::Decimal>(m_v).toInt();
    case Type::Bool: return std::get<bool>(m_v) ? 1 : 0;
    case Type::Text: {
        bool ok = false;
        ::Decimal d = ::Decimal::parse(std::get<QString>(m_v), &ok);
        // Text that doesn't parse counts like a null: the caller gets its fallback and can't tell
        // the two apart.
        return ok ? d.toInt() : fallback;
    }
    default: return fallback;
    }
}

double Value::toDouble(double fallback) const
{
    switch (type()) {
    case Type::Int: return double(std::get<qint64>(m_v));
    case Type::Double: return std::get<double>(m_v);
    case Type::Decimal: return std::get<::Decimal>(m_v).toDouble();
    case Type::Bool: return std::get<bool>(m_v) ? 1 : 0;
    case Type::Text: {
        bool ok = false;
        ::Decimal d = ::Decimal::parse(std::get<QString>(m_v), &ok);
        return ok ? d.toDouble() : fallback;
    }
    default: return fallback;
    }
}

::Decimal Value::toDecimal(int scale) const
{
    switch (type()) {
    case Type::Int: return ::Decimal::fromInt(std::get<qint64>(m_v), scale);
    case Type::Double: return ::Decimal::fromDouble(std::get<double>(m_v), scale);
    case Type::Decimal: return std::get<::Decimal>(m_v).rescaled(scale);
    case Type::Text: {
        bool ok = false;
        ::Decimal d = ::Decimal::parse(std::get<QString>(m_v), &ok);
        // The zero carries the requested scale too, so the result has that scale whether or not
        // the text parsed.
        return ok ? d.rescaled(scale) : ::Decimal(0, scale);
    }
    default: return ::Decimal(0, scale);
    }
}

QString Value::toString() const
{
    switch (type()) {
    case Type::Null: return {};
    case Type::Int: return QString::number(std::get<qint64>(m_v));
    // 15 significant digits hide the binary remainder: 0.1 prints as "0.1", where 17 digits would
    // print 0.10000000000000001.
    case Type::Double: return QString::number(std::get<double>(m_v), 'g', 15);
    case Type::Decimal: return std::get<::Decimal>(m_v).toString();
    case Type::Text: return std::get<QString>(m_v);
    case Type::Date: return std::get<QDate>(m_v).toString("dd.MM.yyyy");
    case Type::Time: return std::get<QTime>(m_v).toString("HH:mm:ss");
    case Type::Timestamp: return std::get<QDateTime>(m_v).toString("dd.MM.yyyy HH:mm:ss");
    case Type::Bool: return std::get<bool>(m_v) ? "1" : "0";
    case Type::Bytes: return QString::fromUtf8(std::get<QByteArray>(m_v));
    }
    return {};
}

QDate Value::toDate() const
{
    if (type() == Type::Date) return std::get<QDate>(m_v);
    if (type() == Type::Timestamp) return std::get<QDateTime>(m_v).date();
    if (type() == Type::Text) {
        const QString& s = std::get<QString>(m_v);
        // ISO comes first, then the form toString() writes: "31.12.2024" fails as ISO and is read
        // by the second pattern. If both fail, the invalid date is returned.
        QDate d = QDate::fromString(s, Qt::ISODate);
        if (!d.isValid()) d = QDate::fromString(s, "dd.MM.yyyy");
        return d;
    }
    return {};
}

QTime Value::toTime() const
{
    if (type() == Type::Time) return std::get<QTime>(m_v);
    if (type() == Type::Timestamp) return std::get<QDateTime>(m_v).time();
    return {};
}

QDateTime Value::toDateTime() const
{
    if (type() == Type::Timestamp) return std::get<QDateTime>(m_v);
    // A date alone becomes midnight, local time, of that day.
    if (type() == Type::Date) return QDateTime(std::get<QDate>(m_v), QTime(0, 0));
    return {};
}

bool Value::toBool() const
{
    if (type() == Type::Bool) return std::get<bool>(m_v);
    if (type() == Type::Text) {
        // Trimming lets blank-padded text match: "t  " becomes "T". Text outside the four words is
        // false, so the text "2" is false while the integer 2 is true.
        const QString s = std::get<QString>(m_v).trimmed().toUpper();
        return s == "T" || s == "Y" || s == "1" || s == "TRUE";
    }
    // A null ends here as 0, hence false. A double is rounded on the way: 0.4 is false, 0.5 is
    // true.
    return toInt() != 0;
}

QByteArray Value::toBytes() const
{
    if (type() == Type::Bytes) return std::get<QByteArray>(m_v);
    return toString().toUtf8();
}

} // namespace zdb
