#include "projects/costs/KosUbStore.h"
#include "core/data/DmProDb.h"
#include "core/data/DmZefDb.h"
#include "core/data/KwFunktionen.h"
#include "core/data/Settings.h"
#include "platform/LineFile.h"
#include "platform/db/Database.h"
#include "shared/VarGlobal.h"
#include <QtCore/QDir>
#include <QtCore/QFile>
#include <QtCore/QHash>
#include <QtCore/QRegularExpression>
#include <QtCore/QSet>
#include <algorithm>
#include <xlsxwriter.h>

namespace {

// ---- files

// The shared "Profiles" folder; an existing folder is found whatever the case of its name.
QString profilOrdner()
{
    const QString standard = PfadDB + "/Profiles";
    if (QDir(standard).exists()) return standard;
    const QDir basis(PfadDB);
    for (const QString& e : basis.entryList(QDir::Dirs | QDir::NoDotAndDotDot))
        if (e.compare("Profiles", Qt::CaseInsensitive) == 0) return basis.filePath(e);
    return standard;
}

QString profilDatei(const QString& name)
{
    const QDir ordner(profilOrdner());
    const QString voll = AktPwPerNr + name;
    if (!QFile::exists(ordner.filePath(voll)))
        for (const QString& e : ordner.entryList(QDir::Files))
            if (e.compare(voll, Qt::CaseInsensitive) == 0) return ordner.filePath(e);
    return ordner.filePath(voll);
}

// The user's short date format with a four-digit year; a format that names the month in words
// (the C locale's "d MMM yyyy") is replaced by day.month.year, so that files read back everywhere.
QString kurzFormat()
{
    QString f = MFormat.dateFormat(QLocale::ShortFormat);
    if (f.contains("MMM") || f.contains("ddd") || !f.contains('d') || !f.contains('M') || !f.contains('y'))
        return "dd.MM.yyyy";
    if (!f.contains("yyyy")) f.replace("yy", "yyyy");
    return f;
}

// ---- numbers

QString mitPunkt(QString s) { return s.replace('.', MFormat.decimalPoint()); }

QString gruppiert(const Decimal& d)
{
    const QString s = d.rescaled(2).toString();
    const bool minus = s.startsWith('-');
    const QString ohne = minus ? s.mid(1) : s;
    const int punkt = ohne.indexOf('.');
    QString ganz = ohne.left(punkt);
    const QString sep = MFormat.groupSeparator();
    for (int i = ganz.size() - 3; i > 0; i -= 3) ganz.insert(i, sep);
    return (minus ? "-" : "") + ganz + MFormat.decimalPoint() + ohne.mid(punkt + 1);
}

// General number format: the shortest form, no thousands separators.
QString allgemein(const Decimal& d)
{
    QString s = d.toString();
    if (s.contains('.')) {
        while (s.endsWith('0')) s.chop(1);
        if (s.endsWith('.')) s.chop(1);
    }
    if (s == "-0") s = "0";
    return mitPunkt(s);
}

Decimal dezimal(const zdb::Value& v) { return v.isNull() ? Decimal(0, 2) : v.toDecimal(2); }

const Decimal kNull(0, 2);

// One entry of a position before it becomes a line.
struct Eintrag {
    QDate datum;
    QString name, text;
    Decimal std{0, 2}, satz{0, 2}, kosten{0, 2};
    QString pko;
    bool zehn = false;
};

struct Position {
    int id = 0;
    QString pos, bez;
    bool dl = false;
    int hwSatz = 0;
    Decimal geplant{0, 2};
    std::vector<Eintrag> eintraege;
    Decimal std{0, 2}, kosten{0, 2};
};

bool istDl(const zdb::Value& v)
{
    const QString s = v.toString().trimmed().toUpper();
    return s == "1" || s == "T" || s == "Y" || s == "J";
}

} // namespace

KosUbStore::KosUbStore(zdb::Transaction& tr) : m_tr(tr) {}

// ---------------------------------------------------------------------------------------------
// Filter files

QString KosUbStore::KosFilterDatei() { return profilDatei("KosFilter.Ini"); }
QString KosUbStore::PosFilterDatei() { return profilDatei("PosFilter.Ini"); }

QString KosUbStore::DatumText(const QDate& d) { return MFormat.toString(d, kurzFormat()); }

