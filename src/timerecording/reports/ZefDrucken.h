#pragma once
// Prints of the time recording: the week report and the expense report of an employee's weeks.
#include <QtCore/QString>

class QDate;

// The week report and/or the expense report of one week, for the projects whose keys stand in
// PrnLbDlg->LB0 (one document).
void DruckeZeiterfassung(int KW, int Jahr, const QString& PerNr, const QString& Name, bool stunden, bool spesen);
// A week report for every week from (SJahr, SKw) to (EJahr, EKw), each cut to the days from
// von to bis (the monthly statement; one document, one page at least per week).
void DruckeZeiterfassungPeriode(int SJahr, int EJahr, int SKw, int EKw, const QDate& von, const QDate& bis,
                                const QString& PerNr, const QString& Name);
