/*
 * Looks up a list's table, columns and delete test by its code and serves the list's rows from
 * datasets owned by the data modules. The store keeps no rows of its own, so Lade and Loesche work
 * on the same dataset, and unsaved edits live there. A code that Liste does not know ends in an
 * empty list, a false or Fehler, before any dataset is touched.
 */
#include "core/definitions/DefDatStore.h"
#include "core/data/DM1.h"
#include "core/data/DmMabDb.h"
#include "core/data/DmProDb.h"
#include "platform/db/DataSet.h"
#include <algorithm>

namespace {
// Filled by position, so the values must keep the field order of DefListe. An empty rate column
// makes hatAnsatz() false, and Lade then never asks the dataset for a rate.
const DefListe kListen[] = {
    {10, "STSDATEN", "STS_ID", "STS_NAME", "STS_ANSATZ", "STS_DEL_TST", "INT. STUNDENSATZ ", 6, 30,
     "Int. Stundensätze bearbeiten", "Neuer int. Stundensatz", "Neuer Int. Stundensatz", "Int. Stundensatz",
     " Bezeichnung \"Int. Stundensatz\"", " Ansatz pro Stunde", 17},
    {11, "ETSDATEN", "ETS_ID", "ETS_NAME", "ETS_ANSATZ", "ETS_DEL_TST", "EXT. STUNDENSATZ ", 6, 30,
     "Ext. Stundensätze bearbeiten", "Neuer ext. Stundensatz", "Neuer Ext. Stundensatz", "Ext. Stundensatz",
     " Bezeichnung \"Ext. Stundensatz\"", "Ansatz pro Stunde", 17},
    {20, "APPDATEN", "APP_ID", "APP_BEZEICHNUNG", "", "APP_DEL_TST", "AUFTRAGSART ", 6, 50,
     "Auftragsarten bearbeiten", "Neue Auftragsart", "Neue Auftragsart", "Auftragsart",
     " Bezeichnung \"Auftragsart\"", "", 18},
    {30, "PRSDATEN", "PRS_ID", "PRS_BEZEICHNUNG", "", "PRS_DEL_TST", "PREISSTELLUNG  ", 5, 40,
     "Preisstellungen bearbeiten", "Neue Preisstellung", "Neue Preisstellung", "Preisstellung",
     " Bezeichnung \"Preisstellung\"", "", 19},
    {31, "ZAMDATEN", "ZAM_ID", "ZAM_BEZEICHNUNG", "", "ZAM_DEL_TST", "ZAHLUNGSART ", 6, 50,
     "Zahlungsarten bearbeiten", "Neue Zahlungsart", "Neue Zahlungsart", "Zahlungsart",
     " Bezeichnung \"Zahlungsart\"", "", 20},
};

// True only for an open dataset that is being edited or holds pending updates; reopening it would
// lose those edits.
bool offen(const zdb::DataSet& ds)
{
    return ds.isOpen() && (ds.state() != zdb::DataSet::State::Browse || ds.hasPendingUpdates());
}
}

DefDatStore::DefDatStore() = default;

DefDatStore::~DefDatStore() = default;

const DefListe* DefDatStore::Liste(int code)
{
    for (const DefListe& l : kListen)
        if (l.code == code) return &l;
    return nullptr;
}

// Every code without a case gets IBQZam, not only 31, so check the code with Liste first, as Lade,
// Verwerfen and Loesche do.
zdb::DataSet& DefDatStore::Daten(int code)
{
    switch (code) {
    case 10: return DBMab->IBQSts;
    case 11: return DBPro->IBQEts;
    case 20: return DBPro->IBQApp;
    case 30: return DBPro->IBQPrs;
    default: return DBPro->IBQZam;
    }
}

std::vector<DefDatStore::Zeile> DefDatStore::Lade(int code)
{
    const DefListe* l = Liste(code);
    std::vector<Zeile> out;
    if (!l) return out;
    zdb::DataSet& ds = Daten(code);
    // With unsaved edits the reopening is skipped, and the rows below come from the dataset as it
    // stands.
    if (!offen(ds)) ds.open();
    for (int r = 0; r < ds.rowCount(); ++r) {
        Zeile z;
        z.id = int(ds.value(r, l->key).toInt());
        // Kept because the sort below moves the rows: a row read at index 4 may be shown first,
        // yet its row still says 4.
        z.row = r;
        z.name = ds.value(r, l->nameCol).toString();
        // A NULL rate leaves ansatz without a value, which stays distinct from a rate of 0.
        if (l->hatAnsatz() && !ds.value(r, l->rateCol).isNull()) z.ansatz = ds.value(r, l->rateCol).toDecimal(2);
        out.push_back(z);
    }
    // Stable, so rows with the same name keep their dataset order.
    std::stable_sort(out.begin(), out.end(), [](const Zeile& a, const Zeile& b) {
        return QString::localeAwareCompare(a.name, b.name) < 0;
    });
    return out;
}

bool DefDatStore::Loeschbar(int code, int id)
{
    const DefListe* l = Liste(code);
    return l && DM1->DelTest(l->delProc, id);
}

void DefDatStore::ListenNeuLesen()
{
    for (zdb::DataSet* ds : {&DBPro->IBQApp, &DBPro->IBQPrs, &DBPro->IBQZam})
        if (!offen(*ds)) ds->open();
}

void DefDatStore::Verwerfen(int code)
{
    // Opens without asking offen(), since losing the edits is the purpose here.
    if (Liste(code)) Daten(code).open();
}

DefDatStore::Loeschung DefDatStore::Loesche(int code, int id)
{
    const DefListe* l = Liste(code);
    if (!l) return Loeschung::Fehler;
    zdb::DataSet& ds = Daten(code);
    if (!ds.isOpen()) ds.open();
    // Read fresh by its key: a row gone meanwhile leaves the dataset and is told as such.
    if (!ds.fetchRow(id)) return Loeschung::Weg;
    // The test again, in the unit that deletes: the list may have been read long ago.
    switch (DM1->DeleteRow(ds, [l, id] { return DM1->DelTest(l->delProc, id, &DM1->IB1); })) {
    // Only Failed leaves the switch and reaches the reopening below; after Deleted or InUse the
    // dataset is not read again here.
    case TDM1::DeleteResult::Deleted: return Loeschung::Geloescht;
    case TDM1::DeleteResult::InUse: return Loeschung::InGebrauch;
    case TDM1::DeleteResult::Failed: break;
    }
    ds.open();
    return Loeschung::Fehler;
}