QDate KosUbStore::DatumLesen(const QString& text)
{
    // Day, month and year in the order of the user's short date format; day and month may come
    // with one digit, and a year of one or two digits means 20yy.
    static const QRegularExpression form("^(\\d{1,4})\\D(\\d{1,4})\\D(\\d{1,4})$");
    const QRegularExpressionMatch m = form.match(text.trimmed());
    if (!m.hasMatch()) return {};
    const QString f = kurzFormat();
    const int pd = int(f.indexOf('d')), pm = int(f.indexOf('M')), py = int(f.indexOf('y'));
    auto stelle = [&](int p) { return 1 + (p > pd) + (p > pm) + (p > py); };
    const QString tag = m.captured(stelle(pd)), monat = m.captured(stelle(pm)), jahr = m.captured(stelle(py));
    if (tag.size() > 2 || monat.size() > 2 || jahr.size() == 3) return {};
    const int j = jahr.size() == 4 ? jahr.toInt() : 2000 + jahr.toInt();
    return QDate(j, monat.toInt(), tag.toInt());
}

void KosUbStore::LadeFilter(KosFilter& f)
{
    f = KosFilter();
    f.EndDatum = Jetzt();
    QDir().mkpath(profilOrdner());
    const QString kos = KosFilterDatei();
    bool ok = false;
    const QStringList LF = LineFile::read(kos, &ok);
    bool fehler = !ok;
    for (int i = 0; !fehler && i < LF.size(); ++i) {
        const QString& z = LF[i];
        const int p = z.indexOf("= ");
        const QString wert = p < 0 ? QString() : z.mid(p + 2).trimmed();
        auto ganz = [&](int& ziel) {
            bool z_ok = false;
            const int v = wert.toInt(&z_ok);
            if (z_ok) ziel = v;
            else fehler = true;
        };
        if (z.startsWith("StartDatum")) {
            const QDate d = DatumLesen(wert);
            if (d.isValid()) f.StartDatum = d;
            else fehler = true;
        } else if (z.startsWith("EndDatum")) {
            if (wert.isEmpty()) f.EndDatum = Jetzt();
            else {
                const QDate d = DatumLesen(wert);
                if (d.isValid()) f.EndDatum = QDateTime(d, QTime(0, 0));
                else fehler = true;
            }
        } else if (z.startsWith("AnzTyp")) {
            ganz(f.AnzTyp);
            if (f.AnzTyp != 1) f.AnzTyp = 0;
        } else if (z.startsWith("AktProId")) {
            ganz(f.AktProId);
        } else if (z.startsWith("MaTyp")) {
            ganz(f.MaTyp);
            if (f.MaTyp < 0 || f.MaTyp > 2) f.MaTyp = 0;
        } else if (z.startsWith("MaId")) {
            f.MaId = wert;
        } else if (z.startsWith("KosTyp")) {
            f.KosTyp = wert == "1" ? 1 : wert == "2" ? 2 : 0;
        }
    }
    if (!fehler) {
        if (!ProjektGibtEs(f.AktProId))
            f.AktProId = int(zdb::selectValue(m_tr, "SELECT FIRST 1 PRO_ID FROM PRODATEN ORDER BY PRO_ID").toInt(0));
        bool gefunden = true;
        if (f.MaTyp == 1) GruppenName(f.MaId, &gefunden);
        else if (f.MaTyp == 2) MitarbeiterName(f.MaId, &gefunden);
        if (!gefunden) f.MaTyp = 0;
    } else {
        LineFile::write(kos, LF);
    }
    bool posOk = false;
    const QStringList lp = LineFile::read(PosFilterDatei(), &posOk);
    if (posOk) {
        for (const QString& s : lp)
            if (!s.trimmed().isEmpty()) f.LP << s.trimmed();
    } else {
        LineFile::write(PosFilterDatei(), {});
    }
}

void KosUbStore::SichereFilter(const KosFilter& f) const
{
    QDir().mkpath(profilOrdner());
    const QDate ende = f.EndDatum.date();
    const QStringList LF{
        "StartDatum = " + DatumText(f.StartDatum),
        "EndDatum = " + (ende == Jetzt().date() ? QString() : DatumText(ende)),
        "AnzTyp = " + QString::number(f.AnzTyp),
        "AktProId = " + QString::number(f.AktProId),
        "MaTyp = " + QString::number(f.MaTyp),
        "MaId = " + f.MaId,
        "KosTyp = " + QString::number(f.KosTyp),
    };
    LineFile::write(KosFilterDatei(), LF);
    LineFile::write(PosFilterDatei(), f.LP);
}

