#pragma once
// The debtor list on paper: landscape, the filter in the page head, a two-level column head, one
// line per invoice of the scratch grid PrnLbDlg->SgDat (rows 0 and 1 its headings, as the window
// shows them) and the sums by the list's state filter on the last page.
#include "platform/Decimal.h"
#include <QtCore/QDate>
#include <QtCore/QString>

void DruckeDebitorenliste(int ATyp, const QString& KnrNr, int MaTyp, const QString& MaTypId, const QDate& SDatum,
                          const QDate& EDatum, const Decimal& S1, const Decimal& S2, const Decimal& S3);
