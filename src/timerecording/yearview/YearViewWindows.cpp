// The yearly time overview with the overtime payout, a child window of navigation item 17.
#include "core/app/FormRegistry.h"
#include "core/app/MainForm.h"
#include "timerecording/yearview/UZeitBezDialog.h"

namespace {
const AreaWindows fenster([] {
    TMainForm::RegisterForm(17, [](QWidget* owner) -> QWidget* { return new TUZeitBezDlg(owner); });
});
}
