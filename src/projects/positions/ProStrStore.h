#pragma once
// The SQL of the positions page, without widgets: the project's billing figures, the rates,
// the costs already on each position, the positions dataset with its key rule, the delete test
// and delete of one position, and the release of the project's positions for time recording.
#include "platform/Decimal.h"
#include <QtCore/QHash>
#include <QtCore/QString>
#include <QtCore/QStringList>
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
    // rows get the highest key + 1, also past keys handed out to rows not saved yet, and start
    // external without surcharge.
    void RichteEin(zdb::DataSet& ds, int proId);

    // What holds the position, as the refusal names it ("gebuchte Kosten", ...): a time line, an
    // ordered amount that is not zero, a planned service, an external cost or a booked cost.
    // Empty when nothing does. Runs at delete time, in this transaction.
    QStringList PositionBelegt(int ppoId);
    static QString BelegtText(const QString& pos, const QStringList& belegt);
    bool DarfLoeschen(int ppoId);
    enum class Loeschen { Geloescht, Belegt, Fehlt };
    // Deletes the position with its empty ordered amounts and its releases as one unit,
    // committed at once; `belegt` gets what holds a position that cannot go.
    Loeschen LoeschePosition(int ppoId, QStringList* belegt = nullptr);

    // The first position number of the dataset's rows that a row of the project outside the
    // dataset holds (another workstation gave it to a new row meanwhile); empty when none.
    QString NummerVergeben(int proId, const zdb::DataSet& ds);
    static QString VergebenText(const QString& pos);

    // Brings ZEPDATEN in line with the project's positions: with status 5 or above every release
    // of the project goes; otherwise each position has exactly one release carrying its current
    // internal rate (0 without one). Runs inside the caller's unit and commits nothing.
    void SichereKontDaten(int proId, int status);

private:
    zdb::Transaction& m_tr;
};
