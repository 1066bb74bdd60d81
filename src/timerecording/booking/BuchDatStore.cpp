/*
 * Reads employees, week states and approved time lines from the database and turns approved weeks
 * into cost rows. BuchDatStore serves the overview: it changes a week's status only while the week
 * still has the expected one, and takes a booked week back together with its cost rows.
 * BuchungsLauf works in steps that share the collected weeks and the lookup data in Daten:
 * Ermitteln takes the run lock and collects, Projekttabellen prepares the cost tables, Pruefen
 * marks the weeks that cannot be booked, Verbuchen writes. Verbuchen rereads the lines under a
 * hold on their weeks, so the collected entries are only a preview. DateienSchreiben comes last,
 * since it saves the entries and the report the other steps have filled.
 */
#include "timerecording/booking/BuchDatStore.h"
#include "core/data/RunHold.h"
#include "platform/ValueKind.h"
#include "core/data/DM1.h"
#include "core/data/DmProDb.h"
#include "core/data/DmZefDb.h"
#include "platform/db/Database.h"
#include "shared/VarGlobal.h"
#include <QtCore/QDir>
#include <QtCore/QFile>
#include <QtCore/QSaveFile>
#include <QtCore/QTextStream>
#include <map>

namespace {

// Rate 1.00 doubles as the mark for "no rate of its own": EintraegeAus replaces a rate equal to it
// where it finds a better one.
const Decimal kEins(100, 2);
const Decimal kSchwelle(9, 3);   // rows only for amounts above 0.009

// Key for comparing personnel numbers regardless of letter case and outer blanks: " ab12 " and
// "AB12" both give "AB12".
QString norm(const QString& perNr) { return perNr.trimmed().toUpper(); }

// A null amount counts as 0.00, so a line without hours or expenses falls below kSchwelle instead
// of needing a check of its own.
Decimal zahl(const zdb::Value& v) { return v.isNull() ? Decimal(0, 2) : v.toDecimal(2); }

// Gives no value both for a null id and for an id without a loaded rate, so the caller simply
// keeps the rate it already has.
std::optional<Decimal> satzVon(const QHash<qint64, Decimal>& saetze, const zdb::Value& id)
{
    if (id.isNull()) return std::nullopt;
    auto it = saetze.constFind(id.toInt());
    if (it == saetze.constEnd()) return std::nullopt;
    return *it;
}

} // namespace

// ---------------------------------------------------------------------------------------------
// Entries

Decimal BuchEintrag::kosten() const
{
    // Expenses (art other than 0) are an amount already: neither faktor nor satz2 touches them,
    // although the entry carries both.
    if (art != 0) return (menge * satz1).rescaled(2);
    // The internal rate counts unless it is zero; then the external one steps in. 8.00 hours at
    // satz1 50.00 and faktor 1.50 cost 600.00; with satz1 0.00 and satz2 80.00 they cost 960.00.
    const Decimal satz = satz1.isZero() ? satz2 : satz1;
    return (menge * satz * faktor).rescaled(2);
}

// One semicolon-separated line of the log file in a fixed field order. The position field is -1
// for an entry that cannot be booked and empty for one without a position.
QString BuchEintrag::logZeile() const
{
    return QStringList{perNr,
                       QString::number(jahr),
                       QString::number(kw),
                       QString::number(zpoId),
                       text.isNull() ? QString() : text.toString(),
                       fehlerhaft ? QString("-1") : ppoId.isNull() ? QString() : QString::number(ppoId.toInt()),
                       faktor.toString(2),
                       menge.toString(2),
                       satz1.toString(2),
                       satz2.toString(2),
                       QString::number(art)}
        .join(';');
}

// ---------------------------------------------------------------------------------------------
// The overview

BuchDatStore::BuchDatStore(TDM1& dm, TDBPro& pro, TDBZef& zef) : m_dm(dm), m_pro(pro), m_zef(zef) {}
BuchDatStore::~BuchDatStore() = default;

// Today by the clock of m_zef, the same one Ermitteln takes the booking date from, and not
// directly by that of the workstation.
QDate BuchDatStore::Heute() const { return m_zef.Jetzt().date(); }

// The left join keeps employees without an hourly rate in the list; their satz stays empty, which
// differs from a rate of 0.00.
std::vector<BuchMitarbeiter> BuchDatStore::Mitarbeiter()
{
    std::vector<BuchMitarbeiter> liste;
    zdb::Query q(m_dm.IB1, "SELECT M.MAB_NAME, M.MAB_PERNR, S.STS_ANSATZ FROM MABDATEN M "
                           "LEFT JOIN STSDATEN S ON S.STS_ID = M.MAB_STSID "
                           "WHERE M.MAB_AKTIV = '1' AND M.MAB_ZRFID > 1 ORDER BY M.MAB_NAME, M.MAB_ID");
    for (q.open(); !q.eof(); q.next()) {
        BuchMitarbeiter m{q.field(0).toString(), q.field(1).toString(), std::nullopt};
        if (!q.field(2).isNull()) m.satz = q.field(2).toDecimal(2);
        liste.push_back(m);
    }
    return liste;
}

// Maps personnel number to status for one week. Should a number have several rows in the week, the
// one with the lowest ZEF_ID counts, because rows come in that order and later ones are ignored.
// An employee without a row is absent from the result.
QHash<QString, int> BuchDatStore::WochenStatus(int jahr, int kw, bool tabellePruefen)
{
    const QString t = TDBZef::ZefTabelle(jahr);
    // The two characters after the first letter of the table name are the year; the check runs
    // before the query below names the table.
    if (tabellePruefen) m_zef.CheckZefFil(t.mid(1, 2));
    QHash<QString, int> status;
    zdb::Query q(m_dm.IB1, "SELECT ZEF_PERNR, ZEF_STATUS FROM " + t + " WHERE ZEF_KW = ? ORDER BY ZEF_ID");
    q.bind(0, kw);
    for (q.open(); !q.eof(); q.next())
        if (!status.contains(q.field(0).toString())) status.insert(q.field(0).toString(), int(q.field(1).toInt()));
    return status;
}

