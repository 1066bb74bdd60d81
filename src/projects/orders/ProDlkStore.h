#pragma once
// The SQL of the pages of planned services and external costs, without widgets: their lists,
// the pick lists of their panels, the internal hourly rate of a service, and moving an external
// cost to a position of another open project.
#include "platform/Decimal.h"
#include <QtCore/QString>
#include <QtCore/QStringList>
#include <optional>
#include <vector>

namespace zdb { class Transaction; }

class ProDlkStore {
public:
    explicit ProDlkStore(zdb::Transaction& tr);

    struct Eintrag {
        int id = 0;
        QString text;
    };
    // Active employees by name.
    std::vector<Eintrag> Mitarbeiter();
    // Status texts of planned services (DSTDATEN) or external costs (HSTDATEN).
    std::vector<Eintrag> DlkStatus();
    std::vector<Eintrag> HwkStatus();
    // Positions of the project: service positions (dienstleistung) or all others; text
    // position + "; " + name.
    std::vector<Eintrag> Positionen(int proId, bool dienstleistung);
    // Companies: firm + "; " + town, by firm and town.
    std::vector<Eintrag> Lieferanten();

    // List rows of the planned services: end date, status, description, key (by end date).
    std::vector<QStringList> Dienstleistungen(int proId);
    // List rows of the external costs: date, status, description, amount, key (by date).
    std::vector<QStringList> ExterneKosten(int proId);

    // The internal hourly rate of a service: the rate of its position, else the employee's;
    // 0 without one.
    Decimal Ansatz(int ppoId, int mabId);

    // Projects an external cost may move to: open (status below 5) with at least one position
    // for external costs; customer, project number, name and key by customer and number.
    struct Ziel {
        int proId = 0;
        QString firma;
        int nummer = 0;
        QString bezeichnung;
    };
    std::vector<Ziel> Zielprojekte();
    // Positions for external costs of a project ("position | name").
    std::vector<Eintrag> Zielpositionen(int proId);

    enum class Verschieben { Ok, EintragFehlt, ProjektZu, PositionFehlt };
    // Inside the caller's save unit (TDM1::RunSave): moves the external cost from project vonProId
    // to the position of the target project, or nothing; checks at this moment that the target is
    // open and the position belongs to it.
    Verschieben VerschiebeHwk(int hwkId, int vonProId, int zielProId, int zielPpoId);

private:
    zdb::Transaction& m_tr;
};
