#pragma once
// The payroll print dialogs behind the payroll window's print command (registered at start as
// LonDruck::Dialog): the dialog of the selected node's kind, shown modally.
struct LonDruckAuftrag;
class QWidget;

void ZeigeLonDruckDialog(QWidget* owner, const LonDruckAuftrag& a);