// Looks for the exact spelling first and walks the whole hash only if that fails. The pair returns
// the number as the week table spells it, because the updates in this class compare ZEF_PERNR
// exactly and would find no row with another spelling.
std::optional<std::pair<QString, int>> BuchDatStore::StatusVon(const QHash<QString, int>& status, const QString& perNr)
{
    auto it = status.constFind(perNr);
    if (it != status.constEnd()) return std::make_pair(it.key(), *it);
    const QString n = norm(perNr);
    for (auto i = status.constBegin(); i != status.constEnd(); ++i)
        if (norm(i.key()) == n) return std::make_pair(i.key(), *i);
    return std::nullopt;
}

QString BuchDatStore::PrueferName(int benId)
{
    // No user is known: "--" stands in, as it does below for a user who is not found or has an
    // empty name, so the approver column never gets an empty text.
    if (benId <= 0) return "--";
    const zdb::Value v = zdb::selectValue(m_dm.IB1, "SELECT BEN_NAME FROM BENDATEN WHERE BEN_ID = ?", {benId});
    return v.isNull() || v.toString().isEmpty() ? QString("--") : v.toString();
}

// Moves a week from status alt to neu. The old status is part of the WHERE clause, so the update
// only hits a week that is still as the caller saw it; true means the change was saved. Only
// status 2 (approved) records who approved and when.
bool BuchDatStore::SetzeStatus(int jahr, int kw, const QString& perNr, int alt, int neu)
{
    const QString t = TDBZef::ZefTabelle(jahr);
    const QString name = neu == 2 ? PrueferName(AktBenId) : QString();
    const auto r = m_dm.RunSave([&] {
        zdb::Query q(m_dm.IB1);
        if (neu == 2) {
            q.setSql("UPDATE " + t + " SET ZEF_STATUS = 2, ZEF_PRUEFER = ?, ZEF_PRUEDAT = ? "
                     "WHERE ZEF_PERNR = ? AND ZEF_KW = ? AND ZEF_STATUS = ?");
            // The approval date goes in as midnight of the day, without a time.
            q.bind(0, name).bind(1, QDateTime(Heute(), QTime(0, 0))).bind(2, perNr).bind(3, kw).bind(4, alt);
        } else {
            // Leaving the approved state clears the approver; ZEF_PRUEDAT keeps its last value.
            q.setSql("UPDATE " + t + " SET ZEF_STATUS = ?, ZEF_PRUEFER = NULL "
                     "WHERE ZEF_PERNR = ? AND ZEF_KW = ? AND ZEF_STATUS = ?");
            q.bind(0, neu).bind(1, perNr).bind(2, kw).bind(3, alt);
        }
        q.exec();
        // Another workstation changed the week since it was shown.
        if (q.rowsAffected() != 1) throw zdb::Error("Der Wochenstatus wurde zwischenzeitlich geändert.");
    });
    return r == TDM1::SaveResult::Saved;
}

// Takes a booked week back to status 0 and deletes its cost rows from the project tables and the
// year table. The tables concerned are worked out first; the status change and all deletions then
// run as one unit, so a week is not left open with its costs still in place.
bool BuchDatStore::Zuruecksetzen(int jahr, int kw, const QString& perNr)
{
    const QString zt = TDBZef::ZefTabelle(jahr), pt = TDBZef::ZpoTabelle(jahr);
    const QString jahrText = QString::number(jahr);
    // The year table has to exist before the query on jt further down reads it.
    m_pro.CheckJahrKosten(jahrText);
    const QString jt = TDBPro::JahrKostenTabelle(jahrText);
    // The projects of the week's lines, and those of its booked rows (a position may have moved
    // to another project since the week was booked).
    QList<qint64> projekte;
    // Adds each project number once, however many lines or booked rows lead to it, so no table is
    // cleaned twice.
    auto sammle = [&](const QString& sql) {
        zdb::Query q(m_dm.IB1, sql);
        q.bind(0, perNr).bind(1, kw);
        for (q.open(); !q.eof(); q.next())
            if (!q.field(0).isNull() && !projekte.contains(q.field(0).toInt())) projekte << q.field(0).toInt();
    };
    sammle("SELECT DISTINCT R.PRO_NUMMER FROM " + pt + " P JOIN PPODATEN O ON O.PPO_ID = P.ZPO_PPOID "
           "JOIN PRODATEN R ON R.PRO_ID = O.PPO_PROID WHERE P.ZPO_PERNR = ? AND P.ZPO_KW = ?");
    {
        // Has a query of its own because the year is a third parameter, which sammle does not
        // bind.
        zdb::Query q(m_dm.IB1, "SELECT DISTINCT R.PRO_NUMMER FROM " + jt + " K JOIN PPODATEN O ON O.PPO_ID = K.JKO_PPOID "
                               "JOIN PRODATEN R ON R.PRO_ID = O.PPO_PROID WHERE K.JKO_PERNR = ? AND K.JKO_JAHR = ? AND K.JKO_KW = ?");
        q.bind(0, perNr).bind(1, jahr).bind(2, kw);
        for (q.open(); !q.eof(); q.next())
            if (!q.field(0).isNull() && !projekte.contains(q.field(0).toInt())) projekte << q.field(0).toInt();
    }
    QStringList tabellen;
    for (qint64 nr : projekte) {
        const QString t = TDBPro::ProKostenTabelle(QString::number(nr));
        if (!m_zef.TabelleExistiert(t)) continue;   // nothing was ever booked there
        tabellen << t;
    }
    const auto r = m_dm.RunSave([&] {
        // Status 3 in the WHERE clause limits the reset to a booked week, and the update comes
        // before the deletions: if it does not hit exactly one row, the exception leaves the unit
        // before any cost row is touched.
        zdb::Query q(m_dm.IB1, "UPDATE " + zt + " SET ZEF_STATUS = 0, ZEF_PRUEFER = NULL "
                               "WHERE ZEF_PERNR = ? AND ZEF_KW = ? AND ZEF_STATUS = 3");
        q.bind(0, perNr).bind(1, kw);
        q.exec();
        if (q.rowsAffected() != 1) throw zdb::Error("Der Wochenstatus wurde zwischenzeitlich geändert.");
        // A project's cost table holds rows of several years, so the deletion needs the year as
        // well as the week: week 5 of 2023 must survive a reset of week 5 of 2024.
        for (const QString& t : tabellen)
            zdb::execute(m_dm.IB1, "DELETE FROM " + t + " WHERE PKO_PERNR = ? AND PKO_JAHR = ? AND PKO_KW = ?",
                         {perNr, jahr, kw});
        zdb::execute(m_dm.IB1, "DELETE FROM " + jt + " WHERE JKO_PERNR = ? AND JKO_JAHR = ? AND JKO_KW = ?",
                     {perNr, jahr, kw});
    });
    return r == TDM1::SaveResult::Saved;
}

