/*
 * Reads the yearly week tables for one employee's flextime and holiday history and stores start
 * balances typed for week 1. The reading methods are static and stand alone: each asks first which
 * year tables exist, and Guthaben works purely on the list Salden returned. Editing goes through
 * cached week-1 datasets, one per year: SetzeStart changes a row, Geaendert finds the changed
 * years, and Speichern or Verwerfen ends the edits. The cache belongs to one personnel number at a
 * time.
 */
#include "timerecording/employees/MabHistStore.h"
#include "core/data/DM1.h"
#include "core/data/DmZefDb.h"
#include "platform/db/Database.h"
#include <algorithm>

namespace {

// Keeps a database null apart from a stored 0.00, so each caller decides what a missing balance
// means.
std::optional<Decimal> dezimal(const zdb::Value& v)
{
    if (v.isNull()) return std::nullopt;
    return v.toDecimal(2);
}

// The weeks a year has (52 or 53, ISO 8601).
int wochen(int jahr) { return QDate(jahr, 12, 28).weekNumber(); }

}

// The list gets its years before any table is read, so a year without a table or without rows
// still has an entry with empty balances. For 2018 to 2020 the order is 2020, 2019, 2018, which
// Guthaben relies on.
std::vector<MabHistStore::Jahr> MabHistStore::Salden(Art art, const QString& perNr, int erstes, int letztes)
{
    std::vector<Jahr> r;
    for (int j = letztes; j >= erstes; --j) r.push_back({j, std::nullopt, std::nullopt, false});
    const bool ferien = art == Art::Ferien;
    QStringList teile;
    for (Jahr& j : r) {
        const QString t = TDBZef::ZefTabelle(j.jahr);
        j.tabelle = zdb::relationExists(DM1->IB1, t);
        // Naming a table that does not exist would make the whole joined statement fail, not just
        // this year's part.
        if (!j.tabelle) continue;
        teile << QString("SELECT %1 AS JAHR, ZEF_KW, %2 AS WERT FROM %3 WHERE ZEF_PERNR = ? AND ZEF_KW IN (1, 53)")
                     .arg(j.jahr)
                     .arg(ferien ? "CASE ZEF_KW WHEN 1 THEN ZEF_FERALT ELSE ZEF_FERNEU END"
                                 : "CASE ZEF_KW WHEN 1 THEN ZEF_GLAZALT ELSE ZEF_GLAZNEU END")
                     .arg(t);
    }
    if (teile.isEmpty()) return r;
    zdb::Query q(DM1->IB1, teile.join(" UNION ALL "));
    // Each part holds exactly one placeholder, so parameter i belongs to part i. A second
    // placeholder in a part would shift this numbering.
    for (int i = 0; i < teile.size(); ++i) q.bind(i, perNr);
    for (q.open(); !q.eof(); q.next()) {
        const int jahr = int(q.field("JAHR").toInt());
        auto it = std::find_if(r.begin(), r.end(), [jahr](const Jahr& j) { return j.jahr == jahr; });
        if (it == r.end()) continue;
        (q.field("ZEF_KW").toInt() == 1 ? it->start : it->ende) = dezimal(q.field("WERT"));
    }
    return r;
}

// Takes the next entry as the year before, so the list must be newest first without gaps. A start
// of 50.00 in 2020 and an end of 8.00 in 2019 give 42.00 for 2020.
std::vector<std::optional<Decimal>> MabHistStore::Guthaben(const std::vector<Jahr>& jahre, int heuteJahr)
{
    std::vector<std::optional<Decimal>> r(jahre.size());
    const Decimal null = Decimal::fromInt(0, 2);
    // Written as i + 1 < size because size() - 1 would wrap around on an empty list. The last
    // entry is never reached and stays empty.
    for (size_t i = 0; i + 1 < jahre.size(); ++i) {
        const Decimal start = jahre[i].start.value_or(null);
        const Decimal rest = jahre[i + 1].ende.value_or(null);
        // A future year whose start is not set yet would otherwise show the negative rest: no
        // start and 8.00 left over would give -8.00 instead of 0.
        if (jahre[i].jahr <= heuteJahr || start > null) r[i] = start - rest;
        else r[i] = null;
    }
    return r;
}

