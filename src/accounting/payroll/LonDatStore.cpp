/*
 * Reads and writes payroll data over one transaction: wage rows, pay runs, their members and their
 * payslips. A run starts in check (status 1) with its members, becomes generated once LGN_GDATUM
 * is set and payslips and sums are written, and is completed with status 2; two resets lead back
 * one step each. The changes of an existing run name the expected state in their WHERE clause, and
 * a row count of zero tells the caller that the run had moved on. Nothing here commits except
 * LohnlaufAbschliessen, which wraps its own save unit; elsewhere the owner of the transaction
 * decides. Generation computes in memory first and writes last, inside a savepoint that takes
 * everything back unless it is released.
 */
#include "accounting/payroll/LonDatStore.h"
#include "core/data/DM1.h"
#include "core/data/DmProDb.h"
#include "core/data/DmZefDb.h"
#include "core/data/KwFunktionen.h"
#include "core/data/RunHold.h"
#include "core/data/Settings.h"
#include "platform/db/Database.h"
#include "platform/WaitForOther.h"
#include "platform/db/Savepoint.h"
#include <QtCore/QHash>
#include <map>
#include <optional>
#include <tuple>

// Seeds every sum column with 0.00, so that Dazu can add at once and a run in which no member gets
// a payslip stores zeros instead of NULL.
LonLaufSummen::LonLaufSummen()
{
    for (const char* s : Spalten()) Werte[s] = Decimal(0, 2);
}

// The one list of the run's sum columns: the constructor seeds from it, Generiere builds its SET
// clause from it and SetzeGenerierungZurueck sets the same columns to NULL. The names go into the
// SQL text as they are. A column added here also needs its line in Dazu, or it stays at zero.
const std::vector<const char*>& LonLaufSummen::Spalten()
{
    static const std::vector<const char*> spalten{"LGN_SUMLOHN", "LGN_SUMPSPESEN", "LGN_SUMZULAGEN", "LGN_SUMKZULAGEN",
                                                  "LGN_BRUTTO", "LGN_SUMSPESEN", "LGN_SUMAHV", "LGN_SUMALV", "LGN_SUMKTG",
                                                  "LGN_SUMNBU", "LGN_SUMPK", "LGN_SUMABZUEGE", "LGN_SUMALLEABZUEGE", "LGN_NETTO"};
    return spalten;
}

// Adds one member to the run's sums. Figures taken over from the wage row come from e, computed
// ones from r. The net sum adds nettoRoh, while the payslip itself stores netto, so the two need
// not agree where these differ.
void LonLaufSummen::Dazu(const Lohn::Eingabe& e, const Lohn::Ergebnis& r)
{
    Werte["LGN_SUMLOHN"] += r.monatsLohn;
    Werte["LGN_SUMPSPESEN"] += e.pSpesen;
    Werte["LGN_SUMZULAGEN"] += e.zul1 + e.zul2;
    Werte["LGN_SUMKZULAGEN"] += e.kZulagen;
    Werte["LGN_BRUTTO"] += r.brutto;
    Werte["LGN_SUMSPESEN"] += e.spesen;
    Werte["LGN_SUMAHV"] += r.abzAhv;
    Werte["LGN_SUMALV"] += r.abzAlv;
    Werte["LGN_SUMKTG"] += r.abzKtg;
    Werte["LGN_SUMNBU"] += r.abzNbu;
    Werte["LGN_SUMPK"] += e.abzBPk;
    Werte["LGN_SUMABZUEGE"] += e.abz1 + e.abz2;
    Werte["LGN_SUMALLEABZUEGE"] += r.abzuege;
    Werte["LGN_NETTO"] += r.nettoRoh;
}

// The clock as an exchangeable function. The methods below do not call it; they take the moment as
// a parameter, so that one unit of work uses one and the same time throughout.
std::function<QDateTime()> LonDatStore::Jetzt = [] { return QDateTime::currentDateTime(); };

