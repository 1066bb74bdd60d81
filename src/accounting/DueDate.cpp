/*
 * Turns an invoice date and an optional term into a due date, and from that into the overdue state
 * and the days late. A missing or negative term is replaced in termDays alone, which due calls for
 * the others; sql takes its default from the same constant. Nothing is stored, and today or now
 * comes from the caller.
 */
#include "accounting/DueDate.h"
#include "platform/db/DbValue.h"

namespace DueDate {

namespace {
constexpr int kOhneFrist = 30;
}

int termDays(std::optional<int> term)
{
    return term && *term >= 0 ? *term : kOhneFrist;
}

std::optional<int> term(const zdb::Value& proZfrist)
{
    if (proZfrist.isNull()) return std::nullopt;
    return int(proZfrist.toInt());
}

QDate due(const QDate& invoiced, std::optional<int> t)
{
    if (!invoiced.isValid()) return {};
    return invoiced.addDays(termDays(t));
}

bool overdue(const QDate& invoiced, const QDate& paid, std::optional<int> t, const QDate& today)
{
    // The check of the invoice date must stay: due returns an invalid date without one, and an
    // invalid QDate sorts before any valid one, so an entry never invoiced would count as overdue.
    return invoiced.isValid() && !paid.isValid() && today >= due(invoiced, t);
}

bool overdue(const QDate& invoiced, const QDate& paid, std::optional<int> t, const QDateTime& now)
{
    return invoiced.isValid() && !paid.isValid() && now > QDateTime(due(invoiced, t), QTime(0, 0));
}

int daysLate(const QDate& invoiced, const QDate& paid, std::optional<int> t, const QDateTime& now)
{
    const QDate faellig = due(invoiced, t);
    if (!faellig.isValid()) return 0;
    if (paid.isValid()) return int(faellig.daysTo(paid));
    // With a due date of the 16th, 10:00 on the 14th gives -2 and then -1, while midnight on the
    // 14th stays at -2.
    int tage = int(faellig.daysTo(now.date()));
    // Before the due date the part of today already gone brings it one day nearer.
    if (tage < 0 && now.time() > QTime(0, 0)) ++tage;
    return tage;
}

QString sql(const QString& invoicedColumn, const QString& termColumn)
{
    // NULL >= 0 is not true in SQL, so an empty term falls into ELSE without a branch of its own.
    return QString("DATEADD(DAY, CASE WHEN %2 >= 0 THEN %2 ELSE %3 END, %1)")
        .arg(invoicedColumn, termColumn, QString::number(kOhneFrist));
}

bool noInvoiceNumber(const QString& number)
{
    return number.trimmed().isEmpty();
}

bool noInvoiceNumber(const zdb::Value& number)
{
    return number.isNull() || noInvoiceNumber(number.toString());
}

QString noInvoiceNumberSql(const QString& column)
{
    // Firebird compares texts padded with blanks: '' also matches a number of blanks only.
    return QString("(%1 IS NULL OR %1 = '')").arg(column);
}

QString hasInvoiceNumberSql(const QString& column)
{
    return QString("(%1 IS NOT NULL AND %1 <> '')").arg(column);
}

}  // namespace DueDate
