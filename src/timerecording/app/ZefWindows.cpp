// The windows of time recording. The three navigation items of the week sheet open one window in
// three modes: 12 records the own hours, 22 records for any employee, 19 checks.
#include "core/app/FormRegistry.h"
#include "core/app/MainForm.h"
#include "shared/VarGlobal.h"
#include "timerecording/sheet/ZeitErfDialog.h"

namespace {
const AreaWindows fenster([] {
    TMainForm::RegisterOpenHook(12, [] { ZefModus = 0; });
    TMainForm::RegisterOpenHook(22, [] { ZefModus = 1; });
    TMainForm::RegisterOpenHook(19, [] { ZefModus = 2; });
    for (int nr : {12, 22, 19})
        TMainForm::RegisterForm(nr, [](QWidget* owner) -> QWidget* { return new TZeitErfDlg(owner); });
});
}
