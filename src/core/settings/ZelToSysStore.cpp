/*
 * Loads the settings, absence entries, weekly-hours periods and internal positions into memory and
 * writes the changes back as one unit. Items are held twice: as shown to the user and as last
 * known in the database. The writers decide from the first what has changed and put the second
 * into the conditions of their statements, so a statement that hits no row reveals another
 * workstation's change. They then throw `Abbruch`, which undoes the unit and becomes the result of
 * `Sichern`. `Laden` must run first, as the writers skip what was not loaded. `WocLoeschen` stands
 * apart and commits by itself.
 */
#include "core/settings/ZelToSysStore.h"
#include "core/data/DM1.h"
#include "core/data/DmProDb.h"
#include "core/data/DmZefDb.h"
#include "platform/db/DataSet.h"
#include "platform/db/Database.h"
#include "platform/ValueKind.h"
#include <QtCore/QSet>
#include <memory>

namespace {

// A row that was to be written is not as it was read: the unit is given up.
struct Abbruch {
    ZelToSysStore::Ergebnis ergebnis;
    // Names the item for the dialog's message: a setting's number, an absence name, a period, a
    // position or a whole sentence, depending on the result.
    QString text;
};

// Counterpart of `gleich`, which reads NULL as empty text: an emptied field is stored as NULL and
// compares as unchanged afterwards.
zdb::Value nullWennLeer(const QString& s) { return s.isEmpty() ? zdb::Value() : zdb::Value(s); }

bool gleich(ZelToSysStore::Vergleich art, const zdb::Value& alt, const QString& neu)
{
    // "07" and "7" are equal as a position but different as text. For the two numeric kinds, text
    // that cannot be read on either side counts as different, so the value is written.
    const QString a = alt.isNull() ? QString() : alt.toString();
    switch (art) {
    case ZelToSysStore::Vergleich::Text:
        return a == neu;
    case ZelToSysStore::Vergleich::Position: {
        bool okA = false, okN = false;
        const int x = a.trimmed().toInt(&okA), y = neu.trimmed().toInt(&okN);
        return okA && okN && x == y;
    }
    case ZelToSysStore::Vergleich::Zahl: {
        bool okA = false, okN = false;
        const Decimal x = Decimal::parse(a.trimmed(), &okA), y = Decimal::parse(neu.trimmed(), &okN);
        return okA && okN && x == y;
    }
    }
    return false;
}

} // namespace

ZelToSysStore::ZelToSysStore(TDM1& dm)
    : m_dm(dm), m_wocDs(std::make_unique<zdb::DataSet>(dm.IB1, "ZelToSysWoc")),
      m_gkpDs(std::make_unique<zdb::DataSet>(dm.IB1, "ZelToSysGkp"))
{
    // The SQL is only set here; `Laden` opens both datasets. Project 0 is the internal project,
    // and positions without a number come last.
    m_wocDs->setSelectSql("SELECT WOC_ID, WOC_STD, WOC_SDATUM, WOC_EDATUM FROM WOCDATEN ORDER BY WOC_SDATUM, WOC_ID");
    m_wocDs->setUpdateTable("WOCDATEN", "WOC_ID", {"WOC_STD", "WOC_SDATUM", "WOC_EDATUM"});
    m_gkpDs->setSelectSql("SELECT PPO_ID, PPO_POS, PPO_BEZEICHNUNG, PPO_DLPOS FROM PPODATEN WHERE PPO_PROID = 0 "
                          "ORDER BY PPO_POS NULLS LAST, PPO_ID");
    m_gkpDs->setUpdateTable("PPODATEN", "PPO_ID", {"PPO_POS", "PPO_BEZEICHNUNG", "PPO_DLPOS"});
}

ZelToSysStore::~ZelToSysStore() = default;

