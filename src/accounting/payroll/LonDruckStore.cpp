/*
 * Reads the data for the payroll prints through the transaction handed to the constructor and
 * returns plain structs that no longer depend on the query. The payslip reads share one SELECT and
 * one row mapper and differ only in their WHERE and ORDER BY parts, which lese() appends. The
 * annual report instead merges three separate queries in memory by employee id. Nothing is cached
 * between calls, so two calls can return different rows if the data visible to the transaction has
 * changed.
 */
#include "accounting/payroll/LonDruckStore.h"
#include "platform/DateRange.h"
#include "platform/db/Database.h"
#include <map>

namespace {

// The four helpers settle what a database NULL means for the prints: no text, no date, zero or
// false. Where NULL must stay distinct from zero, the caller has to test it before calling
// betrag().
QString text(const zdb::Value& v) { return v.isNull() ? QString() : v.toString(); }
QDate datum(const zdb::Value& v) { return v.isNull() ? QDate() : v.toDate(); }
Decimal betrag(const zdb::Value& v, int scale = 2) { return v.isNull() ? Decimal(0, scale) : v.toDecimal(scale); }
// Only the value 1 is true; NULL and other numbers read as false.
bool flag(const zdb::Value& v) { return !v.isNull() && v.toInt() == 1; }

// The payslip with its run (which must exist) and its employee, salutation and department
// (which may be gone).
const char* const kAbrechnungen =
    "SELECT L.*, G.LGN_BEZEICHNUNG, G.LGN_DATUM, M.MAB_ID, M.MAB_NAME, M.MAB_BERUF, M.MAB_PRIVSTRASSE, M.MAB_PRIVPLZ, "
    "M.MAB_PRIVORT, M.MAB_PERNR, M.MAB_AHVNR, M.MAB_BANK, M.MAB_BANKSTR, M.MAB_BANKORT, M.MAB_BANKKONTO, "
    "M.MAB_BANKIBAN, A.ANR_BEZEICHNUNG, R.GRP_NAME "
    "FROM LOLDATEN L JOIN LGNDATEN G ON G.LGN_ID = L.LOL_LGNID "
    "LEFT JOIN MABDATEN M ON M.MAB_ID = L.LOL_MABID "
    "LEFT JOIN ANRDATEN A ON A.ANR_ID = M.MAB_ANRID "
    "LEFT JOIN GRPDATEN R ON R.GRP_ID = M.MAB_GRPID ";

// Maps the current row of a kAbrechnungen query. Fields are fetched by name because L.* makes the
// positions depend on the table's columns.
LonAbrechnung abrechnung(const zdb::Query& q)
{
    LonAbrechnung a;
    auto f = [&](const char* n) { return q.field(QString::fromLatin1(n)); };
    a.LolId = int(f("LOL_ID").toInt());
    a.LgnId = int(f("LOL_LGNID").toInt());
    a.MabId = int(f("LOL_MABID").toInt());
    a.LgnBezeichnung = text(f("LGN_BEZEICHNUNG"));
    a.LgnDatum = f("LGN_DATUM").isNull() ? QDateTime() : f("LGN_DATUM").toDateTime();
    // MAB_ID comes from the joined employee table, so it is NULL exactly when the join found no
    // employee; LOL_MABID above still holds the id stored in the payslip.
    a.MabVorhanden = !f("MAB_ID").isNull();
    a.Anrede = text(f("ANR_BEZEICHNUNG"));
    a.Name = text(f("MAB_NAME"));
    a.Beruf = text(f("MAB_BERUF"));
    a.Strasse = text(f("MAB_PRIVSTRASSE"));
    a.Plz = text(f("MAB_PRIVPLZ"));
    a.Ort = text(f("MAB_PRIVORT"));
    a.PerNr = text(f("MAB_PERNR"));
    a.Abteilung = text(f("GRP_NAME"));
    a.AhvNr = text(f("MAB_AHVNR"));
    a.Bank = text(f("MAB_BANK"));
    a.BankStr = text(f("MAB_BANKSTR"));
    a.BankOrt = text(f("MAB_BANKORT"));
    a.BankKonto = text(f("MAB_BANKKONTO"));
    a.BankIban = text(f("MAB_BANKIBAN"));

    a.MonatslohnT = text(f("LOL_MONATSLOHNT"));
    a.StdMon = flag(f("LOL_STDMON"));
    a.Stunden = betrag(f("LOL_STUNDEN"));
    a.StdAnsatz = betrag(f("LOL_STDANSATZ"));
    a.Monatslohn = betrag(f("LOL_MONATSLOHN"));
    a.Zul1T = text(f("LOL_ZUL1T"));
    a.Zul2T = text(f("LOL_ZUL2T"));
    a.Zul1 = betrag(f("LOL_ZUL1"));
    a.Zul2 = betrag(f("LOL_ZUL2"));
    a.Zul1A = flag(f("LOL_ZUL1A"));
    a.Zul2A = flag(f("LOL_ZUL2A"));
    a.PSpesen = betrag(f("LOL_PSPESEN"));
    a.KZulagen = betrag(f("LOL_KZULAGEN"));
    a.Bruttolohn = betrag(f("LOL_BRUTTOLOHN"));
    a.Spesen = betrag(f("LOL_SPESEN"));
    a.AnsAhv = betrag(f("LOL_ANSAHV"));
    a.AnsAlv = betrag(f("LOL_ANSALV"));
    a.AnsKtg = betrag(f("LOL_ANSKTG"));
    a.AnsNbu = betrag(f("LOL_ANSNBU"));
    // Rates carry three decimal places, amounts two; the scale must match the initial values in
    // LonAbrechnung.
    a.AbzPAhv = betrag(f("LOL_ABZPAHV"), 3);
    a.AbzPAlv = betrag(f("LOL_ABZPALV"), 3);
    a.AbzPKtg = betrag(f("LOL_ABZPKTG"), 3);
    a.AbzPNbu = betrag(f("LOL_ABZPNBU"), 3);
    a.AbzBAhv = betrag(f("LOL_ABZBAHV"));
    a.AbzBAlv = betrag(f("LOL_ABZBALV"));
    a.AbzBKtg = betrag(f("LOL_ABZBKTG"));
    a.AbzBNbu = betrag(f("LOL_ABZBNBU"));
    a.AbzBPk = betrag(f("LOL_ABZBPK"));
    a.Abz1T = text(f("LOL_ABZ1T"));
    a.Abz2T = text(f("LOL_ABZ2T"));
    a.Abz1 = betrag(f("LOL_ABZ1"));
    a.Abz2 = betrag(f("LOL_ABZ2"));
    a.Abzuege = betrag(f("LOL_ABZUEGE"));
    a.Nettolohn = betrag(f("LOL_NETTOLOHN"));
    a.Bemerkung = text(f("LOL_BEMERKUNG"));
    // A NULL balance stays unset, so the payslip can tell "no balance recorded" from a real
    // balance of 0.00 days.
    if (!f("LOL_FERIENSALDO").isNull()) a.Feriensaldo = betrag(f("LOL_FERIENSALDO"));
    a.FeriensaldoDatum = datum(f("LOL_FERIENSALDODATUM"));
    a.Ferienstatus = int(f("LOL_FERIENSTATUS").toInt(0));
    return a;
}

}  // namespace