// ---------------------------------------------------------------------------------------------
// Lookups

bool KosUbStore::ProjektGibtEs(int proId)
{
    return zdb::selectValue(m_tr, "SELECT COUNT(*) FROM PRODATEN WHERE PRO_ID = ?", {proId}).toInt() > 0;
}

bool KosUbStore::NachAufwand(int proId)
{
    return zdb::selectValue(m_tr, "SELECT PRO_ZAMID FROM PRODATEN WHERE PRO_ID = ?", {proId}).toInt(0) == 5;
}

QString KosUbStore::GruppenName(const QString& grpId, bool* gefunden)
{
    bool ok = false;
    const int id = grpId.trimmed().toInt(&ok);
    zdb::Query q(m_tr, "SELECT GRP_NAME FROM GRPDATEN WHERE GRP_ID = ?");
    q.bind(0, id);
    const bool da = ok && q.open();
    if (gefunden) *gefunden = da;
    return da ? q.field(0).toString() : QString();
}

QString KosUbStore::MitarbeiterName(const QString& perNr, bool* gefunden)
{
    zdb::Query q(m_tr, "SELECT FIRST 1 MAB_NAME FROM MABDATEN WHERE MAB_PERNR = ? ORDER BY MAB_ID");
    q.bind(0, perNr);
    const bool da = q.open();
    if (gefunden) *gefunden = da;
    return da ? q.field(0).toString() : QString();
}

QString KosUbStore::FirmaSetting()
{
    return Settings::rowExists(10) ? Settings::text(10) : QString("unbekannt");
}

void KosUbStore::ProjektTexte(int proId, QString& firma, QString& projekt)
{
    firma.clear();
    projekt.clear();
    zdb::Query q(m_tr, "SELECT P.PRO_NUMMER, P.PRO_BEZEICHNUNG, K.KNR_FIRMA FROM PRODATEN P "
                       "LEFT JOIN KNRDATEN K ON K.KNR_ID = P.PRO_KNRID WHERE P.PRO_ID = ?");
    q.bind(0, proId);
    if (!q.open()) return;
    firma = q.field("KNR_FIRMA").toString();
    projekt = q.field("PRO_NUMMER").toString() + " " + q.field("PRO_BEZEICHNUNG").toString();
}

QList<KosAuswahl> KosUbStore::Gruppen()
{
    QList<KosAuswahl> l;
    zdb::Query q(m_tr, "SELECT GRP_ID, GRP_NAME FROM GRPDATEN ORDER BY GRP_NAME");
    for (q.open(); !q.eof(); q.next()) l.push_back({q.field(0).toString(), q.field(1).toString()});
    return l;
}

QList<KosAuswahl> KosUbStore::AktiveMitarbeiter()
{
    QList<KosAuswahl> l;
    zdb::Query q(m_tr, "SELECT MAB_PERNR, MAB_NAME FROM MABDATEN WHERE MAB_AKTIV = '1' ORDER BY MAB_NAME");
    for (q.open(); !q.eof(); q.next()) l.push_back({q.field(0).toString(), q.field(1).toString()});
    return l;
}

QList<KosPosition> KosUbStore::Positionen(int proId)
{
    QList<KosPosition> l;
    zdb::Query q(m_tr, "SELECT PPO_ID, PPO_POS, PPO_BEZEICHNUNG FROM PPODATEN WHERE PPO_PROID = ? ORDER BY PPO_POS");
    q.bind(0, proId);
    for (q.open(); !q.eof(); q.next())
        l.push_back({int(q.field(0).toInt()), q.field(1).toString(), q.field(2).toString()});
    return l;
}

