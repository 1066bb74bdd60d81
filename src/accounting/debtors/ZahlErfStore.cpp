/*
 * Reads the unpaid invoices for payment entry and writes the payment dates typed for them. Offene
 * turns each row of the query into a ZahlOffen and has DueDate work out the due date and the
 * delay. Speichere takes the entries back by ZapId and sorts those it could not write into two
 * lists for the caller's message. Both work in the transaction given to the constructor, and
 * neither commits.
 */
#include "accounting/debtors/ZahlErfStore.h"
#include "accounting/DueDate.h"
#include "platform/db/Database.h"

std::function<QDateTime()> ZahlErfStore::Jetzt = [] { return QDateTime::currentDateTime(); };

std::vector<ZahlOffen> ZahlErfStore::Offene(const QDateTime& jetzt)
{
    std::vector<ZahlOffen> l;
    // Every invoice, also of a project without customer: each must be payable here.
    zdb::Query q(m_tr, "SELECT Z.ZAP_ID, Z.ZAP_RECHNR, Z.ZAP_IDATUM, Z.ZAP_BETRAG, P.PRO_ZFRIST, P.PRO_BEZEICHNUNG, K.KNR_FIRMA "
                       "FROM ZAPDATEN Z JOIN PRODATEN P ON P.PRO_ID = Z.ZAP_PROID "
                       "LEFT JOIN KNRDATEN K ON K.KNR_ID = P.PRO_KNRID "
                       "WHERE Z.ZAP_IDATUM IS NOT NULL AND Z.ZAP_ZDATUM IS NULL "
                       "ORDER BY Z.ZAP_RECHNR NULLS LAST, Z.ZAP_ID");
    for (q.open(); !q.eof(); q.next()) {
        ZahlOffen o;
        o.ZapId = int(q.field(0).toInt());
        o.RechNr = q.field(1).isNull() ? QString() : q.field(1).toString();
        o.IDatum = q.field(2).toDate();
        // An invoice without an amount is listed with 0.00.
        o.Betrag = q.field(3).isNull() ? Decimal(0, 2) : q.field(3).toDecimal(2);
        const std::optional<int> frist = DueDate::term(q.field(4));
        o.Projekt = q.field(5).isNull() ? QString() : q.field(5).toString();
        o.Kunde = q.field(6).isNull() ? QString() : q.field(6).toString();
        o.Faellig = DueDate::due(o.IDatum, frist);
        // The empty date stands for the payment date: the query delivers unpaid invoices only.
        o.Ueberfaellig = DueDate::overdue(o.IDatum, QDate(), frist, jetzt);
        o.Verfallen = DueDate::daysLate(o.IDatum, QDate(), frist, jetzt);
        l.push_back(std::move(o));
    }
    return l;
}

void ZahlErfStore::Speichere(const std::vector<ZahlEingang>& zahlungen, QStringList& bezahltAnderswo, QStringList& geloescht)
{
    bezahltAnderswo.clear();
    geloescht.clear();
    for (const ZahlEingang& z : zahlungen) {
        // Test and write are one statement, so a stored date is not overwritten. No row changed
        // means the invoice is already paid or gone.
        if (zdb::execute(m_tr, "UPDATE ZAPDATEN SET ZAP_ZDATUM = ? WHERE ZAP_ID = ? AND ZAP_ZDATUM IS NULL", {z.Datum, z.ZapId}) > 0)
            continue;
        // The count tells the two apart: a row still there was paid elsewhere, none means deleted.
        const bool da = zdb::selectValue(m_tr, "SELECT COUNT(*) FROM ZAPDATEN WHERE ZAP_ID = ?", {z.ZapId}).toInt() > 0;
        (da ? bezahltAnderswo : geloescht) << z.RechNr;
    }
}
