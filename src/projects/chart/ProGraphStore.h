#pragma once
// The data side of the project cost chart: the project's head data and the month table behind
// the chart (one line per calendar month of the project's life with its order intake or billable
// value, internal and external costs, cumulated total cost and cumulated invoiced amounts), and
// which eight months the chart shows first. Reads only; no widget code.
#include "platform/Decimal.h"
#include <QtCore/QDateTime>
#include <QtCore/QString>
#include <functional>
#include <vector>

namespace zdb { class Transaction; }

struct ProGraphProjekt {
    bool Gefunden = false;
    QString Nummer;              // PRO_NUMMER as text (empty when missing)
    QString Firma;               // KNR_FIRMA of the project's customer
    QString Bezeichnung;
    bool NachAufwand = false;    // billed by effort (PRO_ZAMID = 5)
    QDate DatVertrag, DatProEnde;
};

// One month of the table. After LadeVerlauf Bestelleingang, Gesamtkosten and Anzahlungen are
// cumulated from the first month on; Dienstleistungen and Hardware stay the month's own values.
struct ProGraphMonat {
    int Jahr = 0;
    int Monat = 0;
    Decimal Bestelleingang{0, 2};   // column 2: order intake, or billable value when billed by effort
    Decimal Dienstleistungen{0, 2}; // column 3: internal services, booked and planned
    Decimal Hardware{0, 2};         // column 4: external costs
    Decimal Gesamtkosten{0, 2};     // column 5: running sum of columns 3 and 4
    Decimal Anzahlungen{0, 2};      // column 6: invoiced amounts

    // The 15th of the month: the x value of the month's points.
    QDate Mitte() const { return QDate(Jahr, Monat, 15); }
};

class ProGraphStore {
public:
    explicit ProGraphStore(zdb::Transaction& tr);

    // The current moment; tests fix it.
    std::function<QDateTime()> Jetzt = [] { return QDateTime::currentDateTime(); };

    ProGraphProjekt Projekt(int proId);

    // The month table of the project, from the first to the last month of its time span (which
    // always holds the current month).
    std::vector<ProGraphMonat> LadeVerlauf(int proId);

    // The index of the line of the date's year and month, or -1.
    static int SucheMonatsZeile(const std::vector<ProGraphMonat>& tabelle, const QDate& datum);

    // The first window of months: up to eight, the current month (line `aktuell`) fifth where
    // the table allows it, the window never running past the last line.
    struct Fenster {
        int ErsterMonat = 0;
        int AnzahlMonate = 0;
    };
    static Fenster StartFenster(int zeilen, int aktuell);

    // A value as the month table holds it: the shortest form, point as separator.
    static QString Allgemein(const Decimal& d);

private:
    zdb::Transaction& m_tr;
};