QList<KosProjekt> KosUbStore::Projekte(bool ohneAbgeschlossene)
{
    QList<KosProjekt> l;
    const QString firma = FirmaSetting();
    // Status 5 and above counts as closed; compared as numbers, so that 10 is closed too.
    zdb::Query q(m_tr, QString("SELECT P.PRO_ID, P.PRO_NUMMER, P.PRO_BEZEICHNUNG, K.KNR_FIRMA, K.KNR_ID FROM PRODATEN P "
                               "LEFT JOIN KNRDATEN K ON K.KNR_ID = P.PRO_KNRID ") +
                           (ohneAbgeschlossene ? "WHERE COALESCE(P.PRO_PSTID, 0) < 5 " : "") +
                           "ORDER BY P.PRO_NUMMER NULLS LAST");
    for (q.open(); !q.eof(); q.next()) {
        KosProjekt p;
        p.ProId = int(q.field(0).toInt());
        p.Nummer = q.field(1).toInt();
        p.Bezeichnung = q.field(2).toString();
        p.Kunde = q.field(4).isNull() ? firma : q.field(3).toString();
        l.push_back(p);
    }
    return l;
}

// ---------------------------------------------------------------------------------------------
// Numbers

QString KosUbStore::Zahl2(const Decimal& d) { return mitPunkt(d.rescaled(2).toString()); }

QString KosUbStore::Tausender2(const Decimal& d) { return gruppiert(d); }

QString KosUbStore::Waehrung(const Decimal& d)
{
    // The locale's currency pattern (symbol place, sign) with our exact digits in it.
    const bool minus = d < Decimal(0, 0);
    const QString muster = MFormat.toCurrencyString(minus ? -1.0 : 1.0, MFormat.currencySymbol(), 2);
    const QString eins = MFormat.toString(1.0, 'f', 2);
    QString s = muster;
    const int p = s.indexOf(eins);
    const QString zahl = gruppiert(minus ? -d : d);
    if (p < 0) return MFormat.currencySymbol() + " " + gruppiert(d);
    return s.replace(p, eins.size(), zahl);
}

Decimal KosUbStore::MitZuschlag(const Decimal& betrag, int s)
{
    if (s == 0) return betrag;
    const qint64 u = betrag.rescaled(2).units();   // hundredths
    if (s >= 100) return Decimal(u * (100 + s), 4);   // (1 + s/100) * x
    // x / (1 - s/100) = x * 100 / (100 - s), to ten-thousandths, half away from zero.
    const qint64 zaehler = u * 100 * 100;
    const qint64 nenner = 100 - s;
    qint64 q = zaehler / nenner;
    const qint64 r = zaehler % nenner;
    if (2 * (r < 0 ? -r : r) >= nenner) q += (zaehler < 0 ? -1 : 1);
    return Decimal(q, 4);
}

// ---------------------------------------------------------------------------------------------
// The overview

