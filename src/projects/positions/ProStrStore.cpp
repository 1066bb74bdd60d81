/*
 * Runs the position queries and writes on the transaction handed to the constructor. Reading
 * methods turn rows into small structs or into hashes from position key to amount, while RichteEin
 * equips a dataset that then loads and saves the positions itself. NummerVergeben compares that
 * dataset with the stored rows, so it has to run before the dataset is saved. SichereKontDaten
 * works from the stored positions, so it has to run after their changes are written.
 * LoeschePosition repeats the test of PositionBelegt inside its own savepoint before it deletes.
 */
#include "projects/positions/ProStrStore.h"
#include "core/data/DM1.h"
#include "core/data/DmProDb.h"
#include "core/data/DmZefDb.h"
#include <QtCore/QSet>
#include "platform/db/DataSet.h"
#include "platform/db/Database.h"
#include "platform/db/Savepoint.h"
#include <algorithm>

namespace {

// Expects key, name and rate in this column order. The rate stays text because it is used for
// display, and SatzText only adds the unit to it.
std::vector<ProStrStore::Satz> saetze(zdb::Transaction& tr, const QString& sql)
{
    std::vector<ProStrStore::Satz> r;
    zdb::Query q(tr, sql);
    for (q.open(); !q.eof(); q.next()) r.push_back({int(q.field(0).toInt()), q.field(1).toString(), q.field(2).toString()});
    return r;
}

QHash<int, Decimal> summen(zdb::Transaction& tr, const QString& sql, const std::vector<zdb::Value>& p)
{
    QHash<int, Decimal> r;
    zdb::Query q(tr, sql);
    q.bind(p);
    // A row without a position key is left out, since it would otherwise be counted under key 0.
    // Amounts are taken with two decimals, and a position without any row is missing from the hash
    // rather than present with zero.
    for (q.open(); !q.eof(); q.next())
        if (!q.field(0).isNull()) r.insert(int(q.field(0).toInt()), q.field(1).toDecimal(2));
    return r;
}

}

ProStrStore::ProStrStore(zdb::Transaction& tr) : m_tr(tr) {}

ProStrStore::Projekt ProStrStore::LeseProjekt(int proId)
{
    Projekt p;
    zdb::Query q(m_tr, "SELECT PRO_ZAMID, PRO_PRSID, PRO_PSTID FROM PRODATEN WHERE PRO_ID = ?");
    q.bind(0, proId);
    // Without a matching row the defaults go back with da still false, which tells a missing
    // project from one whose three fields are empty.
    if (!q.open()) return p;
    p.da = true;
    p.zamId = int(q.field(0).toInt());
    p.prsId = int(q.field(1).toInt());
    p.pstId = int(q.field(2).toInt());
    return p;
}

std::vector<ProStrStore::Satz> ProStrStore::Stundensaetze()
{
    return saetze(m_tr, "SELECT STS_ID, STS_NAME, STS_ANSATZ FROM STSDATEN ORDER BY STS_NAME NULLS LAST, STS_ID");
}

std::vector<ProStrStore::Satz> ProStrStore::Verrechnungssaetze()
{
    return saetze(m_tr, "SELECT ETS_ID, ETS_NAME, ETS_ANSATZ FROM ETSDATEN ORDER BY ETS_NAME NULLS LAST, ETS_ID");
}

QString ProStrStore::SatzText(const QString& ansatz, const QString& waehrung) { return ansatz + " " + waehrung + "/Std."; }

QHash<int, Decimal> ProStrStore::GebuchteStunden(int proNr)
{
    // The project number becomes part of a table name, which cannot be a bound parameter. A number
    // of zero or below has no table to ask, and a table that does not exist yet would make the
    // query fail, so both give an empty hash.
    if (proNr <= 0) return {};
    const QString tabelle = TDBPro::ProKostenTabelle(QString::number(proNr));
    if (!zdb::relationExists(m_tr, tabelle)) return {};
    return summen(m_tr, "SELECT PKO_PPOID, SUM(PKO_STD) FROM " + tabelle + " GROUP BY PKO_PPOID", {});
}