namespace {

// How long a generation or a new run waits for another workstation doing the same at that moment:
// a firm's run is generated in a second or two.
constexpr int kWarteVersuche = 20;
// The last try gives up without waiting, so 20 tries make 19 pauses of 250 ms: about 4.75 seconds,
// plus whatever the tries themselves take.
constexpr int kWarteMs = 250;

// NULL and an empty text both come out as an empty string; callers that must tell them apart ask
// the value itself.
QString text(const zdb::Value& v) { return v.isNull() ? QString() : v.toString(); }
Decimal geld(const zdb::Value& v) { return v.toDecimal(2); }
// Just the value 1 counts as set; NULL and any other number are false.
bool flag(const zdb::Value& v) { return !v.isNull() && v.toInt() == 1; }

// What the run's day decides for every member: the employment level of the period on the day
// (open ends match; the first by start counts), the last week of the year above status 1 of
// every personnel number, and the company's weekly hours.
struct Stichtag {
    // The year the week numbers in wochen belong to; FerienSaldo needs it to turn a week into a
    // date.
    int jahr = 0;
    // Employment level by MAB_ID. A missing key means no period covers the day, which is something
    // else than a level of zero.
    QHash<int, Decimal> prozent;
    // ferien is in hours: FerienSaldo divides it by a fifth of the weekly hours to get days.
    struct Woche { int kw; Decimal ferien; };
    QHash<QString, Woche> wochen;
    // Start, end and weekly hours of each period, kept in the order of their start because the
    // search takes the first match.
    std::vector<std::tuple<QDate, QDate, Decimal>> wochenZeit;
};

Stichtag LeseStichtag(zdb::Transaction& tr, const QDate& stichtag)
{
    // Everything is read once for the whole run, so that the loop over the members in Generiere
    // needs no further query per member for it.
    Stichtag st;
    {
        // All periods of the day (a few hundred rows at most), without a join to the members.
        zdb::Query q(tr, "SELECT A.ANS_MABID, A.ANS_PROZENT FROM ANSDATEN A "
                         "WHERE (A.ANS_SDATUM IS NULL OR A.ANS_SDATUM <= ?) AND (A.ANS_EDATUM IS NULL OR A.ANS_EDATUM >= ?) "
                         "ORDER BY A.ANS_MABID, A.ANS_SDATUM NULLS FIRST, A.ANS_ID");
        // The same day is bound to both ends, and both comparisons include equality: a period
        // starting or ending on the day itself counts.
        q.bind(0, stichtag).bind(1, stichtag);
        for (q.open(); !q.eof(); q.next()) {
            const int mab = int(q.field(0).toInt());
            // Keeps the first row of each employee and ignores later ones. With one period of open
            // start at 80 % and another from 1 March at 100 %, both without end, 15 March matches
            // both and 80 stays, as NULLS FIRST puts the open start in front.
            if (!st.prozent.contains(mab)) st.prozent.insert(mab, q.field(1).toDecimal(2));
        }
    }
    st.jahr = stichtag.year();
    // Table names cannot be bound, so the year's table is built into the SQL and its existence
    // asked first. Without such a table wochen stays empty and every member ends with a status
    // instead of a balance.
    const QString zTab = TDBZef::JahrMitTabellen(st.jahr) ? TDBZef::ZefTabelle(st.jahr) : QString();
    if (!zTab.isEmpty() && zdb::relationExists(tr, zTab)) {
        // One pass for the last weeks, then each one's row by the table's key. The grouping is by
        // an expression, so that the engine scans and sorts instead of walking the key's index.
        zdb::Query q(tr, "SELECT Z.ZEF_PERNR, Z.ZEF_KW, Z.ZEF_FERNEU FROM (SELECT ZEF_PERNR || '' AS P, MAX(ZEF_KW) AS K FROM " +
                             zTab + " WHERE ZEF_STATUS > 1 GROUP BY 1) L JOIN " + zTab +
                             " Z ON Z.ZEF_PERNR = L.P AND Z.ZEF_KW = L.K");
        for (q.open(); !q.eof(); q.next())
            st.wochen.insert(text(q.field(0)), {int(q.field(1).toInt()), q.field(2).toDecimal(2)});
    }
    zdb::Query q(tr, "SELECT WOC_SDATUM, WOC_EDATUM, WOC_STD FROM WOCDATEN ORDER BY WOC_SDATUM, WOC_ID");
    for (q.open(); !q.eof(); q.next())
        st.wochenZeit.emplace_back(q.field(0).toDate(), q.field(1).toDate(), q.field(2).toDecimal(2));
    return st;
}

// A member's vacation balance in days at the end of its last checked week, or its status: -1
// paid by the hour, -2 no checked week or no weekly hours, -3 no employment on the day.
void FerienSaldo(const Stichtag& st, int mab, const QString& perNr, zdb::Value& saldo, zdb::Value& saldoDatum,
                 zdb::Value& status)
{
    // Exactly one of saldo and status is set on return; the other keeps the value the caller
    // passed in, NULL in Generiere.
    const auto w = st.wochen.constFind(perNr);
    if (w == st.wochen.constEnd()) {
        // Without a checked week the employment level gives the reason: no entry is -3, a level of
        // zero is -1, anything else -2.
        const auto p = st.prozent.constFind(mab);
        status = p == st.prozent.constEnd() ? -3 : (p->isZero() ? -1 : -2);
        return;
    }
    // The date is set before the weekly hours are looked up, so a status of -2 can come with a
    // date: the week was found, its hours were not.
    const QDate d = Kw::EndDatum(st.jahr, w->kw);
    saldoDatum = d;
    std::optional<Decimal> std;
    for (const auto& [von, bis, h] : st.wochenZeit)
        if (von <= d && d <= bis) {
            std = h;
            break;
        }
    // Zero or negative hours are caught here because they would be the divisor. Otherwise the
    // hours are multiplied by 5 before the one division, so rounding happens once: 33.60 hours at
    // 42.00 a week give 168.00 / 42.00 = 4.00 days.
    if (!std || *std <= Decimal(0, 2))
        status = -2;
    else
        saldo = (w->ferien * Decimal::fromInt(5)).dividedBy(*std, 2);
}

} // namespace

// Returns the first of anzahl consecutive keys; callers taking a block count up from it
// themselves.
int LonDatStore::naechsterSchluessel(const QString& table, const QString& key, int anzahl)
{
    return TDM1::NextId(m_tr, table, key, anzahl);
}

int LonDatStore::fuegeEinBlockweise(const QString& table, const QString& key, const QString& auswahl,
                                    const std::vector<zdb::Value>& auswahlParams, const QString& einfuegen,
                                    const std::vector<zdb::Value>& einfuegenParams)
{
    // The rows are counted, their keys taken as one block, and at most that many written, in the
    // order of the key given by ROW_NUMBER() over the selection's ORDER BY; rows that appeared
    // meanwhile get a block of their own in the next round.
    const int ordnung = auswahl.lastIndexOf(" ORDER BY ");
    // The count needs the selection without its ordering. The search looks for the last ORDER BY
    // with a blank on both sides, so the ordering has to be the final part of auswahl and has to
    // be written that way.
    const QString von = ordnung < 0 ? auswahl : auswahl.left(ordnung);
    int geschrieben = 0;
    for (;;) {
        // The selection must leave out rows that are already written, as both callers do with NOT
        // EXISTS. That is what brings the next count down to zero and ends the loop.
        const int anzahl = int(zdb::selectValue(m_tr, "SELECT COUNT(*) " + von, auswahlParams).toInt());
        if (anzahl <= 0) return geschrieben;
        // The order follows the question marks in the finished statement: first key, then the
        // parameters of the insert part, then those of the selection.
        std::vector<zdb::Value> p{TDM1::NextId(m_tr, table, key, anzahl)};
        p.insert(p.end(), einfuegenParams.begin(), einfuegenParams.end());
        p.insert(p.end(), auswahlParams.begin(), auswahlParams.end());
        // FIRST caps the insert at the size of the block, so no key outside it is used. With a
        // block starting at 501 and three rows, 501 - 1 + ROW_NUMBER() gives 501, 502 and 503. If
        // rows vanished since the count, the rest of the block stays unused.
        const int n = zdb::execute(m_tr, einfuegen.arg(anzahl) + " " + auswahl, p);
        // Counted rows that are gone by the time of the insert would otherwise keep the loop
        // running without progress.
        if (n <= 0) return geschrieben;
        geschrieben += n;
    }
}

