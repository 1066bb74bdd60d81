#pragma once
// The SQL of the positions page, without widgets: the project's billing figures, the rates,
// the costs already on each position, the positions dataset with its key rule, the delete test
// and delete of one position, and the release of the project's positions for time recording.
#include "platform/Decimal.h"
#include <QtCore/QHash>
#include <QtCore/QString>
#include <vector>

namespace zdb { class DataSet; class Transaction; }

class ProStrStore {
public:
    explicit ProStrStore(zdb::Transaction& tr);

    // The project's billing mode, pricing kind and status (0 when empty).
    struct Projekt {
        bool da = false;
        int zamId = 0, prsId = 0, pstId = 0;
        // Rates are shown (and billed) for billing by effort and for pricing kind 4.
        bool ZeigtSaetze() const { return zamId == 5 || prsId == 4; }
    };
    Projekt LeseProjekt(int proId);

    // A rate as it comes from the database: key, name and the rate as text.
    struct Satz {
        int id = 0;
        QString name;
        QString ansatz;
    };
    std::vector<Satz> Stundensaetze();        // STSDATEN by name
    std::vector<Satz> Verrechnungssaetze();   // ETSDATEN by name
    // "<rate> <currency>/Std."
    static QString SatzText(const QString& ansatz, const QString& waehrung);

    // Booked hours per position from the project's cost table (none when the table is missing)
    // and external costs per position of the project.
    QHash<int, Decimal> GebuchteStunden(int proNr);
    QHash<int, Decimal> ExterneKosten(int proId);

    // The positions of one project, ordered by number, saved through the shared save path; new
    // rows get the highest key + 1, also past keys handed out to rows not saved yet.
    void RichteEin(zdb::DataSet& ds, int proId);

    // Delete test at delete time, in this transaction: no time line, ordered amount, planned
    // service, external cost or booked cost refers to the position.
    bool DarfLoeschen(int ppoId);
    enum class Loeschen { Geloescht, Belegt, Fehlt };
    // Deletes the position with its releases as one unit, committed at once.
    Loeschen LoeschePosition(int ppoId);

    // Brings ZEPDATEN in line with the project's positions: with status 5 or above every release
    // of the project goes; otherwise each position has exactly one release carrying its current
    // internal rate (0 without one). Runs inside the caller's unit and commits nothing.
    void SichereKontDaten(int proId, int status);

private:
    zdb::Transaction& m_tr;
};
