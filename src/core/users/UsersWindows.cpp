// The windows of the user administration.
#include "core/app/FormRegistry.h"
#include "core/app/MainForm.h"
#include "core/users/SegDatDialog.h"

namespace {
const AreaWindows fenster([] {
    TMainForm::RegisterForm(3, [](QWidget* owner) -> QWidget* { return new TSegDatDlg(owner); });
});
}
