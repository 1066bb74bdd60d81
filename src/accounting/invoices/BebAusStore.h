#pragma once
// The SQL of the two billing-position pickers of the invoice editor, without widgets: what a
// project's positions have cost up to a day against what was ordered (progress invoices), and
// what was booked on them within a billed period (effort invoices); and which positions the
// editor offers to either picker. Booked weeks are ISO weeks of their own year, as the booking
// run writes them; hours are the hours rows only (an expenses row carries money in PKO_STD).
#include "platform/Decimal.h"
#include <QtCore/QDate>
#include <QtCore/QHash>
#include <QtCore/QList>
#include <QtCore/QSet>
#include <QtCore/QString>
#include <vector>

namespace zdb { class Transaction; }

class BebAusStore {
public:
    // One store serves one pick: the booked rows it has summed once are summed from memory when
    // the editor's choice of candidates and the picker's list ask for the same weeks.
    explicit BebAusStore(zdb::Transaction& tr);

    // One row of the progress picker: ordered amount, cost up to the day and the share done.
    struct Fortschritt {
        int ppoId = 0;
        QString pos, text;
        bool dl = false;
        Decimal max{0, 2};
        Decimal kosten{0, 2};
        bool ohneKosten = false;    // an hourly position without booked hours: its cell stays empty
        Decimal prozent{0, 2};      // kosten / max x 100; 0 unless both are above 0
        int ganzeProzent = 0;       // what a pick bills: the exact share rounded once
    };
    // The keys in `keys` order that are positions of the project with ordered amounts.
    std::vector<Fortschritt> FortschrittListe(int proNr, int proId, const QDate& bis, const QList<int>& keys);
    // Cost / ordered x 100 as a whole number, rounded half away from zero from the exact
    // quotient; 0 unless both are above 0.
    static int GanzeProzent(const Decimal& kosten, const Decimal& max);
    // Total cost / total ordered x 100 of the rows, or none (empty) unless both are above 0.
    static bool GesamtProzent(const std::vector<Fortschritt>& l, Decimal& max, Decimal& kosten, Decimal& prozent);

    // One row of the effort picker.
    struct Aufwand {
        int ppoId = 0;
        QString pos, text;
        bool dl = false;
        Decimal anzahl{0, 2};   // booked hours, 1 for external costs
        Decimal preis{0, 2};    // billing rate (internal when none), or the external costs with surcharge
        bool ohnePreis = false; // an hourly position with neither rate
        Decimal kosten{0, 2};   // booked internal costs, or the external costs with surcharge
    };
    std::vector<Aufwand> AufwandListe(int proNr, int proId, const QDate& von, const QDate& bis, const QList<int>& keys);

    // The positions the editor offers, in position order, leaving out those in `ohne` (already
    // billed on the invoice): with ordered amounts (progress) ...
    QList<int> FortschrittKandidaten(int proId, const QSet<int>& ohne);
    // ... or with effort in the period: booked rows of the period whose costs sum above 0, or no
    // booked rows in it and external costs (status 4) of the period above 0. What the picker then
    // lists of them is its own rule (AufwandListe).
    QList<int> AufwandKandidaten(int proNr, int proId, const QDate& von, const QDate& bis, const QSet<int>& ohne);

    // The booked rows of the period [von, bis] as a condition on PKO_JAHR and PKO_KW (numbers only).
    static QString Periode(const QDate& von, const QDate& bis);
    // The booked rows up to the week of `bis`.
    static QString BisWoche(const QDate& bis);

private:
    struct Position {
        int ppoId = 0;
        QString pos, text;
        bool dl = false;
        int hwSatz = 0;
        bool hatSatz = false;
        Decimal satz{0, 2};     // ETS_ANSATZ, else STS_ANSATZ
        bool bestellt = false;
        Decimal max{0, 2};      // sum of BEB_BETRAG
    };
    std::vector<Position> Positionen(int proId);
    // External costs of status 4 per position up to `bis` (from `von` when valid).
    QHash<int, Decimal> Fremdkosten(int proId, const QDate& von, const QDate& bis);
    static Decimal MitZuschlag(const Decimal& betrag, int hwSatz);
    struct Gebucht {
        Decimal stunden{0, 2}, kosten{0, 2};
    };
    // The editor offers a position with booked costs above 0 in the period, or without booked
    // rows in it and with external costs above 0.
    static bool Angeboten(const Position& p, const QHash<int, Gebucht>& periode, const QHash<int, Decimal>& fremd);
    // The effort picker lists an hourly position with booked rows in the period whose hours or
    // costs are not 0, any other with external costs (with surcharge) of the period not 0.
    static bool Gelistet(const Position& p, const QHash<int, Gebucht>& periode, const QHash<int, Decimal>& fremd);
    // Hours (of the hours rows) and costs (of all rows) per position over the booked rows of
    // the project that meet `bedingung`.
    QHash<int, Gebucht> Gebuchte(int proNr, const QString& bedingung);

    zdb::Transaction& m_tr;
    QHash<QString, QHash<int, Gebucht>> m_gebucht;
};
