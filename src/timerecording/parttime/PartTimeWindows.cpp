// The part-time hour statement, a modal dialog of navigation item 40.
#include "core/app/FormRegistry.h"
#include "core/app/MainForm.h"
#include "timerecording/parttime/StdAbrDialog.h"

namespace {
const AreaWindows fenster([] {
    TMainForm::RegisterDialog(40, [](QWidget* owner) -> QDialog* { return new TStdAbrDlg(owner); });
});
}
