#pragma once
// When an invoice is due, for every reader of invoices: the payment plan, the debtor list,
// payment entry and the business figures. A project's payment term counts from the invoice date:
// a term of 0 days is due on the invoice date itself; a project without a term (empty) or with a
// negative one gives its invoices 30 days. The rule is here twice, as a function and as one SQL
// expression, and the two agree (the due-date test checks them against each other).
//
// Also here: what "no invoice number" means. A payment-plan entry without a number (NULL or an
// empty text) is a planned payment, not an invoice.
#include <QtCore/QDate>
#include <QtCore/QDateTime>
#include <QtCore/QString>
#include <optional>

namespace zdb { class Value; }

namespace DueDate {

// The days of a payment term: the term from 0 on, 30 for an empty or negative one.
int termDays(std::optional<int> term);
// PRO_ZFRIST as stored: NULL is no term.
std::optional<int> term(const zdb::Value& proZfrist);

// The due date of an invoice of that date; invalid when the invoice has no date.
QDate due(const QDate& invoiced, std::optional<int> term);

// Overdue: invoiced, not paid, and the due date has come (it counts from its first moment).
bool overdue(const QDate& invoiced, const QDate& paid, std::optional<int> term, const QDate& today);
bool overdue(const QDate& invoiced, const QDate& paid, std::optional<int> term, const QDateTime& now);

// Days late as the lists show them: the whole days from the due date to the payment date (negative
// when paid early), or, unpaid, to now, cut towards zero (10:00 on the 15th is 15 days after a due
// date of the 31st of the month before, and 15 days before the 1st of the next but one).
int daysLate(const QDate& invoiced, const QDate& paid, std::optional<int> term, const QDateTime& now);

// The due date as one SQL expression of DATE type, for the columns of the invoice date and the
// payment term (column names from code only).
QString sql(const QString& invoicedColumn = "ZAP_IDATUM", const QString& termColumn = "PRO_ZFRIST");

// "No invoice number": NULL or an empty (or blank) text.
bool noInvoiceNumber(const QString& number);
bool noInvoiceNumber(const zdb::Value& number);
// The same as an SQL condition on the column, and its negation.
QString noInvoiceNumberSql(const QString& column = "ZAP_RECHNR");
QString hasInvoiceNumberSql(const QString& column = "ZAP_RECHNR");

}  // namespace DueDate
