// The monthly cost snapshot at start: run by the main window when it is first shown, before the
// login. The cost structure page registers itself with the project window (ProKosFrame).
#include "core/app/FormRegistry.h"
#include "core/app/MainForm.h"
#include "core/data/DM1.h"
#include "projects/figures/VspCheckDialog.h"

namespace {
const AreaWindows fenster([] {
    TMainForm::OnFirstShow = [] {
        if (!DM1) return;
        TVspCheckDlg dlg(nullptr);
        if (!dlg.DatVor) TMainForm::ExecModal(dlg);
    };
});
}
