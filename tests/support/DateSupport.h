#pragma once
// Dates typed as a user types them: the typed dates every kind of date field must read alike (the
// date kind, a bound field, a grid cell, the date editor), each with the date it reads as or none
// when it is refused; and a date typed over the whole of the one a field shows.
#include <QtCore/QCoreApplication>
#include <QtCore/QDate>
#include <QtTest/QTest>
#include <QtWidgets/QLineEdit>
#include <vector>

struct DateCase {
    const char* typed;
    QDate date;      // invalid: no date
    bool accepted;   // false: refused with X-97
};

inline std::vector<DateCase> DateCases()
{
    const int jahr = QDate::currentDate().year();
    return {
        {"1.2.26", QDate(2026, 2, 1), true},          // short day, month and year
        {"01.02.2026", QDate(2026, 2, 1), true},      // the form every list shows
        {"1.2.", QDate(jahr, 2, 1), true},            // no year: this year
        {"15.4.", QDate(jahr, 4, 15), true},
        {"15.4", QDate(jahr, 4, 15), true},
        {"30.11.99", QDate(2099, 11, 30), true},      // two-digit years are 2000-2099
        {"1.1.00", QDate(2000, 1, 1), true},
        {" 3.3.2026 ", QDate(2026, 3, 3), true},      // blanks around count for nothing
        {"29.02.2028", QDate(2028, 2, 29), true},     // a leap day
        {"", QDate(), true},                          // nothing typed: no date, no complaint
        {"29.02.2026", QDate(), false},               // no leap year
        {"31.02.2025", QDate(), false},
        {"00.00.0000", QDate(), false},
        {"1.13.", QDate(), false},                    // no such month
        {"heute", QDate(), false},
        {"1.2.026", QDate(), false},                  // a three-digit year is a typing slip
        {"1..2026", QDate(), false},
        {"15", QDate(), false},                       // a day alone
        {"1.2.3.4", QDate(), false},
    };
}

// Selects the whole date the field shows and types the new one over it key by key (no Delete
// first, as a user does it), then leaves the field with Tab.
inline void TypeOverDate(QLineEdit* e, const QString& text)
{
    e->setFocus();
    e->selectAll();
    QTest::keyClicks(e, text);
    QTest::keyClick(e, Qt::Key_Tab);
    if (e->hasFocus()) e->clearFocus();   // the last field of its window: the entry ends all the same
    QCoreApplication::processEvents();
}