std::function<QDateTime()> LonDruckStore::Jetzt = [] { return QDateTime::currentDateTime(); };

// Gives no value when the run does not exist, which callers must tell apart from a run with an
// empty name.
std::optional<LonLaufKopf> LonDruckStore::LaufKopf(int lgnId)
{
    zdb::Query q(m_tr, "SELECT LGN_ID, LGN_BEZEICHNUNG, LGN_DATUM, LGN_STATUS FROM LGNDATEN WHERE LGN_ID = ?");
    q.bind(0, lgnId);
    if (!q.open()) return std::nullopt;
    LonLaufKopf k;
    k.LgnId = lgnId;
    k.Bezeichnung = text(q.field(1));
    k.Datum = q.field(2).isNull() ? QDateTime() : q.field(2).toDateTime();
    k.Status = int(q.field(3).toInt());
    return k;
}

std::vector<LonEintrag> LonDruckStore::Eintraege(int lgnId)
{
    std::vector<LonEintrag> l;
    // Payslips whose employee row is gone have no name and go to the end; the id settles the order
    // of equal names. Abrechnungen() sorts the same way, so dialog list and printout agree.
    zdb::Query q(m_tr, "SELECT L.LOL_ID, L.LOL_MABID, M.MAB_NAME FROM LOLDATEN L LEFT JOIN MABDATEN M ON M.MAB_ID = L.LOL_MABID "
                       "WHERE L.LOL_LGNID = ? ORDER BY M.MAB_NAME NULLS LAST, L.LOL_ID");
    q.bind(0, lgnId);
    for (q.open(); !q.eof(); q.next())
        l.push_back({int(q.field(0).toInt()), int(q.field(1).toInt()), text(q.field(2))});
    return l;
}

