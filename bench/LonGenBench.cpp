// Payroll: a run of every employee of a firm of 200 generated (wage rows, birth dates and
// employment periods read, deductions, vacation balances, payslips written, sums) against its
// floor: the same rows read in one statement each, the same arithmetic, the keys in one block,
// the payslips inserted by one prepared statement, the run's sums in one update, one commit.
//
//   bench_longen [runs]
#include "BenchSupport.h"
#include "accounting/payroll/LohnRechnung.h"
#include "accounting/payroll/LonDatStore.h"
#include "core/data/KwFunktionen.h"
#include <QtCore/QHash>
#include <algorithm>
#include <cstdio>
#include <map>

namespace {

// These three read a field for the calculation: a null text becomes empty, amounts have two
// decimals, and a flag is set by the value 1 alone, so null and 2 both count as unset.
QString text(const zdb::Value& v) { return v.isNull() ? QString() : v.toString(); }
Decimal geld(const zdb::Value& v) { return v.toDecimal(2); }
bool flag(const zdb::Value& v) { return !v.isNull() && v.toInt() == 1; }

// The run generated bare: what the program reads and writes, by the shortest way.
void generiereBar(zdb::Transaction& tr, int lgnId, const Lohn::Saetze& saetze, const QDateTime& jetzt)
{
    // The run's own date fixes the day for employment level, age and the year of the weeks; jetzt
    // stands in when the run has no valid date.
    const QDateTime laufDatum = zdb::selectValue(tr, "SELECT LGN_DATUM FROM LGNDATEN WHERE LGN_ID = ?", {lgnId}).toDateTime();
    const QDate tag = laufDatum.isValid() ? laufDatum.date() : jetzt.date();

    QHash<int, Decimal> prozent;   // the employment level on the day: the first period by start
    {
        // Both placeholders take the same day, so a period counts on its first and last day as
        // well, and a missing start or end leaves that side open.
        zdb::Query q(tr, "SELECT ANS_MABID, ANS_PROZENT FROM ANSDATEN WHERE (ANS_SDATUM IS NULL OR ANS_SDATUM <= ?) "
                         "AND (ANS_EDATUM IS NULL OR ANS_EDATUM >= ?) ORDER BY ANS_MABID, ANS_SDATUM NULLS FIRST, ANS_ID");
        q.bind(0, tag).bind(1, tag);
        // Rows come sorted by start with open starts first, and contains() lets the first row per
        // employee win over later ones.
        for (q.open(); !q.eof(); q.next())
            if (!prozent.contains(int(q.field(0).toInt()))) prozent.insert(int(q.field(0).toInt()), q.field(1).toDecimal(2));
    }
    struct Woche { int kw; Decimal ferien; };
    QHash<QString, Woche> wochen;   // each personnel number's last checked week of the year
    const QString zTab = TDBZef::ZefTabelle(tag.year());
    // The weeks lie in a table per year, which may not exist yet. Querying it would then fail;
    // skipped, the hash stays empty and each payslip gets a status instead of a balance.
    if (zdb::relationExists(tr, zTab)) {
        // The inner select finds the highest week with a status above 1 per personnel number, and
        // the join fetches that week's vacation hours. If weeks 10 and 11 have status 2 and week
        // 12 has status 1, week 11 is taken.
        zdb::Query q(tr, "SELECT Z.ZEF_PERNR, Z.ZEF_KW, Z.ZEF_FERNEU FROM (SELECT ZEF_PERNR || '' AS P, MAX(ZEF_KW) AS K FROM " +
                             zTab + " WHERE ZEF_STATUS > 1 GROUP BY 1) L JOIN " + zTab + " Z ON Z.ZEF_PERNR = L.P AND Z.ZEF_KW = L.K");
        for (q.open(); !q.eof(); q.next()) wochen.insert(text(q.field(0)), {int(q.field(1).toInt()), q.field(2).toDecimal(2)});
    }
    std::vector<std::tuple<QDate, QDate, Decimal>> wochenZeit;
    {
        // Sorted by start because the search below stops at the first range that contains the day.
        zdb::Query q(tr, "SELECT WOC_SDATUM, WOC_EDATUM, WOC_STD FROM WOCDATEN ORDER BY WOC_SDATUM, WOC_ID");
        for (q.open(); !q.eof(); q.next()) wochenZeit.emplace_back(q.field(0).toDate(), q.field(1).toDate(), q.field(2).toDecimal(2));
    }

    // The payslips worked out first, so that their keys are taken as one block.
    std::vector<std::vector<zdb::Value>> zettel;
    LonLaufSummen sum;
    // The inner joins drop members without a wage row or department, and the filter drops inactive
    // ones. Fields are read by position below, so the column order counts: 8 to 27 must stay in
    // the order of the insert's last twenty columns.
    zdb::Query q(tr, "SELECT M.MAB_ID, M.MAB_AKTIV, M.MAB_GRPID, M.MAB_GEBDATUM, M.MAB_PERNR, "
                     "L.LON_ID, L.LON_MONATSLOHNT, L.LON_MONATSLOHN, L.LON_STDMON, L.LON_STUNDEN, L.LON_STDANSATZ, "
                     "L.LON_ZUL1T, L.LON_ZUL1, L.LON_ZUL1A, L.LON_ZUL2T, L.LON_ZUL2, L.LON_ZUL2A, L.LON_PSPESEN, "
                     "L.LON_KZULAGEN, L.LON_SPESEN, L.LON_ABZPKTG, L.LON_ABZPNBU, L.LON_ABZ1T, L.LON_ABZ1, "
                     "L.LON_ABZ2T, L.LON_ABZ2, L.LON_ABZBPK, L.LON_BEMERKUNG "
                     "FROM LLMDATEN X JOIN MABDATEN M ON M.MAB_ID = X.LLM_MABID JOIN GRPDATEN G ON G.GRP_ID = M.MAB_GRPID "
                     "JOIN LONDATEN L ON L.LON_MABID = M.MAB_ID WHERE X.LLM_LGNID = ? AND M.MAB_AKTIV = '1' "
                     "ORDER BY M.MAB_NAME, M.MAB_ID");
    q.bind(0, lgnId);
    for (q.open(); !q.eof(); q.next()) {
        Lohn::Eingabe e;
        e.stdMon = flag(q.field(8));
        e.stunden = geld(q.field(9));
        e.stdAnsatz = geld(q.field(10));
        e.monatsLohn = geld(q.field(7));
        e.zul1 = geld(q.field(12));
        e.zul1A = flag(q.field(13));
        e.zul2 = geld(q.field(15));
        e.zul2A = flag(q.field(16));
        e.pSpesen = geld(q.field(17));
        e.kZulagen = geld(q.field(18));
        e.spesen = geld(q.field(19));
        // Rates are read with three decimals, unlike the amounts: 1.255 would not fit into two.
        e.abzPKtg = q.field(20).toDecimal(3);
        e.abzPNbu = q.field(21).toDecimal(3);
        e.abz1 = geld(q.field(23));
        e.abz2 = geld(q.field(25));
        e.abzBPk = geld(q.field(26));
        const std::optional<Lohn::Alter> alter = Lohn::AlterAm(q.field(3).toDate(), tag);
        // Without an age the deductions cannot be worked out, so the whole run stops. At this
        // point nothing has been written yet.
        if (!alter) throw zdb::Error("Geburtsdatum fehlt");
        const Lohn::Ergebnis r = Lohn::Berechne(e, *alter, saetze);
        const int mab = int(q.field(0).toInt());
        // These start as null and are stored that way unless set. A payslip ends up with a balance
        // and its date, with a status alone, or with the date and status -2 when the weekly hours
        // are missing.
        zdb::Value saldo, saldoDatum, status;
        const auto w = wochen.constFind(text(q.field(4)));
        if (w == wochen.constEnd()) {
            const auto p = prozent.constFind(mab);
            // No checked week: -3 without an employment period on the day, -1 with a level of
            // zero, otherwise -2.
            status = p == prozent.constEnd() ? -3 : (p->isZero() ? -1 : -2);
        } else {
            const QDate d = Kw::EndDatum(tag.year(), w->kw);
            saldoDatum = d;
            std::optional<Decimal> std;
            // Both ends of a range are included. std stays empty when no range covers the week's
            // end date.
            for (const auto& [von, bis, h] : wochenZeit)
                if (von <= d && d <= bis) {
                    std = h;
                    break;
                }
            // Zero or negative weekly hours are caught before the division. The balance turns
            // hours into days of a five-day week: 63 hours at 42 a week give 63 * 5 / 42 = 7.50.
            if (!std || *std <= Decimal(0, 2)) status = -2;
            else saldo = (w->ferien * Decimal::fromInt(5)).dividedBy(*std, 2);
        }
        QString titel = text(q.field(6));
        // An empty caption in the wage row is replaced according to whether the wage is hourly or
        // monthly.
        if (titel.isEmpty()) titel = e.stdMon ? "Stundenlohn" : "Monatslohn";
        // The values must follow the insert's column list. Slot 0 is held for the key, which is
        // not known yet; these 21 values and the 20 copied next make the 41 placeholders.
        zettel.push_back({zdb::Value(), lgnId, mab, titel, r.monatsLohn, r.brutto, r.ansAhv, r.ansAlv, r.ansKtg, r.ansNbu,
                          saetze.ahv, r.abzAhv, saetze.alv, r.abzAlv, r.abzKtg, r.abzNbu, r.abzuege, r.netto, saldo,
                          saldoDatum, status});
        for (int c = 8; c <= 27; ++c) zettel.back().push_back(q.field(c));
        sum.Dazu(e, r);
    }
    q.close();
    if (!zettel.empty()) {
        // The number of payslips is known now, so one call reserves their keys; the value returned
        // is used as the first. Starting from 501, three payslips get 501, 502 and 503. An empty
        // run skips this block.
        int id = TDM1::NextId(tr, "LOLDATEN", "LOL_ID", int(zettel.size()));
        zdb::Query ins(tr, "INSERT INTO LOLDATEN (LOL_ID, LOL_LGNID, LOL_MABID, LOL_MONATSLOHNT, LOL_MONATSLOHN, "
                           "LOL_BRUTTOLOHN, LOL_ANSAHV, LOL_ANSALV, LOL_ANSKTG, LOL_ANSNBU, LOL_ABZPAHV, LOL_ABZBAHV, "
                           "LOL_ABZPALV, LOL_ABZBALV, LOL_ABZBKTG, LOL_ABZBNBU, LOL_ABZUEGE, LOL_NETTOLOHN, LOL_FERIENSALDO, "
                           "LOL_FERIENSALDODATUM, LOL_FERIENSTATUS, LOL_STDMON, LOL_STUNDEN, LOL_STDANSATZ, LOL_ZUL1T, "
                           "LOL_ZUL1, LOL_ZUL1A, LOL_ZUL2T, LOL_ZUL2, LOL_ZUL2A, LOL_PSPESEN, LOL_KZULAGEN, LOL_SPESEN, "
                           "LOL_ABZPKTG, LOL_ABZPNBU, LOL_ABZ1T, LOL_ABZ1, LOL_ABZ2T, LOL_ABZ2, LOL_ABZBPK, LOL_BEMERKUNG) "
                           "VALUES (" + QStringList(41, "?").join(", ") + ")");
        for (std::vector<zdb::Value>& z : zettel) {
            z[0] = id++;
            ins.bind(z);
            ins.exec();
        }
    }
    // Column list and values grow in step, since placeholders are filled by position: the
    // timestamp first, then the sums in the order of Spalten(), the run's key last.
    QStringList set{"LGN_GDATUM = ?"};
    std::vector<zdb::Value> werte{jetzt};
    for (const char* s : LonLaufSummen::Spalten()) {
        set << QString(s) + " = ?";
        werte.push_back(sum.Werte[s]);
    }
    werte.push_back(lgnId);
    // The condition touches the run only while it has status 1 and no generation time, which is
    // why main resets the run before each generation.
    zdb::execute(tr, "UPDATE LGNDATEN SET " + set.join(", ") + " WHERE LGN_ID = ? AND LGN_STATUS = 1 AND LGN_GDATUM IS NULL", werte);
    tr.commitRetaining();
}

// The run's payslips and sums as text, without the keys: what the floor must write alike.
QStringList ergebnis(zdb::Transaction& tr, int lgnId)
{
    // Sorted by employee, not by payslip key, because the keys differ from one generation to the
    // next. SELECT * brings a newly added column into the comparison by itself.
    QStringList out;
    zdb::Query q(tr, "SELECT * FROM LOLDATEN WHERE LOL_LGNID = ? ORDER BY LOL_MABID");
    q.bind(0, lgnId);
    for (q.open(); !q.eof(); q.next()) {
        QStringList z;
        for (int c = 0; c < q.fieldCount(); ++c)
            if (q.fieldName(c) != "LOL_ID") z << q.field(c).toString();
        out << z.join('|');
    }
    zdb::Query g(tr, "SELECT * FROM LGNDATEN WHERE LGN_ID = ?");
    g.bind(0, lgnId);
    // The run's own row follows the payslips, without LGN_GDATUM, the time of the generation.
    for (g.open(); !g.eof(); g.next())
        for (int c = 0; c < g.fieldCount(); ++c)
            if (g.fieldName(c) != "LGN_GDATUM") out << g.field(c).toString();
    return out;
}

}  // namespace

