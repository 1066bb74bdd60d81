// The windows of the project area.
#include "core/app/FormRegistry.h"
#include "core/app/MainForm.h"
#include "projects/window/ProDatDialog.h"

namespace {
const AreaWindows fenster([] {
    TMainForm::RegisterForm(10, [](QWidget* owner) -> QWidget* { return new TProDatDlg(owner); });
});
}
