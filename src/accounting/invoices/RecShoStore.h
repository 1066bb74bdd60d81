#pragma once
// The SQL of the invoice editor, without widgets: the positions of one invoice as a dataset
// saved by key, the invoice's settings in its payment-plan entry (each written on its own, and
// only over the value it was read with), the defaults of a first opening, the numbers and sums
// the insert commands need, the earlier invoices a deduction may take, and renumbering.
#include "platform/Decimal.h"
#include "platform/db/DbValue.h"
#include <QtCore/QDate>
#include <QtCore/QHash>
#include <QtCore/QSet>
#include <QtCore/QString>
#include <vector>

namespace zdb { class DataSet; class Transaction; }

class RecShoStore {
public:
    explicit RecShoStore(zdb::Transaction& tr);

    // The invoice's positions by order, then number; new rows take the highest REC_ID + 1.
    void RichteEin(zdb::DataSet& ds, int zapId);

    // The header columns the editor writes (the only names SchreibeKopf takes).
    static const QStringList& KopfSpalten();
    // The entry's row: the header columns and ZAP_PROID, ZAP_RECHNR, ZAP_IDATUM, ZAP_TYP,
    // ZAP_BETRAG; empty when the entry is gone.
    struct Kopf {
        bool gefunden = false;
        QHash<QString, zdb::Value> werte;
        zdb::Value operator[](const QString& s) const { return werte.value(s); }
    };
    Kopf LeseKopf(int zapId);
    // Writes one header column when it still holds `alt` (what the editor read). Throws
    // zdb::Error: RowMissing when the entry is gone, a conflict when another workstation
    // changed the column meanwhile. Runs in the caller's save unit.
    void SchreibeKopf(int zapId, const QString& spalte, const zdb::Value& alt, const zdb::Value& neu);

    // The start of the billed period of an entry without one (see the editor's defaults).
    QDate PeriodenStart(int proId, int zapId, int zapTyp);
    // The Sunday that ends the previous calendar week.
    static QDate PeriodenEnde(const QDate& heute);
    int AbrechnungsArt(int proId);   // PRO_ZAMID, 0 when missing

    // RETDATEN by key.
    std::vector<std::pair<int, QString>> Typen();

    // Highest number and order among the invoice's stored positions (0 when none).
    int MaxPos(int zapId);
    int MaxRei(int zapId);
    // Sum of REC_BETRAG of the invoice's stored positions (of one type, or of all with typ 0).
    Decimal Summe(int zapId, int typ = 0);

    // The project's other entries invoiced before `vor`, in invoice-date order, that are not in
    // `ohne` (already deducted on this invoice).
    struct Rechnung {
        int zapId = 0;
        QDate datum;
        QString text, titel;
        Decimal betrag;
        // How the invoice is named in the picker and on its deduction line: its title, else the
        // entry's comment.
        QString bezeichnung() const { return titel.trimmed().isEmpty() ? text : titel; }
    };
    std::vector<Rechnung> FruehereRechnungen(int proId, int zapId, const QDate& vor, const QSet<int>& ohne);
    Rechnung LeseRechnung(int zapId);

    // REC_REI 0, 1, 2, ... in the order of REC_POS; the keys in that order.
    std::vector<int> Sortiere(int zapId, bool aufsteigend);

    // The factor a new position of a type gets on an invoice of a type (ZAP_TYP): a deduction
    // subtracts, incidental costs and everything on a progress invoice count in percent. A
    // position stored without a factor is reckoned with this one, never with 0.
    static Decimal FaktorBeiAnlage(int posTyp, int zapTyp);
    // Amount of a position: quantity x price x factor, to the cent.
    static Decimal Betrag(const Decimal& anzahl, const Decimal& preis, const Decimal& faktor);

private:
    zdb::Transaction& m_tr;
};