KosUebersicht KosUbStore::ZeigeKosten(KosFilter& f)
{
    KosUebersicht u;
    u.Caption = "Kostenübersicht Projekt";

    zdb::Query pq(m_tr, "SELECT P.PRO_ID, P.PRO_NUMMER, P.PRO_BEZEICHNUNG, P.PRO_ZAMID, P.PRO_KNRID, "
                        "K.KNR_ID, K.KNR_FIRMA, K.KNR_LOGO FROM PRODATEN P "
                        "LEFT JOIN KNRDATEN K ON K.KNR_ID = P.PRO_KNRID WHERE P.PRO_ID = ?");
    pq.bind(0, f.AktProId);
    u.Gefunden = pq.open();
    if (u.Gefunden) {
        u.ProNummer = int(pq.field("PRO_NUMMER").toInt());
        u.Caption = "Kostenübersicht Projekt " + pq.field("PRO_NUMMER").toString();
        u.NachAufwand = pq.field("PRO_ZAMID").toInt(0) == 5;
        if (!u.NachAufwand && f.AnzTyp == 1) f.AnzTyp = 0;
        u.LT1 = pq.field("KNR_ID").isNull() ? FirmaSetting() : pq.field("KNR_FIRMA").toString();
        u.LT2 = pq.field("PRO_BEZEICHNUNG").toString();
        u.Lt3 = DatumText(f.StartDatum) + " bis " + DatumText(f.EndDatum.date());
        if (f.MaTyp == 0) u.LT4 = "Alle Mitarbeiter";
        else if (f.MaTyp == 1) {
            bool da = false;
            const QString n = GruppenName(f.MaId, &da);
            u.LT4 = da ? "Gruppe " + n : QString();
        } else if (f.MaTyp == 2) u.LT4 = MitarbeiterName(f.MaId);
        u.LT5 = f.AnzTyp == 0 ? "Stunden und Kosten (Intern)" : "Stunden und Kosten (Extern)";
        u.LT6 = f.KosTyp == 0 ? "Kosten inkl. Spesen" : f.KosTyp == 1 ? "Kosten exkl. Spesen" : "Nur Spesen";
        if (!pq.field("KNR_ID").isNull()) u.Logo = pq.field("KNR_LOGO").toBytes();
    } else {
        u.LT2 = "Kein Projekt verfügbar";
        u.LT1 = "Keine Kundennummer verfügbar";
    }
    pq.close();

    QSet<int> versteckt;
    for (const QString& s : f.LP) versteckt.insert(s.toInt());

    // Positions of the project, with their planned cost, in one query.
    std::vector<Position> positionen;
    QHash<int, int> posIndex;
    {
        zdb::Query q(m_tr, "SELECT O.PPO_ID, O.PPO_POS, O.PPO_BEZEICHNUNG, O.PPO_DLPOS, O.PPO_HWSATZ, "
                           "(SELECT SUM(B.BEB_KOSTEN) FROM BEBDATEN B WHERE B.BEB_PPOID = O.PPO_ID) AS GEPLANT "
                           "FROM PPODATEN O WHERE O.PPO_PROID = ? ORDER BY O.PPO_POS");
        q.bind(0, f.AktProId);
        for (q.open(); !q.eof(); q.next()) {
            Position p;
            p.id = int(q.field(0).toInt());
            p.pos = q.field(1).toString();
            p.bez = q.field(2).toString();
            p.dl = istDl(q.field(3));
            p.hwSatz = int(q.field(4).toInt(0));
            p.geplant = dezimal(q.field(5));
            posIndex.insert(p.id, int(positionen.size()));
            positionen.push_back(std::move(p));
        }
    }
    QStringList hinweis;
    for (const Position& p : positionen)
        if (versteckt.contains(p.id)) hinweis << p.pos + "  " + p.bez;
    if (f.LP.isEmpty()) u.LT7 = "alle eingeblendet";
    else {
        u.LT7 = "diverse Positionen ausgeblendet (Hint)";
        u.LT7Hint = hinweis.join('\r');
    }

    const QDate von = f.StartDatum;
    const QDate bis = f.EndDatum.date();
    auto dlPosition = [&](int ppoId) -> Position* {
        auto it = posIndex.constFind(ppoId);
        if (it == posIndex.constEnd()) return nullptr;
        Position& p = positionen[size_t(*it)];
        return (p.dl && !versteckt.contains(p.id)) ? &p : nullptr;
    };

    if (u.Gefunden && !positionen.empty()) {
        QSet<QString> tabellen;
        {
            zdb::Query q(m_tr, "SELECT TRIM(RDB$RELATION_NAME) FROM RDB$RELATIONS WHERE RDB$RELATION_NAME STARTING WITH 'P'");
            for (q.open(); !q.eof(); q.next()) tabellen.insert(q.field(0).toString().toUpper());
        }
        const QString kosten = TDBPro::ProKostenTabelle(QString::number(u.ProNummer));
        if (!tabellen.contains(kosten) && DBPro) DBPro->CheckProKosten(QString::number(u.ProNummer));

        if (tabellen.contains(kosten)) {
            QHash<QString, QString> namen;
            {
                zdb::Query q(m_tr, "SELECT MAB_PERNR, MAB_NAME FROM MABDATEN ORDER BY MAB_ID DESC");
                for (q.open(); !q.eof(); q.next()) namen.insert(q.field(0).toString(), q.field(1).toString());
            }
            auto name = [&](const QString& perNr) {
                auto it = namen.constFind(perNr);
                return it == namen.constEnd() ? QString("unbekannt") : *it;
            };
            // The employee scope, its key bound as a parameter.
            QString scope;
            std::vector<zdb::Value> scopeWert;
            if (f.MaTyp == 1) {
                bool ok = false;
                const int grp = f.MaId.trimmed().toInt(&ok);
                if (ok) {
                    scope = " AND K.PKO_PERNR IN (SELECT M.MAB_PERNR FROM MABDATEN M WHERE M.MAB_GRPID = ?)";
                    scopeWert.push_back(grp);
                } else {
                    scope = " AND 1 = 0";
                }
            } else if (f.MaTyp == 2) {
                scope = " AND K.PKO_PERNR = ?";
                scopeWert.push_back(f.MaId);
            }
            const QString satzSpalte = f.AnzTyp == 0 ? "PKO_STDSATZ1" : "PKO_STDSATZ2";
            const Decimal zehn = Decimal::fromInt(10, 2);
            const Decimal eins = Decimal::fromInt(1, 2);
            // A week belongs to its ISO year; its days may lie in the neighbouring years.
            const int jahrVon = std::max(1900, von.year() - 1);
            const int jahrBis = std::min(2099, bis.year() + 1);

            if (f.KosTyp != 1 && jahrVon <= jahrBis) {
                // Expenses: one query for the whole period.
                zdb::Query q(m_tr, "SELECT K.PKO_ID, K.PKO_PERNR, K.PKO_JAHR, K.PKO_KW, K.PKO_PPOID, K.PKO_AZEIT, "
                                   "K.PKO_KOSTEN FROM " + kosten + " K WHERE " +
                                   (f.KosTyp == 2 ? QString("K.PKO_SPESEN = 1") : QString("K.PKO_SPESEN <> 0")) +
                                   " AND K.PKO_JAHR BETWEEN ? AND ?" + scope);
                q.bind(0, jahrVon);
                q.bind(1, jahrBis);
                for (size_t i = 0; i < scopeWert.size(); ++i) q.bind(int(i) + 2, scopeWert[i]);
                for (q.open(); !q.eof(); q.next()) {
                    Position* p = dlPosition(int(q.field(4).toInt()));
                    if (!p) continue;
                    const QDate montag = Kw::StartDatum(int(q.field(2).toInt()), int(q.field(3).toInt()));
                    const QDate freitag = montag.addDays(4);
                    if (freitag < von || freitag > bis) continue;
                    Eintrag e;
                    e.datum = montag;
                    e.name = name(q.field(1).toString());
                    e.text = "Spesen  ";
                    e.kosten = dezimal(q.field(6));
                    e.pko = q.field(0).toString();
                    e.zehn = !q.field(5).isNull() && q.field(5).toDecimal(2) == zehn;
                    p->kosten += e.kosten;
                    p->eintraege.push_back(std::move(e));
                }
            }
            if (f.KosTyp != 2) {
                // Hours: one query per year, the cost rows joined with that year's time lines by
                // the line's key. "+ 0" keeps the engine from joining through the position index,
                // which would pair every time line with every cost row of its position.
                static const char* const tage[7] = {"ZPO_TMO", "ZPO_TDI", "ZPO_TMI", "ZPO_TDO",
                                                    "ZPO_TFR", "ZPO_TSA", "ZPO_TSO"};
                for (int jahr = jahrVon; jahr <= jahrBis; ++jahr) {
                    const QString zpo = TDBZef::ZpoTabelle(jahr);
                    if (!tabellen.contains(zpo)) continue;   // no time lines: the year adds nothing
                    zdb::Query q(m_tr, "SELECT K.PKO_ID, K.PKO_PERNR, K.PKO_KW, K.PKO_PPOID, K.PKO_AZEIT, K." + satzSpalte +
                                       " AS SATZ, Z.ZPO_BEZEICHNUNG, Z.ZPO_TMO, Z.ZPO_TDI, Z.ZPO_TMI, Z.ZPO_TDO, "
                                       "Z.ZPO_TFR, Z.ZPO_TSA, Z.ZPO_TSO FROM " + kosten + " K JOIN " + zpo +
                                       " Z ON Z.ZPO_ID = K.PKO_ZPOID AND Z.ZPO_PPOID = K.PKO_PPOID + 0 "
                                       "WHERE K.PKO_JAHR = ? AND (K.PKO_SPESEN IS NULL OR K.PKO_SPESEN = 0)" + scope);
                    q.bind(0, jahr);
                    for (size_t i = 0; i < scopeWert.size(); ++i) q.bind(int(i) + 1, scopeWert[i]);
                    for (q.open(); !q.eof(); q.next()) {
                        Position* p = dlPosition(int(q.field(3).toInt()));
                        if (!p) continue;
                        const QDate montag = Kw::StartDatum(jahr, int(q.field(2).toInt()));
                        if (montag.addDays(6) < von || montag > bis) continue;
                        const zdb::Value satzWert = q.field(5);
                        Decimal satz = dezimal(satzWert);
                        if (satzWert.isNull() || satz < kNull) satz = Decimal(-100, 2);
                        const zdb::Value az = q.field(4);
                        const bool istZehn = !az.isNull() && az.toDecimal(2) == zehn;
                        const Decimal faktor = istZehn ? eins : dezimal(az);
                        const QString pko = q.field(0).toString();
                        const QString bearbeiter = name(q.field(1).toString());
                        const QString text = q.field(6).toString();
                        for (int t = 0; t < 7; ++t) {
                            const QDate tag = montag.addDays(t);
                            if (tag < von || tag > bis) continue;
                            const zdb::Value h = q.field(7 + t);
                            if (h.isNull()) continue;
                            const Decimal std = h.toDecimal(2);
                            if (std <= kNull) continue;
                            Eintrag e;
                            e.datum = tag;
                            e.name = bearbeiter;
                            e.text = text;
                            e.std = std;
                            e.satz = satz;
                            e.kosten = satz * std * faktor;
                            e.pko = pko;
                            e.zehn = istZehn;
                            p->std += e.std;
                            p->kosten += e.kosten;
                            p->eintraege.push_back(std::move(e));
                        }
                    }
                }
            }
        }

        // External costs of the project in the period, one query. A cost without a company
        // still counts (its firm stays empty).
        const bool konTabelle = zdb::selectValue(m_tr, "SELECT COUNT(*) FROM RDB$RELATIONS WHERE RDB$RELATION_NAME = 'KONDATEN'").toInt() > 0;
        zdb::Query q(m_tr, QString("SELECT H.HWK_PPOID, H.HWK_DATUM, H.HWK_TEXT, H.HWK_BETRAG, ") +
                               (konTabelle ? "C.KON_FIRMA" : "CAST(NULL AS VARCHAR(10)) AS KON_FIRMA") +
                               " FROM HWKDATEN H JOIN PPODATEN O ON O.PPO_ID = H.HWK_PPOID " +
                               (konTabelle ? "LEFT JOIN KONDATEN C ON C.KON_ID = H.HWK_KONID " : "") +
                               "WHERE O.PPO_PROID = ? AND H.HWK_HSTID = 4 AND H.HWK_DATUM BETWEEN ? AND ? "
                               "ORDER BY H.HWK_DATUM");
        q.bind(0, f.AktProId);
        q.bind(1, von);
        q.bind(2, bis);
        for (q.open(); !q.eof(); q.next()) {
            auto it = posIndex.constFind(int(q.field(0).toInt()));
            if (it == posIndex.constEnd()) continue;
            Position& p = positionen[size_t(*it)];
            if (p.dl || versteckt.contains(p.id)) continue;
            Eintrag e;
            e.datum = q.field(1).toDate();
            e.name = q.field(4).toString();
            e.text = q.field(2).toString();
            const Decimal betrag = dezimal(q.field(3));
            e.kosten = (u.NachAufwand && p.hwSatz != 0) ? MitZuschlag(betrag, p.hwSatz) : betrag;
            p.kosten += e.kosten;
            p.eintraege.push_back(std::move(e));
        }
    }

    // Names sort as the user's language sorts them: each distinct name is ranked once, so that
    // sorting many entries compares whole numbers.
    QHash<QString, int> rang;
    {
        QStringList namen;
        for (const Position& p : positionen)
            for (const Eintrag& e : p.eintraege)
                if (!rang.contains(e.name)) {
                    rang.insert(e.name, 0);
                    namen << e.name;
                }
        std::sort(namen.begin(), namen.end(), [](const QString& a, const QString& b) { return QString::localeAwareCompare(a, b) < 0; });
        for (int i = 0; i < namen.size(); ++i) rang[namen[i]] = i;
    }
    // Dates repeat a lot: each is written once.
    QHash<qint64, QString> datumTexte;
    auto datumText = [&datumTexte](const QDate& d) -> const QString& {
        auto it = datumTexte.find(d.toJulianDay());
        if (it == datumTexte.end()) it = datumTexte.insert(d.toJulianDay(), DatumText(d));
        return *it;
    };

    // The lines: per position a title, the column heads, the entries and the sum.
    const QString kostenKopf = f.AnzTyp == 0 ? "Int. Kosten" : "Verrechnung";
    Decimal summeStd(0, 2), summeKosten(0, 2);
    std::vector<KosZeile>& z = u.Zeilen;
    for (Position& p : positionen) {
        if (versteckt.contains(p.id) || p.eintraege.empty()) continue;
        std::stable_sort(p.eintraege.begin(), p.eintraege.end(), [&rang](const Eintrag& a, const Eintrag& b) {
            if (a.datum != b.datum) return a.datum < b.datum;
            return rang.value(a.name) < rang.value(b.name);
        });
        KosZeile titel;
        titel[0] = " Pos. " + p.pos + " " + p.bez +
                   (u.NachAufwand ? QString(" / Verr. nach Aufwand") : " / geplant  sFr. " + gruppiert(p.geplant));
        titel[6] = "T1";
        z.push_back(titel);
        if (p.dl)
            z.push_back({"Datum", "Bearbeiter", "Tätigkeit", "Stunden", f.AnzTyp == 0 ? "Int.Std.Satz" : "Ext.Std.Satz",
                         kostenKopf, "T2", QString(), QString()});
        else
            z.push_back({"Datum", "Firma", "Beschreibung", QString(), QString(), kostenKopf, "T2", QString(), QString()});
        z.reserve(z.size() + p.eintraege.size() + 3);
        for (const Eintrag& e : p.eintraege) {
            KosZeile l;
            l[0] = datumText(e.datum);
            l[1] = e.name;
            l[2] = e.text;
            if (p.dl) {
                l[3] = Zahl2(e.std);
                l[4] = Zahl2(e.satz);
                l[7] = e.pko;
                l[8] = e.zehn ? "10" : QString();
            }
            l[5] = Zahl2(e.kosten);
            l[6] = "E";
            z.push_back(std::move(l));
        }
        KosZeile summe;
        summe[0] = " SUMME POSITION ";
        if (p.dl) summe[3] = Zahl2(p.std);
        summe[5] = Zahl2(p.kosten);
        summe[6] = "S1";
        z.push_back(summe);
        if (p.dl) z.push_back(KosZeile());
        summeStd += p.std;
        summeKosten += p.kosten;
    }
    z.push_back(KosZeile());
    KosZeile schluss;
    schluss[0] = " SUMME ALLE POSITIONEN";
    schluss[3] = allgemein(summeStd) + " Std.  ";
    schluss[5] = Waehrung(summeKosten.rescaled(4)) + " ";
    schluss[6] = "S2";
    z.push_back(schluss);
    u.Stunden = summeStd;
    u.Kosten = summeKosten;
    return u;
}

