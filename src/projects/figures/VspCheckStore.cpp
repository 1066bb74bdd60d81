#include "projects/figures/VspCheckStore.h"
#include "core/data/DM1.h"
#include "core/data/DmProDb.h"
#include "platform/db/Database.h"
#include <QtCore/QElapsedTimer>
#include <QtCore/QHash>
#include <QtCore/QStringList>
#include <QtCore/QSet>
#include <QtCore/QThread>
#include <algorithm>
#include <vector>

namespace {

Decimal dezimal(const zdb::Value& v) { return v.isNull() ? Decimal(0, 2) : v.toDecimal(2); }

// Open (status not 5) and not billed by effort (mode not 5); a project without a mode or status
// is neither.
const char* const kOffenFestpreis = "P.PRO_ZAMID IS DISTINCT FROM 5 AND P.PRO_PSTID IS DISTINCT FROM 5";

const char* const kOhneZeile =
    "NOT EXISTS (SELECT 1 FROM VSPDATEN V WHERE V.VSP_PROID = P.PRO_ID AND V.VSP_DATUM BETWEEN ? AND ?)";

} // namespace

VspCheckStore::VspCheckStore(zdb::Transaction& tr) : m_tr(tr) {}

VspCheckStore::~VspCheckStore() = default;

QDate VspCheckStore::MonatsAnfang(const QDate& heute) { return QDate(heute.year(), heute.month(), 1).addMonths(-1); }

QDate VspCheckStore::MonatsEnde(const QDate& heute) { return QDate(heute.year(), heute.month(), 1).addDays(-1); }

bool VspCheckStore::DatenVorhanden(const QDate& heute)
{
    // At most one project: counting stops at the second.
    if (zdb::selectValue(m_tr, "SELECT COUNT(*) FROM (SELECT FIRST 2 PRO_ID FROM PRODATEN)").toInt() <= 1) return true;
    const zdb::Value fehlt = zdb::selectValue(
        m_tr, QString("SELECT FIRST 1 P.PRO_ID FROM PRODATEN P WHERE ") + kOffenFestpreis + " AND " + kOhneZeile,
        {MonatsAnfang(heute), MonatsEnde(heute)});
    return fehlt.isNull();
}

VspCheckStore::Stand VspCheckStore::StandVon(int ProId, const QDate& von, const QDate& bis)
{
    if (!m_stand)
        m_stand = std::make_unique<zdb::Query>(
            m_tr, "SELECT (SELECT COUNT(*) FROM PRODATEN WHERE PRO_ID = ?), "
                  "(SELECT COUNT(*) FROM VSPDATEN WHERE VSP_PROID = ? AND VSP_DATUM BETWEEN ? AND ?) FROM RDB$DATABASE");
    zdb::Query& q = *m_stand;
    q.bind(0, ProId).bind(1, ProId).bind(2, von).bind(3, bis);
    q.open();
    const Stand stand{q.field(0).toInt() > 0, q.field(1).toInt() > 0};
    q.close();
    return stand;
}

Decimal VspCheckStore::GebuchteKosten(zdb::Transaction& tr, const zdb::Value& ProNr)
{
    if (ProNr.isNull()) return Decimal(0, 2);
    const QString nr = ProNr.toString();
    const QString tabelle = TDBPro::ProKostenTabelle(nr);
    if (!m_tabellen.contains(tabelle) && !zdb::relationExists(tr, tabelle)) {
        TDBPro::ErstelleKostenTabelle(tr, tabelle, "PKO");
        m_gemacht.insert(tabelle);
    }
    m_tabellen.insert(tabelle);
    return dezimal(zdb::selectValue(tr, "SELECT SUM(PKO_KOSTEN) FROM " + tabelle));
}

QHash<QString, Decimal> VspCheckStore::SummenDerKostenTabellen(zdb::Transaction& tr, const std::vector<QString>& nummern)
{
    // One statement for the tables of a few projects: each table is read once, and the engine's
    // work of preparing a statement, which here outweighs the reading, is done once for them.
    QHash<QString, Decimal> summen;
    QStringList teile;
    std::vector<QString> gelesen;
    for (const QString& nr : nummern) {
        QString t;
        try {
            t = TDBPro::ProKostenTabelle(nr);
        } catch (const zdb::Error&) {
            continue;   // read on its own, where the run stops at its project
        }
        if (!m_tabellen.contains(t)) continue;
        teile << "(SELECT SUM(PKO_KOSTEN) FROM " + t + ")";
        gelesen.push_back(nr);
    }
    if (gelesen.empty()) return summen;
    try {
        zdb::Query q(tr, "SELECT " + teile.join(", ") + " FROM RDB$DATABASE");
        q.open();
        for (size_t j = 0; j < gelesen.size(); ++j) summen.insert(gelesen[j], dezimal(q.field(int(j))));
        q.close();
    } catch (const zdb::Error&) {
        // A table gone meanwhile: each project is read on its own, at its turn.
        summen.clear();
    }
    return summen;
}

void VspCheckStore::LeseKostenTabellen()
{
    // The tables the database holds, in one look, instead of one look per project.
    m_tabellen = TDBPro::TabellenNamen(m_tr);
    m_domaenen = TDBPro::KostenDomaenenDa(m_tr);
}