// ---------------------------------------------------------------------------------------------
// The tree

std::vector<LonAbteilung> LonDatStore::Abteilungen(bool mitAuszahlungen)
{
    std::vector<LonAbteilung> l;
    // Positions instead of pointers, because both vectors may move their elements while they grow.
    QHash<int, std::pair<size_t, size_t>> wo;   // MAB_ID -> (department, employee)
    zdb::Query q(m_tr, "SELECT G.GRP_ID, G.GRP_NAME, M.MAB_ID, M.MAB_NAME FROM GRPDATEN G "
                       "LEFT JOIN MABDATEN M ON M.MAB_GRPID = G.GRP_ID "
                       "ORDER BY G.GRP_NAME, G.GRP_ID, M.MAB_NAME, M.MAB_ID");
    for (q.open(); !q.eof(); q.next()) {
        const int grp = int(q.field(0).toInt());
        // A new department begins when the id changes. This relies on the ORDER BY keeping the
        // rows of one department together, also when two departments share a name.
        if (l.empty() || l.back().GrpId != grp) l.push_back({grp, text(q.field(1)), {}});
        // The LEFT JOIN delivers a department without employees as one row with an empty MAB_ID;
        // the department stays in the list with no one in it.
        if (q.field(2).isNull()) continue;
        const int mab = int(q.field(2).toInt());
        l.back().Mitarbeiter.push_back({mab, text(q.field(3)), {}});
        wo.insert(mab, {l.size() - 1, l.back().Mitarbeiter.size() - 1});
    }
    if (!mitAuszahlungen) return l;
    // The text is moved out of the temporary list, which is why the loop variable is not const.
    // Payslips of employees who belong to no listed department find no place in wo and are passed
    // over.
    for (LonAuszahlung& a : Auszahlungen()) {
        const auto it = wo.constFind(a.MabId);
        if (it == wo.constEnd()) continue;
        l[it->first].Mitarbeiter[it->second].Auszahlungen.emplace_back(a.LolId, std::move(a.Bezeichnung));
    }
    return l;
}

std::vector<LonAuszahlung> LonDatStore::Auszahlungen()
{
    // Only payslips of completed runs count as paid. They come in the order of the run's date, and
    // since Abteilungen appends them one by one, each employee's list has that order too.
    std::vector<LonAuszahlung> l;
    zdb::Query p(m_tr, "SELECT L.LOL_ID, L.LOL_MABID, G.LGN_BEZEICHNUNG FROM LOLDATEN L "
                       "JOIN LGNDATEN G ON G.LGN_ID = L.LOL_LGNID WHERE G.LGN_STATUS = 2 "
                       "ORDER BY G.LGN_DATUM, G.LGN_ID");
    // The struct starts with the employee, the query with the payslip, hence field 1 before field
    // 0.
    for (p.open(); !p.eof(); p.next()) l.push_back({int(p.field(1).toInt()), int(p.field(0).toInt()), text(p.field(2))});
    return l;
}

std::vector<LonLauf> LonDatStore::Laeufe(int status)
{
    // Newest run first, runs without a date at the end. wo maps each run to its position, so the
    // payslips read afterwards can be attached without a search.
    std::vector<LonLauf> l;
    QHash<int, size_t> wo;
    zdb::Query q(m_tr, "SELECT LGN_ID, LGN_DATUM, LGN_BEZEICHNUNG, LGN_STATUS, LGN_GDATUM FROM LGNDATEN "
                       "WHERE LGN_STATUS = ? ORDER BY LGN_DATUM DESC NULLS LAST, LGN_ID DESC");
    q.bind(0, status);
    for (q.open(); !q.eof(); q.next()) {
        LonLauf r;
        r.LgnId = int(q.field(0).toInt());
        r.Datum = q.field(1).toDateTime();
        r.Bezeichnung = text(q.field(2));
        r.Status = int(q.field(3).toInt());
        // A set LGN_GDATUM is the mark for a generated run throughout this class.
        r.Generiert = !q.field(4).isNull();
        wo.insert(r.LgnId, l.size());
        l.push_back(std::move(r));
    }
    // Payslips are attached to runs in check only; completed runs come back with an empty list,
    // and Lohnzettel fetches theirs by run.
    if (status != 1 || l.empty()) return l;
    // The few runs in check lead, their payslips follow by the run's index: "+ 0" keeps the
    // engine from reading ten years of payslips to look up each one's run.
    zdb::Query p(m_tr, "SELECT L.LOL_ID, L.LOL_LGNID, M.MAB_NAME FROM LOLDATEN L "
                       "JOIN LGNDATEN G ON G.LGN_ID + 0 = L.LOL_LGNID JOIN MABDATEN M ON M.MAB_ID = L.LOL_MABID "
                       "WHERE G.LGN_STATUS = 1 ORDER BY M.MAB_NAME, M.MAB_ID");
    for (p.open(); !p.eof(); p.next()) {
        const auto it = wo.constFind(int(p.field(1).toInt()));
        if (it != wo.constEnd()) l[*it].Lohnzettel.emplace_back(int(p.field(0).toInt()), text(p.field(2)));
    }
    return l;
}

int LonDatStore::ErgaenzeLohnzeilen()
{
    // Another workstation that gave the same employees their rows and committed meanwhile makes
    // the insert meet one row per employee (LONDATEN_MAB): its rows count, the rest are added
    // once more.
    for (int versuch = 1;; ++versuch) {
        // The savepoint is created anew for each try. When the insert throws, leaving the block
        // takes back just this try's rows, and the caller's earlier work in the same transaction
        // survives.
        try {
            zdb::Savepoint sp(m_tr);
            const int n = lohnzeilenEinfuegen();
            sp.release();
            return n;
        } catch (const zdb::Error& e) {
            // One repetition is allowed, and only for a key violation; a second one or any other
            // error goes to the caller.
            if (versuch > 1 || !e.isKeyViolation()) throw;
        }
    }
}

