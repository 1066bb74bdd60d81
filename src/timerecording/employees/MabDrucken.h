#pragma once
// The print routines of the employee window: a master sheet per chosen employee and the list of
// all cost centres, drawn into one document of the preview component.
#include <QtCore/QString>

// The employees are the MAB_ID lines of PrnLbDlg->LB0, printed in that order; whether the
// document goes to the printer or into the preview is set on the preview component beforehand.
void DruckeOrganisation(bool MabBlatt, bool KstListe);