// ---------------------------------------------------------------------------------------------
// The booking run

struct BuchungsLauf::Zeile {
    // One time line as read from the database, before rates are applied. EintraegeAus makes up to
    // two entries of it, one for hours and one for expenses.
    qint64 id = 0;
    zdb::Value ppoId, text, azeit;
    Decimal stunden, spesen;
};

// Working data of a run that outlives its single steps: lookups filled by Ermitteln, prepared
// statements and key blocks reused by all blocks of Verbuchen, and the lock.
struct BuchungsLauf::Daten {
    struct Position {
        zdb::Value stsId, etsId;
        QString pos;
        // Empty when the position exists but its project does not; such a line has no cost table
        // to go to.
        std::optional<qint64> proNr;
        QString proBez;
    };
    struct Mab {
        QString name;
        zdb::Value stsId;
    };
    // The positions of the lines read so far (absent: the position does not exist).
    QHash<qint64, Position> positionen;
    // A position from the fields PPO_STSID, PPO_ETSID, PPO_POS, PRO_NUMMER, PRO_BEZEICHNUNG of q
    // from field `ab` on.
    static Position position(zdb::Query& q, int ab)
    {
        Position p{q.field(ab), q.field(ab + 1), q.field(ab + 2).toString(), std::nullopt, q.field(ab + 4).toString()};
        // The project comes through a left join, so its number can be null while the position
        // itself is there.
        if (!q.field(ab + 3).isNull()) p.proNr = q.field(ab + 3).toInt();
        return p;
    }
    // Internal and external hourly rates by id. Only rates that are not null are loaded, so an
    // absent id means "no rate".
    QHash<qint64, Decimal> sts, ets;
    // Positions released for time recording, as they were when the weeks were collected. Verbuchen
    // does not read them again.
    QSet<qint64> freigegeben;
    // The same employees twice, once by the number as stored and once by its norm() form, so that
    // mab() needs no search through the list.
    QHash<QString, Mab> mitarbeiter, mitarbeiterNorm;
    // The employee of the number: the exact spelling first, else one that differs only in letter
    // case or trailing blanks.
    const Mab* mab(const QString& perNr) const
    {
        auto it = mitarbeiter.constFind(perNr);
        if (it != mitarbeiter.constEnd()) return &*it;
        auto n = mitarbeiterNorm.constFind(norm(perNr));
        return n != mitarbeiterNorm.constEnd() ? &*n : nullptr;
    }
    std::vector<QStringList> fehler;   // per week of m_wochen: its lines that cannot be booked
    std::map<QString, std::unique_ptr<zdb::Query>> einfuegen;   // per cost table
    // Keys of each cost table taken from its sequence in blocks, each twice the one before (up to
    // 1,024): a month's run writes thousands of rows, one look-up for each would cost more than
    // the rows. What a block leaves unused at the end stays a gap.
    struct Schluessel { qint64 naechster = 0, ende = 0; int block = 16; };
    QHash<QString, Schluessel> schluessel;                   // per cost table
    std::map<int, std::unique_ptr<zdb::Query>> status, zurueck, lesen;   // per year
    QSet<QString> tabellen;                                  // cost tables known to exist
    std::unique_ptr<zdb::Transaction> sperre;               // holds the run's lock row
};

BuchungsLauf::BuchungsLauf(TDM1& dm, TDBPro& pro, TDBZef& zef) : m_dm(dm), m_pro(pro), m_zef(zef), d(new Daten) {}
BuchungsLauf::~BuchungsLauf() = default;

// Counts entries, not time lines: a line with both hours and expenses counts as two.
int BuchungsLauf::AnzahlPositionen() const
{
    int n = 0;
    for (const BuchWoche& w : m_wochen) n += int(w.eintraege.size());
    return n;
}

