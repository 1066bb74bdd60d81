// The windows of the address book.
#include "core/app/FormRegistry.h"
#include "core/app/MainForm.h"
#include "projects/addresses/KonDatDialog.h"

namespace {
const AreaWindows fenster([] {
    TMainForm::RegisterForm(7, [](QWidget* owner) -> QWidget* { return new TKonDatDlg(owner); });
});
}
