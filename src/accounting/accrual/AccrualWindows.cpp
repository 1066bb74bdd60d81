// The services accrual (navigation item 20) and the unbilled services (item 18), child windows.
#include "accounting/accrual/AbgDatDialog.h"
#include "accounting/accrual/WiaDatDialog.h"
#include "core/app/FormRegistry.h"
#include "core/app/MainForm.h"

namespace {
const AreaWindows fenster([] {
    TMainForm::RegisterForm(18, [](QWidget* owner) -> QWidget* { return new TWiaDatDlg(owner); });
    TMainForm::RegisterForm(20, [](QWidget* owner) -> QWidget* { return new TAbgDatDlg(owner); });
});
}