// First step of a run: resets counters and report, takes the lock, loads the lookups and collects
// each week with status 2, year by year, with its entries and its errors. It writes no booking. If
// another run holds the lock it stops with m_gesperrt set and no weeks, so the later steps find
// nothing to do.
void BuchungsLauf::Ermitteln()
{
    const QDateTime jetzt = m_zef.Jetzt();
    m_datum = jetzt.date();
    // Cleared together with d->fehler, since the two lists belong together by index.
    m_wochen.clear();
    d->fehler.clear();
    m_report = QStringList{"Fehlerreport vom " + ValueKind::dateTimeText(jetzt), "**********************************", " "};
    m_fehler1 = m_fehler2 = m_verbucht = m_wochenVerbucht = 0;
    m_abgebrochen = false;
    // The lock comes before any reading and stays until Verbuchen ends, so no second run can start
    // on the same weeks in between.
    m_gesperrt = !Sperren();
    if (m_gesperrt) {
        m_report << " Die Buchung läuft bereits an einem anderen Arbeitsplatz; es wurde nichts verbucht.";
        return;
    }

    // Rates, releases and employees once, looked up in memory; the positions of the lines come
    // with the lines (a firm has tens of thousands, a month's lines use a few hundred).
    zdb::Query q(m_dm.IB1);
    q.setSql("SELECT STS_ID, STS_ANSATZ FROM STSDATEN WHERE STS_ANSATZ IS NOT NULL");
    for (q.open(); !q.eof(); q.next()) d->sts.insert(q.field(0).toInt(), q.field(1).toDecimal(2));
    q.setSql("SELECT ETS_ID, ETS_ANSATZ FROM ETSDATEN WHERE ETS_ANSATZ IS NOT NULL");
    for (q.open(); !q.eof(); q.next()) d->ets.insert(q.field(0).toInt(), q.field(1).toDecimal(2));
    q.setSql("SELECT ZEP_PPOID FROM ZEPDATEN");
    for (q.open(); !q.eof(); q.next()) d->freigegeben.insert(q.field(0).toInt());
    q.setSql("SELECT MAB_PERNR, MAB_NAME, MAB_STSID FROM MABDATEN WHERE MAB_PERNR IS NOT NULL ORDER BY MAB_ID");
    for (q.open(); !q.eof(); q.next()) {
        const Daten::Mab m{q.field(1).toString(), q.field(2)};
        // Rows come by ascending MAB_ID and the first one stays, so of two employees with the same
        // number the older record counts, in both maps.
        if (!d->mitarbeiter.contains(q.field(0).toString())) d->mitarbeiter.insert(q.field(0).toString(), m);
        if (!d->mitarbeiterNorm.contains(norm(q.field(0).toString()))) d->mitarbeiterNorm.insert(norm(q.field(0).toString()), m);
    }
    q.close();

    // Two-digit table names: a year's tables are those of the year a hundred years before.
    const int bis = jetzt.date().year();
    // At most 100 years are visited, because the two-digit table names repeat after that. With bis
    // 2024 and no start year set the range is 1999 to 2024, as 1925 lies below 1999.
    const int von = std::max(ZefStartJahr > 0 ? ZefStartJahr : 1999, bis - 99);
    for (int jahr = von; jahr <= bis; ++jahr) {
        if (Fortschritt) Fortschritt(0, jahr - von, bis - von + 1);
        const QString zt = TDBZef::ZefTabelle(jahr), pt = TDBZef::ZpoTabelle(jahr);
        if (!m_zef.TabelleExistiert(zt)) continue;
        // The approved weeks of the year through the index on the status: a year without any
        // (nearly all of a firm's history) costs this one look.
        struct Kopf {
            qint64 id;
            QString perNr;
            int kw;
        };
        std::vector<Kopf> koepfe;
        // The order matters beyond this method: Verbuchen forms its blocks from neighbouring weeks
        // of one employee, and BucheBlock takes the first and last week of a block as the range to
        // read.
        q.setSql("SELECT ZEF_ID, ZEF_PERNR, ZEF_KW FROM " + zt + " WHERE ZEF_STATUS = 2 ORDER BY ZEF_PERNR, ZEF_KW");
        for (q.open(); !q.eof(); q.next()) koepfe.push_back({q.field(0).toInt(), q.field(1).toString(), int(q.field(2).toInt())});
        q.close();
        if (koepfe.empty()) continue;
        // Their lines in one go, grouped by week. The week side of the join is written so that
        // the engine starts from the approved weeks (status index) and finds each week's lines
        // by number and week, instead of reading the whole year's lines.
        QHash<QString, std::vector<Zeile>> zeilen;
        if (m_zef.TabelleExistiert(pt)) {
            q.setSql("SELECT P.ZPO_PERNR, P.ZPO_KW, P.ZPO_ID, P.ZPO_PPOID, P.ZPO_BEZEICHNUNG, P.ZPO_AZEIT, "
                     "P.ZPO_TSUMME, P.ZPO_SPSUMME, O.PPO_ID, O.PPO_STSID, O.PPO_ETSID, O.PPO_POS, R.PRO_NUMMER, "
                     "R.PRO_BEZEICHNUNG FROM " + zt + " Z JOIN " + pt + " P "
                     "ON P.ZPO_PERNR = Z.ZEF_PERNR || '' AND P.ZPO_KW = Z.ZEF_KW + 0 "
                     "LEFT JOIN PPODATEN O ON O.PPO_ID = P.ZPO_PPOID LEFT JOIN PRODATEN R ON R.PRO_ID = O.PPO_PROID "
                     "WHERE Z.ZEF_STATUS = 2 ORDER BY P.ZPO_PERNR, P.ZPO_KW, P.ZPO_POS, P.ZPO_ID");
            int n = 0;
            for (q.open(); !q.eof(); q.next()) {
                // A year with many approved weeks: the window stays alive while its lines come.
                if (Fortschritt && ++n % 2048 == 0) Fortschritt(0, jahr - von, bis - von + 1);
                // The line break between number and week keeps keys apart: number "1" with week 12
                // and number "11" with week 2 would otherwise both read "112".
                zeilen[q.field(0).toString() + '\n' + QString::number(q.field(1).toInt())].push_back(
                    {q.field(2).toInt(), q.field(3), q.field(4), q.field(5), zahl(q.field(6)), zahl(q.field(7))});
                // PPO_ID comes from the left join and is null when the line names a position that
                // does not exist. Such a position stays out of the map, which EintraegeAus reads
                // as "not found".
                if (!q.field(8).isNull() && !d->positionen.contains(q.field(8).toInt()))
                    d->positionen.insert(q.field(8).toInt(), Daten::position(q, 9));
            }
            q.close();
        }
        for (size_t i = 0; i < koepfe.size(); ++i) {
            const Kopf& k = koepfe[i];
            if (Fortschritt && i % 512 == 511) Fortschritt(0, jahr - von, bis - von + 1);
            const Daten::Mab* m = d->mab(k.perNr);
            // A week without an employee record is reported and counted but not collected, so it
            // keeps status 2. The jump comes before d->fehler grows, which keeps that list in step
            // with m_wochen.
            if (!m) {
                m_report << " Der Mitarbeiter mit der Personalnummer " + k.perNr +
                                " ist in der Mitarbeiterverwaltung nicht erfasst !!";
                ++m_fehler1;
                continue;
            }
            BuchWoche w;
            w.jahr = jahr;
            w.kw = k.kw;
            w.zefId = k.id;
            w.perNr = k.perNr;
            w.name = m->name;
            // The entries and, for the check step, the lines that cannot be booked.
            static const std::vector<Zeile> keine;
            // An approved week without lines is collected too, with no entries. Booking it only
            // changes its status.
            const auto z = zeilen.constFind(k.perNr + '\n' + QString::number(w.kw));
            d->fehler.emplace_back();
            EintraegeAus(w, z != zeilen.constEnd() ? *z : keine, &d->fehler.back());
            m_wochen.push_back(std::move(w));
        }
    }
    if (Fortschritt) Fortschritt(0, bis - von + 1, bis - von + 1);
}

