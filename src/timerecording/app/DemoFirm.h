#pragma once
// The part of the example firm (db/demo/Beispielfirma.sql) that depends on the day it is made:
// the yearly time tables with every employee's target hours, the holidays that move with Easter
// in this and the next year, three weeks of time lines of two employees (the oldest booked, the
// next approved, this week in work), two booked weeks of the part-time employee Meier, a few
// absences, and the accounting part (payment plans, invoices, an order, wage data and payroll
// runs, the cost workbook of the year). Written through the program's own code, so that the demo
// holds what the program itself would have written.
#include <QtCore/QDate>
#include <QtCore/QString>

class TDM1;
class TDBMab;
class TDBPro;
class TDBZef;

// Completes the example firm in the attached database as of `today`, and writes the cost
// workbook of today's year into the shared data folder `sharedFolder` (none when empty); a
// database that holds time lines of the demo's employees already is left as it is. False when
// nothing was written. A save that fails throws zdb::Error.
bool CompleteDemoFirm(TDM1& dm, TDBMab& mab, TDBPro& pro, TDBZef& zef, const QDate& today,
                      const QString& sharedFolder = {});