std::optional<int> LonDruckStore::AbrechnungVon(int lgnId, int mabId)
{
    // MIN yields one row even without a match, then holding NULL. If an employee has several
    // payslips in the run, the one with the smallest id is returned.
    const zdb::Value v = zdb::selectValue(m_tr, "SELECT MIN(LOL_ID) FROM LOLDATEN WHERE LOL_LGNID = ? AND LOL_MABID = ?",
                                          {lgnId, mabId});
    if (v.isNull()) return std::nullopt;
    return int(v.toInt());
}

std::optional<QString> LonDruckStore::MitarbeiterName(int mabId)
{
    zdb::Query q(m_tr, "SELECT MAB_NAME FROM MABDATEN WHERE MAB_ID = ?");
    q.bind(0, mabId);
    if (!q.open()) return std::nullopt;
    return text(q.field(0));
}

// `where` and `order` are appended as SQL text, so they must be fixed strings; values belong in
// `p`, in the order of the question marks. `order` may be empty.
std::vector<LonAbrechnung> LonDruckStore::lese(const QString& where, const QString& order, const std::vector<zdb::Value>& p)
{
    std::vector<LonAbrechnung> l;
    zdb::Query q(m_tr, QString::fromLatin1(kAbrechnungen) + where + " " + order);
    q.bind(p);
    for (q.open(); !q.eof(); q.next()) l.push_back(abrechnung(q));
    return l;
}

std::vector<LonAbrechnung> LonDruckStore::Abrechnungen(int lgnId)
{
    return lese("WHERE L.LOL_LGNID = ?", "ORDER BY M.MAB_NAME NULLS LAST, L.LOL_ID", {lgnId});
}

std::optional<LonAbrechnung> LonDruckStore::Abrechnung(int lolId)
{
    auto l = lese("WHERE L.LOL_ID = ?", "", {lolId});
    if (l.empty()) return std::nullopt;
    return l.front();
}

std::vector<LonAbrechnung> LonDruckStore::Jahresabrechnungen(int mabId, int jahr)
{
    const DateRange r = DateRange::year(jahr);
    // The start is included and the end excluded, so a run's time of day on the last day of the
    // year does not matter and no run counts in two years.
    return lese("WHERE L.LOL_MABID = ? AND G.LGN_DATUM >= ? AND G.LGN_DATUM < ?", "ORDER BY G.LGN_DATUM, L.LOL_ID",
                {mabId, r.FromTime(), r.ToTime()});
}

std::vector<LonEintrag> LonDruckStore::NichtGedruckt(int lgnId, const std::set<int>& gedruckt)
{
    std::vector<LonEintrag> fehlend;
    // The list is read again here, so a payslip added to the run after printing is reported as
    // well. The order by name carries over from Eintraege().
    for (const LonEintrag& e : Eintraege(lgnId))
        if (!gedruckt.count(e.LolId)) fehlend.push_back(e);
    return fehlend;
}

