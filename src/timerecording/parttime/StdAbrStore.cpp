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

namespace {
// Numbers keys in the order they are met, each once, and keeps the text shown for each in a list.
// Rows come in runs of one employee or text: the key before is tried first.
struct Nummern {
    QHash<QString, int> nr;
    QString letzter;
    int letzteNr = -1;
    template <typename Text>
    int von(const QString& schluessel, QStringList& liste, Text text)
    {
        if (letzteNr >= 0 && schluessel == letzter) return letzteNr;
        auto it = nr.constFind(schluessel);
        if (it == nr.cend()) {
            it = nr.insert(schluessel, int(liste.size()));
            liste.append(text());
        }
        letzter = schluessel;
        return letzteNr = *it;
    }
};
}   // namespace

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
    Nummern namenNr;   // personnel number -> its number in the list's names
    Nummern texteNr;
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
        for (q.open(); !q.eof(); q.next()) {
            const int kw = int(q.field(2).toInt());
            const zdb::Value& position = q.field(5);
            if (kw < 1 || position.isNull()) continue;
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
            z.mitarbeiter = namenNr.von(perNr, liste.m_namen, [&] { return namen.value(perNr); });
            const QString text = q.field(3).toString();
            z.text = texteNr.von(text, liste.m_texte, [&] { return text; });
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
        // By week, then as booked; put in order only when they did not come so.
        const auto vor = [&](size_t a, size_t b) {
            const int ka = zeilen[anfang + a].kw, kb = zeilen[anfang + b].kw;
            return ka != kb ? ka < kb : ids[a] < ids[b];
        };
        bool geordnet = true;
        for (size_t i = 1; i < ids.size() && geordnet; ++i) geordnet = !vor(i, i - 1);
        if (!geordnet) {
            std::vector<size_t> folge(ids.size());
            for (size_t i = 0; i < folge.size(); ++i) folge[i] = i;
            std::sort(folge.begin(), folge.end(), vor);
            std::vector<StdAbrListe::Zeile> neu;
            neu.reserve(folge.size());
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
