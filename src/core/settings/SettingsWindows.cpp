// The windows of the installation's settings.
#include "core/app/FormRegistry.h"
#include "core/app/MainForm.h"
#include "core/settings/ZeltoSysDaten.h"

namespace {
const AreaWindows fenster([] {
    TMainForm::RegisterDialog(5, [](QWidget* owner) -> QDialog* { return new TZelToSysDlg(owner); });
});
}
