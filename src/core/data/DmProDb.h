#pragma once
// The project data module: customers, projects and everything attached to projects (positions,
// orders and ordered amounts, planned services, external costs, payment plans, invoice
// positions), the lookup lists of the project area, the project value sums, the display texts of
// project and customer numbers and the generated cost tables per project and per year.
#include "platform/Decimal.h"
#include "platform/db/DataSet.h"
#include <QtCore/QHash>
#include <QtCore/QList>
#include <QtCore/QStringList>
#include <QtCore/QObject>
#include <QtCore/QSet>
#include <functional>
#include <vector>

class TDM1;

class TDBPro : public QObject {
    Q_OBJECT
public:
    explicit TDBPro(TDM1& dm, QObject* parent = nullptr);
    TDM1& dm;

    // Edited datasets, saved by the common saving convention after every post and delete; a new
    // row takes the highest key + 1.
    zdb::DataSet IBQKnr, IBQPro, IBQApp, IBQEts, IBQPrs, IBQZam, IBQHwk, IBQDlk, IBQTpl, IBQRec;
    // Read datasets; the windows replace the statement of most of them.
    zdb::DataSet IBQPst, IBQDst, IBQHst, IBQPpo, IBQKpo, IBQZep, IBQBeb, IBQVsp, IBQPot, IBQZap;
    zdb::DataSet IBQPko, IBQAEts, IBQARec, IBQRet;
    // Scratch queries on IB1.
    zdb::Query IBQ1, IBQ2, IBQ3, IBQ4, IBQ5, IBQT1, IBQT2, IBQT3, IBQT4, IBQT5;

    // Pick-list text of row `row` of IBQAEts: name, five blanks, currency symbol, the rate and
    // " / Std. ".
    QString AEtsAnzeige(int row) const;

    // Sum of the payment-plan amounts of a project with an invoice date (invoiced) and without one
    // (planned); 0 without rows.
    Decimal VerBetrag(int ProId);
    Decimal GplBetrag(int ProId);
    // Value of a project: its ordered amounts, or for a project billed by effort its booked hours,
    // external costs with surcharge and open planned services at the positions' rates.
    Decimal BebBetrag(int ProId);

    // The three sums of many projects at once, for lists over all projects: VE, VP and BE of
    // every project the choice takes, each equal to VerBetrag, GplBetrag and BebBetrag of that
    // project. Reads only: a project without cost table has no booked hours, and no table is
    // made. A few grouped statements and one batch of cost tables per statement, whatever the
    // number of projects.
    struct ProAuswahl {
        bool nurAufwand = true;   // billed by effort (PRO_ZAMID 5) only
        bool nurOffen = false;    // open (PRO_PSTID < 5) only
    };
    struct ProWerte {
        Decimal VE{0, 2}, VP{0, 2}, BE{0, 2};
    };
    QHash<int, ProWerte> ProjektWerte(const ProAuswahl& auswahl);
    // The same in a transaction of the caller's (a worker thread's own attachment).
    static QHash<int, ProWerte> ProjektWerte(zdb::Transaction& tr, const ProAuswahl& auswahl);
    // The condition of a choice on PRODATEN under the alias P (the internal project 0 never).
    static QString AuswahlBedingung(const ProAuswahl& auswahl);

    // Reads the cost tables of projects (key and number) that exist, many tables in one
    // statement: `select` is the statement for one table, with %1 for the project's key and %2
    // for its table; `params` are bound anew for every table. Every row of every table goes to
    // `zeile`. Projects without a table are passed over; nothing is created.
    struct ProTabelle {
        int ProId;
        qint64 ProNr;
    };
    void LeseProKosten(const std::vector<ProTabelle>& projekte, const QString& select,
                       const std::vector<zdb::Value>& params, const std::function<void(const zdb::Query&)>& zeile);
    static void LeseProKosten(zdb::Transaction& tr, const std::vector<ProTabelle>& projekte, const QString& select,
                              const std::vector<zdb::Value>& params,
                              const std::function<void(const zdb::Query&)>& zeile);

    // Display texts: prefix + number with leading zeros to ProNrLaenge digits + suffix, and
    // prefix + number + suffix for customers.
    static QString ErstelleProNr(qint64 Nummer);
    static QString ErstelleKnrNr(qint64 Nummer);

    // Creates the cost table of a project (number as text) or of a year (four digits) when the
    // database lacks it. Throws zdb::Error for a text that is not such a number.
    void CheckProKosten(const QString& ProNr);
    void CheckJahrKosten(const QString& Jahr);
    // Points IBQPko at the cost table of a project (created when missing); the caller opens it.
    void SetPkoProjekt(qint64 ProNr);
    // Table names from checked numbers; throw zdb::Error otherwise.
    static QString ProKostenTabelle(const QString& ProNr);
    static QString JahrKostenTabelle(const QString& Jahr);
    // The statements that make a cost table (prefix "PKO" for a project's, "JKO" for a year's),
    // for a table name made by the two functions above. `domaenen`: the columns take the
    // database's named types (INT_K, VC12, VC60, DAT_K); without, the same types written out, for
    // a database made before them and not yet upgraded. A year's table comes with its look-up
    // indexes; a project's with its key only: most projects' tables stay empty (the monthly
    // snapshot makes one for every open project), and its look-up indexes come with its first
    // booked rows (KostenIndizesSichern).
    static QStringList KostenTabelleDdl(const QString& name, const QString& prefix, bool domaenen = true);
    // The look-up indexes of a cost table: by position, and by employee, year and week.
    static QStringList KostenIndexDdl(const QString& name, const QString& prefix);
    // Makes the look-up indexes of a project's cost table when it lacks them; the booking run
    // calls it before it writes into the table.
    void KostenIndizesSichern(const QString& tabelle);
    // Whether a project's cost table has its look-up indexes.
    static bool KostenIndizesDa(zdb::Transaction& tr, const QString& tabelle);
    // Whether the database holds those named types, each with its type.
    static bool KostenDomaenenDa(zdb::Transaction& tr);

    // Numbers still free for a new project or customer: within [von, bis], not used by a row and
    // (projects) without a cost table of that number, ascending, at most `max` numbers.
    QList<qint64> FreieProNummern(qint64 von, qint64 bis, int max);
    QList<qint64> FreieKnrNummern(qint64 von, qint64 bis, const QString& ausser = {}, int max = -1);
    // The chosen number is still free right now (checked again just before the row is inserted).
    bool ProNummerFrei(qint64 nr);
    bool KnrNummerFrei(qint64 nr, int ausserKnrId = -1);

    // The names of all tables, upper case.
    static QSet<QString> TabellenNamen(zdb::Transaction& tr);
    // Makes a cost table that `lesen` does not see yet, in a transaction of its own on the same
    // attachment (a run that reads on an attachment of its own makes its tables there too).
    static void ErstelleKostenTabelle(zdb::Transaction& lesen, const QString& name, const QString& prefix);

private:
    void ErstelleKostenTabelle(zdb::Query& q, const QString& name, const QString& prefix);
    Decimal ZapSumme(int ProId, bool verrechnet);
    // The value of one position billed by effort: booked and planned hours at its rate, external
    // costs with its surcharge. Each sum may be missing.
    static Decimal PositionsWert(const zdb::Value& ansatz, const zdb::Value& hwSatz, const Decimal* stunden,
                                 const Decimal* extern_, const Decimal* geplant);
    bool m_stempeln = false;
};

extern TDBPro* DBPro;
