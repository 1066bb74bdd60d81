/*
 * Reads one invoice for the renderer and writes back the two values a print dialog may change, all
 * inside the transaction it was given. Laden fills the head and the template field texts from a
 * single joined row, then calls Positionen for the lines. LeseStand fetches just the rate and
 * reminder dates, and the rate read there is what SpeichereMwStSatz later expects as its old
 * value. Both writing methods put their condition into the UPDATE itself and then query the entry
 * to learn why nothing was changed or what it now holds.
 */
#include "accounting/layout/RecDruckStore.h"
#include "core/data/DmProDb.h"
#include "core/data/Settings.h"
#include "platform/ValueKind.h"
#include "platform/db/Database.h"
#include "platform/db/DbError.h"
#include "shared/VarGlobal.h"

namespace {

// Indexed by level minus 1, in the same order as the MDatum arrays.
const char* const kMahnSpalte[3] = {"ZAP_M1DATUM", "ZAP_M2DATUM", "ZAP_M3DATUM"};

// NULL becomes an empty text, so an unset number does not print as 0.
QString zahl(const zdb::Value& v) { return v.isNull() ? QString() : QString::number(v.toInt()); }

} // namespace

RecDruckStore::RecDruckStore(zdb::Transaction& tr) : m_tr(tr) {}

QString RecDruckStore::Datum(const QDate& d) { return ValueKind::dateText(d); }

