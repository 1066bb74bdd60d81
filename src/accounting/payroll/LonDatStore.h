#pragma once
// The SQL of the payroll, without widgets: the tree's rows, the wage rows the tree needs, runs
// with their members, the generation of payslips, the resets, completing a run and the unpaid
// expenses. Every function that writes works in the caller's transaction and leaves committing
// to the caller's save unit (DM1->RunSave), so that each user action is one unit.
#include "accounting/payroll/LohnRechnung.h"
#include "platform/Decimal.h"
#include "platform/db/DbValue.h"
#include <QtCore/QDateTime>
#include <QtCore/QStringList>
#include <functional>
#include <map>
#include <optional>
#include <set>
#include <vector>

namespace zdb { class Transaction; }

struct LonAbteilung {
    int GrpId = 0;
    QString Name;
    struct Person {
        int MabId = 0;
        QString Name;
        // Payslips of completed runs: (LOL_ID, run name), by run date.
        std::vector<std::pair<int, QString>> Auszahlungen;
    };
    std::vector<Person> Mitarbeiter;
};

// A payslip of a completed run under its employee.
struct LonAuszahlung {
    int MabId = 0;
    int LolId = 0;
    QString Bezeichnung;   // the run's name
};

struct LonLauf {
    int LgnId = 0;
    QDateTime Datum;
    QString Bezeichnung;
    int Status = 1;
    bool Generiert = false;
    // Payslips of the run: (LOL_ID, employee name), by name (filled for runs in check only).
    std::vector<std::pair<int, QString>> Lohnzettel;
};

struct LonMitglied {
    int MabId = 0;
    QString Name, Abteilung;
    bool Angewaehlt = false;
};

// A member of a run who got no payslip, and why.
struct LonUebergangen {
    int MabId = 0;
    QString Name, Grund;
};

struct LonGeneriert {
    std::vector<std::pair<int, QString>> Lohnzettel;   // (LOL_ID, employee name), by name
    std::vector<LonUebergangen> Uebergangen;
    bool LaufFehlt = false;         // the run is gone
    bool SchonGeneriert = false;    // generated, completed or changed elsewhere meanwhile
    // Members to be paid who have no birth date: nothing was generated.
    QStringList OhneGeburtsdatum;
    // Figures of members' wage rows that no payslip may be computed from, each as
    // "<employee>: <what> <value>: <why>": nothing was generated.
    QStringList Ausserhalb;
    // Another workstation is generating the run and had not finished after a wait.
    bool AndererGeneriert = false;
};

struct LonNeuerLauf {
    int LgnId = 0;
    // Another workstation made a new run at the same moment (or since this window read its runs):
    // LgnId is that run, and this one made none.
    bool VonAnderem = false;
    // Another workstation was making one and had not finished after a wait: none was made.
    bool AndererBeschaeftigt = false;
};

// The sums a generated run stores in its own row (LGN_SUMLOHN ... LGN_NETTO), added up over its
// payslips.
struct LonLaufSummen {
    LonLaufSummen();
    // One payslip's share: its wage row's figures and what the payroll made of them.
    void Dazu(const Lohn::Eingabe& e, const Lohn::Ergebnis& r);
    // The run's columns of the sums, in the order they are written.
    static const std::vector<const char*>& Spalten();
    std::map<QString, Decimal> Werte;   // by column
};

class LonDatStore {
public:
    explicit LonDatStore(zdb::Transaction& tr) : m_tr(tr) {}

    // The clock of the payroll; tests fix it.
    static std::function<QDateTime()> Jetzt;

    // --- the tree
    // Departments with their employees; with the payslips of completed runs, or without them
    // (Auszahlungen reads them).
    std::vector<LonAbteilung> Abteilungen(bool mitAuszahlungen = true);
    // The payslips of completed runs, by run date.
    std::vector<LonAuszahlung> Auszahlungen();
    // Runs of a status (1 in check, 2 completed), latest first; the payslips for status 1.
    std::vector<LonLauf> Laeufe(int status);
    // Inserts an empty wage row for every employee with a department who has none; the number
    // inserted. A second workstation doing the same meanwhile is no failure: its rows count.
    int ErgaenzeLohnzeilen();
    // The wage row's key of an employee; 0 when there is none.
    int LonIdVon(int mabId);
    // The name of a department or an employee; nullopt when the row is gone.
    std::optional<QString> AbteilungsName(int grpId);
    std::optional<QString> MitarbeiterName(int mabId);
    // An employee's birth date; invalid when none is stored.
    QDate Geburtsdatum(int mabId);

