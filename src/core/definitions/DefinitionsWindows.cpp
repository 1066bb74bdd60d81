// The windows of the general definitions.
#include "core/app/FormRegistry.h"
#include "core/app/MainForm.h"
#include "core/definitions/DefDatDialog.h"

namespace {
const AreaWindows fenster([] {
    TMainForm::RegisterForm(27, [](QWidget* owner) -> QWidget* { return new TDefDatDlg(owner); });
});
}
