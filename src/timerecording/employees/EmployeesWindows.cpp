// The windows of departments, employees and cost centres: the employee window (navigation item 6).
#include "core/app/FormRegistry.h"
#include "core/app/MainForm.h"
#include "timerecording/employees/MabDatDialog.h"
#include "timerecording/employees/MabHistFrame.h"
#include "timerecording/employees/StartSaldoDialog.h"

namespace {
const AreaWindows fenster([] {
    TMainForm::RegisterForm(6, [](QWidget* owner) -> QWidget* { return new TMabDatDlg(owner); });
    // "Setzen" on the balance pages opens the start-balance dialogs.
    MabHistFrame::StartwertDialog = StartwertSetzen;
});
}
