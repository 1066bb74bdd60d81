#pragma once
// The queries of the employee window that are its own: the organisation tree, which employees
// are in use, the checks of names and personnel numbers, the employment periods of one employee
// and the years whose target hours follow from them.
#include "platform/db/DataSet.h"
#include <QtCore/QDate>
#include <QtCore/QSet>
#include <functional>
#include <vector>

class MabDatStore {
public:
    MabDatStore();

    struct Abteilung {
        int id;
        QString name;
    };
    struct Mitarbeiter {
        int id;
        int grpId;
        QString name;
        bool aktiv = true;
        QDate austritt;
        // Deactivated, or left before the day.
        bool Ehemalig(const QDate& tag) const { return !aktiv || (austritt.isValid() && austritt < tag); }
    };
    // Departments by name; employees by name (all of them, their department given).
    std::vector<Abteilung> Abteilungen();
    std::vector<Mitarbeiter> AlleMitarbeiter();

    // Of these employees, the ones that MAB_DEL_TST reports as in use (asked for all at once).
    QSet<int> BelegteMitarbeiter(const QList<int>& ids);
    // The number of employees of a department in the database now.
    int MitarbeiterDerAbteilung(int grpId);

    // The delete tests of the three kinds of rows (TDM1::DeleteRow runs them in its unit).
    bool AbteilungFrei(int grpId) { return MitarbeiterDerAbteilung(grpId) == 0; }
    static bool MitarbeiterFrei(int mabId);
    static bool KostenstelleFrei(int kstId);

    // MAB_DAT_TST with the window's own checks: 0 accepted, 1 name, 2 personnel number, 3 both.
    int DatTest(int mabId, const QString& name, const QString& perNr);
    // GRP_NAM_TST: true when the department may carry the name (and it is not empty).
    bool GrpNameFrei(int grpId, const QString& name);

    // The employment periods of one employee, ordered by start date, as an edited dataset whose
    // new rows take the next free key.
    zdb::DataSet& Anstellungen() { return m_ans; }
    void LadeAnstellungen(int mabId);
    int AnsMabId() const { return m_ansMabId; }

    // The personnel number stored for an employee; weg when the row is gone.
    static QString PerNr(int mabId, const QString& weg = {});

    // Cost centres: may the row go (KST_DEL_TST), for every key at once.
    QSet<int> BelegteKostenstellen(const QList<int>& ids);

    // The calendar years a period from..to touches within [first, last]; an open end runs to last.
    static QList<int> Jahre(const QDate& von, const QDate& bis, int first, int last);

private:
    zdb::DataSet m_ans;
    int m_ansMabId = -1;
};
