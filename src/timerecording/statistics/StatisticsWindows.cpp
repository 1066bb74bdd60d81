// The hours statistics, a child window of navigation item 23.
#include "core/app/FormRegistry.h"
#include "core/app/MainForm.h"
#include "timerecording/statistics/ZefStaDialog.h"

namespace {
const AreaWindows fenster([] {
    TMainForm::RegisterForm(23, [](QWidget* owner) -> QWidget* { return new TZefStaDlg(owner); });
});
}
