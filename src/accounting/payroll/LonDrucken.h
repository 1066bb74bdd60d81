#pragma once
// The payroll prints: payslips (of a run, one payslip, an employee's year), the transfer list of a
// run and the annual wage report for the social-insurance office. Each reads its rows afresh by
// the key it is given and draws into the preview's canvas (or straight to the printer).
#include "platform/Decimal.h"
#include <vector>

struct LonAbrechnung;

// The payslips of run LgnId when it is not 0, else the one payslip LolId; one page each.
// Returns the keys of the payslips drawn.
std::vector<int> DruckeLohnabrechnungen(int LgnId, int LolId);
// The employee's payslips in the runs dated in Jahr, whatever their status; keys drawn.
std::vector<int> DruckeJahresabrechnungen(int MabId, int Jahr);
// Who gets which net wage on which account, with the total of the net wages printed.
// Returns that total.
Decimal DruckeUeberweisungsliste(int LgnId);
// Per employee the employment in the year, the percentage, the paid and the AHV annual wage.
void DruckeJahreslohnmeldung(int Jahr);

// One payslip page on the page being drawn.
void DruckeLohnabrechnung(const LonAbrechnung& a);
