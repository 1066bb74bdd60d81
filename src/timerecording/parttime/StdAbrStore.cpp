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

StdAbrZeile StdAbrListe::operator[](size_t i) const
{
    const Zeile& z = m_zeilen[i];
    StdAbrZeile r;
    r.Montag = z.montag;
    r.Sonntag = z.montag.addDays(6);
    r.Kw = z.kw;
    r.Mitarbeiter = m_namen.at(z.mitarbeiter);
    r.ProNr = m_projekte.at(z.projekt).first;
    r.Projekt = m_projekte.at(z.projekt).second;
    r.Taetigkeit = m_texte.at(z.text);
    r.Stunden = Decimal(z.stunden, 2);
    return r;
}

Decimal StdAbrListe::Summe() const
{
    qint64 summe = 0;
    for (const Zeile& z : m_zeilen) summe += z.stunden;
    return Decimal(summe, 2);
}

StdAbrListe StdAbrStore::Zeilen(const QDate& von, const QDate& bis, int MaTyp, const QString& MaTypId)
{
    StdAbrListe liste;
    if (!von.isValid() || !bis.isValid() || bis < von) return liste;
    zdb::Value schluessel = MaTypId.trimmed();
    if (MaTyp == 1) {
        const qint64 grp = AswFilStore::AbteilungKey(MaTypId);
        if (grp < 0) return liste;   // no such department
        schluessel = grp;
    }
    // An employee that no longer exists has no statement, as a department that no longer exists.
    if (MaTyp == 2 && AswFilStore(m_dm.IB1).Fehlt(2, MaTypId.trimmed())) return liste;
    QHash<QString, QString> namen;   // personnel number -> name (the first employee of the number)
    QHash<QString, int> namenNr;     // personnel number -> its number in the list's names
    QHash<QString, int> texteNr;
    std::vector<StdAbrListe::Zeile>& zeilen = liste.m_zeilen;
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
        // The names once for all rows.
        if (namen.isEmpty()) {
            zdb::Query n(m_dm.IB1, "SELECT MAB_PERNR, MAB_NAME FROM MABDATEN ORDER BY MAB_ID DESC");
            for (n.open(); !n.eof(); n.next()) namen.insert(n.field(0).toString(), n.field(1).toString());
            namen.insert(QString(), QString());
        }
        // Until the projects are read a row's `projekt` holds its position.
        const size_t anfang = zeilen.size();
        std::vector<qint64> ids;   // the order of booking within a week
        QHash<int, int> positionen;   // position -> number in the list's projects, -1 until read
        // One week's Monday for all its rows.
        QHash<qint64, std::pair<QDate, QDate>> wochen;
        // Rows come by week, employee and position: each is looked up only when it changes.
        int letztePosition = -1;
        qint64 letzteWoche = -1;
        std::pair<QDate, QDate> woche;
        QString letztePerNr, letzterText;
        int mitarbeiter = -1, text = -1;
        for (q.open(); !q.eof(); q.next()) {
            const int kw = int(q.field(2).toInt());
            const zdb::Value& position = q.field(5);
            if (kw < 1 || kw > 53 || position.isNull()) continue;
            const int j = int(q.field(1).toInt(jahr));
            const qint64 w = qint64(j) * 100 + kw;
            if (w != letzteWoche) {
                letzteWoche = w;
                auto it = wochen.constFind(w);
                if (it == wochen.cend()) it = wochen.insert(w, {Kw::StartDatum(j, kw), Kw::EndDatum(j, kw)});
                woche = *it;
            }
            if (woche.first < von || woche.second > bis) continue;
            StdAbrListe::Zeile z;
            z.montag = woche.first;
            z.kw = kw;
            z.projekt = int(position.toInt());
            const zdb::Value& std = q.field(4);
            if (!std.isNull()) z.stunden = std.toDecimal(2).units();
            const QString perNr = q.field(6).toString();
            if (mitarbeiter < 0 || perNr != letztePerNr) {
                auto m = namenNr.constFind(perNr);
                if (m == namenNr.cend()) {
                    m = namenNr.insert(perNr, int(liste.m_namen.size()));
                    liste.m_namen.append(namen.value(perNr));
                }
                mitarbeiter = *m;
                letztePerNr = perNr;
            }
            z.mitarbeiter = mitarbeiter;
            const QString t = q.field(3).toString();
            if (text < 0 || t != letzterText) {
                auto it = texteNr.constFind(t);
                if (it == texteNr.cend()) {
                    it = texteNr.insert(t, int(liste.m_texte.size()));
                    liste.m_texte.append(t);
                }
                text = *it;
                letzterText = t;
            }
            z.text = text;
            if (z.projekt != letztePosition) {
                letztePosition = z.projekt;
                if (!positionen.contains(z.projekt)) positionen.insert(z.projekt, -1);
            }
            zeilen.push_back(z);
            ids.push_back(q.field(0).toInt());
        }
        q.close();
        // The projects of the positions met, a few hundred keys per statement.
        const QList<int> keys = positionen.keys();
        constexpr int kJeAbfrage = 200;
        for (int i = 0; i < keys.size(); i += kJeAbfrage) {
            const int n = std::min(kJeAbfrage, int(keys.size()) - i);
            QStringList marken;
            // The keys are numbers read from the rows, written into the statement as such: the
            // engine finds a list of constants faster than one of parameters.
            for (int k = 0; k < n; ++k) marken << QString::number(keys[i + k]);
            zdb::Query p(m_dm.IB1, "SELECT O.PPO_ID, P.PRO_NUMMER, P.PRO_BEZEICHNUNG FROM PPODATEN O JOIN PRODATEN P "
                                   "ON P.PRO_ID = O.PPO_PROID WHERE O.PPO_ID IN (" + marken.join(',') + ")");
            for (p.open(); !p.eof(); p.next()) {
                positionen[int(p.field(0).toInt())] = int(liste.m_projekte.size());
                liste.m_projekte.append({p.field(1).toString(), p.field(2).toString()});
            }
        }
        // By week, then as booked. The engine gives a week's rows together and nearly as booked:
        // the rows go to their weeks keeping their order, and a week is sorted only when its
        // rows did not come as booked.
        const size_t anzahl = zeilen.size() - anfang;
        std::vector<size_t> folge(anzahl);
        {
            std::vector<size_t> beginn(55, 0);   // the first place of each week, weeks 1 to 53
            for (size_t i = 0; i < anzahl; ++i) ++beginn[size_t(zeilen[anfang + i].kw) + 1];
            for (size_t k = 1; k < beginn.size(); ++k) beginn[k] += beginn[k - 1];
            std::vector<size_t> platz(beginn.begin(), beginn.end() - 1);
            for (size_t i = 0; i < anzahl; ++i) folge[platz[size_t(zeilen[anfang + i].kw)]++] = i;
            for (size_t k = 1; k + 1 < beginn.size(); ++k) {
                const auto a = folge.begin() + std::ptrdiff_t(beginn[k]), e = folge.begin() + std::ptrdiff_t(beginn[k + 1]);
                const auto frueher = [&](size_t x, size_t y) { return ids[x] < ids[y]; };
                if (!std::is_sorted(a, e, frueher)) std::sort(a, e, frueher);
            }
        }
        bool geordnet = true;
        for (size_t i = 0; i < anzahl && geordnet; ++i) geordnet = folge[i] == i;
        if (!geordnet) {
            std::vector<StdAbrListe::Zeile> neu;
            neu.reserve(anzahl);
            for (size_t i : folge) neu.push_back(zeilen[anfang + i]);
            std::copy(neu.begin(), neu.end(), zeilen.begin() + std::ptrdiff_t(anfang));
        }
        // A row whose position or project is gone is not listed.
        size_t ziel = anfang;
        int position = 0, p = -1;   // rows come by position: looked up when it changes
        for (size_t i = anfang; i < zeilen.size(); ++i) {
            if (i == anfang || zeilen[i].projekt != position) {
                position = zeilen[i].projekt;
                p = positionen.value(position, -1);
            }
            if (p < 0) continue;
            zeilen[ziel] = zeilen[i];
            zeilen[ziel].projekt = p;
            ++ziel;
        }
        zeilen.resize(ziel);
    }
    return liste;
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