// The project is an inner join, so an entry whose project row is missing also comes back with
// Vorhanden false. Address, contact, customer, employee and group are left joins: when one is
// missing, its fields are empty and the invoice still loads.
RecDaten RecDruckStore::Laden(int zapId)
{
    RecDaten r;
    RecKopf& k = r.Kopf;
    k.ZapId = zapId;
    zdb::Query q(m_tr,
                 "SELECT Z.ZAP_VORLAGE, Z.ZAP_TYP, Z.ZAP_MWSTSATZ, Z.ZAP_ANZPOS, Z.ZAP_ANZRAHMEN, Z.ZAP_RECBEZEICHNUNG, "
                 "Z.ZAP_IDATUM, Z.ZAP_ZDATUM, Z.ZAP_M1DATUM, Z.ZAP_M2DATUM, Z.ZAP_M3DATUM, "
                 "P.PRO_NUMMER, P.PRO_RECTEXT, P.PRO_DATVERTRAG, P.PRO_KOSTENDACH, P.PRO_ZFRIST, "
                 "K.KON_FIRMA, K.KON_ZUSATZ, K.KON_STRASSE, K.KON_PLZ, K.KON_ORT, K.KON_FAX, K.KON_TEL, K.KON_EMAIL, "
                 "O.KOP_NAME, O.KOP_ABTEILUNG, N.KNR_ID, N.KNR_NUMMER, M.MAB_ID, M.MAB_NAME, M.MAB_TEL, M.MAB_FAX, G.GRP_NAME "
                 "FROM ZAPDATEN Z JOIN PRODATEN P ON P.PRO_ID = Z.ZAP_PROID "
                 "LEFT JOIN KONDATEN K ON K.KON_ID = P.PRO_RECKONID "
                 "LEFT JOIN KOPDATEN O ON O.KOP_ID = P.PRO_RECKOPID "
                 "LEFT JOIN KNRDATEN N ON N.KNR_ID = P.PRO_KNRID "
                 "LEFT JOIN MABDATEN M ON M.MAB_ID = P.PRO_MABID "
                 "LEFT JOIN GRPDATEN G ON G.GRP_ID = M.MAB_GRPID "
                 "WHERE Z.ZAP_ID = ?");
    q.bind(0, zapId);
    if (!q.open()) return r;
    k.Vorhanden = true;
    // Reads from the open row of q, so every use has to come before q.close().
    auto t = [&](const char* f) { return q.field(f).toString(); };
    k.Vorlage = t("ZAP_VORLAGE");
    k.Typ = int(q.field("ZAP_TYP").toInt(0));
    // NULL is taken as 0.00, the same reading that the COALESCE in SpeichereMwStSatz relies on.
    k.MwStSatz = q.field("ZAP_MWSTSATZ").isNull() ? Decimal(0, 2) : q.field("ZAP_MWSTSATZ").toDecimal(2);
    k.AnzPos = q.field("ZAP_ANZPOS").toInt(0) == 1;
    k.AnzRahmen = q.field("ZAP_ANZRAHMEN").toInt(0) == 1;
    k.RecBezeichnung = t("ZAP_RECBEZEICHNUNG");
    k.IDatum = q.field("ZAP_IDATUM").toDate();
    k.ZDatum = q.field("ZAP_ZDATUM").toDate();
    for (int i = 0; i < 3; ++i) k.MDatum[i] = q.field(kMahnSpalte[i]).toDate();
    k.Zahlungsziel = zahl(q.field("PRO_ZFRIST"));

    QHash<QString, QString>& f = k.Felder;
    f["*Kunde Firma"] = t("KON_FIRMA");
    f["*Kunde Firmenzusatz"] = t("KON_ZUSATZ");
    f["*Kunde Bearbeiter"] = t("KOP_NAME");
    f["*Kunde Abteilung"] = t("KOP_ABTEILUNG");
    f["*Kunde Strasse"] = t("KON_STRASSE");
    f["*Kunde PLZ/Ort"] = (t("KON_PLZ") + " " + t("KON_ORT")).trimmed();
    f["*Kunde Fax"] = t("KON_FAX");
    f["*Kunde Tel"] = t("KON_TEL");
    f["*Kunde E-Mail"] = t("KON_EMAIL");
    const QString knr = q.field("KNR_NUMMER").isNull() ? QString() : TDBPro::ErstelleKnrNr(q.field("KNR_NUMMER").toInt());
    f["*Kunde Kundennummer"] = knr;
    f["*Projekt Kundennummer"] = knr;
    f["*Verrechner Firma"] = Settings::text(10);
    f["*Verrechner Firmenzusatz"] = Settings::text(10);   // no setting of its own
    f["*Verrechner Bearbeiter"] = t("MAB_NAME");
    f["*Verrechner Abteilung"] = t("GRP_NAME");
    f["*Verrechner Bearbeiter Telefon"] = t("MAB_TEL");
    f["*Verrechner Bearbeiter Fax"] = t("MAB_FAX");
    f["*Verrechner Strasse"] = Settings::text(11);
    f["*Verrechner PLZ/Ort"] = Settings::text(12);
    f["*Verrechner Tel"] = Settings::text(13);
    f["*Verrechner Fax"] = Settings::text(14);
    f["*Verrechner E-Mail"] = Settings::text(15);         // the firm's address, not the employee's
    f["*Verrechner Bankbezeichnung"] = Settings::text(16);
    f["*Verrechner Bankkonto"] = Settings::text(17);
    f["*Verrechner MwSt-Nr"] = Settings::text(18);
    f["*Projekt Auftragsnummer"] = zahl(q.field("PRO_NUMMER"));
    f["*Projekt Auftragslangtext"] = t("PRO_RECTEXT");
    f["*Projekt Auftragsdatum"] = Datum(q.field("PRO_DATVERTRAG").toDate());
    // An unset ceiling stays blank and is not shown as an amount of zero.
    f["*Projekt Kostendach"] = q.field("PRO_KOSTENDACH").isNull()
                                   ? QString()
                                   : ValueKind::currencyText(q.field("PRO_KOSTENDACH").toDecimal(2), 2, MFormat);
    q.close();
    r.Positionen = Positionen(zapId);
    return r;
}

