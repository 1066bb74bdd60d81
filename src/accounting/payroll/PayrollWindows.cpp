// The payroll window (navigation item 33).
#include "accounting/payroll/LonDatDialog.h"
#include "core/app/FormRegistry.h"
#include "core/app/MainForm.h"

namespace {
const AreaWindows fenster([] { TMainForm::RegisterForm(33, [](QWidget* owner) -> QWidget* { return new TLonDatDlg(owner); }); });
}
