/*
 * Places a payroll print dialog before running it modally, and works out the range of years that
 * the dialogs' lists offer.
 */
#include "accounting/payroll/PayrollPrintDialog.h"
#include "accounting/payroll/LonDruckStore.h"
#include "core/app/MainForm.h"
#include "core/data/Settings.h"
#include "shared/VarGlobal.h"
#include <algorithm>

PayrollPrintDialog::PayrollPrintDialog(const QString& jobKey, QWidget* owner) : TPrinterDlg(jobKey, owner) {}

int PayrollPrintDialog::Ausfuehren()
{
    adjustSize();
    move(ClientLinks + (ClientRechts - ClientLinks - width()) / 2,
         ClientOben + (ClientUnten - ClientOben - height()) / 3);
    return TMainForm::ExecModal(*this);
}

std::pair<int, int> PayrollPrintDialog::Jahre()
{
    const int heute = LonDruckStore::Jetzt().date().year();
    bool ok = false;
    int erstes = Settings::textOrDefault(60).trimmed().toInt(&ok);
    if (!ok || erstes < 1900) erstes = 1999;
    // The minimum keeps the range from running backwards: a setting of 2030 read in 2025 gives
    // 2025 to 2025.
    return {std::min(erstes, heute), heute};
}
