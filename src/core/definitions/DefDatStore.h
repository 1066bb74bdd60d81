#pragma once
// The data side of the definitions editor: the five lists (internal and external hourly rates,
// order types, pricing kinds, billing modes) by their list code, their datasets, delete tests,
// and the save and delete of one row. No widget code.
#include "platform/Decimal.h"
#include <QtCore/QString>
#include <optional>
#include <vector>

namespace zdb { class DataSet; }

// The fixed description of one list.
struct DefListe {
    int code;
    const char* table;
    const char* key;
    const char* nameCol;
    const char* rateCol;      // empty for the lists without a rate
    const char* delProc;
    const char* prefix;       // in front of the name in the delete question
    int meldung;              // D-5 or D-6
    int maxLen;               // edit limit of the name
    const char* listHead;     // title above the grid
    const char* neuCaption;   // "&Neu" of the file menu
    const char* pmNeuCaption; // new entry of the grid menu
    const char* loeschName;   // delete entries: this + " löschen"
    const char* nameHead;     // heading of the name column
    const char* rateHead;     // heading of the rate column
    int hilfe;
    bool hatAnsatz() const { return rateCol[0] != 0; }
};

class DefDatStore {
public:
    DefDatStore();
    ~DefDatStore();

    // The list of a code (10, 11, 20, 30, 31), or nullptr for the root and the groups.
    static const DefListe* Liste(int code);

    struct Zeile {
        int id = 0;
        QString name;
        std::optional<Decimal> ansatz;
        int row = 0;   // the row in the list's dataset
    };
    // Reads the list fresh (its dataset is opened again unless it holds unsaved edits), in the
    // order of the names.
    std::vector<Zeile> Lade(int code);
    // The delete test on the stored-procedure transaction: true when nothing uses the row.
    bool Loeschbar(int code, int id);

    // Reads the row fresh by its key and deletes it after running its delete test again in the
    // deleting unit. Weg: the row was gone (nothing was said); Fehler: the failure was told.
    enum class Loeschung { Geloescht, InGebrauch, Weg, Fehler };
    Loeschung Loesche(int code, int id);

    // Drops the unsaved edits of a list's dataset.
    void Verwerfen(int code);

    zdb::DataSet& Daten(int code);

    // Reads the order types, pricing kinds and billing modes of the project data module again,
    // so that other windows see the edited lists (datasets with unsaved edits are left alone).
    static void ListenNeuLesen();
};