void ZelToSysStore::Laden()
{
    // All lists are emptied first, as this runs again after each successful save and would
    // otherwise keep rows that have been deleted.
    m_sys.clear();
    zdb::Query q(m_dm.IB1, "SELECT SYS_ID, SYS_PARWERT FROM SYSDATEN");
    for (q.open(); !q.eof(); q.next()) {
        const zdb::Value v = q.field("SYS_PARWERT");
        // The raw value is kept beside its text because NULL and empty text look alike to the user
        // but not to the condition of the UPDATE.
        m_sys[int(q.field("SYS_ID").toInt())] = {v.isNull() ? QString() : v.toString(), v};
    }
    q.close();

    m_abt.clear();
    m_abtAlt.clear();
    zdb::Query a(m_dm.IB1, "SELECT ABT_ID, ABT_BEZEICHNUNG, ABT_FARBE FROM ABTDATEN ORDER BY ABT_ID");
    for (a.open(); !a.eof(); a.next()) {
        const int id = int(a.field("ABT_ID").toInt());
        m_abt.push_back({id, a.field("ABT_BEZEICHNUNG").toString(), a.field("ABT_FARBE").toInt(0)});
        m_abtAlt[id] = {a.field("ABT_BEZEICHNUNG"), a.field("ABT_FARBE")};
    }
    a.close();

    m_woc.clear();
    m_wocAlt.clear();
    zdb::DataSet& w = *m_wocDs;
    w.open();
    for (int i = 0; i < w.rowCount(); ++i) {
        Woche x{int(w.value(i, "WOC_ID").toInt()), w.value(i, "WOC_STD").toDecimal(2), w.value(i, "WOC_SDATUM").toDate(),
                w.value(i, "WOC_EDATUM").toDate()};
        m_woc.push_back(x);
        m_wocAlt[x.id] = x;
    }

    // No value means there is no internal project, and `GkSchreiben` then writes nothing. A
    // project whose number is NULL gives 0 here, while `m_gkAlt` keeps the NULL for the comparison
    // in the UPDATE.
    m_gk.reset();
    m_gkAlt = {};
    if (zdb::relationExists(m_dm.IB1, "PRODATEN")) {
        zdb::Query g(m_dm.IB1, "SELECT PRO_NUMMER FROM PRODATEN WHERE PRO_ID = 0");
        if (g.open()) {
            m_gkAlt = g.field("PRO_NUMMER");
            m_gk = m_gkAlt.toInt(0);
        }
    }
    LadeGkp();
}

void ZelToSysStore::LadeGkp()
{
    m_gkp.clear();
    m_gkpAlt.clear();
    zdb::DataSet& q = *m_gkpDs;
    q.open();
    for (int i = 0; i < q.rowCount(); ++i) {
        const int id = int(q.value(i, "PPO_ID").toInt());
        m_gkp.push_back({id, q.value(i, "PPO_POS").toString(), q.value(i, "PPO_BEZEICHNUNG").toString(),
                         q.value(i, "PPO_DLPOS").toString() == "T", false});
        m_gkpAlt[id] = {q.value(i, "PPO_POS"), q.value(i, "PPO_BEZEICHNUNG"), q.value(i, "PPO_DLPOS")};
    }
    if (m_gkp.empty()) return;

    // Which positions are in use: one statement per table over all internal positions, not the
    // delete test per position (the yearly time tables have no index on the position). The
    // delete test itself runs again when a position is deleted.
    QSet<qint64> belegt;
    // Adds the first column of a query to the set; a position found in several tables is held
    // once.
    const auto sammle = [&](const QString& sql) {
        zdb::Query b(m_dm.IB1, sql);
        for (b.open(); !b.eof(); b.next()) belegt.insert(b.field(0).toInt());
    };
    const QString intern = " IN (SELECT PPO_ID FROM PPODATEN WHERE PPO_PROID = 0)";
    sammle("SELECT DISTINCT BEB_PPOID FROM BEBDATEN WHERE BEB_PPOID" + intern);
    sammle("SELECT DISTINCT DLK_PPOID FROM DLKDATEN WHERE DLK_PPOID" + intern);
    sammle("SELECT DISTINCT HWK_PPOID FROM HWKDATEN WHERE HWK_PPOID" + intern);
    for (const QString& t : TDBZef::ZpoTabellen(m_dm.IB1))
        sammle("SELECT DISTINCT ZPO_PPOID FROM " + t + " WHERE ZPO_PPOID" + intern);
    // The cost table is named after the project's number, so without a project there is none to
    // ask. With one, the table may still not exist.
    if (m_gk) {
        const QString kosten = TDBPro::ProKostenTabelle(QString::number(*m_gk));
        if (zdb::relationExists(m_dm.IB1, kosten)) sammle("SELECT DISTINCT PKO_PPOID FROM " + kosten + " WHERE PKO_PPOID" + intern);
    }
    for (Gkp& p : m_gkp) p.belegt = belegt.contains(p.id);
}

std::vector<bool> ZelToSysStore::PruefePositionen(const std::vector<Gkp>& zeilen)
{
    std::vector<bool> fehler(zeilen.size(), false);
    QSet<QString> nummern;
    for (size_t i = 0; i < zeilen.size(); ++i) {
        // Rows without a number are passed over, even when they have a name. Numbers are compared
        // as text, so "010" and "10" are two different ones. Of two equal numbers only the later
        // row is marked.
        const QString pos = zeilen[i].pos.trimmed();
        if (pos.isEmpty()) continue;
        if (nummern.contains(pos)) fehler[i] = true;
        else nummern.insert(pos);
        if (zeilen[i].name.trimmed().isEmpty()) fehler[i] = true;
    }
    return fehler;
}