QSet<QString> VspCheckStore::ErstelleFehlendeKostenTabellen(const std::vector<QString>& nummern)
{
    // The missing tables of a few projects in one transaction: one commit for them all instead of
    // one per project. A transaction that fails (another workstation made one of its tables at
    // the same moment) is undone, and its tables are made one by one at their project.
    std::vector<QString> fehlen;
    for (const QString& nr : nummern) {
        QString t;
        try {
            t = TDBPro::ProKostenTabelle(nr);
        } catch (const zdb::Error&) {
            continue;   // a number that names no table: the run stops at its project, as before
        }
        if (!m_tabellen.contains(t) && std::find(fehlen.begin(), fehlen.end(), t) == fehlen.end()) fehlen.push_back(t);
    }
    QSet<QString> gemacht;
    if (fehlen.empty()) return gemacht;
    zdb::Transaction tr(m_tr.database());
    try {
        for (const QString& t : fehlen)
            for (const QString& sql : TDBPro::KostenTabelleDdl(t, "PKO", m_domaenen)) zdb::execute(tr, sql);
        tr.commit();
        for (const QString& t : fehlen) {
            gemacht.insert(t);
            m_tabellen.insert(t);
        }
    } catch (const zdb::Error&) {
        try { tr.rollback(); } catch (const zdb::Error&) {}
    }
    return gemacht;
}

void VspCheckStore::EntferneLeereTabelle(const QString& tabelle)
{
    // Made by this run for a project that another workstation deleted meanwhile: it goes again,
    // so that the project's number can be given anew. A row booked into it meanwhile keeps it.
    zdb::Transaction tr(m_tr.database());
    try {
        if (zdb::selectValue(tr, "SELECT 1 FROM RDB$DATABASE WHERE EXISTS (SELECT 1 FROM " + tabelle + ")").isNull())
            zdb::execute(tr, "DROP TABLE " + tabelle);
        tr.commit();
    } catch (const zdb::Error&) {
        try { tr.rollback(); } catch (const zdb::Error&) {}
    }
}

std::vector<VspCheckStore::Projekt> VspCheckStore::OhneMonatswert(const QDate& von, const QDate& bis)
{
    std::vector<Projekt> projekte;
    zdb::Query q(m_tr, QString("SELECT P.PRO_ID, P.PRO_NUMMER, P.PRO_BEZEICHNUNG FROM PRODATEN P WHERE ") +
                           kOffenFestpreis + " AND " + kOhneZeile + " ORDER BY P.PRO_ID");
    q.bind(0, von).bind(1, bis);
    for (q.open(); !q.eof(); q.next()) projekte.push_back({int(q.field(0).toInt()), q.field(1), q.field(2).toString()});
    return projekte;
}

QHash<int, Decimal> VspCheckStore::SummeJeProjekt(const char* sql)
{
    QHash<int, Decimal> summen;
    zdb::Query q(m_tr, sql);
    for (q.open(); !q.eof(); q.next()) summen.insert(int(q.field(0).toInt()), dezimal(q.field(1)));
    return summen;
}

VspCheckStore::Eintrag VspCheckStore::TrageEin(zdb::Query& einfuegen, int schluessel, int ProId, const Decimal& kosten,
                                               const QDate& von, const QDate& bis,
                                               const std::function<void()>& festschreiben)
{
    QElapsedTimer warten;
    // The time waited counts against the run's whole wait, however this project ends.
    const auto gewartet = [&](Eintrag e) {
        if (warten.isValid()) m_gewartetMs += warten.elapsed();
        return e;
    };
    for (;;) {
        try {
            // One statement: it is written whole or not at all.
            einfuegen.bind(0, schluessel).bind(1, ProId).bind(2, kosten.rescaled(2)).bind(3, bis);
            einfuegen.exec();
            return gewartet(Eintrag::Geschrieben);
        } catch (const zdb::Error& e) {
            if (!e.isKeyViolation() && !e.isConflict() && !e.isForeignKeyViolation()) throw;
            // The project's row came from another workstation (recorded once, as it should be),
            // or the project is gone: nothing to record.
            const Stand danach = StandVon(ProId, von, bis);
            if (!danach.da) return gewartet(Eintrag::Weg);
            if (!danach.offen()) return gewartet(Eintrag::Erfasst);
            if (e.isForeignKeyViolation()) throw;
            // Another workstation still holds its row of the project uncommitted. Ours are
            // committed first, so that it never waits for us while we wait for it; then again
            // with the same key, which is this run's own, until it commits.
            // A workstation whose network dropped keeps its transaction open until the server
            // notices: after the run's wait its projects are left for the next start, and the
            // others are recorded.
            festschreiben();
            if (!warten.isValid()) warten.start();
            if (m_gewartetMs + warten.elapsed() >= WartenHoechstMs) return gewartet(Eintrag::Gehalten);
            QThread::msleep(20);
        }
    }
}

