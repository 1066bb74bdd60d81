// The windows of the business figures: the key figures per month (navigation item 16) and the
// revenue per customer (item 9).
#include "accounting/figures/FirUmsDialog.h"
#include "accounting/figures/UmsDatDialog.h"
#include "core/app/FormRegistry.h"
#include "core/app/MainForm.h"

namespace {
const AreaWindows fenster([] {
    TMainForm::RegisterForm(16, [](QWidget* owner) -> QWidget* { return new TUmsDatDlg(owner); });
    TMainForm::RegisterForm(9, [](QWidget* owner) -> QWidget* { return new TFirUmsDlg(owner); });
});
}