std::optional<QString> ZelToSysStore::Wert(int nr) const
{
    auto it = m_sys.find(nr);
    // No value means the setting has no row, and `SysSchreiben` will not create one. A row holding
    // NULL gives empty text.
    if (it == m_sys.end()) return std::nullopt;
    return it->second.geladen;
}

// ---------------------------------------------------------------- weekly hours as read

bool ZelToSysStore::LeseWoche(const WocZeile& z, Woche& w)
{
    // Hours from 0 to 100 are accepted, both ends included, and a period of a single day is valid.
    // `w` is written only when everything holds, so on false the caller's value is unchanged.
    if (!z.lesbar || z.std.isNull() || z.von.isNull() || z.bis.isNull()) return false;
    const Decimal std = z.std.toDecimal(2);
    if (std < Decimal::fromInt(0) || std > Decimal::fromInt(100)) return false;
    const QDate von = z.von.toDate(), bis = z.bis.toDate();
    if (!von.isValid() || !bis.isValid() || von > bis) return false;
    w = {z.id, std.rescaled(2), von, bis};
    return true;
}

std::vector<bool> ZelToSysStore::PruefeWochen(const std::vector<WocZeile>& zeilen)
{
    std::vector<bool> fehler(zeilen.size(), false);
    std::vector<std::optional<Woche>> gelesen(zeilen.size());
    for (size_t i = 0; i < zeilen.size(); ++i) {
        // Empty rows are no error: a new one is ignored when saving, a stored one is deleted.
        if (IstLeer(zeilen[i])) continue;
        Woche w;
        if (LeseWoche(zeilen[i], w)) gelesen[i] = w;
        else fehler[i] = true;
    }
    // Both days belong to a period, so one ending on 30 June and one starting on 30 June overlap,
    // while a start on 1 July does not. Both rows of a pair are marked. Rows that could not be
    // read stay out of this comparison.
    for (size_t i = 0; i < zeilen.size(); ++i)
        for (size_t k = i + 1; k < zeilen.size(); ++k)
            if (gelesen[i] && gelesen[k] && gelesen[i]->von <= gelesen[k]->bis && gelesen[k]->von <= gelesen[i]->bis)
                fehler[i] = fehler[k] = true;
    return fehler;
}

std::vector<ZelToSysStore::WocZeile> ZelToSysStore::WocZeilen(const zdb::DataSet& ds)
{
    std::vector<WocZeile> zeilen;
    // A row not stored yet has no id and gets 0, which `WocSchreiben` takes as the sign to insert
    // it.
    for (int i = 0; i < ds.rowCount(); ++i)
        zeilen.push_back({int(ds.value(i, "WOC_ID").toInt(0)), ds.value(i, "WOC_STD"), ds.value(i, "WOC_SDATUM"),
                          ds.value(i, "WOC_EDATUM")});
    return zeilen;
}

std::vector<ZelToSysStore::Gkp> ZelToSysStore::GkpZeilen(const zdb::DataSet& ds)
{
    std::vector<Gkp> zeilen;
    for (int i = 0; i < ds.rowCount(); ++i) {
        const zdb::Value pos = ds.value(i, "PPO_POS"), name = ds.value(i, "PPO_BEZEICHNUNG");
        // The in-use flag is not part of the dataset and is left false; saving asks the delete
        // test instead.
        zeilen.push_back({int(ds.value(i, "PPO_ID").toInt(0)), pos.isNull() ? QString() : pos.toString(),
                          name.isNull() ? QString() : name.toString(), ds.value(i, "PPO_DLPOS").toString() == "T", false});
    }
    return zeilen;
}

// ---------------------------------------------------------------- saving

