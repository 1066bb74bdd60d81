// The supplier services list from the navigation bar.
#include "core/app/FormRegistry.h"
#include "core/app/MainForm.h"
#include "projects/suppliers/LifUbDialog.h"

namespace {
const AreaWindows fenster([] {
    TMainForm::RegisterForm(41, [](QWidget* owner) -> QWidget* { return new TLifUbDlg(owner); });
});
}
