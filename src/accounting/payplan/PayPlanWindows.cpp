// The payment plan on the project window's page "Zahlungsplan".
#include "accounting/payplan/ProZapFrame.h"
#include "projects/window/ProDatDialog.h"

namespace {
const ProFrameHook zahlungsplan(TProFrame::SeiteZahlungsplan,
                                [](TProDatDlg& dlg) -> TProFrame* { return new TProZapFrm(&dlg); });
}
