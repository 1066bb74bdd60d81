#pragma once
// The departments and employees a scope filter offers, read fresh for each filling, with their
// keys: a chosen entry is taken by its key, never looked up again by its name.
#include "platform/db/Database.h"
#include <QtCore/QString>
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

    // The name of the department with this key, or of the employee with this personnel number
    // (compared without regard to case); empty when there is none.
    QString AbteilungName(const QString& grpId);
    QString MitarbeiterName(const QString& perNr);

    // A department key as the filter holds it; nullopt-like -1 for a text that is no key.
    static qint64 AbteilungKey(const QString& grpId);

private:
    zdb::Transaction& m_tr;
};