QHash<int, Decimal> ProStrStore::ExterneKosten(int proId)
{
    // The join drops costs whose position key matches no row in PPODATEN, so the hash holds keys
    // of existing positions only.
    return summen(m_tr,
                  "SELECT H.HWK_PPOID, SUM(H.HWK_BETRAG) FROM HWKDATEN H JOIN PPODATEN O ON H.HWK_PPOID = O.PPO_ID "
                  "WHERE H.HWK_PROID = ? GROUP BY H.HWK_PPOID",
                  {proId});
}

// Only configures the dataset; opening it is left to the caller. The field list for the update has
// to match the selected columns, or an edited column would not be stored.
void ProStrStore::RichteEin(zdb::DataSet& ds, int proId)
{
    ds.setSelectSql("SELECT PPO_ID, PPO_PROID, PPO_POS, PPO_BEZEICHNUNG, PPO_DLPOS, PPO_STSID, PPO_ETSID, PPO_HWSATZ "
                    "FROM PPODATEN WHERE PPO_PROID = :PROID ORDER BY PPO_POS NULLS LAST, PPO_ID");
    ds.setParam("PROID", proId);
    ds.setUpdateTable("PPODATEN", "PPO_ID",
                      {"PPO_ID", "PPO_PROID", "PPO_POS", "PPO_BEZEICHNUNG", "PPO_DLPOS", "PPO_STSID", "PPO_ETSID", "PPO_HWSATZ"});
    // The handler runs later, for each inserted row, so it holds its own copy of proId. Key and
    // project are set at once, because a row without the project would not be found by the select
    // above.
    ds.afterInsert = [proId](zdb::DataSet& d) {
        d.setField("PPO_ID", TDM1::NextId(d.transaction(), "PPODATEN", "PPO_ID"));
        d.setField("PPO_PROID", proId);
        // A new position is external without surcharge until the user says otherwise.
        d.setField("PPO_DLPOS", "F");
        d.setField("PPO_HWSATZ", 0);
    };
}

QStringList ProStrStore::PositionBelegt(int ppoId)
{
    QStringList r;
    // Each check is a count with the position key as its single parameter; above zero means the
    // position is held. All reasons are collected instead of stopping at the first, so that the
    // refusal can name them together.
    auto gibt = [this, ppoId](const QString& sql) { return zdb::selectValue(m_tr, sql, {ppoId}).toInt() > 0; };
    // Every order stores a row for every position: only amounts that are not zero hold it.
    if (gibt("SELECT COUNT(*) FROM BEBDATEN WHERE BEB_PPOID = ? "
             "AND (COALESCE(BEB_BETRAG, 0) <> 0 OR COALESCE(BEB_KOSTEN, 0) <> 0)"))
        r << "Bestellungen mit Beträgen";
    if (gibt("SELECT COUNT(*) FROM DLKDATEN WHERE DLK_PPOID = ?")) r << "geplante Dienstleistungen";
    if (gibt("SELECT COUNT(*) FROM HWKDATEN WHERE HWK_PPOID = ?")) r << "externe Kosten";
    // The cost table is named after the project number, which is looked up through the position.
    // The fallback -1 skips the cost check when no number is found.
    const qint64 nr = zdb::selectValue(m_tr, "SELECT P.PRO_NUMMER FROM PPODATEN O JOIN PRODATEN P ON P.PRO_ID = O.PPO_PROID "
                                             "WHERE O.PPO_ID = ?", {ppoId}).toInt(-1);
    if (nr >= 0) {
        const QString kosten = TDBPro::ProKostenTabelle(QString::number(nr));
        // FIRST 1 ends the inner select at the first hit, so the count is 0 or 1 and a large cost
        // table is not counted through.
        if (zdb::relationExists(m_tr, kosten)
            && gibt("SELECT COUNT(*) FROM (SELECT FIRST 1 1 AS X FROM " + kosten + " WHERE PKO_PPOID = ?)"))
            r << "gebuchte Kosten";
    }
    // Time lines are spread over several tables; one hit is enough, and the break keeps the reason
    // from being listed twice.
    for (const QString& t : TDBZef::ZpoTabellen(m_tr)) {
        if (gibt("SELECT COUNT(*) FROM (SELECT FIRST 1 1 AS X FROM " + t + " WHERE ZPO_PPOID = ?)")) {
            r << "Zeiterfassungszeilen";
            break;
        }
    }
    return r;
}