// Builds the entries of a week from its lines, replacing those it had. It runs twice for a booked
// week: when the weeks are collected and again on the lines reread under the hold. Lines that
// cannot be booked still give entries, marked fehlerhaft, and each adds one block to fehler; with
// a null fehler the check is left out.
void BuchungsLauf::EintraegeAus(BuchWoche& w, const std::vector<Zeile>& zeilen, QStringList* fehler)
{
    w.eintraege.clear();
    const Daten::Mab* m = d->mab(w.perNr);
    const zdb::Value mabSts = m ? m->stsId : zdb::Value();
    for (const Zeile& z : zeilen) {
        // Both amounts have two decimals, so 0.01 is the smallest that passes; zero and negative
        // amounts give no entry.
        const bool stunden = z.stunden > kSchwelle, spesen = z.spesen > kSchwelle;
        if (!stunden && !spesen) continue;
        const Daten::Position* pos = nullptr;
        if (!z.ppoId.isNull()) {
            auto it = d->positionen.constFind(z.ppoId.toInt());
            if (it != d->positionen.constEnd()) pos = &*it;
        }
        // The rates: the position's own, for an internal rate of exactly 1 the employee's, and
        // the internal rate in place of a missing external one. A line without any rate (a
        // vacation line of an employee without a rate) books its hours at rates 1 and 1.
        Decimal satz1 = kEins, satz2 = kEins;
        if (pos) {
            if (auto s = satzVon(d->sts, pos->stsId)) satz1 = *s;
            if (auto s = satzVon(d->ets, pos->etsId)) satz2 = *s;
        }
        // Also reached without a position or without a position rate. Position rate 1.00, employee
        // rate 45.00 and no external rate give 45.00 for both; an external rate of exactly 1.00 is
        // replaced in the same way.
        if (satz1 == kEins)
            if (auto s = satzVon(d->sts, mabSts)) satz1 = *s;
        if (satz2 == kEins) satz2 = satz1;

        // Only a line that has nowhere to go holds its week.
        bool schlecht = false;
        // Anything not reported here must have a released position with a project number, because
        // BucheBlock uses both without asking again.
        if (fehler) {
            QString grund;
            if (z.ppoId.isNull() || !d->freigegeben.contains(z.ppoId.toInt()))
                grund = "Die Position ist nicht zur Zeiterfassung freigegeben.";
            else if (!pos || !pos->proNr)
                grund = "Das Projekt der Position wurde nicht gefunden.";
            if (!grund.isEmpty()) {
                *fehler << Fehlerblock(w, z, grund);
                schlecht = true;
            }
        }

        BuchEintrag e;
        e.perNr = w.perNr;
        e.jahr = w.jahr;
        e.kw = w.kw;
        e.zpoId = z.id;
        e.text = z.text;
        e.ppoId = z.ppoId;
        // ZPO_AZEIT is read as hundredths: 150 becomes the factor 1.50, and null counts as 100,
        // which is 1.00.
        e.faktor = Decimal(z.azeit.isNull() ? 100 : z.azeit.toInt(), 2);
        e.datum = m_datum;
        e.fehlerhaft = schlecht;
        // A line with 8.00 hours and 12.50 expenses leaves here as two entries, 8.00 with art 0 at
        // the rates found and 12.50 with art 1 at rate 1.00. Both carry the same zpoId.
        if (stunden) {
            e.menge = z.stunden.rescaled(2);
            e.satz1 = satz1;
            e.satz2 = satz2;
            e.art = 0;
            w.eintraege.push_back(e);
        }
        if (spesen) {
            e.menge = z.spesen.rescaled(2);
            e.satz1 = e.satz2 = kEins;
            e.art = 1;
            w.eintraege.push_back(e);
        }
    }
}