int LonDatStore::lohnzeilenEinfuegen()
{
    // Gives a wage row to each employee who has an existing department and no row yet. Only the
    // key and the employee are written, so running it again adds nothing for those already served.
    return fuegeEinBlockweise("LONDATEN", "LON_ID",
                              "FROM MABDATEN M WHERE EXISTS (SELECT 1 FROM GRPDATEN G WHERE G.GRP_ID = M.MAB_GRPID) "
                              "AND NOT EXISTS (SELECT 1 FROM LONDATEN L WHERE L.LON_MABID = M.MAB_ID) ORDER BY M.MAB_ID",
                              {},
                              "INSERT INTO LONDATEN (LON_ID, LON_MABID) "
                              "SELECT FIRST %1 CAST(? AS INTEGER) - 1 + ROW_NUMBER() OVER (ORDER BY M.MAB_ID), M.MAB_ID",
                              {});
}

int LonDatStore::LonIdVon(int mabId)
{
    return int(zdb::selectValue(m_tr, "SELECT LON_ID FROM LONDATEN WHERE LON_MABID = ?", {mabId}).toInt());
}

std::optional<QString> LonDatStore::AbteilungsName(int grpId)
{
    // No value means the department's row does not exist; a row with an empty name still yields a
    // value. MitarbeiterName makes the same distinction.
    zdb::Query q(m_tr, "SELECT GRP_NAME FROM GRPDATEN WHERE GRP_ID = ?");
    q.bind(0, grpId);
    if (!q.open()) return std::nullopt;
    return q.field(0).toString();
}

std::optional<QString> LonDatStore::MitarbeiterName(int mabId)
{
    zdb::Query q(m_tr, "SELECT MAB_NAME FROM MABDATEN WHERE MAB_ID = ?");
    q.bind(0, mabId);
    if (!q.open()) return std::nullopt;
    return q.field(0).toString();
}

QDate LonDatStore::Geburtsdatum(int mabId)
{
    return zdb::selectValue(m_tr, "SELECT MAB_GEBDATUM FROM MABDATEN WHERE MAB_ID = ?", {mabId}).toDate();
}

// ---------------------------------------------------------------------------------------------
// Runs

int LonDatStore::NeuerLauf(const QDateTime& jetzt)
{
    // The key is taken first because the members inserted below refer to it. LGN_GDATUM and the
    // sums are left out of the insert; the run is in check and not generated.
    const int id = naechsterSchluessel("LGNDATEN", "LGN_ID");
    zdb::execute(m_tr, "INSERT INTO LGNDATEN (LGN_ID, LGN_STATUS, LGN_DATUM, LGN_BEZEICHNUNG) VALUES (?, 1, ?, ?)",
                 {id, jetzt, QString("Monatslauf")});
    // Every active employee becomes a member, whether or not a department or wage row exists;
    // Generiere sorts those out later with a reason. The run's id is handed over twice, once for
    // the column LLM_LGNID and once for the NOT EXISTS that ends the block loop.
    fuegeEinBlockweise("LLMDATEN", "LLM_ID",
                       "FROM MABDATEN M WHERE M.MAB_AKTIV = '1' AND NOT EXISTS (SELECT 1 FROM LLMDATEN X "
                       "WHERE X.LLM_LGNID = CAST(? AS INTEGER) AND X.LLM_MABID = M.MAB_ID) ORDER BY M.MAB_ID",
                       {id},
                       "INSERT INTO LLMDATEN (LLM_ID, LLM_LGNID, LLM_MABID) "
                       "SELECT FIRST %1 CAST(? AS INTEGER) - 1 + ROW_NUMBER() OVER (ORDER BY M.MAB_ID), "
                       "CAST(? AS INTEGER), M.MAB_ID",
                       {id});
    return id;
}

LonNeuerLauf LonDatStore::NeuerLaufEinmal(const QDateTime& jetzt, const std::set<int>& bekannt)
{
    // Ends in one of three ways: the other workstation stayed busy, a run made by another is
    // handed back, or a new run is created. bekannt holds the runs the caller already knows of.
    LonNeuerLauf n;
    // Workstations making a new run hold its row of the run holds in turn, until their
    // unit is committed; one that finds it held waits for the other's run to be there.
    for (int versuch = 1;; ++versuch) {
        try {
            RunHold::take(m_tr, RunHold::NewPayrollRun, jetzt);
            break;
        } catch (const zdb::Error& e) {
            // Both a conflict and a key violation are read as the hold being taken elsewhere and
            // lead to another try; any other error is passed on.
            if (!e.isConflict() && !e.isKeyViolation()) throw;
            if (versuch >= kWarteVersuche) {
                n.AndererBeschaeftigt = true;
                return n;
            }
            waitForOther(kWarteMs);
        }
    }
    // Asked only once the hold is in hand. Asked before, the other's run might not be committed
    // yet, and a second run for the same purpose would be made.
    zdb::Query q(m_tr, "SELECT LGN_ID FROM LGNDATEN WHERE LGN_STATUS = 1 AND LGN_GDATUM IS NULL "
                       "ORDER BY LGN_ID DESC");
    for (q.open(); !q.eof(); q.next()) {
        const int id = int(q.field(0).toInt());
        // If the caller knows run 7 and another workstation has just made 8, then 8 is returned
        // with VonAnderem set. If 8 is already known as well, the loop finds nothing and a new run
        // is created.
        if (bekannt.count(id)) continue;
        n.LgnId = id;
        n.VonAnderem = true;
        return n;
    }
    n.LgnId = NeuerLauf(jetzt);
    return n;
}

