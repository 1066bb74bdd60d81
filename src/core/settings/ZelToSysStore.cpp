#include "core/settings/ZelToSysStore.h"
#include "core/data/DM1.h"
#include "platform/db/Database.h"

namespace {

// A row that was to be written is not as it was read: the unit is given up.
struct Abbruch {
    ZelToSysStore::Ergebnis ergebnis;
    QString text;
};

const char* kSavepoint = "ZELTOSYS_SICHERN";

zdb::Value nullWennLeer(const QString& s) { return s.isEmpty() ? zdb::Value() : zdb::Value(s); }

bool gleich(ZelToSysStore::Vergleich art, const zdb::Value& alt, const QString& neu)
{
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

ZelToSysStore::ZelToSysStore(TDM1& dm) : m_dm(dm) {}

void ZelToSysStore::Laden()
{
    m_sys.clear();
    zdb::Query q(m_dm.IB1, "SELECT SYS_ID, SYS_PARWERT FROM SYSDATEN");
    for (q.open(); !q.eof(); q.next()) {
        const zdb::Value v = q.field("SYS_PARWERT");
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
    zdb::Query w(m_dm.IB1, "SELECT WOC_ID, WOC_STD, WOC_SDATUM, WOC_EDATUM FROM WOCDATEN ORDER BY WOC_SDATUM, WOC_ID");
    for (w.open(); !w.eof(); w.next()) {
        Woche x{int(w.field("WOC_ID").toInt()), w.field("WOC_STD").toDecimal(2), w.field("WOC_SDATUM").toDate(),
                w.field("WOC_EDATUM").toDate()};
        m_woc.push_back(x);
        m_wocAlt[x.id] = x;
    }
    w.close();

    m_gk.reset();
    m_gkAlt = {};
    if (m_dm.DBProf.tableExists("PRODATEN")) {
        zdb::Query g(m_dm.IB1, "SELECT PRO_NUMMER FROM PRODATEN WHERE PRO_ID = 0");
        if (g.open()) {
            m_gkAlt = g.field("PRO_NUMMER");
            m_gk = m_gkAlt.toInt(0);
        }
    }
}

std::optional<QString> ZelToSysStore::Wert(int nr) const
{
    auto it = m_sys.find(nr);
    if (it == m_sys.end()) return std::nullopt;
    return it->second.geladen;
}

// ---------------------------------------------------------------- weekly hours as typed

QDate ZelToSysStore::LeseDatum(const QString& text)
{
    const QString t = text.trimmed();
    for (const char* f : {"d.M.yyyy", "dd.MM.yyyy", "yyyy-MM-dd"}) {
        const QDate d = QDate::fromString(t, QString::fromLatin1(f));
        if (d.isValid()) return d;
    }
    // A two-digit year means 20yy.
    const QDate d = QDate::fromString(t, "d.M.yy");
    return d.isValid() ? QDate(2000 + d.year() % 100, d.month(), d.day()) : QDate();
}

QString ZelToSysStore::DatumText(const QDate& d) { return d.isValid() ? d.toString("dd.MM.yyyy") : QString(); }

QString ZelToSysStore::StundenText(const Decimal& std) { return std.toString(2); }

bool ZelToSysStore::LeseWoche(const WocZeile& z, Woche& w)
{
    bool ok = false;
    const Decimal std = Decimal::parse(z.std.trimmed(), &ok);
    if (!ok || std < Decimal::fromInt(0) || std > Decimal::fromInt(100)) return false;
    const QDate von = LeseDatum(z.von), bis = LeseDatum(z.bis);
    if (!von.isValid() || !bis.isValid() || von > bis) return false;
    w = {z.id, std.rescaled(2), von, bis};
    return true;
}

std::vector<bool> ZelToSysStore::PruefeWochen(const std::vector<WocZeile>& zeilen)
{
    std::vector<bool> fehler(zeilen.size(), false);
    std::vector<std::optional<Woche>> gelesen(zeilen.size());
    for (size_t i = 0; i < zeilen.size(); ++i) {
        if (IstLeer(zeilen[i])) continue;
        Woche w;
        if (LeseWoche(zeilen[i], w)) gelesen[i] = w;
        else fehler[i] = true;
    }
    for (size_t i = 0; i < zeilen.size(); ++i)
        for (size_t k = i + 1; k < zeilen.size(); ++k)
            if (gelesen[i] && gelesen[k] && gelesen[i]->von <= gelesen[k]->bis && gelesen[k]->von <= gelesen[i]->bis)
                fehler[i] = fehler[k] = true;
    return fehler;
}

// ---------------------------------------------------------------- saving

ZelToSysStore::Ergebnis ZelToSysStore::Sichern(const Aenderungen& a)
{
    m_konflikt.clear();
    zdb::Transaction& tr = m_dm.IB1;
    tr.savepoint(kSavepoint);
    try {
        for (const SysNeu& n : a.sys) SysSchreiben(n);
        if (a.gkNummer) GkSchreiben(*a.gkNummer);
        WocSchreiben(a.woc);
        for (const Absenz& x : a.abt) AbtSchreiben(x);
        // Another workstation may have stored a period meanwhile that overlaps one of ours.
        const zdb::Value ueber = zdb::selectValue(
            tr, "SELECT FIRST 1 A.WOC_ID FROM WOCDATEN A JOIN WOCDATEN B ON A.WOC_ID < B.WOC_ID "
                "AND A.WOC_SDATUM <= B.WOC_EDATUM AND B.WOC_SDATUM <= A.WOC_EDATUM");
        if (!ueber.isNull()) throw Abbruch{Ergebnis::Ueberschneidung, {}};
    } catch (const Abbruch& x) {
        try { tr.rollbackToSavepoint(kSavepoint); } catch (const zdb::Error&) {}
            m_konflikt = x.text;
        return x.ergebnis;
    } catch (const zdb::Error& e) {
        try { tr.rollbackToSavepoint(kSavepoint); } catch (const zdb::Error&) {}
            if (e.isConflict()) return Ergebnis::Konflikt;
        throw;
    }
    tr.releaseSavepoint(kSavepoint);
    tr.commitRetaining();
    // What is stored now is what a further save starts from.
    Laden();
    return Ergebnis::Gespeichert;
}

bool ZelToSysStore::SysSchreiben(const SysNeu& n)
{
    auto it = m_sys.find(n.nr);
    if (it == m_sys.end()) return false;   // a missing row is never created
    if (!n.geaendert && gleich(n.art, it->second.alt, n.wert)) return false;
    const int rows = zdb::execute(m_dm.IB1,
        "UPDATE SYSDATEN SET SYS_PARWERT = ? WHERE SYS_ID = ? AND SYS_PARWERT IS NOT DISTINCT FROM ?",
        {nullWennLeer(n.wert), n.nr, it->second.alt});
    if (rows > 0) return true;
    // Not changed by the user: only the shown default was to be stored, and another workstation
    // stored a value meanwhile; that value stays.
    if (!n.geaendert) return false;
    const zdb::Value jetzt = zdb::selectValue(m_dm.IB1, "SELECT COUNT(*) FROM SYSDATEN WHERE SYS_ID = ?", {n.nr});
    if (jetzt.toInt() == 0) return false;
    it->second.alt = zdb::selectValue(m_dm.IB1, "SELECT SYS_PARWERT FROM SYSDATEN WHERE SYS_ID = ?", {n.nr});
    throw Abbruch{Ergebnis::Konflikt, QString::number(n.nr)};
}

void ZelToSysStore::AbtSchreiben(const Absenz& neu)
{
    auto alt = m_abtAlt.find(neu.id);
    const Absenz* geladen = nullptr;
    for (const Absenz& x : m_abt) if (x.id == neu.id) geladen = &x;
    if (alt == m_abtAlt.end() || !geladen) return;
    // The public-holiday entry keeps its name.
    const bool name = neu.id != 5 && neu.name != geladen->name;
    const bool farbe = neu.farbe != geladen->farbe;
    if (!name && !farbe) return;
    QStringList set, wo;
    std::vector<zdb::Value> werte, alte;
    if (name) { set << "ABT_BEZEICHNUNG = ?"; werte.push_back(neu.name); wo << "ABT_BEZEICHNUNG IS NOT DISTINCT FROM ?"; alte.push_back(alt->second.name); }
    if (farbe) { set << "ABT_FARBE = ?"; werte.push_back(neu.farbe); wo << "ABT_FARBE IS NOT DISTINCT FROM ?"; alte.push_back(alt->second.farbe); }
    werte.push_back(neu.id);
    werte.insert(werte.end(), alte.begin(), alte.end());
    const int rows = zdb::execute(m_dm.IB1, "UPDATE ABTDATEN SET " + set.join(", ") + " WHERE ABT_ID = ? AND " + wo.join(" AND "), werte);
    if (rows > 0) return;
    zdb::Query q(m_dm.IB1, "SELECT ABT_BEZEICHNUNG, ABT_FARBE FROM ABTDATEN WHERE ABT_ID = ?");
    q.bind(0, neu.id);
    if (!q.open()) throw Abbruch{Ergebnis::Geloescht, geladen->name};
    alt->second = {q.field("ABT_BEZEICHNUNG"), q.field("ABT_FARBE")};
    throw Abbruch{Ergebnis::Konflikt, geladen->name};
}

void ZelToSysStore::LeseWocZeile(int id)
{
    zdb::Query q(m_dm.IB1, "SELECT WOC_ID, WOC_STD, WOC_SDATUM, WOC_EDATUM FROM WOCDATEN WHERE WOC_ID = ?");
    q.bind(0, id);
    if (q.open())
        m_wocAlt[id] = {id, q.field("WOC_STD").toDecimal(2), q.field("WOC_SDATUM").toDate(), q.field("WOC_EDATUM").toDate()};
    else
        m_wocAlt.erase(id);
}

void ZelToSysStore::WocSchreiben(const std::vector<WocZeile>& zeilen)
{
    for (const WocZeile& z : zeilen) {
        Woche neu;
        const bool leer = IstLeer(z);
        if (!leer && !LeseWoche(z, neu)) throw Abbruch{Ergebnis::Ungueltig, {}};
        if (z.id == 0) {
            if (leer) continue;
            // A key another workstation took meanwhile is drawn once more.
            for (int versuch = 0;; ++versuch) {
                const int id = m_dm.MaxId("WOCDATEN", "WOC_ID");
                try {
                    zdb::execute(m_dm.IB1, "INSERT INTO WOCDATEN (WOC_ID, WOC_STD, WOC_SDATUM, WOC_EDATUM) VALUES (?, ?, ?, ?)",
                                 {id, neu.std, neu.von, neu.bis});
                    break;
                } catch (const zdb::Error& e) {
                    if (!e.isKeyViolation() || versuch > 0) throw;
                }
            }
            continue;
        }
        auto alt = m_wocAlt.find(z.id);
        const Woche* geladen = nullptr;
        for (const Woche& w : m_woc) if (w.id == z.id) geladen = &w;
        if (!geladen) continue;
        const QString was = DatumText(geladen->von) + " - " + DatumText(geladen->bis);
        if (alt == m_wocAlt.end()) throw Abbruch{Ergebnis::Geloescht, was};
        if (leer) {
            // An emptied row is deleted; one already gone is what was wanted.
            const int rows = zdb::execute(m_dm.IB1,
                "DELETE FROM WOCDATEN WHERE WOC_ID = ? AND WOC_STD = ? AND WOC_SDATUM = ? AND WOC_EDATUM = ?",
                {z.id, alt->second.std, alt->second.von, alt->second.bis});
            if (rows > 0) continue;
            LeseWocZeile(z.id);
            if (m_wocAlt.count(z.id)) throw Abbruch{Ergebnis::Konflikt, was};
            continue;
        }
        QStringList set, wo;
        std::vector<zdb::Value> werte, alte;
        if (neu.std != geladen->std) { set << "WOC_STD = ?"; werte.push_back(neu.std); wo << "WOC_STD = ?"; alte.push_back(alt->second.std); }
        if (neu.von != geladen->von) { set << "WOC_SDATUM = ?"; werte.push_back(neu.von); wo << "WOC_SDATUM = ?"; alte.push_back(alt->second.von); }
        if (neu.bis != geladen->bis) { set << "WOC_EDATUM = ?"; werte.push_back(neu.bis); wo << "WOC_EDATUM = ?"; alte.push_back(alt->second.bis); }
        if (set.isEmpty()) continue;
        werte.push_back(z.id);
        werte.insert(werte.end(), alte.begin(), alte.end());
        const int rows = zdb::execute(m_dm.IB1, "UPDATE WOCDATEN SET " + set.join(", ") + " WHERE WOC_ID = ? AND " + wo.join(" AND "), werte);
        if (rows > 0) continue;
        LeseWocZeile(z.id);
        throw Abbruch{m_wocAlt.count(z.id) ? Ergebnis::Konflikt : Ergebnis::Geloescht, was};
    }
}

void ZelToSysStore::GkSchreiben(const QString& text)
{
    if (!m_gk) return;   // without the internal project nothing is written
    bool ok = false;
    const qint64 nr = text.trimmed().toLongLong(&ok);
    if (!ok || nr < 0 || nr > 2147483647) throw Abbruch{Ergebnis::Ungueltig, {}};
    if (nr == *m_gk) return;
    const int rows = zdb::execute(m_dm.IB1, "UPDATE PRODATEN SET PRO_NUMMER = ? WHERE PRO_ID = 0 AND PRO_NUMMER IS NOT DISTINCT FROM ?",
                                  {nr, m_gkAlt});
    if (rows > 0) return;
    zdb::Query q(m_dm.IB1, "SELECT PRO_NUMMER FROM PRODATEN WHERE PRO_ID = 0");
    if (!q.open()) throw Abbruch{Ergebnis::Geloescht, "GK-Nummer"};
    m_gkAlt = q.field("PRO_NUMMER");
    throw Abbruch{Ergebnis::Konflikt, "GK-Nummer"};
}

ZelToSysStore::Loeschung ZelToSysStore::WocLoeschen(int id)
{
    auto alt = m_wocAlt.find(id);
    if (alt == m_wocAlt.end()) return Loeschung::SchonWeg;
    const int rows = zdb::execute(m_dm.IB1,
        "DELETE FROM WOCDATEN WHERE WOC_ID = ? AND WOC_STD = ? AND WOC_SDATUM = ? AND WOC_EDATUM = ?",
        {id, alt->second.std, alt->second.von, alt->second.bis});
    if (rows > 0) {
        m_dm.IB1.commitRetaining();
        m_wocAlt.erase(id);
        std::erase_if(m_woc, [id](const Woche& w) { return w.id == id; });
        return Loeschung::Geloescht;
    }
    LeseWocZeile(id);
    if (!m_wocAlt.count(id)) {
        std::erase_if(m_woc, [id](const Woche& w) { return w.id == id; });
        return Loeschung::SchonWeg;
    }
    // Changed meanwhile: the row as it is now becomes the one shown.
    for (Woche& w : m_woc) if (w.id == id) w = m_wocAlt[id];
    return Loeschung::Konflikt;
}