ZelToSysStore::Ergebnis ZelToSysStore::Sichern(const Aenderungen& a)
{
    m_konflikt.clear();
    m_neueKostenTabelle.clear();
    // A cost table made for the internal project's new number goes again when the save fails.
    const auto verwerfeTabelle = [this] {
        // Does nothing unless this save made the table itself, so an existing table of that number
        // is never dropped. The drop needs its own transaction because the table was made in one
        // too and outlives the undoing of the unit.
        if (m_neueKostenTabelle.isEmpty()) return;
        try {
            zdb::Transaction ddl(m_dm.DBProf);
            zdb::execute(ddl, "DROP TABLE " + m_neueKostenTabelle);
            ddl.commit();
        } catch (const zdb::Error&) {
            // Left empty: its number is then not offered to a new project, nothing is lost.
        }
        m_neueKostenTabelle.clear();
    };
    m_gemeldet = false;
    TDM1::SaveResult r;
    try {
        // The one save path: a database failure is undone and told there (X-3 where another
        // workstation changed or holds a row, or gave a position number meanwhile). What the
        // writers find themselves leaves the unit as an Abbruch, undone as well, for the dialog
        // to say.
        r = m_dm.RunSave([&] {
            // All writers share this one unit, so a refusal in the last one also takes back what
            // the first ones stored.
            for (const SysNeu& n : a.sys) SysSchreiben(n);
            if (a.gkNummer) GkSchreiben(*a.gkNummer);
            if (a.gkp) GkpSchreiben(*a.gkp);
            WocSchreiben(a.woc);
            for (const Absenz& x : a.abt) AbtSchreiben(x);
            // Another workstation may have stored a period meanwhile that overlaps one of ours.
            const zdb::Value ueber = zdb::selectValue(
                m_dm.IB1, "SELECT FIRST 1 A.WOC_ID FROM WOCDATEN A JOIN WOCDATEN B ON A.WOC_ID < B.WOC_ID "
                          "AND A.WOC_SDATUM <= B.WOC_EDATUM AND B.WOC_SDATUM <= A.WOC_EDATUM");
            // Comparing the ids yields each pair once and keeps a row from meeting itself. The
            // query stands after `WocSchreiben` so that it sees this save's own periods as well.
            if (!ueber.isNull()) throw Abbruch{Ergebnis::Ueberschneidung, {}};
        });
    } catch (const Abbruch& x) {
        verwerfeTabelle();
        m_konflikt = x.text;
        return x.ergebnis;
    } catch (...) {
        verwerfeTabelle();
        throw;
    }
    if (r != TDM1::SaveResult::Saved) {
        verwerfeTabelle();
        // Tells the dialog that the user has already been informed, in contrast to a conflict that
        // comes from an `Abbruch`.
        m_gemeldet = true;
        return Ergebnis::Konflikt;
    }
    // From here the table belongs to the stored number and must not be dropped any more.
    m_neueKostenTabelle.clear();
    // What is stored now is what a further save starts from.
    Laden();
    return Ergebnis::Gespeichert;
}

bool ZelToSysStore::SysSchreiben(const SysNeu& n)
{
    auto it = m_sys.find(n.nr);
    if (it == m_sys.end()) return false;   // a missing row is never created
    // `geaendert` forces the write even when the text equals the stored one. Without it, only a
    // shown value that differs is stored.
    if (!n.geaendert && gleich(n.art, it->second.alt, n.wert)) return false;
    // `IS NOT DISTINCT FROM` also matches NULL with NULL. With a plain `=`, a setting that was
    // NULL could never be updated.
    const int rows = zdb::execute(m_dm.IB1,
        "UPDATE SYSDATEN SET SYS_PARWERT = ? WHERE SYS_ID = ? AND SYS_PARWERT IS NOT DISTINCT FROM ?",
        {nullWennLeer(n.wert), n.nr, it->second.alt});
    if (rows > 0) return true;
    // Not changed by the user: only the shown default was to be stored, and another workstation
    // stored a value meanwhile; that value stays.
    if (!n.geaendert) return false;
    // No row was hit, so the setting is either gone, which is passed over, or changed, which is a
    // conflict.
    const zdb::Value jetzt = zdb::selectValue(m_dm.IB1, "SELECT COUNT(*) FROM SYSDATEN WHERE SYS_ID = ?", {n.nr});
    if (jetzt.toInt() == 0) return false;
    // The newer value becomes the one to compare with, so if the user saves again after the
    // message, the input replaces it.
    it->second.alt = zdb::selectValue(m_dm.IB1, "SELECT SYS_PARWERT FROM SYSDATEN WHERE SYS_ID = ?", {n.nr});
    throw Abbruch{Ergebnis::Konflikt, QString::number(n.nr)};
}

