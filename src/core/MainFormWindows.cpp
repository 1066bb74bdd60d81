// The windows that the navigation items open, by navigation number. Each area adds its windows
// here: RegisterForm for a child window (one instance inside the main window), RegisterDialog
// for a modal dialog. An item without a registered window stays disabled.
#include "core/MainForm.h"

void TMainForm::RegisterZeltoForms()
{
}
