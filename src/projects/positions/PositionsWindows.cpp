// The positions and project address pages of the project window, the release of positions for a
// status picked on its project page.
#include "projects/positions/ProKonFrame.h"
#include "projects/positions/ProStrFrame.h"
#include "projects/window/ProDatDialog.h"

namespace {
const ProFrameHook adressen(TProFrame::SeiteAdressen, [](TProDatDlg& dlg) -> TProFrame* { return new TProKonFrm(dlg); });
const ProFrameHook positionen(TProFrame::SeiteKostenstruktur,
                              [](TProDatDlg& dlg) -> TProFrame* { return new TProStrFrm(dlg); });

const bool haken = [] {
    ProFrames::SetStatusFreigabe([](int proId, int status) { TProStrFrm::SichereKontDaten(proId, status); });
    return true;
}();
}
