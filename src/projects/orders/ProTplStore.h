#pragma once
// The SQL of the orders page, without widgets: the orders of a project, the positions and the
// dataset of the ordered amounts of one order, a new order with the next running number,
// deleting an order with its amounts, and the steps of saving the amounts in one unit.
#include "platform/Decimal.h"
#include <QtCore/QDate>
#include <QtCore/QString>
#include <optional>
#include <vector>

namespace zdb { class DataSet; class Transaction; }

class ProTplStore {
public:
    explicit ProTplStore(zdb::Transaction& tr);

    struct Auftrag {
        int id = 0;
        int nummer = 0;
        QString text;
        QDate datum;
    };
    // The orders of the project by date (then number).
    std::vector<Auftrag> Auftraege(int proId);
    int AnzahlAuftraege(int proId);
    // Billing mode of the project (0 when empty or the project is gone).
    int Abrechnungsart(int proId);

    struct Position {
        int ppoId = 0;
        QString titel;        // "[" + position + "] " + name
    };
    // Every position of the project, by position.
    std::vector<Position> Positionen(int proId);
    // The amounts of the order (BEBDATEN), one row per position, written row by row with the
    // old values of what changed; new rows take keys above the stored ones.
    void RichteBetraegeEin(zdb::DataSet& ds, int tplId);

    // Inside the caller's save unit (TDM1::RunSave): a new order with the highest running number
    // of the project + 1; returns its key.
    int NeuerAuftrag(int proId, const QString& text, const QDate& datum);

    enum class Ergebnis { Ok, Fehlt, Letzter };
    // Inside the caller's save unit: deletes the order with its amounts, or nothing; Letzter: it
    // is the project's only order.
    Ergebnis LoescheAuftrag(int tplId);

    // Inside the caller's unit: holds the order row for the time of the unit, so that two
    // workstations saving the amounts of one order write one after the other. Throws zdb::Error
    // RowMissing when the order is gone.
    void SperreAuftrag(int tplId);
    // Inside the caller's unit: a row with zero amounts for every position of the project that
    // has none in the order yet.
    void FehlendeBetraege(int tplId, int proId);

private:
    zdb::Transaction& m_tr;
};