void VspCheckStore::ErstelleMonatswerte(const QDate& heute, const std::function<void(const QString&)>& Fortschritt)
{
    const QDate von = MonatsAnfang(heute), bis = MonatsEnde(heute);
    NichtErfasst.clear();
    m_gewartetMs = 0;
    const std::vector<Projekt> projekte = OhneMonatswert(von, bis);
    // One key for each project, taken as one block: a project left out leaves a gap, no harm.
    int schluessel = projekte.empty() ? 0 : TDM1::NextId(m_tr, "VSPDATEN", "VSP_ID", int(projekte.size()));
    // Missing cost tables are made twenty projects ahead, twenty to a commit: the engine's work
    // at the commit of new tables grows faster than their number, so neither one commit per
    // project nor one for all; and the status line keeps moving meanwhile.
    constexpr size_t kJeCommit = 20;
    m_gemacht.clear();
    LeseKostenTabellen();
    // The cost tables are summed in a transaction of their own: a table that a transaction has
    // read cannot be dropped before that transaction ends, and the main one is only ever
    // committed with retaining. The tables of projects gone meanwhile go when it ends.
    zdb::Transaction lesen(m_tr.database());
    std::vector<QString> wegDamit;
    const auto aufraeumen = [&] {
        if (wegDamit.empty()) return;
        lesen.commit();
        for (const QString& t : wegDamit) EntferneLeereTabelle(t);
        wegDamit.clear();
    };
    const auto weg = [&](const Projekt& p) {
        if (m_gemacht.isEmpty() || p.nummer.isNull()) return;
        try {
            const QString t = TDBPro::ProKostenTabelle(p.nummer.toString());
            if (m_gemacht.contains(t)) wegDamit.push_back(t);
        } catch (const zdb::Error&) {
        }
    };
    // The booked cost of the projects at work, read for a few projects at a time; a project
    // whose table was not read with them is read on its own.
    QHash<QString, Decimal> gebucht;
    const auto gebuchteKosten = [&](const zdb::Value& nummer) {
        if (!nummer.isNull()) {
            const auto it = gebucht.constFind(nummer.toString());
            if (it != gebucht.constEnd()) return *it;
        }
        return GebuchteKosten(lesen, nummer);
    };

    // The planned services not done and the external costs of every project, each summed in one
    // pass instead of one question per project.
    QHash<int, Decimal> geplant, extern_;
    if (!projekte.empty()) {
        geplant = SummeJeProjekt(
            "SELECT DLK_PROID, SUM(DLK_BETRAG) FROM DLKDATEN WHERE DLK_DSTID IS DISTINCT FROM 3 GROUP BY DLK_PROID");
        extern_ = SummeJeProjekt("SELECT HWK_PROID, SUM(HWK_BETRAG) FROM HWKDATEN GROUP BY HWK_PROID");
    }

    // The rows are committed twenty at a time: a commit per row costs the run more than its
    // reads. At least every fifth of a second too, so that another workstation that meets one of
    // them uncommitted (starting at the same moment, or deleting a project) waits no longer.
    int offen = 0;
    QElapsedTimer seitCommit;
    seitCommit.start();
    const std::function<void()> festschreiben = [&] {
        if (offen > 0) m_tr.commitRetaining();
        offen = 0;
        seitCommit.restart();
    };

    zdb::Query einfuegen(m_tr, "INSERT INTO VSPDATEN (VSP_ID, VSP_PROID, VSP_KOSTEN, VSP_DATUM) VALUES (?, ?, ?, ?)");
    try {
        for (size_t i = 0; i < projekte.size(); ++i) {
            const Projekt& p = projekte[i];
            if (i % kJeCommit == 0) {
                aufraeumen();
                std::vector<QString> nummern;
                for (size_t j = i; j < std::min(projekte.size(), i + kJeCommit); ++j)
                    if (!projekte[j].nummer.isNull()) nummern.push_back(projekte[j].nummer.toString());
                m_gemacht.unite(ErstelleFehlendeKostenTabellen(nummern));
                gebucht = SummenDerKostenTabellen(lesen, nummern);
            }
            if (Fortschritt) Fortschritt("Projekt " + p.nummer.toString() + " " + p.bezeichnung + " wir bearbeitet ...");
            const Decimal kosten =
                extern_.value(p.id, Decimal(0, 2)) + geplant.value(p.id, Decimal(0, 2)) + gebuchteKosten(p.nummer);
            if (VorEinfuegen) VorEinfuegen(p.id);
            switch (TrageEin(einfuegen, schluessel, p.id, kosten, von, bis, festschreiben)) {
            case Eintrag::Geschrieben:
                ++schluessel;
                ++offen;
                break;
            case Eintrag::Weg: weg(p); break;
            case Eintrag::Erfasst: break;
            case Eintrag::Gehalten: NichtErfasst << (p.nummer.toString() + " " + p.bezeichnung).trimmed(); break;
            }
            if (offen >= int(kJeCommit) || seitCommit.elapsed() >= 200) festschreiben();
        }
        festschreiben();
        aufraeumen();
    } catch (...) {
        // The rows recorded before the failure stay.
        try {
            festschreiben();
            aufraeumen();
        } catch (const zdb::Error&) {
        }
        throw;
    }
}
