// The windows of the project area.
#include "core/app/FormRegistry.h"
#include "core/app/MainForm.h"
#include "core/data/DM1.h"
#include "projects/window/ProDatDialog.h"
#include "projects/window/ProDatStore.h"

namespace {
const AreaWindows fenster([] {
    TMainForm::RegisterForm(10, [](QWidget* owner) -> QWidget* { return new TProDatDlg(owner); });
    TMainForm::RegisterReadAhead(10, [] {
        // The tree read here is dropped: only the reading itself counts, ahead of the window.
        // Without DM1 nothing is read.
        if (DM1) ProDatStore(DM1->IB1).LadeBaum(true);
    });
});
}