void ZelToSysStore::AbtSchreiben(const Absenz& neu)
{
    auto alt = m_abtAlt.find(neu.id);
    const Absenz* geladen = nullptr;
    for (const Absenz& x : m_abt) if (x.id == neu.id) geladen = &x;
    // An entry that was not loaded, or that an earlier failed save found deleted, is left out.
    if (alt == m_abtAlt.end() || !geladen) return;
    // The public-holiday entry keeps its name.
    const bool name = neu.id != 5 && neu.name != geladen->name;
    const bool farbe = neu.farbe != geladen->farbe;
    if (!name && !farbe) return;
    // Only changed columns are set and compared. One workstation can thus change the name and
    // another the colour of the same entry without a conflict.
    QStringList set, wo;
    std::vector<zdb::Value> werte, alte;
    if (name) { set << "ABT_BEZEICHNUNG = ?"; werte.push_back(neu.name); wo << "ABT_BEZEICHNUNG IS NOT DISTINCT FROM ?"; alte.push_back(alt->second.name); }
    if (farbe) { set << "ABT_FARBE = ?"; werte.push_back(neu.farbe); wo << "ABT_FARBE IS NOT DISTINCT FROM ?"; alte.push_back(alt->second.farbe); }
    // The values must follow the question marks in the statement: new values first, then the id,
    // then the old values.
    werte.push_back(neu.id);
    werte.insert(werte.end(), alte.begin(), alte.end());
    const int rows = zdb::execute(m_dm.IB1, "UPDATE ABTDATEN SET " + set.join(", ") + " WHERE ABT_ID = ? AND " + wo.join(" AND "), werte);
    if (rows > 0) return;
    zdb::Query q(m_dm.IB1, "SELECT ABT_BEZEICHNUNG, ABT_FARBE FROM ABTDATEN WHERE ABT_ID = ?");
    q.bind(0, neu.id);
    // Reading the row again tells the two causes apart: no row means deleted, otherwise somebody
    // changed it and the values just read are kept for the next attempt.
    if (!q.open()) throw Abbruch{Ergebnis::Geloescht, geladen->name};
    alt->second = {q.field("ABT_BEZEICHNUNG"), q.field("ABT_FARBE")};
    throw Abbruch{Ergebnis::Konflikt, geladen->name};
}

void ZelToSysStore::LeseWocZeile(int id)
{
    zdb::Query q(m_dm.IB1, "SELECT WOC_ID, WOC_STD, WOC_SDATUM, WOC_EDATUM FROM WOCDATEN WHERE WOC_ID = ?");
    q.bind(0, id);
    // Afterwards the presence of the id in `m_wocAlt` says whether the row still exists; the
    // callers choose between conflict and deleted by it.
    if (q.open())
        m_wocAlt[id] = {id, q.field("WOC_STD").toDecimal(2), q.field("WOC_SDATUM").toDate(), q.field("WOC_EDATUM").toDate()};
    else
        m_wocAlt.erase(id);
}

void ZelToSysStore::WocSchreiben(const std::vector<WocZeile>& zeilen)
{
    // An emptied or removed stored row is deleted, found by its values as read; one already
    // gone is what was wanted.
    const auto loesche = [this](int id, const QString& was) {
        auto alt = m_wocAlt.find(id);
        if (alt == m_wocAlt.end()) return;
        const int rows = zdb::execute(m_dm.IB1,
            "DELETE FROM WOCDATEN WHERE WOC_ID = ? AND WOC_STD = ? AND WOC_SDATUM = ? AND WOC_EDATUM = ?",
            {id, alt->second.std, alt->second.von, alt->second.bis});
        // No row hit and the row still there means it was changed since it was read, and a changed
        // period is not deleted unseen.
        if (rows > 0) return;
        LeseWocZeile(id);
        if (m_wocAlt.count(id)) throw Abbruch{Ergebnis::Konflikt, was};
    };
    QSet<int> gezeigt;
    // Loaded periods whose id is missing here were removed in the grid and are deleted before
    // anything is inserted or changed.
    for (const WocZeile& z : zeilen) gezeigt.insert(z.id);
    for (const Woche& w : m_woc)
        if (!gezeigt.contains(w.id)) loesche(w.id, ValueKind::dateText(w.von) + " - " + ValueKind::dateText(w.bis));
    for (const WocZeile& z : zeilen) {
        Woche neu;
        const bool leer = IstLeer(z);
        // One unreadable row gives up the whole save, not just that row.
        if (!leer && !LeseWoche(z, neu)) throw Abbruch{Ergebnis::Ungueltig, {}};
        if (z.id == 0) {
            if (leer) continue;
            zdb::execute(m_dm.IB1, "INSERT INTO WOCDATEN (WOC_ID, WOC_STD, WOC_SDATUM, WOC_EDATUM) VALUES (?, ?, ?, ?)",
                         {m_dm.NextId("WOCDATEN", "WOC_ID"), neu.std, neu.von, neu.bis});
            continue;
        }
        auto alt = m_wocAlt.find(z.id);
        const Woche* geladen = nullptr;
        for (const Woche& w : m_woc) if (w.id == z.id) geladen = &w;
        if (!geladen) continue;
        const QString was = ValueKind::dateText(geladen->von) + " - " + ValueKind::dateText(geladen->bis);
        if (leer) {
            loesche(z.id, was);
            continue;
        }
        // The period was loaded but has left `m_wocAlt`: an earlier failed save already found it
        // gone.
        if (alt == m_wocAlt.end()) throw Abbruch{Ergebnis::Geloescht, was};
        QStringList set, wo;
        std::vector<zdb::Value> werte, alte;
        // The new value is compared with what the user saw, but the condition uses what was last
        // known in the database. After a conflict these two can differ.
        if (neu.std != geladen->std) { set << "WOC_STD = ?"; werte.push_back(neu.std); wo << "WOC_STD = ?"; alte.push_back(alt->second.std); }
        if (neu.von != geladen->von) { set << "WOC_SDATUM = ?"; werte.push_back(neu.von); wo << "WOC_SDATUM = ?"; alte.push_back(alt->second.von); }
        if (neu.bis != geladen->bis) { set << "WOC_EDATUM = ?"; werte.push_back(neu.bis); wo << "WOC_EDATUM = ?"; alte.push_back(alt->second.bis); }
        if (set.isEmpty()) continue;
        werte.push_back(z.id);
        werte.insert(werte.end(), alte.begin(), alte.end());
        const int rows = zdb::execute(m_dm.IB1, "UPDATE WOCDATEN SET " + set.join(", ") + " WHERE WOC_ID = ? AND " + wo.join(" AND "), werte);
        if (rows > 0) continue;
        // Suppose 40 hours were loaded, another workstation stored 42 and the user typed 41. The
        // first save looks for 40, hits nothing, remembers 42 and reports a conflict. The second
        // looks for 42, finds it and stores 41.
        LeseWocZeile(z.id);
        throw Abbruch{m_wocAlt.count(z.id) ? Ergebnis::Konflikt : Ergebnis::Geloescht, was};
    }
}

