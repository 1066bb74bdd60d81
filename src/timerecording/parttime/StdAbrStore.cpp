#include "timerecording/parttime/StdAbrStore.h"
#include "core/data/DM1.h"
#include "core/data/DmProDb.h"
#include "core/data/KwFunktionen.h"
#include "core/scope/AswFilStore.h"
#include "platform/ValueKind.h"
#include "shared/VarGlobal.h"
#include <QtCore/QHash>
#include <QtCore/QStringList>
#include <algorithm>

StdAbrStore::StdAbrStore(TDM1& dm) : m_dm(dm) {}

std::vector<StdAbrZeile> StdAbrStore::Zeilen(const QDate& von, const QDate& bis, int MaTyp, const QString& MaTypId)
{
    std::vector<StdAbrZeile> zeilen;
    if (!von.isValid() || !bis.isValid() || bis < von) return zeilen;
    zdb::Value schluessel = MaTypId.trimmed();
    if (MaTyp == 1) {
        const qint64 grp = AswFilStore::AbteilungKey(MaTypId);
        if (grp < 0) return zeilen;   // no such department
        schluessel = grp;
    }
    // An employee that no longer exists has no statement, as a department that no longer exists.
    if (MaTyp == 2 && AswFilStore(m_dm.IB1).Fehlt(2, MaTypId.trimmed())) return zeilen;
    QHash<QString, QString> namen;
    for (int jahr = von.year(); jahr <= bis.year(); ++jahr) {
        // The weeks of this year's table that lie wholly in the period.
        int erste = 0, letzte = 0;
        for (int kw = 1; kw <= Kw::AnzahlWochen(jahr); ++kw)
            if (Kw::StartDatum(jahr, kw) >= von && Kw::EndDatum(jahr, kw) <= bis) {
                if (erste == 0) erste = kw;
                letzte = kw;
            }
        if (erste == 0) continue;
        const QString tabelle = TDBPro::JahrKostenTabelle(QString::number(jahr));
        if (!zdb::relationExists(m_dm.IB1, tabelle)) continue;
        // The rows alone, without their project: a month of the whole firm holds tens of
        // thousands of rows on a few hundred positions, and joining each row to its position and
        // project costs the engine more than reading the rows themselves.
        QString sql = "SELECT J.JKO_ID, J.JKO_JAHR, J.JKO_KW, J.JKO_BEZEICHNUNG, J.JKO_STD, J.JKO_PPOID, J.JKO_PERNR "
                      "FROM " + tabelle + " J WHERE J.JKO_SPESEN = 0 AND J.JKO_KW BETWEEN ? AND ?";
        if (MaTyp == 1)
            sql += " AND EXISTS (SELECT 1 FROM MABDATEN G WHERE G.MAB_PERNR = J.JKO_PERNR AND G.MAB_GRPID = ?)";
        else if (MaTyp == 2)
            sql += " AND J.JKO_PERNR = ?";
        zdb::Query q(m_dm.IB1, sql);
        q.prepare();
        q.bind(0, erste).bind(1, letzte);
        if (MaTyp == 1 || MaTyp == 2) q.bind(2, schluessel);
        // The names once for all rows (the first employee of a personnel number).
        if (namen.isEmpty()) {
            zdb::Query n(m_dm.IB1, "SELECT MAB_PERNR, MAB_NAME FROM MABDATEN ORDER BY MAB_ID DESC");
            for (n.open(); !n.eof(); n.next()) namen.insert(n.field(0).toString(), n.field(1).toString());
            namen.insert(QString(), QString());
        }
        struct Roh {
            qint64 id;
            int ppo;
            StdAbrZeile z;
        };
        std::vector<Roh> roh;
        QHash<int, int> positionen;   // position -> index in `projekte`, -1 until read
        // One week's dates for all its rows.
        QHash<qint64, std::pair<QDate, QDate>> wochen;
        int letztePosition = -1;   // rows come by week and position: a position is noted once per run
        for (q.open(); !q.eof(); q.next()) {
            const int j = int(q.field(1).toInt(jahr));
            const int kw = int(q.field(2).toInt());
            if (kw < 1 || q.field(5).isNull()) continue;
            const qint64 woche = qint64(j) * 100 + kw;
            auto w = wochen.constFind(woche);
            if (w == wochen.cend()) w = wochen.insert(woche, {Kw::StartDatum(j, kw), Kw::EndDatum(j, kw)});
            if (w->first < von || w->second > bis) continue;
            Roh r{q.field(0).toInt(), int(q.field(5).toInt()), {}};
            r.z.Montag = w->first;
            r.z.Sonntag = w->second;
            r.z.Kw = kw;
            r.z.Taetigkeit = q.field(3).toString();
            r.z.Stunden = q.field(4).isNull() ? Decimal(0, 2) : q.field(4).toDecimal(2);
            r.z.Mitarbeiter = namen.value(q.field(6).toString());
            if (r.ppo != letztePosition) {
                letztePosition = r.ppo;
                if (!positionen.contains(r.ppo)) positionen.insert(r.ppo, -1);
            }
            roh.push_back(std::move(r));
        }
        q.close();
        // The projects of the positions met, a few hundred keys per statement.
        struct Projekt {
            QString nr, name;
        };
        std::vector<Projekt> projekte;
        const QList<int> keys = positionen.keys();
        constexpr int kJeAbfrage = 200;
        for (int i = 0; i < keys.size(); i += kJeAbfrage) {
            const int n = std::min(kJeAbfrage, int(keys.size()) - i);
            QStringList marken;
            for (int k = 0; k < n; ++k) marken << "?";
            zdb::Query p(m_dm.IB1, "SELECT O.PPO_ID, P.PRO_NUMMER, P.PRO_BEZEICHNUNG FROM PPODATEN O JOIN PRODATEN P "
                                   "ON P.PRO_ID = O.PPO_PROID WHERE O.PPO_ID IN (" + marken.join(',') + ")");
            p.prepare();
            for (int k = 0; k < n; ++k) p.bind(k, keys[i + k]);
            for (p.open(); !p.eof(); p.next()) {
                positionen[int(p.field(0).toInt())] = int(projekte.size());
                projekte.push_back({p.field(1).toString(), p.field(2).toString()});
            }
        }
        // By week, then as booked; a row whose position or project is gone is not listed.
        std::sort(roh.begin(), roh.end(), [](const Roh& a, const Roh& b) {
            return a.z.Kw != b.z.Kw ? a.z.Kw < b.z.Kw : a.id < b.id;
        });
        zeilen.reserve(zeilen.size() + roh.size());
        for (Roh& r : roh) {
            const int p = positionen.value(r.ppo, -1);
            if (p < 0) continue;
            r.z.ProNr = projekte[size_t(p)].nr;
            r.z.Projekt = projekte[size_t(p)].name;
            zeilen.push_back(std::move(r.z));
        }
    }
    return zeilen;
}

QString StdAbrStore::BereichText(int MaTyp, const QString& MaTypId)
{
    AswFilStore namen(m_dm.IB1);
    if (MaTyp == 1) {
        const std::optional<QString> n = namen.AbteilungName(MaTypId);
        return n && !n->isNull() ? "Gruppe " + *n : QString();
    }
    if (MaTyp == 2) return namen.MitarbeiterName(MaTypId.trimmed()).value_or(QString());
    return "allen Mitarbeiter";
}

QString StdAbrStore::WochenText(const QDate& montag, const QDate& sonntag)
{
    return QString("%1.%2").arg(montag.day(), 2, 10, QChar('0')).arg(montag.month(), 2, 10, QChar('0')) + " - " +
           ValueKind::dateText(sonntag, MFormat);
}