std::vector<MabHistStore::Punkt> MabHistStore::Gleitzeitverlauf(const QString& perNr, int jahr, int bisKw)
{
    std::vector<Punkt> r;
    const QString vorher = TDBZef::ZefTabelle(jahr - 1), jetzt = TDBZef::ZefTabelle(jahr);
    if (!zdb::relationExists(DM1->IB1, vorher) || !zdb::relationExists(DM1->IB1, jetzt)) return r;
    // Week 53 of a 52-week year has no days of its own: it is left out rather than drawn on the
    // week after it.
    zdb::Query q(DM1->IB1, QString("SELECT %1 AS JAHR, ZEF_KW, ZEF_GLAZNEU FROM %2 WHERE ZEF_PERNR = ? AND ZEF_KW <= ? "
                                   "UNION ALL SELECT %3, ZEF_KW, ZEF_GLAZNEU FROM %4 WHERE ZEF_PERNR = ? AND ZEF_KW <= ? "
                                   "ORDER BY 1, 2")
                               .arg(jahr - 1).arg(vorher).arg(jahr).arg(jetzt));
    // Each year gets its own upper week, because December 28 always lies in the last ISO week:
    // 2020 has 53 weeks and 2021 has 52, so a bisKw of 53 in 2021 is cut to 52.
    q.bind(0, perNr).bind(1, wochen(jahr - 1));
    q.bind(2, perNr).bind(3, std::min(bisKw, wochen(jahr)));
    for (q.open(); !q.eof(); q.next())
        r.push_back({TDBZef::KwEndDatum(int(q.field(0).toInt()), int(q.field(1).toInt())),
                     dezimal(q.field(2)).value_or(Decimal::fromInt(0, 2))});
    return r;
}

// Every month starts at zero, so months without holidays still appear. With heute on 15 March 2020
// the list runs from January 2019 to March 2020, 15 entries.
std::optional<std::vector<MabHistStore::Monat>> MabHistStore::Ferienbezug(const QString& perNr, const QDate& heute)
{
    std::vector<Monat> r;
    for (QDate m(heute.year() - 1, 1, 1); m <= heute; m = m.addMonths(1))
        r.push_back({m.year(), m.month(), Decimal::fromInt(0, 2)});
    {
        zdb::Query q(DM1->IB1, "SELECT FIRST 1 1 FROM PPODATEN WHERE PPO_PROID = 0 AND PPO_DLPOS = 'T'");
        if (!q.open()) return std::nullopt;
    }
    for (int jahr : {heute.year() - 1, heute.year()}) {
        const QString t = TDBZef::ZpoTabelle(jahr);
        if (!zdb::relationExists(DM1->IB1, t)) continue;
        zdb::Query q(DM1->IB1, "SELECT ZPO_KW, SUM(ZPO_TSUMME) FROM " + t +
                                   " WHERE ZPO_PERNR = ? AND ZPO_PPOID IN "
                                   "(SELECT PPO_ID FROM PPODATEN WHERE PPO_PROID = 0 AND PPO_DLPOS = 'T') "
                                   "GROUP BY ZPO_KW");
        q.bind(0, perNr);
        for (q.open(); !q.eof(); q.next()) {
            const std::optional<Decimal> h = dezimal(q.field(1));
            const int kw = int(q.field(0).toInt());
            if (!h || kw < 1 || kw > 53) continue;
            // A week counts whole for the month of its first day, even across the year. If week 1
            // of 2020 begins on 30 December 2019, its hours go to December 2019, hence the search
            // through the whole list. A date outside the list adds nothing.
            const QDate montag = TDBZef::KwStartDatum(jahr, kw);
            for (Monat& m : r)
                if (m.jahr == montag.year() && m.monat == montag.month()) m.stunden += *h;
        }
    }
    return r;
}