void ZelToSysStore::GkSchreiben(const QString& text)
{
    if (!m_gk) return;   // without the internal project nothing is written
    bool ok = false;
    const qint64 nr = text.trimmed().toLongLong(&ok);
    // The number must be a whole number that is not negative and fits a signed 32-bit integer.
    // Empty text is refused too.
    if (!ok || nr < 0 || nr > 2147483647) throw Abbruch{Ergebnis::Ungueltig, {}};
    // Compared as numbers, so adding leading zeros changes nothing and moves no costs.
    if (nr == *m_gk) return;
    const QString nrText = QString::number(nr);
    if (zdb::selectValue(m_dm.IB1, "SELECT COUNT(*) FROM PRODATEN WHERE PRO_NUMMER = ? AND PRO_ID <> 0", {nr}).toInt() > 0)
        throw Abbruch{Ergebnis::GkBelegt, "Die Nummer " + nrText + " gehört einem andern Projekt."};
    const QString neu = TDBPro::ProKostenTabelle(nrText);
    // Needed twice: an existing table with bookings blocks the number, and an existing empty one
    // is used below instead of making a new one.
    const bool neuDa = zdb::relationExists(m_dm.IB1, neu);
    // The cost table of a former project of that number still holds its bookings.
    if (neuDa && zdb::selectValue(m_dm.IB1, "SELECT COUNT(*) FROM (SELECT FIRST 1 1 AS X FROM " + neu + ")").toInt() > 0)
        throw Abbruch{Ergebnis::GkBelegt, "Die Kostentabelle " + neu + " enthält bereits Buchungen."};

    // Comes before the costs are moved, so a conflict is noticed before any table has been made.
    const int rows = zdb::execute(m_dm.IB1, "UPDATE PRODATEN SET PRO_NUMMER = ? WHERE PRO_ID = 0 AND PRO_NUMMER IS NOT DISTINCT FROM ?",
                                  {nr, m_gkAlt});
    if (rows == 0) {
        zdb::Query q(m_dm.IB1, "SELECT PRO_NUMMER FROM PRODATEN WHERE PRO_ID = 0");
        if (!q.open()) throw Abbruch{Ergebnis::Geloescht, "GK-Nummer"};
        m_gkAlt = q.field("PRO_NUMMER");
        throw Abbruch{Ergebnis::Konflikt, "GK-Nummer"};
    }

    // The booked costs follow the number into the cost table of the new number.
    if (!m_gkAlt.isNull()) {
        const QString alt = TDBPro::ProKostenTabelle(QString::number(m_gkAlt.toInt()));
        // The inner SELECT stops at the first row, so the count is 0 or 1 and a large cost table
        // is not read through just to learn that it has bookings.
        if (zdb::relationExists(m_dm.IB1, alt) &&
            zdb::selectValue(m_dm.IB1, "SELECT COUNT(*) FROM (SELECT FIRST 1 1 AS X FROM " + alt + ")").toInt() > 0) {
            if (!neuDa) {
                std::unique_ptr<TDBPro> eigenes;
                TDBPro* pro = DBPro;
                // Without an open project module a temporary one does the work and is released at
                // the end of this block.
                if (!pro) {
                    eigenes = std::make_unique<TDBPro>(m_dm);
                    pro = eigenes.get();
                }
                // The table is made in a transaction of its own; this unit then fills it.
                pro->CheckProKosten(nrText);
                // Noted only when the table was made here, which is what allows `Sichern` to drop
                // it if a later step fails.
                m_neueKostenTabelle = neu;
            }
            // `SELECT *` fills the columns by position, so both cost tables must have the same
            // columns in the same order. The old table stays behind, emptied.
            zdb::execute(m_dm.IB1, "INSERT INTO " + neu + " SELECT * FROM " + alt);
            zdb::execute(m_dm.IB1, "DELETE FROM " + alt);
        }
    }
    // The project's address lines are kept by number.
    if (zdb::relationExists(m_dm.IB1, "PROADRDATEN") && !m_gkAlt.isNull())
        zdb::execute(m_dm.IB1, "UPDATE PROADRDATEN SET PAD_PRONR = ? WHERE PAD_PRONR = ?", {nr, m_gkAlt});
}

