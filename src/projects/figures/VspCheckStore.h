#pragma once
// The data side of the monthly cost snapshot: which month is due, whether any project still
// lacks its row for it, and the recording of the expected total cost of every open fixed-price
// project at the end of that month (VSPDATEN). Whether a project is recorded is asked per project
// and month, so that a run that stopped midway is completed at the next start, and the unique
// project + month of the table makes two workstations starting at once record each project once.
// A run reads the planned services and external costs of all projects grouped, once, then one
// sum per cost table, and commits its rows a few at a time.
#include "platform/Decimal.h"
#include "platform/db/DbValue.h"
#include <QtCore/QDate>
#include <QtCore/QHash>
#include <QtCore/QSet>
#include <QtCore/QString>
#include <QtCore/QStringList>
#include <functional>
#include <memory>
#include <vector>

namespace zdb { class Transaction; class Query; }

class VspCheckStore {
public:
    explicit VspCheckStore(zdb::Transaction& tr);
    ~VspCheckStore();

    // The month recorded on a day: the month before it. Its first and last day.
    static QDate MonatsAnfang(const QDate& heute);
    static QDate MonatsEnde(const QDate& heute);

    // True when nothing has to be recorded: the database holds at most one project, or every
    // open fixed-price project has its row for the month before `heute`.
    bool DatenVorhanden(const QDate& heute);

    // Records the month before `heute` for every open fixed-price project that lacks its row: its
    // expected total cost now, all booked cost + planned services not done + all external costs.
    // A number without a cost table gets its table; no number, no booked cost.
    // Before each project `Fortschritt` gets the text of the status line (the window waits
    // there). The rows are committed twenty at a time, and at least every fifth of a second.
    // Database errors reach the caller, the rows so far stay.
    void ErstelleMonatswerte(const QDate& heute, const std::function<void(const QString&)>& Fortschritt);

    // Runs just before a project's row is inserted (tests stand in another workstation here).
    std::function<void(int ProId)> VorEinfuegen;

    // The projects of the last run whose row another workstation held uncommitted for longer
    // than the run waits (number and name): not recorded, the next start records them.
    QStringList NichtErfasst;
    // How long one run waits in all for rows that other workstations hold.
    int WartenHoechstMs = 5000;

private:
    // The project still exists, and whether it has its row for the month.
    struct Stand {
        bool da = false, erfasst = false;
        bool offen() const { return da && !erfasst; }
    };
    Stand StandVon(int ProId, const QDate& von, const QDate& bis);
    // An open fixed-price project without its row for the month, by key.
    struct Projekt {
        int id = 0;
        zdb::Value nummer;
        QString bezeichnung;
    };
    std::vector<Projekt> OhneMonatswert(const QDate& von, const QDate& bis);
    // A grouped statement's sums (project key, sum) by project.
    QHash<int, Decimal> SummeJeProjekt(const char* sql);
    // Writes a project's row under the given key. A row of the project that another workstation
    // holds uncommitted is waited for, ours committed first by `festschreiben`, as long as the
    // run's wait (WartenHoechstMs in all) lasts. What became of it: written, recorded by the other
    // one, the project is gone, or still held by the other one.
    enum class Eintrag { Geschrieben, Erfasst, Weg, Gehalten };
    Eintrag TrageEin(zdb::Query& einfuegen, int schluessel, int ProId, const Decimal& kosten, const QDate& von,
                     const QDate& bis, const std::function<void()>& festschreiben);
    // The booked cost of a project: the sum of its cost table, made first when it is missing.
    Decimal GebuchteKosten(zdb::Transaction& tr, const zdb::Value& ProNr);
    // The booked cost of these project numbers whose cost tables are known to exist, by number.
    QHash<QString, Decimal> SummenDerKostenTabellen(zdb::Transaction& tr, const std::vector<QString>& nummern);
    // Reads the names of the cost tables there are, and whether the database has the named
    // types of their columns.
    void LeseKostenTabellen();
    // Makes the cost tables of these project numbers that do not exist yet, in one transaction;
    // the names made.
    QSet<QString> ErstelleFehlendeKostenTabellen(const std::vector<QString>& nummern);
    // Drops a table this run made, unless it holds a row.
    void EntferneLeereTabelle(const QString& tabelle);
    zdb::Transaction& m_tr;
    // A project's state after a refused insert: may run for many projects, prepared at its first use.
    std::unique_ptr<zdb::Query> m_stand;
    // Cost tables known to exist (found or made by this run).
    QSet<QString> m_tabellen;
    // Cost tables this run made (they go again when their project is gone meanwhile).
    QSet<QString> m_gemacht;
    bool m_domaenen = false;
    // What this run waited so far for rows held elsewhere.
    qint64 m_gewartetMs = 0;
};
