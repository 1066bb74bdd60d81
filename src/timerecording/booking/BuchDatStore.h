#pragma once
// What the approval overview and the booking run read and write, without the window: the
// employees who record time, the status of their weeks, the status changes of the overview, the
// reset of a booked week, and the booking run itself.
//
// The booking run books every approved week (status 2) of every year into the cost table of each
// line's project and into the cost table of the week's year, an hours row and an expenses row per
// line, and sets the week to 3. Each week is booked whole or not at all: its rows and its status
// are written together, and only while its stored status is still 2, and the weeks of one
// employee and year are committed together, so an interrupted run leaves every week either booked
// whole or untouched and a later run never books a week twice. A week with a line that cannot be
// booked (position not released, project unknown, no rate) keeps status 2 and is listed in the
// error report. One run at a time: a second workstation's run is refused while one is working.
#include "platform/Decimal.h"
#include "platform/db/DbValue.h"
#include <QtCore/QDate>
#include <QtCore/QDateTime>
#include <QtCore/QHash>
#include <QtCore/QSet>
#include <QtCore/QString>
#include <QtCore/QStringList>
#include <functional>
#include <memory>
#include <optional>
#include <utility>
#include <vector>

class TDM1;
class TDBPro;
class TDBZef;

struct BuchMitarbeiter {
    QString name, perNr;
    std::optional<Decimal> satz;   // STS_ANSATZ of the employee's internal rate
};

// One cost row to write (an entry of the run's work list).
struct BuchEintrag {
    QString perNr;
    int jahr = 0, kw = 0;
    qint64 zpoId = 0;
    zdb::Value text;           // ZPO_BEZEICHNUNG (may be null)
    zdb::Value ppoId;          // ZPO_PPOID (may be null)
    Decimal faktor;            // ZPO_AZEIT / 100
    Decimal menge;             // hours, or the expense amount
    Decimal satz1, satz2;
    int art = 0;               // 0 hours, 1 expenses
    QDate datum;
    bool gebucht = false;
    bool fehlerhaft = false;   // its line cannot be booked (it holds the week): "-1" in the log
    // Hours x rate 1 (rate 2 where rate 1 is 0) x factor; expenses x rate 1; two decimals.
    Decimal kosten() const;
    // The first eleven fields joined by ";", as the log file holds them.
    QString logZeile() const;
};

// One approved week found by the run.
struct BuchWoche {
    int jahr = 0, kw = 0;
    qint64 zefId = 0;
    QString perNr;             // as the week table holds it
    QString name;              // of the employee
    std::vector<BuchEintrag> eintraege;
    bool fehlerhaft = false;   // a line cannot be booked: the week keeps status 2
    bool gebucht = false;
};

class BuchDatStore {
public:
    BuchDatStore(TDM1& dm, TDBPro& pro, TDBZef& zef);
    ~BuchDatStore();

    // Active employees who record time (MAB_ZRFID above 1), by name, with their internal rate.
    std::vector<BuchMitarbeiter> Mitarbeiter();
    // The status of every row of the week in the year's week table, by personnel number as the
    // table holds it. The table is created when missing.
    QHash<QString, int> WochenStatus(int jahr, int kw, bool tabellePruefen = true);
    // The week row of an employee: the personnel number as the table holds it and the status;
    // the exact number first, else one that differs only in letter case or trailing blanks;
    // nullopt when the table holds no row for it.
    static std::optional<std::pair<QString, int>> StatusVon(const QHash<QString, int>& status, const QString& perNr);

    // Status 1 ("in Prüfung", the check date stays) or 2 ("Geprüft", with the checker's name, "--"
    // when the user is not known, and today's date), but only while the stored status is still
    // `alt`. One save unit; false (X-3 shown) when the week was changed meanwhile.
    bool SetzeStatus(int jahr, int kw, const QString& perNr, int alt, int neu);
    // Undoes the booking of a week: deletes its rows (personnel number, year and week) from the
    // cost tables of the projects of its lines and of its booked rows and from the year's table,
    // and sets it back to status 0, but only while it is still booked. One save unit.
    bool Zuruecksetzen(int jahr, int kw, const QString& perNr);