// The store keeps ownership of the dataset. The pointer survives further years being added, since
// the vector moves only the unique_ptr, but not Verwerfen or a call with another number, which
// drops the cache and its unsaved edits. The dataset may have no rows, so callers check rowCount.
zdb::DataSet* MabHistStore::Woche1(int jahr, const QString& perNr)
{
    if (perNr != m_perNr) {
        m_woche1.clear();
        m_perNr = perNr;
    }
    for (auto& [j, ds] : m_woche1)
        if (j == jahr) return ds.get();
    const QString t = TDBZef::ZefTabelle(jahr);
    if (!zdb::relationExists(DM1->IB1, t)) return nullptr;
    auto ds = std::make_unique<zdb::DataSet>(DM1->IB1, "IBQWoche1");
    ds->setSelectSql("SELECT ZEF_ID, ZEF_KW, ZEF_GLAZALT, ZEF_FERALT FROM " + t +
                     " WHERE ZEF_PERNR = :PERNR AND ZEF_KW = 1");
    ds->setParam("PERNR", perNr);
    ds->setUpdateTable(t, "ZEF_ID", {"ZEF_GLAZALT", "ZEF_FERALT"});
    ds->open();
    m_woche1.emplace_back(jahr, std::move(ds));
    return m_woche1.back().second.get();
}

bool MabHistStore::SetzeStart(int jahr, const QString& perNr, Art art, const Decimal& wert)
{
    zdb::DataSet* ds = Woche1(jahr, perNr);
    if (!ds || ds->rowCount() == 0) return false;
    const QString spalte = art == Art::Ferien ? "ZEF_FERALT" : "ZEF_GLAZALT";
    ds->setRecNo(0);
    ds->setField(spalte, zdb::Value(wert.rescaled(2)));
    ds->post();
    // Speichern uses this list to know which columns to put back after a failed save; each column
    // is noted once.
    if (!m_spalten[jahr].contains(spalte)) m_spalten[jahr] << spalte;
    return true;
}

QList<int> MabHistStore::Geaendert() const
{
    QList<int> r;
    for (const auto& [j, ds] : m_woche1)
        if (ds->hasPendingUpdates()) r << j;
    return r;
}

bool MabHistStore::Speichern()
{
    // Taken before the save, because a year that was written no longer reports pending updates
    // afterwards.
    const QList<int> jahre = Geaendert();
    if (jahre.isEmpty()) return true;
    // What the user typed, per year: a year written before another one failed loses its cached
    // edits when the unit rolls back, and gets them back on top of the rows as stored now.
    QHash<int, QList<std::pair<QString, zdb::Value>>> getippt;
    // Only the typed columns are kept, so a restore does not put an old value over the other
    // balance.
    for (auto& [j, ds] : m_woche1)
        if (jahre.contains(j) && ds->rowCount() > 0)
            for (const QString& s : m_spalten.value(j)) getippt[j].push_back({s, ds->value(0, s)});
    const bool ok = DM1->RunSave(
                        [this] {
                            for (auto& [j, ds] : m_woche1)
                                if (ds->hasPendingUpdates()) ds->applyUpdates();
                        },
                        "Die Wochendaten wurden zwischenzeitlich von einem andern Benutzer gelöscht!") ==
                    TDM1::SaveResult::Saved;
    if (ok) {
        m_spalten.clear();
        return true;
    }
    // If 2019 was written and 2020 then failed, 2020 still has its edit and is skipped, while 2019
    // is read again and gets its typed value back. Both are then pending for the next attempt.
    for (auto& [j, ds] : m_woche1) {
        if (!jahre.contains(j) || ds->hasPendingUpdates()) continue;
        ds->open();
        if (ds->rowCount() == 0) continue;
        ds->setRecNo(0);
        for (const auto& [s, v] : getippt.value(j)) ds->setField(s, v);
        ds->post();
    }
    return false;
}

// Pointers obtained from Woche1 are invalid after this; the next call reads the row from the
// database again.
void MabHistStore::Verwerfen()
{
    m_woche1.clear();
    m_spalten.clear();
}
