// The windows of the project costs.
#include "core/app/FormRegistry.h"
#include "core/app/MainForm.h"
#include "projects/costs/KosUbDialog.h"

namespace {
const AreaWindows fenster([] {
    TMainForm::RegisterDialog(13, [](QWidget* owner) -> QDialog* { return new TKosUbDlg(owner); });
});
}