std::vector<LonMitglied> LonDatStore::Mitglieder(int lgnId)
{
    // Lists all active employees with a department, members or not, and the last field says
    // whether the run has them. An inactive member is therefore not shown here, although the
    // membership row exists and Generiere reports it.
    std::vector<LonMitglied> l;
    zdb::Query q(m_tr, "SELECT M.MAB_ID, M.MAB_NAME, G.GRP_NAME, "
                       "(SELECT COUNT(*) FROM LLMDATEN X WHERE X.LLM_LGNID = ? AND X.LLM_MABID = M.MAB_ID) "
                       "FROM MABDATEN M JOIN GRPDATEN G ON G.GRP_ID = M.MAB_GRPID "
                       "WHERE M.MAB_AKTIV = '1' ORDER BY M.MAB_NAME, M.MAB_ID");
    q.bind(0, lgnId);
    for (q.open(); !q.eof(); q.next())
        l.push_back({int(q.field(0).toInt()), text(q.field(1)), text(q.field(2)), q.field(3).toInt() > 0});
    return l;
}

LonDatStore::LaufStand LonDatStore::Stand(int lgnId)
{
    // A run that does not exist gives a default-made LaufStand; a found one starts with true, so
    // callers can tell the two apart.
    zdb::Query q(m_tr, "SELECT LGN_STATUS, LGN_GDATUM, LGN_DATUM, LGN_BEZEICHNUNG FROM LGNDATEN WHERE LGN_ID = ?");
    q.bind(0, lgnId);
    if (!q.open()) return {};
    return {true, int(q.field(0).toInt()), !q.field(1).isNull(), q.field(2).toDateTime(), text(q.field(3))};
}

std::vector<LonDatStore::Zettel> LonDatStore::Lohnzettel(int lgnId)
{
    std::vector<Zettel> l;
    zdb::Query q(m_tr, "SELECT L.LOL_ID, L.LOL_MABID, M.MAB_NAME FROM LOLDATEN L JOIN MABDATEN M ON M.MAB_ID = L.LOL_MABID "
                       "WHERE L.LOL_LGNID = ? ORDER BY M.MAB_NAME, M.MAB_ID");
    q.bind(0, lgnId);
    for (q.open(); !q.eof(); q.next()) l.push_back({int(q.field(0).toInt()), int(q.field(1).toInt()), text(q.field(2))});
    return l;
}

int LonDatStore::LaufVon(int lolId)
{
    return int(zdb::selectValue(m_tr, "SELECT LOL_LGNID FROM LOLDATEN WHERE LOL_ID = ?", {lolId}).toInt());
}

zdb::Value LonDatStore::Zeile::wert(const QString& col) const
{
    // The comparison is exact and LohnzettelZeile stores the names in capitals, so col must be in
    // capitals. An unknown column gives the same empty value as a column that is NULL.
    for (const auto& [k, v] : werte)
        if (k == col) return v;
    return {};
}

LonDatStore::Zeile LonDatStore::LohnzettelZeile(int lolId)
{
    Zeile z;
    zdb::Query q(m_tr, "SELECT * FROM LOLDATEN WHERE LOL_ID = ?");
    q.bind(0, lolId);
    if (!q.open()) return z;
    // Marks that the payslip exists; without it a missing row could not be told from one without
    // values.
    z.da = true;
    for (int i = 0; i < q.fieldCount(); ++i) z.werte.emplace_back(q.fieldName(i).toUpper(), q.field(i));
    return z;
}

bool LonDatStore::SetzeMitglied(int lgnId, int mabId, bool an)
{
    // The run row is held for the change: a generation elsewhere meanwhile waits for no one and
    // fails, or has happened and leaves nothing to change.
    if (zdb::execute(m_tr, "UPDATE LGNDATEN SET LGN_STATUS = LGN_STATUS WHERE LGN_ID = ? AND LGN_STATUS = 1 "
                           "AND LGN_GDATUM IS NULL", {lgnId}) == 0)
        return false;
    if (!an) {
        // Removing someone who is no member is no failure: true says that the wanted state is
        // reached, false that the run may no longer be changed.
        zdb::execute(m_tr, "DELETE FROM LLMDATEN WHERE LLM_LGNID = ? AND LLM_MABID = ?", {lgnId, mabId});
        return true;
    }
    // A repeated tick must not add a second row, since Generiere joins over the membership rows
    // and would write two payslips for the same employee.
    if (zdb::selectValue(m_tr, "SELECT COUNT(*) FROM LLMDATEN WHERE LLM_LGNID = ? AND LLM_MABID = ?", {lgnId, mabId}).toInt() > 0)
        return true;
    zdb::execute(m_tr, "INSERT INTO LLMDATEN (LLM_ID, LLM_LGNID, LLM_MABID) VALUES (?, ?, ?)",
                 {naechsterSchluessel("LLMDATEN", "LLM_ID"), lgnId, mabId});
    return true;
}

bool LonDatStore::LoescheLauf(int lgnId)
{
    // Members and payslips go with the run (the schema cascades).
    return zdb::execute(m_tr, "DELETE FROM LGNDATEN WHERE LGN_ID = ? AND LGN_STATUS = 1", {lgnId}) > 0;
}

bool LonDatStore::SetzeGenerierungZurueck(int lgnId)
{
    // Clears the generation mark and all sums in one update. The membership rows stay, so the run
    // can be changed and generated again.
    QString set = "LGN_GDATUM = NULL";
    for (const char* s : LonLaufSummen::Spalten()) set += QString(", ") + s + " = NULL";
    if (zdb::execute(m_tr, "UPDATE LGNDATEN SET " + set + " WHERE LGN_ID = ? AND LGN_STATUS = 1 AND LGN_GDATUM IS NOT NULL",
                     {lgnId}) == 0)
        return false;
    // Reached only when the update hit a generated run in check; the payslips of a completed run
    // are thus never deleted here.
    zdb::execute(m_tr, "DELETE FROM LOLDATEN WHERE LOL_LGNID = ?", {lgnId});
    return true;
}

