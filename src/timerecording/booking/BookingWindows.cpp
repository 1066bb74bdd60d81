// The approval overview and booking run, a modal dialog of navigation item 21.
#include "core/app/FormRegistry.h"
#include "core/app/MainForm.h"
#include "timerecording/booking/BuchDatDialog.h"

namespace {
const AreaWindows fenster([] {
    TMainForm::RegisterDialog(21, [](QWidget* owner) -> QDialog* { return new TBuchDatDlg(owner); });
});
}