// One report text for one line, with its line breaks inside. Because it is a single list element,
// the size of an error list equals the number of lines that cannot be booked, which is what
// m_fehler2 adds up.
QString BuchungsLauf::Fehlerblock(const BuchWoche& w, const Zeile& z, const QString& grund) const
{
    QStringList b{"Folgende Position konnte nicht verbucht werden:",
                  " - Mitarbeiter : " + (w.name.isEmpty() ? QString("*unbekannt") : w.name),
                  " - Jahr        : " + QString::number(w.jahr), " - Woche       : " + QString::number(w.kw)};
    const Daten::Position* pos = nullptr;
    if (!z.ppoId.isNull()) {
        auto it = d->positionen.constFind(z.ppoId.toInt());
        if (it != d->positionen.constEnd()) pos = &*it;
    }
    if (pos && pos->proNr) {
        b << " - Projekt     : " + QString::number(*pos->proNr) + " " + pos->proBez;
        b << " - Position    : " + pos->pos;
    } else {
        b << " - Projekt     : *unbekannt" << " - Position    : *unbekannt";
    }
    b << " - Grund       : " + grund;
    b << " - Die Woche bleibt \"Geprüft\" und wird nicht verbucht.";
    b << " ";
    return b.join('\n');
}

// Makes sure that a cost table exists, and for a project table its indexes too. The name is
// remembered in d->tabellen, so BucheBlock can call this for each row at no cost after the first
// time.
void BuchungsLauf::KostenTabelleBereit(const QString& tabelle, const QString& px)
{
    if (d->tabellen.contains(tabelle)) return;
    // One indexed look-up per table; only a missing one is created.
    if (!m_zef.TabelleExistiert(tabelle)) {
        // The check functions take the bare number or year, cut out of the table name: for a
        // project table all but the first character and the last six, for a year table the four
        // digits after the first character.
        if (px == "PKO") m_pro.CheckProKosten(tabelle.mid(1, tabelle.size() - 7));
        else m_pro.CheckJahrKosten(tabelle.mid(1, 4));
    }
    if (px == "PKO") m_pro.KostenIndizesSichern(tabelle);
    d->tabellen.insert(tabelle);
}

// Prepares the cost tables of all collected entries ahead of Verbuchen, so that booking creates
// one only for a line that has moved to another project in the meantime.
void BuchungsLauf::Projekttabellen()
{
    m_proNummern.clear();
    QList<int> jahre;
    for (const BuchWoche& w : m_wochen)
        for (const BuchEintrag& e : w.eintraege) {
            // The year is noted before the position is looked at: an entry without a position
            // still brings in its year table, but no project table.
            if (!jahre.contains(e.jahr)) jahre << e.jahr;
            if (e.ppoId.isNull()) continue;
            auto it = d->positionen.constFind(e.ppoId.toInt());
            if (it != d->positionen.constEnd() && it->proNr && !m_proNummern.contains(*it->proNr))
                m_proNummern << *it->proNr;
        }
    int i = 0;
    for (qint64 nr : m_proNummern) {
        KostenTabelleBereit(TDBPro::ProKostenTabelle(QString::number(nr)), "PKO");
        if (Fortschritt) Fortschritt(1, ++i, int(m_proNummern.size()));
    }
    for (int jahr : jahre) KostenTabelleBereit(TDBPro::JahrKostenTabelle(QString::number(jahr)), "JKO");
    // Reports the step as complete even if there was no project and the loop above never ran.
    if (Fortschritt) Fortschritt(1, int(m_proNummern.size()), int(m_proNummern.size()));
}

// Turns the errors found while collecting into the week's mark, the counter and the report. A
// marked week is passed over by BucheBlock and keeps status 2. The index pairs m_wochen with
// d->fehler, so neither list may change between Ermitteln and this step.
void BuchungsLauf::Pruefen()
{
    const int n = int(m_wochen.size());
    for (int i = 0; i < n; ++i) {
        BuchWoche& w = m_wochen[size_t(i)];
        const QStringList& fehler = d->fehler[size_t(i)];
        if (!fehler.isEmpty()) {
            w.fehlerhaft = true;
            m_fehler2 += int(fehler.size());
            m_report << fehler;
        }
        // Progress comes with the first week, every fiftieth after it and the last, not with each
        // one.
        if (Fortschritt && (i % 50 == 0 || i == n - 1)) Fortschritt(2, i + 1, n);
    }
}

// False means another run holds the row. A run that already has the lock gets true at once, so
// Ermitteln may be called again before booking.
bool BuchungsLauf::Sperren()
{
    if (d->sperre) return true;
    // A run holds its row of BULDATEN until it ends: two runs at once would take the same keys
    // of the cost tables.
    auto tr = std::make_unique<zdb::Transaction>(m_dm.DBProf);
    try {
        RunHold::take(*tr, RunHold::BookingRun, QDateTime::currentDateTime());
    } catch (const zdb::Error& f) {
        // Only a conflict or a key violation means "taken by another run"; any other database
        // error is passed on.
        if (!f.isConflict() && !f.isKeyViolation()) throw;
        return false;
    }
    d->sperre = std::move(tr);
    return true;
}

// Books the collected weeks block by block, each block in its own unit. A failed block ends the
// run, while the blocks before it stay booked.
void BuchungsLauf::Verbuchen()
{
    // Releases the lock on every way out, also when an exception leaves the method. A further run
    // has to start with Ermitteln to take it again.
    struct Freigabe {
        std::unique_ptr<zdb::Transaction>& sperre;
        ~Freigabe() { sperre.reset(); }
    } freigabe{d->sperre};
    const size_t n = m_wochen.size();
    for (size_t von = 0; von < n;) {
        // The weeks of one employee and year lie together (collected by number and week).
        size_t bis = von + 1;
        while (bis < n && m_wochen[bis].jahr == m_wochen[von].jahr && m_wochen[bis].perNr == m_wochen[von].perNr) ++bis;
        // The count in the message starts at the failed block, whose own weeks were not booked
        // either: with 40 weeks and a failure in the block starting at index 12, 28 weeks remain.
        if (!BucheBlock(von, bis)) {
            m_abgebrochen = true;
            m_report << " Die Buchung wurde wegen eines Fehlers abgebrochen; " + QString::number(n - von) +
                            " Wochen bleiben \"Geprüft\" und werden beim nächsten Lauf verbucht.";
            break;
        }
        von = bis;
        if (Fortschritt) Fortschritt(3, int(von), int(n));
    }
}

