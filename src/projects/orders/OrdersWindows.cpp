// The pages of the project window for orders, planned services and external costs.
#include "projects/orders/ProDlkFrame.h"
#include "projects/orders/ProHwkFrame.h"
#include "projects/orders/ProTplFrame.h"
#include "projects/window/ProDatDialog.h"

namespace {
const ProFrameHook auftraege(TProFrame::SeiteAuftraege, [](TProDatDlg& dlg) -> TProFrame* { return new TProTplFrm(dlg); });
const ProFrameHook dienstleistungen(TProFrame::SeiteDienstleistungen,
                                    [](TProDatDlg& dlg) -> TProFrame* { return new TProDlkFrm(dlg); });
const ProFrameHook hardware(TProFrame::SeiteHardware, [](TProDatDlg& dlg) -> TProFrame* { return new TProHwkFrm(dlg); });
}
