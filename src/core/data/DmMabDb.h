#pragma once
// The staff data module: departments, employees, cost centres, rates, absences and their types,
// holidays, employment periods, wage data and payroll runs.
#include "platform/db/DataSet.h"
#include <QtCore/QObject>
#include <QtGui/QColor>

class TDM1;

class TDBMab : public QObject {
    Q_OBJECT
public:
    explicit TDBMab(TDM1& dm, QObject* parent = nullptr);
    TDM1& dm;

    // The absence types: all rows (edited by the settings dialog) and the ones offered by the
    // resource planner (ABT_ID below 11, by number). Both stay open for the whole run.
    zdb::DataSet IBQAbt;
    zdb::DataSet IBQAAbt;
    // Saves IBQAbt and reads IBQAAbt again.
    bool SaveAbt();
    // The colour of an absence type; `fallback` when the row is missing.
    QColor AbsenzFarbe(int abtId, const QColor& fallback) const;
};

extern TDBMab* DBMab;
