#pragma once
// Where the payroll window hands a print to the payroll's print dialogs, without knowing them:
// the prints register their dialog here, the window calls it for the selected node and, after a
// print of a whole run in check, moves the run in its tree once the run is completed.
#include <QtCore/QString>
#include <functional>

class QWidget;

struct LonDruckAuftrag {
    // The node kind: 12 employee (wage statement per employee and year), 30 runs folder (AHV
    // statement), 35 run in check (payslips of the whole run), 36 completed run (transfer list),
    // 40 payslip (that payslip).
    int Kind = 0;
    int MabId = 0;   // kind 12
    int LgnId = 0;   // kinds 35, 36, 40 (the payslip's run)
    int LolId = 0;   // kind 40
};

namespace LonDruck {
// Shows the print dialog for the order modally, owned by `owner`; unset: printing is not offered.
extern std::function<void(QWidget* owner, const LonDruckAuftrag&)> Dialog;
}
