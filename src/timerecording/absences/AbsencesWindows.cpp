// The windows of holidays and absences: the absence planner (navigation item 14) and the
// holiday editor (item 25, a modal dialog, also opened by the planner).
#include "core/app/FormRegistry.h"
#include "core/app/MainForm.h"
#include "shared/VarGlobal.h"
#include "timerecording/absences/FeierTagDialog.h"
#include "timerecording/absences/ResDatDialog.h"

namespace {
const AreaWindows fenster([] {
    TMainForm::RegisterForm(14, [](QWidget* owner) -> QWidget* { return new TResDatDlg(owner); });
    TMainForm::RegisterDialog(25, [](QWidget* owner) -> QDialog* {
        auto* d = new TFeierTagDlg(owner);
        d->FerRw = Men[25].MenRw;
        return d;
    });
});
}
