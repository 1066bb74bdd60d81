#pragma once
// The services accrual on paper ("Dienstleistungsabgrenzung"): landscape, the year and the
// option in the page head, one ruled line per project of the scratch grid PrnLbDlg->SgDat
// (from row 0: customer, project number, name, invoiced, cost, accrual).
#include <QtCore/QString>

void DruckeAbgrenzungsliste(const QString& Jahr, bool Scheibe);