// ---------------------------------------------------------------------------------------------
// Spreadsheet export

bool KosUbStore::ExportXlsx(const std::vector<KosZeile>& zeilen, const QString& datei, QString* fehler)
{
    const QByteArray pfad = QFile::encodeName(datei);
    lxw_workbook* wb = workbook_new(pfad.constData());
    if (!wb) {
        if (fehler) *fehler = "Die Datei kann nicht angelegt werden.";
        return false;
    }
    lxw_worksheet* ws = workbook_add_worksheet(wb, "Projektkosten");
    lxw_format* zahl = workbook_add_format(wb);
    format_set_num_format(zahl, "#,##0.00");
    lxw_format* fett = workbook_add_format(wb);
    format_set_bold(fett);
    for (size_t r = 0; r < zeilen.size(); ++r) {
        const KosZeile& l = zeilen[r];
        const QString& tag = l[6];
        const bool zahlen = tag == "E" || tag == "S1";
        for (int c = 0; c < 6; ++c) {
            const QString& t = l[size_t(c)];
            if (t.isEmpty()) continue;
            bool ok = false;
            const Decimal d = zahlen && c >= 3 ? Decimal::parse(t, &ok) : Decimal();
            if (ok)
                worksheet_write_number(ws, lxw_row_t(r), lxw_col_t(c), d.toDouble(), zahl);
            else
                worksheet_write_string(ws, lxw_row_t(r), lxw_col_t(c), t.toUtf8().constData(),
                                       (tag == "T1" || tag == "S1" || tag == "S2") ? fett : nullptr);
        }
    }
    worksheet_set_column(ws, 0, 0, 11, nullptr);
    worksheet_set_column(ws, 1, 2, 30, nullptr);
    worksheet_set_column(ws, 3, 5, 14, nullptr);
    const lxw_error e = workbook_close(wb);
    if (e != LXW_NO_ERROR) {
        if (fehler) *fehler = QString::fromUtf8(lxw_strerror(e));
        return false;
    }
    return true;
}
