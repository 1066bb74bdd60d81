// The project cost chart, opened by the project window's chart button for its current project.
#include "core/app/FormRegistry.h"
#include "core/app/MainForm.h"
#include "projects/chart/ProGraphDialog.h"
#include "projects/window/ProDatDialog.h"
#include "shared/VarGlobal.h"

namespace {
const AreaWindows fenster([] {
    // Over the free client area of the main window, 20 pixels in from every side; freed afterwards.
    TProDatDlg::KosGraphOeffnen = [](TProDatDlg& dlg) {
        TProGraphDlg graph(&dlg);
        graph.ProId = dlg.ProId;
        const int breite = ClientRechts - ClientLinks - 40, hoehe = ClientUnten - ClientOben - 40;
        if (breite > 200 && hoehe > 150) graph.setGeometry(ClientLinks + 20, ClientOben + 20, breite, hoehe);
        TMainForm::ExecModal(graph);
    };
});
}
