#pragma once
// The part of the example firm (db/demo/Beispielfirma.sql) that depends on the day it is made:
// the yearly time tables with every employee's target hours, the holidays that move with Easter
// in this and the next year, three weeks of time lines of two employees (the oldest booked, the
// next approved, this week in work) and a few absences. Written through the program's own
// time-recording code, so that the demo holds what the program itself would have written.
#include <QtCore/QDate>

class TDM1;
class TDBPro;
class TDBZef;

// Completes the example firm in the attached database as of `today`; a database that holds
// time lines of the demo's employees already is left as it is. False when nothing was written.
bool CompleteDemoFirm(TDM1& dm, TDBPro& pro, TDBZef& zef, const QDate& today);
