// The windows that the navigation items open, by navigation number. Each area adds its windows
// here: RegisterForm for a child window (one instance inside the main window), RegisterDialog
// for a modal dialog. An item without a registered window stays disabled.
#include "core/MainForm.h"
#include "core/SegDatDialog.h"

void TMainForm::RegisterZeltoForms()
{
    RegisterForm(3, [](QWidget* owner) -> QWidget* { return new TSegDatDlg(owner); });
}