bool LonDatStore::SchliesseLaufAb(int lgnId)
{
    // The condition on status 1 lets the booking of expenses below happen once per completion: a
    // second call changes no row and leaves before it.
    if (zdb::execute(m_tr, "UPDATE LGNDATEN SET LGN_STATUS = 2 WHERE LGN_ID = ? AND LGN_STATUS = 1", {lgnId}) == 0)
        return false;
    // Takes the expenses paid out off the open amount in the wage row: 300.00 open with 200.00 on
    // the payslip leaves 100.00. The EXISTS is needed, because for employees without a payslip in
    // this run the inner SELECT is NULL and would wipe out their LON_SPESEN.
    zdb::execute(m_tr,
                 "UPDATE LONDATEN N SET N.LON_SPESEN = COALESCE(N.LON_SPESEN, 0) - "
                 "(SELECT L.LOL_SPESEN FROM LOLDATEN L WHERE L.LOL_LGNID = ? AND L.LOL_MABID = N.LON_MABID) "
                 "WHERE EXISTS (SELECT 1 FROM LOLDATEN L WHERE L.LOL_LGNID = ? AND L.LOL_MABID = N.LON_MABID "
                 "AND L.LOL_SPESEN <> 0)",
                 {lgnId, lgnId});
    return true;
}

bool LonDatStore::SetzeErledigtZurueck(int lgnId)
{
    // Only a completed run is set back, so the expenses are returned once for each completion. The
    // payslips and LGN_GDATUM stay, and the run is again a generated one in check.
    if (zdb::execute(m_tr, "UPDATE LGNDATEN SET LGN_STATUS = 1 WHERE LGN_ID = ? AND LGN_STATUS = 2", {lgnId}) == 0)
        return false;
    // The mirror of the booking in SchliesseLaufAb, from the same payslip values: 100.00 left plus
    // 200.00 paid gives 300.00 again. Changes made to LON_SPESEN in between are kept, as the
    // amount is added and not restored.
    zdb::execute(m_tr,
                 "UPDATE LONDATEN N SET N.LON_SPESEN = COALESCE(N.LON_SPESEN, 0) + "
                 "(SELECT L.LOL_SPESEN FROM LOLDATEN L WHERE L.LOL_LGNID = ? AND L.LOL_MABID = N.LON_MABID) "
                 "WHERE EXISTS (SELECT 1 FROM LOLDATEN L WHERE L.LOL_LGNID = ? AND L.LOL_MABID = N.LON_MABID "
                 "AND L.LOL_SPESEN <> 0)",
                 {lgnId, lgnId});
    return true;
}

bool LohnlaufAbschliessen(int lgnId)
{
    bool erledigt = false;
    const TDM1::SaveResult r = DM1->RunSave([&] {
        LonDatStore s(DM1->IB1);
        // A run that is already completed counts as success, so calling this twice returns true
        // without booking the expenses twice.
        erledigt = s.SchliesseLaufAb(lgnId) || s.Stand(lgnId).status == 2;
    });
    // Both are needed: erledigt is set inside the unit and may be true although saving it failed
    // afterwards.
    return r == TDM1::SaveResult::Saved && erledigt;
}

// ---------------------------------------------------------------------------------------------
// Generation

