/*
 * Joins the amounts that TDBPro works out per project with the project and customer names, and
 * keeps the rows with enough unbilled work. Both reads use the same selection and transaction.
 */
#include "accounting/accrual/WiaDatStore.h"
#include "core/data/DmProDb.h"
#include "platform/db/Database.h"

WiaDatStore::WiaDatStore(zdb::Transaction& tr) : m_tr(tr) {}

std::vector<WiaZeile> WiaDatStore::Liste(bool nurOffene, bool nachKunde)
{
    const TDBPro::ProAuswahl auswahl{true, nurOffene};
    const QHash<int, TDBPro::ProWerte> werte = TDBPro::ProjektWerte(m_tr, auswahl);
    // A project without customer is listed too, with an empty customer (last when sorted by it).
    zdb::Query q(m_tr,
                 "SELECT P.PRO_ID, P.PRO_NUMMER, P.PRO_BEZEICHNUNG, K.KNR_FIRMA FROM PRODATEN P "
                 "LEFT JOIN KNRDATEN K ON P.PRO_KNRID = K.KNR_ID WHERE " + TDBPro::AuswahlBedingung(auswahl) +
                     (nachKunde ? " ORDER BY K.KNR_FIRMA NULLS LAST, P.PRO_NUMMER NULLS LAST, P.PRO_ID"
                                : " ORDER BY P.PRO_NUMMER NULLS LAST, P.PRO_ID"));
    std::vector<WiaZeile> liste;
    const Decimal grenze = Decimal::fromInt(-100, 2);
    for (q.open(); !q.eof(); q.next()) {
        WiaZeile z;
        z.ProId = int(q.field(0).toInt());
        z.ProNr = q.field(1).toString();
        z.Bezeichnung = q.field(2).toString();
        z.Kunde = q.field(3).toString();
        // A project missing from the hash yields a default ProWerte instead of an error.
        const TDBPro::ProWerte w = werte.value(z.ProId);
        z.VE = w.VE;
        z.VP = w.VP;
        z.BE = w.BE;
        // Delta is negative when work is unbilled: VE 500 and BE 650 give -150, which is listed.
        // Exactly -100 is not.
        if (z.Delta() < grenze) liste.push_back(z);
    }
    return liste;
}
