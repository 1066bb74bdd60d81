#pragma once
// The flextime and holiday history of one employee as the yearly week tables hold it: each
// year's start balance (week 1) and end balance (week 53), the flextime balance week by week,
// the holiday hours taken per month, and the week-1 rows whose start balance the user types.
#include "platform/Decimal.h"
#include "platform/db/DataSet.h"
#include <QtCore/QDate>
#include <QtCore/QHash>
#include <memory>
#include <optional>
#include <vector>

class MabHistStore {
public:
    enum class Art { Gleitzeit, Ferien };

    struct Jahr {
        int jahr = 0;
        std::optional<Decimal> start;   // ZEF_GLAZALT / ZEF_FERALT of week 1
        std::optional<Decimal> ende;    // ZEF_GLAZNEU / ZEF_FERNEU of week 53
        bool tabelle = false;           // the year's week table exists
    };
    // The years letztes down to erstes, in one statement over the week tables that exist.
    static std::vector<Jahr> Salden(Art art, const QString& perNr, int erstes, int letztes);

    // The entitlement of each year (index as in jahre, newest first): its start balance minus the
    // end balance of the year before; a year after heuteJahr without a positive start has 0; the
    // oldest year has none. Missing balances count as 0.
    static std::vector<std::optional<Decimal>> Guthaben(const std::vector<Jahr>& jahre, int heuteJahr);

    struct Punkt {
        QDate x;
        Decimal y;
    };
    // The flextime balance at the end of each week: every week of jahr - 1, then the weeks of
    // jahr up to bisKw. Empty when a table is missing.
    static std::vector<Punkt> Gleitzeitverlauf(const QString& perNr, int jahr, int bisKw);

    struct Monat {
        int jahr, monat;
        Decimal stunden;
    };
    // Holiday hours per month from January of heute's previous year to heute's month, by the month
    // of each week's Monday. nullopt when the internal project has no holiday position.
    static std::optional<std::vector<Monat>> Ferienbezug(const QString& perNr, const QDate& heute);

    // The week-1 row of a year for the start balance the user types; opened when first asked
    // for, kept with its edits until saved or dropped. nullptr when the year's table is missing.
    zdb::DataSet* Woche1(int jahr, const QString& perNr);
    // The start balance the user typed for a year (kept in its week-1 row until saved); false
    // when the year has no week-1 row for the number.
    bool SetzeStart(int jahr, const QString& perNr, Art art, const Decimal& wert);
    // Years whose week-1 row holds an unsaved edit.
    QList<int> Geaendert() const;
    // Writes every pending start balance in one save unit (X-3 on a conflict: edits stay).
    bool Speichern();
    void Verwerfen();

private:
    std::vector<std::pair<int, std::unique_ptr<zdb::DataSet>>> m_woche1;
    QHash<int, QStringList> m_spalten;   // per year, the columns the user typed
    QString m_perNr;
};