LonGeneriert LonDatStore::Generiere(int lgnId, const Lohn::Saetze& saetze, const QDateTime& jetzt)
{
    LonGeneriert g;
    QDateTime laufDatum;
    {
        // A first look before anything is claimed. It yields the run's date and tells a missing
        // run from one already generated or completed, which the row count of the claim below
        // could not.
        zdb::Query q(m_tr, "SELECT LGN_DATUM, LGN_STATUS, LGN_GDATUM FROM LGNDATEN WHERE LGN_ID = ?");
        q.bind(0, lgnId);
        if (!q.open()) {
            g.LaufFehlt = true;
            return g;
        }
        laufDatum = q.field(0).toDateTime();
        if (q.field(1).toInt() != 1 || !q.field(2).isNull()) {
            g.SchonGeneriert = true;
            return g;
        }
    }
    // The run is claimed next: another workstation generating it at the same moment holds this
    // row until its generation is committed; this one waits for that a little and then finds
    // it generated, or gives up and says so.
    zdb::Savepoint arbeit(m_tr);
    for (int versuch = 1;; ++versuch) {
        try {
            // Setting LGN_GDATUM is the claim itself. Zero rows here, after the look above was
            // fine, mean that another workstation generated, completed or deleted the run in
            // between.
            if (zdb::execute(m_tr, "UPDATE LGNDATEN SET LGN_GDATUM = ? WHERE LGN_ID = ? AND LGN_STATUS = 1 "
                                   "AND LGN_GDATUM IS NULL",
                             {jetzt, lgnId}) == 0) {
                g.SchonGeneriert = true;
                return g;
            }
            break;
        } catch (const zdb::Error& e) {
            if (!e.isConflict()) throw;
            if (versuch >= kWarteVersuche) {
                g.AndererGeneriert = true;
                return g;
            }
            waitForOther(kWarteMs);
        }
    }
    // Age, employment level and vacation balance all refer to the day of the run, not to the day
    // of generation; that one steps in only when the run has no valid date.
    const QDate stichtag = laufDatum.isValid() ? laufDatum.date() : jetzt.date();

    const Stichtag stand = LeseStichtag(m_tr, stichtag);

    // Columns copied unchanged from the wage row. Each must have a counterpart with the prefix
    // LON_ in the query below, as the source name is derived from this one.
    static const QStringList kKopie{"LOL_STDMON", "LOL_STUNDEN", "LOL_STDANSATZ", "LOL_ZUL1T", "LOL_ZUL1", "LOL_ZUL1A",
                                    "LOL_ZUL2T", "LOL_ZUL2", "LOL_ZUL2A", "LOL_PSPESEN", "LOL_KZULAGEN", "LOL_SPESEN",
                                    "LOL_ABZPKTG", "LOL_ABZPNBU", "LOL_ABZ1T", "LOL_ABZ1", "LOL_ABZ2T", "LOL_ABZ2",
                                    "LOL_ABZBPK", "LOL_BEMERKUNG"};
    // The order must match the values put into v below, position by position, and LOL_ID has to
    // stay first because its value is filled in by index at the end.
    static const QStringList kRest{"LOL_ID", "LOL_LGNID", "LOL_MABID", "LOL_MONATSLOHNT", "LOL_MONATSLOHN",
                                   "LOL_BRUTTOLOHN", "LOL_ANSAHV", "LOL_ANSALV", "LOL_ANSKTG", "LOL_ANSNBU",
                                   "LOL_ABZPAHV", "LOL_ABZBAHV", "LOL_ABZPALV", "LOL_ABZBALV", "LOL_ABZBKTG",
                                   "LOL_ABZBNBU", "LOL_ABZUEGE", "LOL_NETTOLOHN", "LOL_FERIENSALDO",
                                   "LOL_FERIENSALDODATUM", "LOL_FERIENSTATUS"};
    const QStringList spalten = kRest + kKopie;
    zdb::Query ins(m_tr, "INSERT INTO LOLDATEN (" + spalten.join(", ") + ") VALUES (" +
                             QStringList(spalten.size(), "?").join(", ") + ")");

    // Members with their wage rows in one statement: one state of every wage row.
    zdb::Query q(m_tr, "SELECT M.MAB_ID, M.MAB_NAME, M.MAB_AKTIV, G.GRP_ID, M.MAB_GEBDATUM, M.MAB_PERNR, "
                       "L.LON_ID, L.LON_MONATSLOHNT, L.LON_MONATSLOHN, L.LON_STDMON, L.LON_STUNDEN, L.LON_STDANSATZ, "
                       "L.LON_ZUL1T, L.LON_ZUL1, L.LON_ZUL1A, L.LON_ZUL2T, L.LON_ZUL2, L.LON_ZUL2A, L.LON_PSPESEN, "
                       "L.LON_KZULAGEN, L.LON_SPESEN, L.LON_ABZPKTG, L.LON_ABZPNBU, L.LON_ABZ1T, L.LON_ABZ1, "
                       "L.LON_ABZ2T, L.LON_ABZ2, L.LON_ABZBPK, L.LON_BEMERKUNG "
                       "FROM LLMDATEN X JOIN MABDATEN M ON M.MAB_ID = X.LLM_MABID "
                       "LEFT JOIN GRPDATEN G ON G.GRP_ID = M.MAB_GRPID LEFT JOIN LONDATEN L ON L.LON_MABID = M.MAB_ID "
                       "WHERE X.LLM_LGNID = ? ORDER BY M.MAB_NAME, M.MAB_ID");
    q.bind(0, lgnId);
    LonLaufSummen sum;
    std::vector<std::pair<zdb::Value, Decimal>> stundenLohn;   // LON_ID -> hours x rate, where it differs
    std::vector<std::vector<zdb::Value>> zettel;   // the payslips' values, written once all are computed
    q.open();
    // Fields by position: looked up by name once, not for every member.
    QHash<QString, int> pos;
    for (int i = 0; i < q.fieldCount(); ++i) pos.insert(q.fieldName(i).toUpper(), i);
    const auto f = [&](const char* name) { return q.field(pos.value(QString(name), -1)); };
    std::vector<int> kopiePos;
    // Cuts the four characters of the prefix and puts the other in front: LOL_STUNDEN becomes
    // LON_STUNDEN. The positions keep the order of kKopie and so that of the insert.
    for (const QString& k : kKopie) kopiePos.push_back(pos.value("LON_" + k.mid(4), -1));
    for (; !q.eof(); q.next()) {
        const int mab = int(f("MAB_ID").toInt());
        const QString name = text(f("MAB_NAME"));
        QString grund;
        // The LEFT JOINs keep members without department or wage row in the result, so they can be
        // named here. They are passed over without stopping the run, and the first reason that
        // applies is the one reported.
        if (text(f("MAB_AKTIV")) != "1")
            grund = "nicht aktiv";
        else if (f("GRP_ID").isNull())
            grund = "keine Abteilung";
        else if (f("LON_ID").isNull())
            grund = "keine Lohndaten";
        if (!grund.isEmpty()) {
            g.Uebergangen.push_back({mab, name, grund});
            continue;
        }
        Lohn::Eingabe e;
        e.stdMon = flag(f("LON_STDMON"));
        e.stunden = geld(f("LON_STUNDEN"));
        e.stdAnsatz = geld(f("LON_STDANSATZ"));
        e.monatsLohn = geld(f("LON_MONATSLOHN"));
        e.zul1 = geld(f("LON_ZUL1"));
        e.zul2 = geld(f("LON_ZUL2"));
        e.zul1A = flag(f("LON_ZUL1A"));
        e.zul2A = flag(f("LON_ZUL2A"));
        e.pSpesen = geld(f("LON_PSPESEN"));
        e.kZulagen = geld(f("LON_KZULAGEN"));
        e.spesen = geld(f("LON_SPESEN"));
        // The two percentages are read with three decimals, the amounts with two.
        e.abzPKtg = f("LON_ABZPKTG").toDecimal(3);
        e.abzPNbu = f("LON_ABZPNBU").toDecimal(3);
        e.abzBPk = geld(f("LON_ABZBPK"));
        e.abz1 = geld(f("LON_ABZ1"));
        e.abz2 = geld(f("LON_ABZ2"));
        // A member without birth date, or with a figure no payslip may be computed from, stops
        // the whole run: every one of them is named, and the run stays as it was.
        const std::optional<Lohn::Alter> alter = Lohn::AlterAm(f("MAB_GEBDATUM").toDate(), stichtag);
        if (!alter) g.OhneGeburtsdatum << name;
        for (const QString& a : Lohn::Ausserhalb(e)) g.Ausserhalb << name.left(60) + ": " + a;
        // Once one member stops the run, the rest are still checked so that the lists are
        // complete, but nothing more is computed.
        if (!alter || !g.OhneGeburtsdatum.isEmpty() || !g.Ausserhalb.isEmpty()) continue;
        const Lohn::Ergebnis r = Lohn::Berechne(e, *alter, saetze);
        // For hourly pay the computed wage is also noted for the wage row. NULL is asked
        // separately, so that an empty field is filled even if its value as a number equals the
        // result.
        if (e.stdMon && (f("LON_MONATSLOHN").isNull() || e.monatsLohn != r.monatsLohn))
            stundenLohn.emplace_back(f("LON_ID"), r.monatsLohn);

        // Vacation balance: days of one fifth of the weekly hours at the end of the last
        // checked week, or why there is none.
        zdb::Value saldo, saldoDatum, status;
        FerienSaldo(stand, mab, text(f("MAB_PERNR")), saldo, saldoDatum, status);

        QString titel = text(f("LON_MONATSLOHNT"));
        if (titel.isEmpty()) titel = e.stdMon ? "Stundenlohn" : "Monatslohn";
        // Same order as kRest. The leading 0 is overwritten with the real key once the number of
        // payslips is known.
        std::vector<zdb::Value> v{0,         lgnId,     mab,      titel,    r.monatsLohn, r.brutto,
                                  r.ansAhv,  r.ansAlv,  r.ansKtg, r.ansNbu, saetze.ahv,   r.abzAhv,
                                  saetze.alv, r.abzAlv, r.abzKtg, r.abzNbu, r.abzuege,    r.netto,
                                  saldo,     saldoDatum, status};
        // Takes the fields as they were read and not the converted figures in e, so NULL stays
        // NULL on the payslip.
        for (int p : kopiePos) v.push_back(q.field(p));
        zettel.push_back(std::move(v));
        // Grows in step with zettel; the key is later entered in both under the same index.
        g.Lohnzettel.emplace_back(0, name);

        sum.Dazu(e, r);
    }
    q.close();
    QStringList set;
    std::vector<zdb::Value> werte;
    for (const char* s : LonLaufSummen::Spalten()) {
        set << QString(s) + " = ?";
        werte.push_back(sum.Werte[s]);
    }
    werte.push_back(lgnId);
    if (!g.OhneGeburtsdatum.isEmpty() || !g.Ausserhalb.isEmpty()) {
        g.Lohnzettel.clear();
        g.Uebergangen.clear();
        return g;   // the savepoint takes back the claim
    }
    // The payslips' keys as one block, then one prepared insert for all.
    const int erster = zettel.empty() ? 0 : naechsterSchluessel("LOLDATEN", "LOL_ID", int(zettel.size()));
    // With a block starting at 900 and three payslips the keys are 900, 901 and 902, in the order
    // of the members' names.
    for (size_t i = 0; i < zettel.size(); ++i) {
        const int lolId = erster + int(i);
        zettel[i][0] = lolId;
        g.Lohnzettel[i].first = lolId;
        ins.bind(zettel[i]);
        ins.exec();
    }
    // Writes just the sums, since LGN_GDATUM is set by the claim. The run's id was appended to
    // werte last, for the WHERE.
    zdb::execute(m_tr, "UPDATE LGNDATEN SET " + set.join(", ") + " WHERE LGN_ID = ?", werte);
    for (const auto& [lonId, lohn] : stundenLohn)
        zdb::execute(m_tr, "UPDATE LONDATEN SET LON_MONATSLOHN = ? WHERE LON_ID = ?", {lohn, lonId});
    // Makes the claim, payslips, sums and wages part of the surrounding transaction. Every return
    // before this line, and every exception, undoes them together.
    arbeit.release();
    return g;
}

