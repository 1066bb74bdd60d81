#pragma once
// The project data module: customers, projects and everything attached to projects (positions,
// orders and ordered amounts, planned services, external costs, payment plans, invoice
// positions), the lookup lists of the project area, the project value sums, the display texts of
// project and customer numbers and the generated cost tables per project and per year.
#include "platform/Decimal.h"
#include "platform/db/DataSet.h"
#include <QtCore/QList>
#include <QtCore/QObject>
#include <QtCore/QSet>
#include <functional>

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

    // Numbers still free for a new project or customer: within [von, bis], not used by a row and
    // (projects) without a cost table of that number, ascending, at most `max` numbers.
    QList<qint64> FreieProNummern(qint64 von, qint64 bis, int max);
    QList<qint64> FreieKnrNummern(qint64 von, qint64 bis, const QString& ausser = {}, int max = -1);
    // The chosen number is still free right now (checked again just before the row is inserted).
    bool ProNummerFrei(qint64 nr);
    bool KnrNummerFrei(qint64 nr, int ausserKnrId = -1);

private:
    QSet<QString> TabellenNamen(zdb::Query& q);
    void ErstelleKostenTabelle(zdb::Query& q, const QString& name, const QString& prefix);
    Decimal ZapSumme(int ProId, bool verrechnet);
    bool m_stempeln = false;
};

extern TDBPro* DBPro;
