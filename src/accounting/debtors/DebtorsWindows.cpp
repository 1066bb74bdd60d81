// The receivables windows: the debtor list (navigation item 15) and payment entry (item 29, a
// modal dialog).
#include "accounting/debtors/DebDatDialog.h"
#include "accounting/debtors/ZahlErfDialog.h"
#include "core/app/FormRegistry.h"
#include "core/app/MainForm.h"

namespace {
const AreaWindows fenster([] {
    TMainForm::RegisterForm(15, [](QWidget* owner) -> QWidget* { return new TDebDatDlg(owner); });
    TMainForm::RegisterDialog(29, [](QWidget* owner) -> QDialog* { return new TZahlErfDlg(owner); });
});
}
