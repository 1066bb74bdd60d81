// The monthly cost snapshot at start: run by the main window when it is first shown, before the
// login. The cost overview page of the project window.
#include "core/app/FormRegistry.h"
#include "core/app/MainForm.h"
#include "core/data/DM1.h"
#include "projects/figures/ProKosFrame.h"
#include "projects/figures/VspCheckDialog.h"
#include "projects/figures/VspCheckStore.h"
#include "projects/window/ProDatDialog.h"

namespace {
const ProFrameHook kosten(TProFrame::SeiteKostenuebersicht,
                          [](TProDatDlg& dlg) -> TProFrame* { return new TProKosFrm(&dlg); });

const AreaWindows fenster([] {
    TMainForm::OnFirstShow = [] {
        if (!DM1) return;
        TVspCheckDlg dlg(nullptr);
        if (!dlg.DatVor) TMainForm::ExecModal(dlg);
    };
    TMainForm::OnFirstShowAhead = [] {
        if (DM1) VspCheckStore(DM1->IB1).DatenVorhanden(QDate::currentDate());
    };
});
}
