#pragma once
// The SQL of the orders page, without widgets: the orders of a project, the ordered amounts of
// one order per position, a new order with the next running number, deleting an order with its
// amounts, and writing the amounts of an order so that what another workstation changed
// meanwhile is neither overwritten unknowingly nor lost.
#include "platform/Decimal.h"
#include <QtCore/QDate>
#include <QtCore/QString>
#include <optional>
#include <vector>

namespace zdb { class Transaction; }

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

    struct Betrag {
        int ppoId = 0;
        QString titel;        // "[" + position + "] " + name
        Decimal betrag;       // ordered amount; 0 without a row
        Decimal kosten;       // planned cost; 0 without a row
    };
    // Every position of the project with its amounts in the order, by position.
    std::vector<Betrag> Betraege(int proId, int tplId);

    // A new order with the highest running number of the project + 1; returns its key.
    int NeuerAuftrag(int proId, const QString& text, const QDate& datum);

    enum class Ergebnis { Ok, Fehlt, Letzter };
    // Deletes the order with its amounts, one unit; Letzter: it is the project's only order.
    Ergebnis LoescheAuftrag(int tplId);

    // One row of the amounts grid as the user left it: the values shown now and the values
    // read when the grid was loaded.
    struct Zeile {
        int ppoId = 0;
        Decimal betrag, kosten;
        Decimal betragAlt, kostenAlt;
    };
    // Writes a full set of rows for the order (one per listed position that still exists),
    // inside the caller's unit. A value the user changed is written only when it is still stored
    // as it was read; values the user did not change take what is stored now. Throws zdb::Error
    // RowMissing when the order is gone and a conflict error when another workstation changed an
    // amount the user changed too: zeilen then carry the stored values as the read ones, so that
    // a second save writes the user's values knowingly.
    void BebSpeichern(int tplId, std::vector<Zeile>& zeilen);

private:
    zdb::Transaction& m_tr;
};
