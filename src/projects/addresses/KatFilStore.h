#pragma once
// The category dialog's own SQL: the categories with the number of persons in each, the
// categories of one contact person, and writing that person's assignments as one unit.
#include <QtCore/QHash>
#include <QtCore/QList>
#include <QtCore/QString>

namespace zdb { class Transaction; }

class KatFilStore {
public:
    explicit KatFilStore(zdb::Transaction& tr) : m_tr(tr) {}

    struct Kategorie {
        int id = 0;
        QString name;
        int personen = 0;
    };
    // Every category but row 0.
    QList<Kategorie> Kategorien();
    // The person's assignments: category key -> assignment key (KAS_ID).
    QHash<int, int> Zuordnungen(int kopId);

    struct Aenderung {
        int katId = 0;
        bool an = false;   // assign (true) or take off (false)
        int kasId = 0;     // the stored assignment to take off
    };
    // Writes the changes inside the caller's unit (commits nothing); gives the key of each new
    // assignment by category. A key another workstation took meanwhile is drawn once more.
    QHash<int, int> Schreibe(int kopId, const QList<Aenderung>& aenderungen);

private:
    zdb::Transaction& m_tr;
};
