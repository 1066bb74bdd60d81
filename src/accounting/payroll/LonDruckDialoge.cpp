/*
 * Turns a print order into the matching modal dialog: the order's kind picks the class, and only
 * the ids that dialog needs are copied before it runs. A static object below hooks the function
 * into LonDruck::Dialog.
 */
#include "accounting/payroll/LonDruckDialoge.h"
#include "accounting/payroll/LonDruck.h"
#include "accounting/payroll/PrinterAhvDialog.h"
#include "accounting/payroll/PrinterLLiDialog.h"
#include "accounting/payroll/PrinterLonDialog.h"
#include "accounting/payroll/PrinterLuwDialog.h"

void ZeigeLonDruckDialog(QWidget* owner, const LonDruckAuftrag& a)
{
    switch (a.Kind) {
    case 12: {
        TPrinterLLiDlg d(owner);
        d.MabId = a.MabId;
        d.Ausfuehren();
        break;
    }
    case 30: {
        TPrinterAhvDlg d(owner);
        d.Ausfuehren();
        break;
    }
    case 35:
    case 40: {
        TPrinterLonDlg d(owner);
        // Typ 1 prints the whole run and clears LolId; Typ 2 keeps both ids.
        d.Typ = a.Kind == 35 ? 1 : 2;
        d.LgnId = a.LgnId;
        d.LolId = a.Kind == 35 ? 0 : a.LolId;
        d.Ausfuehren();
        break;
    }
    case 36: {
        TPrinterLuwDlg d(owner);
        d.LgnId = a.LgnId;
        d.Ausfuehren();
        break;
    }
    default:
        break;
    }
}

namespace {
struct LonDruckDialoge {
    LonDruckDialoge() { LonDruck::Dialog = ZeigeLonDruckDialog; }
} registriert;

}  // namespace
