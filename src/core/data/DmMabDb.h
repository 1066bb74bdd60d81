#pragma once
// The staff data module: departments, employees, cost centres, internal hourly rates, absences and
// their types, holidays, employment periods, the reference lists of the employee record, and the
// payroll data (wage data, payroll runs, payslips). Every edited dataset saves through DM1->Save.
#include "platform/db/DataSet.h"
#include <QtCore/QObject>
#include <QtGui/QColor>

class TDM1;

class TDBMab : public QObject {
    Q_OBJECT
public:
    explicit TDBMab(TDM1& dm, QObject* parent = nullptr);
    TDM1& dm;

    // Edited datasets (key made when a row is appended).
    zdb::DataSet IBQSts;   // internal hourly rates, by name
    zdb::DataSet IBQMab;   // employees, by name
    zdb::DataSet IBQGrp;   // departments, by name
    zdb::DataSet IBQKst;   // cost centres, by number
    zdb::DataSet IBQAbs;   // absences
    zdb::DataSet IBQFet;   // public holidays, by year, month, day
    zdb::DataSet IBQAns;   // employment periods
    // The absence types: all rows (edited by the settings dialog) and the ones offered by the
    // resource planner (ABT_ID below 11, by number). Both stay open for the whole run.
    zdb::DataSet IBQAbt;
    zdb::DataSet IBQAAbt;
    // Payroll: wage data, payroll runs, payslips. Opened by OeffneLohnDaten only.
    zdb::DataSet IBQLon;
    zdb::DataSet IBQLGN;
    zdb::DataSet IBQLol;

    // Read-only lists.
    zdb::DataSet IBQASts;  // rates for pick lists (left closed until a window opens it)
    zdb::DataSet IBQAMab;  // active employees, by name
    zdb::DataSet IBQAGrp;  // departments, by name
    zdb::DataSet IBQZrf;   // kinds of time recording, by number
    zdb::DataSet IBQAnr;   // salutations
    zdb::DataSet IBQZvs;   // marital states

    // Scratch queries.
    zdb::Query IBQ1, IBQ2;

    // The payroll datasets are opened by the windows that need them, not for every user at start.
    // Datasets holding unsaved edits are left as they are.
    void OeffneLohnDaten();

    // The pick-list text of a rate: name, five blanks, currency symbol, rate, " / Std. ".
    static QString StsAnzeige(const QString& name, const zdb::Value& ansatz);

    // Saves the employees and reads the active employees again.
    bool SaveMab();
    // Saves IBQAbt and reads IBQAAbt again.
    bool SaveAbt();
    // The colour of an absence type; `fallback` when the row is missing.
    QColor AbsenzFarbe(int abtId, const QColor& fallback) const;

private:
    void SetzeHoechstenSchluessel(zdb::DataSet& ds, const QString& table, const QString& key);
    void SetzeProzedurSchluessel(zdb::DataSet& ds, const QString& proc, const QString& nameCol);
};

extern TDBMab* DBMab;