// Books the weeks von to bis - 1, all of one employee and one year, as a single unit: hold the
// weeks, reread their lines, write the cost rows. Results are gathered in erg, and the counters,
// report and gebucht marks change only after the unit is saved. False means that nothing of the
// block was booked.
bool BuchungsLauf::BucheBlock(size_t von, size_t bis)
{
    const int jahr = m_wochen[von].jahr;
    const QString perNr = m_wochen[von].perNr;
    const QString zt = TDBZef::ZefTabelle(jahr), pt = TDBZef::ZpoTabelle(jahr);
    const QString jt = TDBPro::JahrKostenTabelle(QString::number(jahr));
    // Statements are prepared once per year and reused by later blocks; only the bound values
    // change.
    auto& status = d->status[jahr];
    if (!status) status = std::make_unique<zdb::Query>(m_dm.IB1, "UPDATE " + zt + " SET ZEF_STATUS = 3 WHERE ZEF_ID = ? AND ZEF_STATUS = 2");
    auto& zurueck = d->zurueck[jahr];
    if (!zurueck) zurueck = std::make_unique<zdb::Query>(m_dm.IB1, "UPDATE " + zt + " SET ZEF_STATUS = 2 WHERE ZEF_ID = ? AND ZEF_STATUS = 3");
    auto& lesen = d->lesen[jahr];
    if (!lesen && m_zef.TabelleExistiert(pt))
        lesen = std::make_unique<zdb::Query>(m_dm.IB1, "SELECT ZPO_KW, ZPO_ID, ZPO_PPOID, ZPO_BEZEICHNUNG, ZPO_AZEIT, ZPO_TSUMME, "
                                                      "ZPO_SPSUMME FROM " + pt + " WHERE ZPO_PERNR = ? AND ZPO_KW BETWEEN ? AND ? "
                                                      "ORDER BY ZPO_KW, ZPO_POS, ZPO_ID");

    // Writes one entry as one row. Project and year tables have the same columns apart from their
    // prefix, so px is all that tells the two statements apart.
    auto einfuegen = [&](const QString& tabelle, const QString& px, const BuchEintrag& e) {
        // A line moved to a project whose table the run has not seen yet.
        KostenTabelleBereit(tabelle, px);
        auto& ins = d->einfuegen[tabelle];
        if (!ins)
            ins = std::make_unique<zdb::Query>(
                m_dm.IB1, QString("INSERT INTO " + tabelle + " (%1_ID, %1_PERNR, %1_JAHR, %1_KW, %1_ZPOID, %1_BEZEICHNUNG, "
                                  "%1_PPOID, %1_AZEIT, %1_STD, %1_STDSATZ1, %1_STDSATZ2, %1_SPESEN, %1_KOSTEN, %1_BUCHDAT) "
                                  "VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?)").arg(px));
        auto& k = d->schluessel[tabelle];
        // If NextId returns 501 for the first block of 16, the keys 501 to 516 are used and the
        // next call asks for 32. The block is counted up only after the insert has gone through.
        if (k.naechster >= k.ende) {
            k.naechster = m_dm.NextId(tabelle, px + "_ID", k.block);
            k.ende = k.naechster + k.block;
            k.block = std::min(2 * k.block, 1024);
        }
        ins->bind(0, k.naechster).bind(1, e.perNr).bind(2, e.jahr).bind(3, e.kw).bind(4, e.zpoId).bind(5, e.text);
        ins->bind(6, e.ppoId).bind(7, e.faktor).bind(8, e.menge).bind(9, e.satz1).bind(10, e.satz2);
        // The expenses column receives art, 1 for expenses and 0 for hours; the amount itself
        // stands in the quantity and cost columns.
        ins->bind(11, e.art).bind(12, e.kosten()).bind(13, e.datum);
        ins->exec();
        ++k.naechster;
    };

    // What became of each week of the block; applied once the unit is committed.
    struct Ergebnis {
        bool geaendert = false, gebucht = false;
        QStringList fehler;
    };
    std::vector<Ergebnis> erg;
    const auto r = m_dm.RunSave([&] {
        // Set up inside the unit, so each pass through it starts with empty results.
        erg.assign(bis - von, Ergebnis{});
        // The weeks first: status 3 while still 2 holds each against every other writer until
        // the unit ends; a week changed or being changed elsewhere is left alone.
        std::vector<size_t> gehalten;
        for (size_t i = von; i < bis; ++i) {
            BuchWoche& w = m_wochen[i];
            if (w.fehlerhaft) continue;
            status->bind(0, w.zefId);
            try {
                status->exec();
            } catch (const zdb::Error& f) {
                if (!f.isConflict()) throw;
                erg[i - von].geaendert = true;
                continue;
            }
            // No exception, but the week no longer has status 2: it was changed after Ermitteln
            // had read it.
            if (status->rowsAffected() != 1) {
                erg[i - von].geaendert = true;
                continue;
            }
            gehalten.push_back(i);
        }
        // Nothing to write, yet weeks noted as changed elsewhere still get their report line after
        // the unit.
        if (gehalten.empty()) return;
        // Then their lines as they are now, under the weeks' hold, in one read.
        QHash<int, std::vector<Zeile>> zeilen;
        if (lesen) {
            // The held weeks are in ascending order, so first and last give the range. With weeks
            // 5 and 8 held, the lines of 6 and 7 are read too but not used, because the loop below
            // only looks up held weeks.
            lesen->bind(0, perNr).bind(1, m_wochen[gehalten.front()].kw).bind(2, m_wochen[gehalten.back()].kw);
            // A set, so that several lines on the same new position cost one query.
            QSet<qint64> neu;
            for (lesen->open(); !lesen->eof(); lesen->next()) {
                zeilen[int(lesen->field(0).toInt())].push_back({lesen->field(1).toInt(), lesen->field(2), lesen->field(3),
                                                                lesen->field(4), zahl(lesen->field(5)), zahl(lesen->field(6))});
                if (!lesen->field(2).isNull() && !d->positionen.contains(lesen->field(2).toInt())) neu << lesen->field(2).toInt();
            }
            lesen->close();
            // A line moved to another position since the weeks were collected.
            for (qint64 id : neu) {
                zdb::Query p(m_dm.IB1, "SELECT O.PPO_STSID, O.PPO_ETSID, O.PPO_POS, R.PRO_NUMMER, R.PRO_BEZEICHNUNG "
                                       "FROM PPODATEN O LEFT JOIN PRODATEN R ON R.PRO_ID = O.PPO_PROID WHERE O.PPO_ID = ?");
                p.bind(0, id);
                if (p.open()) d->positionen.insert(id, Daten::position(p, 0));
            }
        }
        // A local count, since m_wochenVerbucht may only grow once the unit is saved.
        int gebucht = m_wochenVerbucht;
        for (size_t i : gehalten) {
            BuchWoche& w = m_wochen[i];
            Ergebnis& x = erg[i - von];
            static const std::vector<Zeile> keine;
            const auto z = zeilen.constFind(w.kw);
            // The entries from Ermitteln are replaced by those of the lines just read; what is
            // written, and later logged, is this second set.
            EintraegeAus(w, z != zeilen.constEnd() ? *z : keine, &x.fehler);
            if (!x.fehler.isEmpty()) {
                // A line that cannot be booked: the week goes back to 2 with nothing written.
                zurueck->bind(0, w.zefId);
                zurueck->exec();
                // The status went to 3 above only to hold the week; going back to 2 leaves it
                // approved for the next run while the other weeks of the block are booked.
                continue;
            }
            for (const BuchEintrag& e : w.eintraege) {
                // Position and project number can be used unchecked: a line lacking either has put
                // an error into x.fehler, and the week has not come this far.
                const auto pos = d->positionen.constFind(e.ppoId.toInt());
                einfuegen(TDBPro::ProKostenTabelle(QString::number(*pos->proNr)), "PKO", e);
                einfuegen(jt, "JKO", e);
            }
            // Called while the unit is still open, after the week's rows are written, with the
            // number of weeks booked before this one.
            if (VorWochenAbschluss) VorWochenAbschluss(gebucht);
            x.gebucht = true;
            ++gebucht;
        }
    });
    if (r != TDM1::SaveResult::Saved) return false;

    // A week that Pruefen had already marked has an empty result here and falls through all three
    // branches, so its errors are not counted a second time.
    for (size_t i = von; i < bis; ++i) {
        BuchWoche& w = m_wochen[i];
        const Ergebnis& x = erg[i - von];
        if (!x.fehler.isEmpty()) {
            w.fehlerhaft = true;
            m_fehler2 += int(x.fehler.size());
            m_report << x.fehler;
        } else if (x.geaendert) {
            m_report << " Die Woche " + QString::number(w.kw) + "/" + QString::number(w.jahr) + " von " + w.name +
                            " wurde zwischenzeitlich an einem anderen Arbeitsplatz geändert und nicht verbucht." << " ";
            ++m_fehler2;
        } else if (x.gebucht) {
            w.gebucht = true;
            for (BuchEintrag& e : w.eintraege) e.gebucht = true;
            // Counts entries, although each of them has given two rows, one in the project table
            // and one in the year table.
            m_verbucht += int(w.eintraege.size());
            ++m_wochenVerbucht;
        }
    }
    return true;
}

