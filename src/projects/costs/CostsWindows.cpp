// The windows of the project costs: the cost overview from the navigation bar and from the
// project window's tool button.
#include "core/app/FormRegistry.h"
#include "core/app/MainForm.h"
#include "projects/costs/KosUbDialog.h"
#include "projects/window/ProDatDialog.h"

namespace {
const AreaWindows fenster([] {
    TMainForm::RegisterDialog(13, [](QWidget* owner) -> QDialog* { return new TKosUbDlg(owner); });
    // The project window opens the overview with nothing set and frees it afterwards.
    TProDatDlg::ProjektkostenOeffnen = [](TProDatDlg& dlg) {
        TKosUbDlg kos(&dlg);
        TMainForm::ExecModal(kos);
    };
});
}
