#pragma once
// The part of the example firm (db/demo/Beispielfirma.sql) that depends on the day it is made: a
// year of business up to that day. The yearly time tables with every employee's target hours,
// the holidays that move with Easter, every employee's weeks of time lines from the same month a
// year ago, handed in, approved and booked month by month, with each month's payroll run made,
// generated and completed on its payday before the next month's weeks (so that its payslips take
// the vacation balance of a week of their own month); the recent weeks of Keller and Huber (the
// oldest booked, the next approved, this week in work) and two booked weeks of the part-time
// employee Meier, a few absences, and the accounting part (payment plans, invoices, an order,
// wage data, this month's run in check, the cost workbooks). Written through the program's own
// code with its clocks set to the day each step belongs to, so that the demo holds what the
// program itself would have written then; it stands above time recording and accounting, and
// neither includes it.
#include <QtCore/QDate>
#include <QtCore/QString>

class TDM1;
class TDBMab;
class TDBPro;
class TDBZef;

// Completes the example firm in the attached database as of `today`, and writes the cost
// workbooks of the demo's years into the shared data folder `sharedFolder` (none when empty); a
// database that holds time lines of the demo's employees already is left as it is. False when
// nothing was written. A save that fails throws zdb::Error.
bool CompleteDemoFirm(TDM1& dm, TDBMab& mab, TDBPro& pro, TDBZef& zef, const QDate& today,
                      const QString& sharedFolder = {});
