// The windows of the address book.
#include "core/app/FormRegistry.h"
#include "core/app/MainForm.h"
#include "core/data/DM1.h"
#include "core/data/DmKonDb.h"
#include "platform/db/Database.h"
#include "projects/addresses/KonDatDialog.h"
#include "projects/addresses/KonDatStore.h"

namespace {
const AreaWindows fenster([] {
    TMainForm::RegisterForm(7, [](QWidget* owner) -> QWidget* { return new TKonDatDlg(owner); });
    // The company view's rows and the companies in use, whatever columns the user chose.
    TMainForm::RegisterReadAhead(7, [] {
        if (!DM1) return;
        KonDatStore(DM1->IB1, DM1->IBP).Liste(false, {});
        zdb::Query q(DM1->IB1, TDBKon::KonBelegtSql);
        for (q.open(); !q.eof(); q.next()) {}
    });
});
}
