/*
 * Collects the rows for the print as plain structs, each list function running its own query on
 * IB1 and returning a finished copy, so that drawing needs no open query. The largest part is
 * Blaetter: a first query joins the master data with its look-up texts, a second one reads all
 * employment periods and hangs them on the sheets by employee id. The period lines are worded
 * here, percent and dates included; dates and rates of the sheets stay typed and are formatted by
 * the caller.
 */
#include "timerecording/employees/MabDruckStore.h"
#include "platform/ValueKind.h"
#include "core/data/DM1.h"
#include "platform/db/Database.h"
#include <QtCore/QHash>

namespace MabDruckStore {

QString Datum(const QDate& d) { return ValueKind::dateText(d); }

namespace {
QString prozentText(const zdb::Value& v)
{
    if (v.isNull()) return {};
    // As the column's number reads: no places where there are none ("100", "50.5").
    QString t = v.toDecimal(2).toString();
    // Zeros are cut only behind a decimal point; without this test a plain "100" would shrink to
    // "1".
    if (t.contains('.')) {
        while (t.endsWith('0')) t.chop(1);
        // "100.00" has become "100." by now, so the point goes as well; "50.50" stopped at "50.5"
        // and keeps it.
        if (t.endsWith('.')) t.chop(1);
    }
    return t;
}
}

int AnzahlKostenstellen() { return int(zdb::selectValue(DM1->IB1, "SELECT COUNT(*) FROM KSTDATEN").toInt()); }

std::vector<Eintrag> Abteilungen()
{
    std::vector<Eintrag> l;
    zdb::Query q(DM1->IB1, "SELECT G.GRP_ID, G.GRP_NAME FROM GRPDATEN G "
                           "WHERE EXISTS (SELECT 1 FROM MABDATEN M WHERE M.MAB_GRPID = G.GRP_ID) "
                           "ORDER BY G.GRP_NAME, G.GRP_ID");
    for (q.open(); !q.eof(); q.next()) l.push_back({int(q.field(0).toInt()), q.field(1).toString()});
    return l;
}

std::vector<Eintrag> Mitarbeiter(int grpId, bool nurAktive)
{
    std::vector<Eintrag> l;
    QString sql = "SELECT MAB_ID, MAB_NAME FROM MABDATEN WHERE 1 = 1";
    // "WHERE 1 = 1" lets each filter be added with AND, whichever are wanted. The department is
    // the only placeholder, so its bind index stays 0 with or without the other filter.
    if (grpId > 0) sql += " AND MAB_GRPID = ?";
    if (nurAktive) sql += " AND MAB_AKTIV = '1'";
    zdb::Query q(DM1->IB1, sql + " ORDER BY MAB_NAME, MAB_ID");
    if (grpId > 0) q.bind(0, grpId);
    for (q.open(); !q.eof(); q.next()) l.push_back({int(q.field(0).toInt()), q.field(1).toString()});
    return l;
}

std::vector<Blatt> Blaetter()
{
    std::vector<Blatt> l;
    // The inner join drops employees whose department does not exist; the left joins keep those
    // without a rate or look-up row, whose fields then come back null.
    zdb::Query q(DM1->IB1,
                 "SELECT M.*, G.GRP_NAME, S.STS_ANSATZ, Z.ZRF_BEZEICHNUNG, A.ANR_BEZEICHNUNG, V.ZVS_BEZEICHNUNG "
                 "FROM MABDATEN M JOIN GRPDATEN G ON G.GRP_ID = M.MAB_GRPID "
                 "LEFT JOIN STSDATEN S ON S.STS_ID = M.MAB_STSID "
                 "LEFT JOIN ZRFDATEN Z ON Z.ZRF_ID = M.MAB_ZRFID "
                 "LEFT JOIN ANRDATEN A ON A.ANR_ID = M.MAB_ANRID "
                 "LEFT JOIN ZVSDATEN V ON V.ZVS_ID = M.MAB_ZVSID "
                 "ORDER BY G.GRP_NAME, M.MAB_NAME, M.MAB_ID");
    // Employee id to position in l. Positions stay valid while the vector grows, pointers to its
    // elements would not.
    QHash<int, size_t> platz;
    for (q.open(); !q.eof(); q.next()) {
        Blatt b;
        auto t = [&q](const char* f) { return q.field(f).toString(); };
        b.id = int(q.field("MAB_ID").toInt());
        b.abteilung = t("GRP_NAME");
        b.name = t("MAB_NAME");
        b.personalNr = t("MAB_PERNR");
        b.anstellung = t("MAB_ANSTELLUNG");
        b.email = t("MAB_EMAIL");
        b.tel = t("MAB_TEL");
        b.zeiterfassungTyp = t("ZRF_BEZEICHNUNG");
        b.aktiv = t("MAB_AKTIV").trimmed() == "1";
        b.eintritt = q.field("MAB_EINTRITT").toDate();
        b.austritt = q.field("MAB_AUSTRITT").toDate();
        b.startZef = q.field("MAB_STARTZEF").toDate();
        b.geburt = q.field("MAB_GEBDATUM").toDate();
        // A missing rate stays unset instead of becoming 0.00, so that the print can leave the
        // field blank.
        if (!q.field("STS_ANSATZ").isNull()) b.stundensatz = q.field("STS_ANSATZ").toDecimal(2);
        b.anrede = t("ANR_BEZEICHNUNG");
        b.beruf = t("MAB_BERUF");
        b.strasse = t("MAB_PRIVSTRASSE");
        b.plz = t("MAB_PRIVPLZ");
        b.ort = t("MAB_PRIVORT");
        b.privTel = t("MAB_PRIVTEL");
        b.natel = t("MAB_NATEL");
        b.zivilstand = t("ZVS_BEZEICHNUNG");
        b.ahv = t("MAB_AHVNR");
        b.kk = t("MAB_KK");
        b.nation = t("MAB_NATION");
        b.ktRef = t("MAB_KTREF");
        b.bewilligung = t("MAB_BEWILL");
        b.bank = t("MAB_BANK");
        b.bankStr = t("MAB_BANKSTR");
        b.bankOrt = t("MAB_BANKORT");
        b.bankKonto = t("MAB_BANKKONTO");
        b.bankIban = t("MAB_BANKIBAN");
        // Taken before the push_back, when the size is still the index the sheet is about to get.
        platz.insert(b.id, l.size());
        l.push_back(std::move(b));
    }
    q.close();
    // The periods of all of them in one pass.
    zdb::Query p(DM1->IB1, "SELECT ANS_MABID, ANS_PROZENT, ANS_SDATUM, ANS_EDATUM FROM ANSDATEN "
                           "ORDER BY ANS_MABID, ANS_SDATUM NULLS LAST, ANS_ID");
    for (p.open(); !p.eof(); p.next()) {
        const auto it = platz.constFind(int(p.field(0).toInt()));
        // Periods of employees the join left out have no sheet and are passed over. The others
        // arrive by start date within each employee, so appending keeps that order; a period
        // without an end reads "100 % vom 01.01.2020 bis " with nothing behind it.
        if (it == platz.constEnd()) continue;
        l[*it].perioden << prozentText(p.field(1)) + " % vom " + Datum(p.field(2).toDate()) + " bis " +
                               Datum(p.field(3).toDate());
    }
    return l;
}

std::vector<Kostenstelle> Kostenstellen()
{
    std::vector<Kostenstelle> l;
    zdb::Query q(DM1->IB1, "SELECT KST_NUMMER, KST_NAME, KST_LEITER FROM KSTDATEN ORDER BY KST_NUMMER NULLS LAST, KST_ID");
    for (q.open(); !q.eof(); q.next())
        l.push_back({q.field(0).toString(), q.field(1).toString(), q.field(2).toString()});
    return l;
}

}  // namespace MabDruckStore
