// The positions and project address pages of the project window, the release of positions for a
// status picked on its project page, and the picker of its invoice address.
#include "core/app/MainForm.h"
#include "projects/positions/KonKopAusDialog.h"
#include "projects/positions/ProKonFrame.h"
#include "projects/positions/ProStrFrame.h"
#include "projects/window/ProDatDialog.h"

namespace {
const ProFrameHook adressen(TProFrame::SeiteAdressen, [](TProDatDlg& dlg) -> TProFrame* { return new TProKonFrm(dlg); });
const ProFrameHook positionen(TProFrame::SeiteKostenstruktur,
                              [](TProDatDlg& dlg) -> TProFrame* { return new TProStrFrm(dlg); });

const bool haken = [] {
    ProFrames::SetStatusFreigabe([](int proId, int status) { TProStrFrm::SichereKontDaten(proId, status); });
    ProFrames::SetRechAdressWahl([](QWidget* owner, int& KonId, int& KopId) {
        TKonKopAusDlg d(owner);
        d.KonId = KonId;
        d.KopId = KopId;
        if (TMainForm::ExecModal(d) != QDialog::Accepted) return false;
        KonId = d.KonId;
        KopId = d.KopId;
        return true;
    });
    return true;
}();
}