int main(int argc, char** argv)
{
    BenchApp app(argc, argv);
    // Five runs by default; an argument that is not a number reads as 0 and becomes 1.
    const int runs = argc > 1 ? std::max(1, atoi(argv[1])) : 5;
    QTemporaryDir dir;
    try {
        DBBez = BenchFirma(dir, "longen.fdb", firm::Staff | firm::Weeks | firm::Payroll);
        DM1 = new TDM1();
        zdb::Transaction& tr = DM1->IB1;
        const std::optional<Lohn::Saetze> saetze = Lohn::LiesSaetze();
        if (!saetze) throw zdb::Error("Sätze fehlen");
        // A run of every employee with a wage row, dated this month.
        const QDateTime jetzt = QDateTime::currentDateTime();
        int id = 0;
        // The new run's key is carried out of the lambda in id. Members without a wage row are
        // removed in the same step, so the count printed covers those who can get a payslip.
        DM1->RunSave([&] {
            id = LonDatStore(tr).NeuerLauf(jetzt);
            zdb::execute(tr, "DELETE FROM LLMDATEN WHERE LLM_LGNID = ? AND NOT EXISTS (SELECT 1 FROM LONDATEN WHERE LON_MABID = LLM_MABID)", {id});
        });
        const qint64 mitglieder = zdb::selectValue(tr, "SELECT COUNT(*) FROM LLMDATEN WHERE LLM_LGNID = ?", {id}).toInt();

        // The program and the floor in turn: each run leaves the deleted payslips of the one before
        // to the engine's garbage collection, which neither side should pay for more than the other.
        double best = 1e18, floorMs = 1e18;
        size_t zettel = 0;
        QStringList programm, bar;
        for (int i = 0; i < runs; ++i) {
            // The reset lies before the timer starts, here and for the floor, so deleting the
            // previous payslips is not measured directly.
            DM1->RunSave([&] { LonDatStore(tr).SetzeGenerierungZurueck(id); });
            QElapsedTimer t;
            t.start();
            DM1->RunSave([&] { zettel = LonDatStore(tr).Generiere(id, *saetze, jetzt).Lohnzettel.size(); });
            best = std::min(best, BenchMs(t));
            // Results are read after the time is taken, and in the first pass alone, since later
            // passes repeat the same input.
            if (i == 0) programm = ergebnis(tr, id);

            DM1->RunSave([&] { LonDatStore(tr).SetzeGenerierungZurueck(id); });
            t.restart();
            generiereBar(tr, id, *saetze, jetzt);
            floorMs = std::min(floorMs, BenchMs(t));
            if (i == 0) bar = ergebnis(tr, id);
        }
        // Compares the texts in order, so a missing payslip or one differing amount already gives
        // NO. The times mean little then, as the floor did other work.
        const bool gleich = bar == programm;
        std::printf("members %lld, payslips %zu\n", static_cast<long long>(mitglieder), zettel);
        std::printf("the floor's payslips and sums are the program's: %s\n", gleich ? "yes" : "NO");
        BenchFigur("generate a run", best, floorMs,
                   "the run's day, the members with their wage rows, the periods, last checked weeks and weekly hours "
                   "read in one statement each; deductions and vacation balances worked out; keys in one block; "
                   "the payslips by one prepared insert, the sums in one update; one commit");
        // Both conditions must hold for the best run: with a floor of 400 ms, 600 ms still meets
        // them and 601 ms does not. The outcome is printed; the exit code stays 0.
        std::printf("%s (under 2000 ms and at most 1.5 x the floor)\n", best < 2000 && best <= 1.5 * floorMs ? "met" : "MISSED");
    } catch (const std::exception& e) {
        BenchEnde();
        return BenchFehler(e);
    }
    BenchEnde();
    return 0;
}
