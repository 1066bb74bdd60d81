// The payroll window (navigation item 33).
#include "accounting/payroll/LonDatDialog.h"
#include "accounting/payroll/LonDatStore.h"
#include "core/app/FormRegistry.h"
#include "core/app/MainForm.h"
#include "core/data/DM1.h"

namespace {
const AreaWindows fenster([] {
    TMainForm::RegisterForm(33, [](QWidget* owner) -> QWidget* { return new TLonDatDlg(owner); });
    // The tree as the window shows it first (the payslips of completed runs follow it).
    TMainForm::RegisterReadAhead(33, [] {
        if (!DM1) return;
        LonDatStore s(DM1->IB1);
        s.Abteilungen(false);
        s.Laeufe(1);
        s.Laeufe(2);
    });
});
}