QString ProStrStore::BelegtText(const QString& pos, const QStringList& belegt)
{
    return QString("Die Position <%1> kann nicht gelöscht werden, da noch %2 vorliegen.").arg(pos, belegt.join(", "));
}

bool ProStrStore::DarfLoeschen(int ppoId) { return PositionBelegt(ppoId).isEmpty(); }

// Fehlt leaves `belegt` untouched, Belegt fills it and Geloescht leaves it empty. The two early
// returns skip the commit, having changed nothing.
ProStrStore::Loeschen ProStrStore::LoeschePosition(int ppoId, QStringList* belegt)
{
    zdb::Savepoint unit(m_tr);
    if (zdb::selectValue(m_tr, "SELECT COUNT(*) FROM PPODATEN WHERE PPO_ID = ?", {ppoId}).toInt() == 0)
        return Loeschen::Fehlt;
    const QStringList b = PositionBelegt(ppoId);
    if (belegt) *belegt = b;
    if (!b.isEmpty()) return Loeschen::Belegt;
    // Its empty ordered amounts and its releases go with the position (the keys cascade).
    zdb::execute(m_tr, "DELETE FROM PPODATEN WHERE PPO_ID = ?", {ppoId});
    unit.commit();
    return Loeschen::Geloescht;
}

QString ProStrStore::NummerVergeben(int proId, const zdb::DataSet& ds)
{
    // Keys of the dataset's own rows. A stored number under one of these keys is no conflict,
    // because that row is about to be saved with whatever number it has now.
    QSet<qint64> eigene;
    for (int r = 0; r < ds.rowCount(); ++r) eigene.insert(ds.value(r, "PPO_ID").toInt());
    zdb::Query q(m_tr, "SELECT PPO_ID, PPO_POS FROM PPODATEN WHERE PPO_PROID = ? AND PPO_POS IS NOT NULL");
    q.bind(0, proId);
    QHash<QString, qint64> gespeichert;
    for (q.open(); !q.eof(); q.next()) gespeichert.insert(q.field(1).toString().trimmed(), q.field(0).toInt());
    q.close();
    for (int r = 0; r < ds.rowCount(); ++r) {
        const QString pos = ds.value(r, "PPO_POS").toString().trimmed();
        if (pos.isEmpty()) continue;
        // For example, the dataset holds keys 10 and 11 and gives "3" to 11. If the database has
        // "3" under key 12, "3" is returned; if it has it under key 10, the numbers are merely
        // being moved within the dataset and the search goes on. Both sides are trimmed, so
        // padding does not hide a match.
        const auto it = gespeichert.constFind(pos);
        if (it != gespeichert.constEnd() && !eigene.contains(*it)) return pos;
    }
    return {};
}

QString ProStrStore::VergebenText(const QString& pos)
{
    return QString("Die Positions-Nummer <%1> wurde zwischenzeitlich von einem andern Benutzer vergeben. "
                   "Bitte eine andere Nummer wählen; es wurde nichts gespeichert!").arg(pos);
}