// Underscores separate the parts of date and time, as a colon cannot stand in a Windows file name.
// 5 March 2024, 14:07:09 gives "Buchung vom 05_03_2024 14_07_09".
QString BuchungsLauf::Dateiname(const QDateTime& jetzt)
{
    return "Buchung vom " + jetzt.toString("dd_MM_yyyy hh_mm_ss");
}

// Writes the entries to a .Log and the report to an .Err file of the same base name. The two are
// independent: if one fails the other is still written, and only the path of a written file is
// kept. True needs both.
bool BuchungsLauf::DateienSchreiben(const QString& ordner, const QDateTime& jetzt)
{
    m_logDatei.clear();
    m_errDatei.clear();
    if (!QDir().mkpath(ordner)) return false;
    const QString basis = QDir(ordner).filePath(Dateiname(jetzt));
    auto schreibe = [](const QString& name, const QStringList& zeilen) {
        // QSaveFile puts the file in place only on commit, so a failed write leaves no half file
        // under the final name.
        QSaveFile f(name);
        if (!f.open(QIODevice::WriteOnly | QIODevice::Text)) return false;
        QTextStream s(&f);
        for (const QString& z : zeilen) s << z << '\n';
        // The stream has a buffer of its own, which must reach the file before the commit.
        s.flush();
        return f.commit();
    };
    QStringList log;
    // Entries of all collected weeks are logged, whether their week was booked or not.
    for (const BuchWoche& w : m_wochen)
        for (const BuchEintrag& e : w.eintraege) log << e.logZeile();
    const bool logOk = schreibe(basis + ".Log", log);
    if (logOk) m_logDatei = basis + ".Log";
    // An error block is one list element with line breaks inside; joining and splitting again
    // gives schreibe one element per line.
    const bool errOk = schreibe(basis + ".Err", m_report.join('\n').split('\n'));
    if (errOk) m_errDatei = basis + ".Err";
    return logOk && errOk;
}