// Collects the sums and the employment percentages into maps first, then walks the employees in
// name order and looks each one up, so an employee gets one row however many payslips or periods
// he has.
std::vector<LonMeldeZeile> LonDruckStore::Jahreslohnmeldung(int jahr)
{
    const DateRange r = DateRange::year(jahr);

    struct Summe { Decimal ahv{0, 2}, nbu{0, 2}; };
    std::map<int, Summe> summen;
    {
        zdb::Query q(m_tr, "SELECT L.LOL_MABID, SUM(L.LOL_ANSAHV), SUM(L.LOL_ANSNBU) FROM LOLDATEN L "
                           "JOIN LGNDATEN G ON G.LGN_ID = L.LOL_LGNID "
                           "WHERE G.LGN_DATUM >= ? AND G.LGN_DATUM < ? GROUP BY L.LOL_MABID");
        q.bind(0, r.FromTime()).bind(1, r.ToTime());
        for (q.open(); !q.eof(); q.next()) summen[int(q.field(0).toInt())] = {betrag(q.field(1)), betrag(q.field(2))};
    }

    // The employment period that covers 31 December (the last one read when several do); an open
    // end covers every later day. A period that ended earlier in the year counts for nothing.
    std::map<int, std::optional<Decimal>> prozent;
    {
        zdb::Query q(m_tr, "SELECT ANS_MABID, ANS_PROZENT FROM ANSDATEN "
                           "WHERE (ANS_SDATUM IS NULL OR ANS_SDATUM <= ?) AND (ANS_EDATUM IS NULL OR ANS_EDATUM >= ?) "
                           "ORDER BY ANS_MABID, ANS_SDATUM NULLS FIRST, ANS_ID");
        q.bind(0, r.last()).bind(1, r.last());
        // Later rows overwrite earlier ones, so the period with the latest start wins. With open
        // periods from 1 January 2020 at 100 and 1 July 2023 at 80, the report for 2024 gets 80. A
        // NULL percentage is kept as 0.
        for (q.open(); !q.eof(); q.next())
            prozent[int(q.field(0).toInt())] = q.field(1).isNull() ? Decimal(0, 2) : q.field(1).toDecimal(2);
    }

    std::vector<LonMeldeZeile> zeilen;
    zdb::Query q(m_tr, "SELECT MAB_ID, MAB_AHVNR, MAB_NAME, MAB_GEBDATUM, MAB_EINTRITT, MAB_AUSTRITT FROM MABDATEN "
                       "ORDER BY MAB_NAME NULLS LAST, MAB_ID");
    for (q.open(); !q.eof(); q.next()) {
        LonMeldeZeile z;
        z.MabId = int(q.field(0).toInt());
        z.AhvNr = text(q.field(1));
        z.Name = text(q.field(2));
        z.GebDatum = datum(q.field(3));
        // An empty entry date counts as before the year, an empty leave date as after it.
        const QDate eintritt = datum(q.field(4)), austritt = datum(q.field(5));
        // Cuts the employment down to the year. For 2024, an entry on 15 March 2024 without a
        // leave date gives 15 March to 31 December. An entry in 2025 puts `von` after `bis`, as
        // does a leave date in 2023; both dates then stay invalid.
        const QDate von = eintritt.isValid() && eintritt > r.From ? eintritt : r.From;
        const QDate bis = austritt.isValid() && austritt < r.last() ? austritt : r.last();
        if (von <= bis) {
            z.Von = von;
            z.Bis = bis;
        }
        const auto s = summen.find(z.MabId);
        if (s != summen.end()) {
            z.MitBetraegen = true;
            z.AhvJahreslohn = s->second.ahv;
            z.Jahreslohn = s->second.nbu;
        }
        // Drops employees neither employed nor paid in the year. Someone who left earlier but
        // still has a payslip in the year stays in, with amounts and no dates.
        if (!z.Von.isValid() && !z.MitBetraegen) continue;
        const auto p = prozent.find(z.MabId);
        if (p != prozent.end()) z.Prozent = p->second;
        zeilen.push_back(z);
    }
    return zeilen;
}