std::vector<RecPosition> RecDruckStore::Positionen(int zapId)
{
    std::vector<RecPosition> r;
    // Rows without REC_REI go to the end, and REC_ID as the last key keeps the order of equal rows
    // the same from one drawing to the next.
    zdb::Query q(m_tr, "SELECT REC_ID, REC_POS, REC_POSTYP, REC_TEXT, REC_ANZAHL, REC_EINHEIT, REC_EPREIS, REC_BETRAG "
                       "FROM RECDATEN WHERE REC_ZAPID = ? ORDER BY REC_REI NULLS LAST, REC_POS NULLS LAST, REC_ID");
    q.bind(0, zapId);
    for (q.open(); !q.eof(); q.next()) {
        RecPosition p;
        p.RecId = int(q.field(0).toInt());
        p.Pos = zahl(q.field(1));
        p.PosTyp = int(q.field(2).toInt(0));
        p.Text = q.field(3).toString();
        // NULL numbers leave the zero of RecPosition in place; a zero Betrag later makes the
        // renderer print the text alone.
        if (!q.field(4).isNull()) p.Anzahl = q.field(4).toDecimal(4);
        p.Einheit = q.field(5).toString();
        if (!q.field(6).isNull()) p.EPreis = q.field(6).toDecimal(2);
        if (!q.field(7).isNull()) p.Betrag = q.field(7).toDecimal(2);
        r.push_back(p);
    }
    return r;
}

// Keeps two cases apart: no row gives nullopt, while a row with an empty rate gives a Stand with
// 0.00.
std::optional<RecDruckStore::Stand> RecDruckStore::LeseStand(int zapId)
{
    zdb::Query q(m_tr, "SELECT ZAP_MWSTSATZ, ZAP_M1DATUM, ZAP_M2DATUM, ZAP_M3DATUM FROM ZAPDATEN WHERE ZAP_ID = ?");
    q.bind(0, zapId);
    if (!q.open()) return std::nullopt;
    Stand s;
    if (!q.field(0).isNull()) s.MwStSatz = q.field(0).toDecimal(2);
    for (int i = 0; i < 3; ++i) s.MDatum[i] = q.field(i + 1).toDate();
    return s;
}

// Compares and writes in one statement. With alt 7.70 and neu 8.10, a stored 7.70 is replaced; a
// stored 8.00 matches no row and ends in the conflict error. With alt 0, an empty rate matches as
// well.
void RecDruckStore::SpeichereMwStSatz(int zapId, const Decimal& alt, const Decimal& neu)
{
    // The rate as read: an empty one was shown as 0.
    const int n = zdb::execute(m_tr,
                               "UPDATE ZAPDATEN SET ZAP_MWSTSATZ = ? WHERE ZAP_ID = ? AND "
                               "COALESCE(ZAP_MWSTSATZ, 0) = ?",
                               {neu, zapId, alt});
    if (n == 1) return;
    // No row was updated, which has two possible causes; looking for the entry alone tells a
    // deleted one from a changed rate.
    if (zdb::selectValue(m_tr, "SELECT ZAP_ID FROM ZAPDATEN WHERE ZAP_ID = ?", {zapId}).isNull())
        throw zdb::Error("invoice gone", {zdb::Error::RowMissing});
    throw zdb::Error("rate changed meanwhile", {335544345L});   // lock conflict: X-3
}

QDate RecDruckStore::StempleMahnung(int zapId, int stufe, const QDate& datum)
{
    // Any other level returns an invalid date without touching the database, and keeps the array
    // index below within 0 to 2.
    if (stufe < 1 || stufe > 3) return {};
    // A column name cannot be bound as a parameter, so it is put into the SQL text; it comes from
    // the fixed table, not from input.
    const QString spalte = kMahnSpalte[stufe - 1];
    // A date stored meanwhile (by another workstation) is kept: a reminder keeps its first date.
    zdb::execute(m_tr, QString("UPDATE ZAPDATEN SET %1 = ? WHERE ZAP_ID = ? AND %1 IS NULL").arg(spalte), {datum, zapId});
    // The UPDATE also changes nothing when a date is already there, so its row count would not
    // show whether the entry exists. Reading the column back answers that and gives the date that
    // counts.
    zdb::Query q(m_tr, QString("SELECT %1 FROM ZAPDATEN WHERE ZAP_ID = ?").arg(spalte));
    q.bind(0, zapId);
    if (!q.open()) throw zdb::Error("invoice gone", {zdb::Error::RowMissing});
    return q.field(0).toDate();
}
