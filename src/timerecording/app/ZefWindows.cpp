// The windows of time recording. The three navigation items of the time sheet open one window in
// three modes: 12 records the own hours, 22 checks, 19 books.
#include "core/app/FormRegistry.h"
#include "core/app/MainForm.h"
#include "shared/VarGlobal.h"

namespace {
const AreaWindows fenster([] {
    TMainForm::RegisterOpenHook(12, [] { ZefModus = 0; });
    TMainForm::RegisterOpenHook(22, [] { ZefModus = 1; });
    TMainForm::RegisterOpenHook(19, [] { ZefModus = 2; });
});
}