    // The checker's name for status 2: BEN_NAME of the user, "--" when not found.
    QString PrueferName(int benId);
    QDate Heute() const;

private:
    TDM1& m_dm;
    TDBPro& m_pro;
    TDBZef& m_zef;
};

// The booking run, step by step as the window shows it. Uses the main transaction; the weeks of
// one employee and year are committed together.
class BuchungsLauf {
public:
    BuchungsLauf(TDM1& dm, TDBPro& pro, TDBZef& zef);
    ~BuchungsLauf();

    // Progress of a step (0 collecting, by year; 1 project tables, 2 check, 3 booking): value of
    // max. The window repaints there, so that it stays responsive while the run works.
    std::function<void(int schritt, int wert, int max)> Fortschritt;
    // Test hook: called after a week's rows are written, before its unit is committed, with the
    // number of weeks this run booked before it. What it throws ends the run as a failure would.
    std::function<void(int gebuchteWochen)> VorWochenAbschluss;

    // Step 1: the approved weeks of all years from the first year of the time tables to the
    // current one and their work list; weeks of unknown employees go into the report. Only the
    // weeks of status 2 are read (an index on the status), a year without any in one look. Nothing is
    // collected while another workstation's run is working (Gesperrt()).
    void Ermitteln();
    // Step 2: the cost tables of the projects of the work list and of the years.
    void Projekttabellen();
    // Step 3: lines that cannot be booked; their weeks keep status 2.
    void Pruefen();
    // Step 4: books every week that passed the check, each whole or not at all; the weeks of one
    // employee and year in one unit. Lets another workstation's run start again at its end.
    void Verbuchen();
    // Step 5: the log and the error file in `ordner` (created when missing), named after `jetzt`.
    // False when one of them could not be written (the booking stays).
    bool DateienSchreiben(const QString& ordner, const QDateTime& jetzt);
    // "Buchung vom dd_MM_yyyy hh_mm_ss": the base name of the files of a run.
    static QString Dateiname(const QDateTime& jetzt);

    int AnzahlWochen() const { return int(m_wochen.size()); }
    int AnzahlPositionen() const;
    int FehlerErmitteln() const { return m_fehler1; }
    int FehlerPruefen() const { return m_fehler2; }
    int AnzahlProjekttabellen() const { return m_proNummern.size(); }
    int VerbuchtePositionen() const { return m_verbucht; }
    int VerbuchteWochen() const { return m_wochenVerbucht; }
    // The run stopped on a failure before every week was tried.
    bool Abgebrochen() const { return m_abgebrochen; }
    // Another workstation's run was working: this one collected and booked nothing.
    bool Gesperrt() const { return m_gesperrt; }
    const QStringList& Report() const { return m_report; }
    const std::vector<BuchWoche>& Wochen() const { return m_wochen; }
    QString LogDatei() const { return m_logDatei; }
    QString ErrDatei() const { return m_errDatei; }

private:
    struct Daten;
    struct Zeile;
    // Entries and errors of the lines of one week; errors as report blocks.
    void EintraegeAus(BuchWoche& w, const std::vector<Zeile>& zeilen, QStringList* fehler);
    QString Fehlerblock(const BuchWoche& w, const Zeile& z, const QString& grund) const;
    // Holds the run against every other workstation's run until Verbuchen ends.
    bool Sperren();
    // Books the weeks [von, bis) of m_wochen, all of one employee and year, in one unit; false
    // when the unit failed (the failure was shown, none of these weeks is booked).
    bool BucheBlock(size_t von, size_t bis);
    // Makes a cost table (prefix "PKO" for a project's, "JKO" for a year's) ready for booked rows
    // the first time the run meets it: made when missing, a project's with its look-up indexes.
    void KostenTabelleBereit(const QString& tabelle, const QString& px);

    TDM1& m_dm;
    TDBPro& m_pro;
    TDBZef& m_zef;
    std::unique_ptr<Daten> d;
    std::vector<BuchWoche> m_wochen;
    QStringList m_report;
    QList<qint64> m_proNummern;
    QDate m_datum;
    int m_fehler1 = 0, m_fehler2 = 0, m_verbucht = 0, m_wochenVerbucht = 0;
    bool m_abgebrochen = false, m_gesperrt = false;
    QString m_logDatei, m_errDatei;
};