// Matches releases to positions by key and writes only differences. Example: position 7 has rate
// 120.00 and releases at 110.00 and 120.00, position 8 has no rate and no release. The first
// release of 7 is raised to 120.00, 8 gets a new one with 0, and the second release of 7 is
// deleted.
void ProStrStore::SichereKontDaten(int proId, int status)
{
    if (proId <= 0) return;
    if (status >= 5) {
        zdb::execute(m_tr, "DELETE FROM ZEPDATEN WHERE ZEP_PPOID IN (SELECT PPO_ID FROM PPODATEN WHERE PPO_PROID = ?)",
                     {proId});
        return;
    }
    // The releases there are: ZEP_ID, rate and position, in parallel lists.
    struct Freigabe { int zepId; int ppoId; zdb::Value satz; };
    // Serves as the list of releases not yet matched: each position takes its own out, and the
    // rest is deleted at the end. Sorted by ZEP_ID, so the lowest key survives among duplicates.
    std::vector<Freigabe> freigaben;
    {
        zdb::Query q(m_tr, "SELECT Z.ZEP_ID, Z.ZEP_STDSATZ, O.PPO_ID FROM ZEPDATEN Z JOIN PPODATEN O ON Z.ZEP_PPOID = O.PPO_ID "
                           "WHERE O.PPO_PROID = ? ORDER BY Z.ZEP_ID");
        q.bind(0, proId);
        for (q.open(); !q.eof(); q.next())
            freigaben.push_back({int(q.field(0).toInt()), int(q.field(2).toInt()), q.field(1)});
    }
    struct Position { int ppoId; Decimal satz; };
    std::vector<Position> positionen;
    {
        // The LEFT JOIN keeps positions without an internal rate; they need a release too, with
        // rate 0.
        zdb::Query q(m_tr, "SELECT O.PPO_ID, S.STS_ANSATZ FROM PPODATEN O LEFT JOIN STSDATEN S ON S.STS_ID = O.PPO_STSID "
                           "WHERE O.PPO_PROID = ? ORDER BY O.PPO_POS NULLS LAST, O.PPO_ID");
        q.bind(0, proId);
        for (q.open(); !q.eof(); q.next())
            positionen.push_back({int(q.field(0).toInt()), q.field(1).isNull() ? Decimal() : q.field(1).toDecimal(2)});
    }
    for (const Position& p : positionen) {
        auto it = std::find_if(freigaben.begin(), freigaben.end(), [&](const Freigabe& f) { return f.ppoId == p.ppoId; });
        if (it == freigaben.end()) {
            try {
                zdb::execute(m_tr, "INSERT INTO ZEPDATEN (ZEP_ID, ZEP_PPOID, ZEP_STDSATZ) VALUES (?, ?, ?)",
                             {TDM1::NextId(m_tr, "ZEPDATEN", "ZEP_ID"), p.ppoId, p.satz});
            } catch (const zdb::Error& e) {
                // Only a key clash is handled here; any other database error goes on to the caller
                // and its unit.
                if (!e.isKeyViolation()) throw;
                // Another workstation released the position meanwhile: its release is the one
                // (a position is released once), with the rate of the position.
                zdb::Query q(m_tr, "SELECT ZEP_ID, ZEP_STDSATZ FROM ZEPDATEN WHERE ZEP_PPOID = ?");
                q.bind(0, p.ppoId);
                // No release for this position means that the clash had another cause, so the
                // original error is thrown on.
                if (!q.open()) throw;
                const zdb::Value satz = q.field(1);
                const int zepId = int(q.field(0).toInt());
                q.close();
                if (satz.isNull() || satz.toDecimal(2) != p.satz)
                    zdb::execute(m_tr, "UPDATE ZEPDATEN SET ZEP_STDSATZ = ? WHERE ZEP_ID = ?", {p.satz, zepId});
            }
            continue;
        }
        // An empty stored rate counts as different even when the position's rate is 0, so that the
        // release ends up with a number.
        if (it->satz.isNull() || it->satz.toDecimal(2) != p.satz)
            zdb::execute(m_tr, "UPDATE ZEPDATEN SET ZEP_STDSATZ = ? WHERE ZEP_ID = ?", {p.satz, it->zepId});
        freigaben.erase(it);
    }
    // What is left releases a position a second time.
    for (const Freigabe& f : freigaben) zdb::execute(m_tr, "DELETE FROM ZEPDATEN WHERE ZEP_ID = ?", {f.zepId});
}
