#pragma once
// The departments and employees a scope filter offers, read fresh for each filling, with their
// keys: a chosen entry is taken by its key, never looked up again by its name.
//
// And the one place where a filter's keys are looked up, for every window that narrows to a
// customer, a department or an employee (debtors, business figures, time statistics, cost
// overview, part-time statement). One rule, the one by which the filters select their rows: a
// department by its key as a whole number (a text that is none names no department), an employee
// by the personnel number exactly as stored (the numbers are unique regardless of case, so at
// most one employee can match).
#include "platform/db/Database.h"
#include <QtCore/QString>
#include <optional>
#include <vector>

struct AswEintrag {
    QString Name;
    QString Schluessel;   // GRP_ID as decimal text, or MAB_PERNR
    bool Aktiv = true;
};

class AswFilStore {
public:
    explicit AswFilStore(zdb::Transaction& tr) : m_tr(tr) {}

    // All departments, by name (equal names in key order).
    std::vector<AswEintrag> Abteilungen();
    // The employees, by name (equal names in key order); nurAktive: MAB_AKTIV = '1' only.
    std::vector<AswEintrag> Mitarbeiter(bool nurAktive);

    // The name of the department with this key, or of the employee with this personnel number;
    // none when there is none (a name that is not filled in is empty text).
    std::optional<QString> AbteilungName(const QString& grpId);
    std::optional<QString> MitarbeiterName(const QString& perNr);
    // The firm of the customer with this key (KNR_ID as text); none when there is none.
    std::optional<QString> Kunde(const QString& knrId);

    // The filter names a department (maTyp 1) or an employee (maTyp 2) that is gone, or never was.
    // Scope 0 names nothing and is never gone.
    bool Fehlt(int maTyp, const QString& id);

    // A department key as the filter holds it; -1 for a text that is no key.
    static qint64 AbteilungKey(const QString& grpId);

private:
    zdb::Transaction& m_tr;
};