    // --- runs
    // A new run "Monatslauf" dated `jetzt` with every active employee as a member; its key.
    int NeuerLauf(const QDateTime& jetzt);
    // "Neuer Lohnlauf" of a window that shows the runs in check `bekannt`: one workstation at a
    // time makes a new run; a run in check, not generated, that another workstation made meanwhile
    // (at the same moment, or since the window read its runs) is that workstation's new run, and
    // none is made here.
    LonNeuerLauf NeuerLaufEinmal(const QDateTime& jetzt, const std::set<int>& bekannt);
    // Members listed on the run page: active employees with a department, ticked when members.
    std::vector<LonMitglied> Mitglieder(int lgnId);
    // Ticks or clears one member; false when the run is gone or already generated.
    bool SetzeMitglied(int lgnId, int mabId, bool an);
    // Deletes a run in check with its members and payslips; false when it is gone or completed.
    bool LoescheLauf(int lgnId);
    // Whether the run exists, its status, generation, date and name.
    struct LaufStand {
        bool da = false;
        int status = 0;
        bool generiert = false;
        QDateTime datum;
        QString bezeichnung;
    };
    LaufStand Stand(int lgnId);
    // The payslips of a run with their employees, by name.
    struct Zettel { int LolId = 0, MabId = 0; QString Name; };
    std::vector<Zettel> Lohnzettel(int lgnId);
    // A payslip's run (0 when the payslip is gone).
    int LaufVon(int lolId);
    // A payslip as it is stored (every column), for the payout page.
    struct Zeile { bool da = false; std::vector<std::pair<QString, zdb::Value>> werte; zdb::Value wert(const QString& col) const; };
    Zeile LohnzettelZeile(int lolId);

    // Generates the payslips of a run in check that is not generated yet, for its date's month:
    // wage rows, birth dates and employment periods read fresh, in one statement each. A member
    // without birth date or with a figure out of range stops it before anything is written. The
    // monthly wage stored for a member paid by the hour becomes hours x rate.
    LonGeneriert Generiere(int lgnId, const Lohn::Saetze& saetze, const QDateTime& jetzt);
    // Deletes the payslips and empties the generation date and the sums of a run in check;
    // false when the run is gone, completed or not generated.
    bool SetzeGenerierungZurueck(int lgnId);

    // Completes a run in check: LGN_STATUS 2, and each payslip's individual expenses
    // (LOL_SPESEN) deducted from its employee's LON_SPESEN, as they are paid now. False (and
    // nothing written) when the run is gone or not in check.
    bool SchliesseLaufAb(int lgnId);
    // Puts a completed run back in check and adds its payslips' expenses back to the wage rows.
    bool SetzeErledigtZurueck(int lgnId);

    // Individual expenses booked since the first week of setting 65/66 and not paid in a
    // completed run (dated from that week's Monday on), up to the year of `jetzt`.
    Decimal OffeneSpesen(int mabId, const QDateTime& jetzt);

private:
    int naechsterSchluessel(const QString& table, const QString& key, int anzahl = 1);
    // Rows of `einfuegen` ("INSERT ... SELECT FIRST %1 <key> ...", the key as its first
    // parameter) for what `auswahl` ("FROM ... [ORDER BY ...]") selects, each its key from the
    // table's sequence; the rows written.
    int lohnzeilenEinfuegen();
    int fuegeEinBlockweise(const QString& table, const QString& key, const QString& auswahl,
                           const std::vector<zdb::Value>& auswahlParams, const QString& einfuegen,
                           const std::vector<zdb::Value>& einfuegenParams);
    zdb::Transaction& m_tr;
};

// The completion as the payslip print needs it: one save unit of the program's transaction
// (DM1->RunSave), a failure shown there. True when the run is completed now or was already.
bool LohnlaufAbschliessen(int lgnId);