void ZelToSysStore::LeseGkp(int id)
{
    zdb::Query q(m_dm.IB1, "SELECT PPO_POS, PPO_BEZEICHNUNG, PPO_DLPOS FROM PPODATEN WHERE PPO_ID = ? AND PPO_PROID = 0");
    q.bind(0, id);
    // Works like `LeseWocZeile`: a missing entry afterwards means the position is deleted.
    if (q.open()) m_gkpAlt[id] = {q.field("PPO_POS"), q.field("PPO_BEZEICHNUNG"), q.field("PPO_DLPOS")};
    else m_gkpAlt.erase(id);
}

void ZelToSysStore::GkpSchreiben(const std::vector<Gkp>& zeilen)
{
    // The same check as in the grid, run before the first statement so that invalid rows change
    // nothing.
    const std::vector<bool> fehler = PruefePositionen(zeilen);
    if (std::find(fehler.begin(), fehler.end(), true) != fehler.end()) throw Abbruch{Ergebnis::Ungueltig, {}};
    const auto text = [](const Gkp& p) { return p.pos + "; " + p.name; };

    // Deleted first, so that a new row may take a deleted row's number. The delete test runs
    // now, in this unit: a position put into use since the dialog opened stays.
    QSet<int> behalten;
    // New rows have id 0 and are left out; a loaded position missing from this set was removed in
    // the grid.
    for (const Gkp& z : zeilen) if (z.id) behalten.insert(z.id);
    for (Gkp& p : m_gkp) {
        if (behalten.contains(p.id)) continue;
        if (!m_dm.DelTest("PPO_DEL_TST", p.id, &m_dm.IB1)) {
            // This flag is what `ZeigeBelegte` looks for when it brings the position back into the
            // grid. The throw ends the save at the first such position.
            p.belegt = true;
            throw Abbruch{Ergebnis::PosBelegt, text(p)};
        }
        // The row that refers to the position goes before the position itself. It is the one added
        // for each new position at the end of this method.
        zdb::execute(m_dm.IB1, "DELETE FROM ZEPDATEN WHERE ZEP_PPOID = ?", {p.id});
        zdb::execute(m_dm.IB1, "DELETE FROM PPODATEN WHERE PPO_ID = ? AND PPO_PROID = 0", {p.id});
    }

    struct Aenderung { const Gkp* neu; const Gkp* geladen; bool pos, name, ferien; };
    std::vector<Aenderung> aenderungen;
    for (const Gkp& z : zeilen) {
        if (!z.id) continue;
        const Gkp* geladen = nullptr;
        for (const Gkp& p : m_gkp) if (p.id == z.id) geladen = &p;
        if (!geladen) continue;
        // Compared with the loaded values, so a position that was only shown causes no statement.
        Aenderung a{&z, geladen, z.pos.trimmed() != geladen->pos, z.name != geladen->name, z.ferien != geladen->ferien};
        if (a.pos || a.name || a.ferien) aenderungen.push_back(a);
    }
    const auto nichtGefunden = [&](const Aenderung& a) {
        // This always throws, so the code after a call to it may rely on the entry having been
        // found.
        LeseGkp(a.neu->id);
        throw Abbruch{m_gkpAlt.count(a.neu->id) ? Ergebnis::Konflikt : Ergebnis::Geloescht, text(*a.geladen)};
    };
    // A number that another kept position gives up in this same save cannot be taken yet: the
    // database still holds it for the other transactions until this one is committed.
    for (const Gkp& z : zeilen) {
        // If "010" and "020" are to swap numbers, the first row wants "020" while the other kept
        // position still holds it, and the save is refused with that number. The number of a
        // deleted position is free, as its id is not in `behalten`.
        const QString pos = z.pos.trimmed();
        if (pos.isEmpty() || z.name.trimmed().isEmpty()) continue;
        const Gkp* vorher = nullptr;
        for (const Gkp& p : m_gkp) if (p.id == z.id) vorher = &p;
        if (vorher && vorher->pos == pos) continue;
        for (const Gkp& p : m_gkp)
            if (p.id != z.id && p.pos == pos && behalten.contains(p.id)) throw Abbruch{Ergebnis::Umnummeriert, pos};
    }
    for (const Aenderung& a : aenderungen) {
        auto alt = m_gkpAlt.find(a.neu->id);
        if (alt == m_gkpAlt.end()) nichtGefunden(a);
        QStringList set, wo;
        std::vector<zdb::Value> werte, alte;
        // An empty number is stored as none: the numbers are unique within the project.
        if (a.pos) { set << "PPO_POS = ?"; werte.push_back(nullWennLeer(a.neu->pos.trimmed())); }
        if (a.name) { set << "PPO_BEZEICHNUNG = ?"; werte.push_back(nullWennLeer(a.neu->name)); wo << "PPO_BEZEICHNUNG IS NOT DISTINCT FROM ?"; alte.push_back(alt->second.name); }
        if (a.ferien) { set << "PPO_DLPOS = ?"; werte.push_back(QString(a.neu->ferien ? "T" : "F")); wo << "PPO_DLPOS IS NOT DISTINCT FROM ?"; alte.push_back(alt->second.dlpos); }
        werte.push_back(a.neu->id);
        werte.insert(werte.end(), alte.begin(), alte.end());
        QString sql = "UPDATE PPODATEN SET " + set.join(", ") + " WHERE PPO_ID = ? AND PPO_PROID = 0";
        // When only the number changes there is no old value to compare, and an "AND" without a
        // condition would break the statement.
        if (!wo.isEmpty()) sql += " AND " + wo.join(" AND ");
        if (zdb::execute(m_dm.IB1, sql, werte) == 0) nichtGefunden(a);
    }

    for (const Gkp& z : zeilen) {
        // Stored rows were handled above. A new row without a number is just a line to type into
        // and is skipped, even when it has a name.
        if (z.id || z.pos.trimmed().isEmpty() || z.name.trimmed().isEmpty()) continue;
        // The number itself, when another workstation gave it meanwhile, is its change.
        const auto einfuegen = [this](const QString& tabelle, const QString& spalte, const auto& fn) {
            // The id is handed back because the second row below has to refer to the position just
            // inserted.
            const int id = m_dm.NextId(tabelle, spalte);
            fn(id);
            return id;
        };
        const int ppo = einfuegen("PPODATEN", "PPO_ID", [&](int id) {
            zdb::execute(m_dm.IB1, "INSERT INTO PPODATEN (PPO_ID, PPO_PROID, PPO_POS, PPO_BEZEICHNUNG, PPO_DLPOS) VALUES (?, 0, ?, ?, ?)",
                         {id, z.pos.trimmed(), z.name, QString(z.ferien ? "T" : "F")});
        });
        einfuegen("ZEPDATEN", "ZEP_ID", [&](int id) {
            zdb::execute(m_dm.IB1, "INSERT INTO ZEPDATEN (ZEP_ID, ZEP_PPOID) VALUES (?, ?)", {id, ppo});
        });
    }
}