// ---------------------------------------------------------------------------------------------
// Expenses

Decimal LonDatStore::OffeneSpesen(int mabId, const QDateTime& jetzt)
{
    // The cost tables know the employee by personnel number, the payslips by MAB_ID, so both are
    // needed.
    const QString pernr = text(zdb::selectValue(m_tr, "SELECT MAB_PERNR FROM MABDATEN WHERE MAB_ID = ?", {mabId}));
    // Year and week from which expenses are counted, with 2018 and week 1 as defaults. Booked and
    // paid amounts must start at the same point, or the difference would be wrong.
    const int erstesJahr = Settings::toInt(65, 2018);
    int ersteKw = Settings::toInt(66, 1);
    if (ersteKw < 1) ersteKw = 1;
    Decimal gebucht(0, 2);
    for (int y = erstesJahr; y <= jetzt.date().year() && y > 0 && y <= 9999; ++y) {
        // A table name is formed for years of four digits only. Years without a table are skipped
        // and add nothing.
        const QString t = y >= 1000 ? TDBPro::JahrKostenTabelle(QString::number(y)) : QString();
        if (t.isEmpty() || !zdb::relationExists(m_tr, t)) continue;
        QString sql = "SELECT SUM(JKO_KOSTEN) FROM " + t + " WHERE JKO_SPESEN = 1 AND JKO_PERNR = ?";
        std::vector<zdb::Value> p{pernr};
        // The week limits the first year alone; later years count in full.
        if (y == erstesJahr) {
            sql += " AND JKO_KW >= ?";
            p.emplace_back(ersteKw);
        }
        gebucht += zdb::selectValue(m_tr, sql, p).toDecimal(2);
    }
    // Turns the same starting week into a date, because runs carry a date and no week.
    const QDate ab = Kw::StartDatum(erstesJahr, ersteKw);
    // Payslips of runs in check are not deducted yet; they count as paid when the run is
    // completed.
    const Decimal bezahlt = zdb::selectValue(m_tr,
                                             "SELECT SUM(L.LOL_SPESEN) FROM LOLDATEN L JOIN LGNDATEN G ON G.LGN_ID = L.LOL_LGNID "
                                             "WHERE L.LOL_MABID = ? AND G.LGN_STATUS = 2 AND G.LGN_DATUM >= ?",
                                             {mabId, QDateTime(ab, QTime(0, 0))})
                                .toDecimal(2);
    // With 200.00 booked and 150.00 paid, 50.00 is open. More paid than booked gives a negative
    // amount, which is returned as it is.
    return gebucht - bezahlt;
}