ZelToSysStore::Loeschung ZelToSysStore::WocLoeschen(int id)
{
    // Deletes at once, outside `Sichern`. A period no longer known needs no statement.
    auto alt = m_wocAlt.find(id);
    if (alt == m_wocAlt.end()) return Loeschung::SchonWeg;
    const int rows = zdb::execute(m_dm.IB1,
        "DELETE FROM WOCDATEN WHERE WOC_ID = ? AND WOC_STD = ? AND WOC_SDATUM = ? AND WOC_EDATUM = ?",
        {id, alt->second.std, alt->second.von, alt->second.bis});
    if (rows > 0) {
        // Commits whatever is pending on this transaction, not the deletion alone, so it must not
        // be called in the middle of a save. The period then leaves both lists, so a later save
        // does not try to delete it again.
        m_dm.IB1.commitRetaining();
        m_wocAlt.erase(id);
        std::erase_if(m_woc, [id](const Woche& w) { return w.id == id; });
        return Loeschung::Geloescht;
    }
    // Again the row's presence decides between gone and changed. In the second case the shown
    // period is replaced as well, so unlike after a conflict in `Sichern` both copies agree again.
    LeseWocZeile(id);
    if (!m_wocAlt.count(id)) {
        std::erase_if(m_woc, [id](const Woche& w) { return w.id == id; });
        return Loeschung::SchonWeg;
    }
    // Changed meanwhile: the row as it is now becomes the one shown.
    for (Woche& w : m_woc) if (w.id == id) w = m_wocAlt[id];
    return Loeschung::Konflikt;
}
