/*
 * Loads and saves the filter of a project's cost overview, reads the overview from the database
 * and hands it out as lines of text. ZeigeKosten leads one Lauf through the steps: head,
 * positions, external costs, booked hours and expenses, order, lines. The reading steps append
 * entries and add them to the sums of their position; the order is then kept as a list of indexes,
 * and the lines refer to entries by index. Positions, names, texts and entries must therefore keep
 * their places once stored. Cells become text when the grid or the export asks for them.
 */
#include "projects/costs/KosUbStore.h"
#include "core/data/Surcharge.h"
#include "core/data/DmProDb.h"
#include "core/data/DmZefDb.h"
#include "core/data/KwFunktionen.h"
#include "core/data/Settings.h"
#include "core/scope/AswFilStore.h"
#include "platform/LineFile.h"
#include "platform/ValueKind.h"
#include "platform/XlsxWriter.h"
#include "platform/db/Database.h"
#include "shared/VarGlobal.h"
#include <QtCore/QDir>
#include <QtCore/QFile>
#include <QtCore/QHash>
#include <QtCore/QRegularExpression>
#include <QtCore/QSet>
#include <algorithm>
#include <limits>
#include <optional>

namespace {

// ---- files

// The shared "Profiles" folder; an existing folder is found whatever the case of its name.
QString profilOrdner()
{
    // The exact spelling is tried first; the search through the folder matters where file names
    // are case-sensitive. If nothing matches, the standard path is returned although it does not
    // exist yet, and LadeFilter and SichereFilter create it with mkpath.
    const QString standard = PfadDB + "/Profiles";
    if (QDir(standard).exists()) return standard;
    const QDir basis(PfadDB);
    for (const QString& e : basis.entryList(QDir::Dirs | QDir::NoDotAndDotDot))
        if (e.compare("Profiles", Qt::CaseInsensitive) == 0) return basis.filePath(e);
    return standard;
}

// The file name is AktPwPerNr followed by the given name, so each such number has its own filter.
// A file whose name differs only in case is used as it stands; otherwise the result is the path at
// which a new file will be written.
QString profilDatei(const QString& name)
{
    const QDir ordner(profilOrdner());
    const QString voll = AktPwPerNr + name;
    if (!QFile::exists(ordner.filePath(voll)))
        for (const QString& e : ordner.entryList(QDir::Files))
            if (e.compare(voll, Qt::CaseInsensitive) == 0) return ordner.filePath(e);
    return ordner.filePath(voll);
}

// ---- numbers

// General number format: the shortest form, no thousands separators.
QString allgemein(const Decimal& d)
{
    // A decimal place is dropped as long as rounding to one place fewer and back gives the same
    // value: 12.50 becomes 12.5, 12.00 becomes 12, and 12.25 keeps both places.
    int stellen = d.scale();
    while (stellen > 0 && d.rescaled(stellen - 1).rescaled(d.scale()) == d) --stellen;
    return ValueKind::numberText(d, stellen, MFormat);
}

// NULL counts as 0.00, so that sums can go on over empty columns. The two places matter: callers
// take units() of the result as hundredths.
Decimal dezimal(const zdb::Value& v) { return v.isNull() ? Decimal(0, 2) : v.toDecimal(2); }

// Lower bound for hourly rates in LiesKostenzeilen.
const Decimal kNull(0, 2);

// One position of the project with its running sums. LiesPositionen fills the fixed part; the
// reading steps then raise anzahl, std and kosten with each entry they store, and BaueZeilen
// prints these sums without adding up the entries again.
struct Position {
    int id = 0;
    QString pos, bez;
    // Decides where the entries come from: true takes booked hours and expenses, false takes
    // external costs. No position gets both.
    bool dl = false;
    // Rate given to Surcharge::asShareOfPrice for external costs; 0 leaves the amount as it was
    // read.
    int hwSatz = 0;
    Decimal geplant{0, 2};
    // Stays 0 for a position without entries in the period, and BaueZeilen then leaves the
    // position out.
    size_t anzahl = 0;           // entries
    Decimal std{0, 2}, kosten{0, 2};
};

// A cost row of the period: expenses, or hours waiting for the time lines of their year.
struct Kostenzeile {
    // zpo is the key of the time line and stays -1 for expenses. pos is an index into the
    // positions, not a PPO_ID, and name is an index into the list of names.
    qint32 jahr, zpo, pos, name;
    qint32 montag;               // Julian day
    qint32 linie;                // the time line found for hours, -1 none
    qint32 pko;                  // PKO_ID (an INTEGER)
    qint64 satz, faktor;         // hours: rate and factor, hundredths
    qint64 kosten;               // expenses, hundredths
    bool spesen, zehn;
};

// A time line of a year: position, text and the hours of the days Monday to Sunday.
struct Zeitzeile {
    // ppo keeps the PPO_ID itself, so that LiesStunden can compare it with the position of the
    // cost row; text is an index into the list of texts.
    qint32 ppo, text;
    qint64 stunden[7];           // hundredths
    // A bit is set only for hours above zero. Hours on Monday and Wednesday give 1 + 4 = 5.
    quint8 da;                   // bit t: day t has hours (not empty)
};

// Per year of the hours rows: whether its time lines exist, and the range of keys its rows name.
struct StundenJahr {
    int tabelle = -1;        // -1 not looked at, 0 missing, 1 there
    // The range starts inside out, so that the first row sets both ends. It means something only
    // once zeilen is above 0.
    qint32 von = std::numeric_limits<qint32>::max(), bis = std::numeric_limits<qint32>::min();
    size_t zeilen = 0;
    KosVector<Zeitzeile> linien;
    // A year uses either this table or the hash below. A filled dicht is the sign by which both
    // the writing and the looking up choose, so it must stay empty when the hash is used.
    KosVector<qint32> dicht;           // key - von -> line, where the keys lie close
    QHash<qint32, qint32> verstreut;     // key -> line, otherwise
};

// What the hours of one run read: the period and its years.
struct StundenRahmen {
    int jahrVon, jahrBis;
    qint64 vonTag, bisTag;
};

// The cost rows of the period, one query (`sql` with the years and the scope bound): expenses
// within the period, and hours rows waiting for the time lines of their year, which `jahre`
// counts. `platzVon` gives a service position's place (-1: not shown), `name` the employee's.
template <class Platz, class Name>
KosVector<Kostenzeile> LiesKostenzeilen(zdb::Transaction& tr, const QString& sql, const std::vector<zdb::Value>& werte,
                                        const StundenRahmen& r, std::vector<StundenJahr>& jahre, Platz platzVon,
                                        Name name)
{
    // Both have two places, like the values they are compared with or stand in for.
    const Decimal zehn = Decimal::fromInt(10, 2);
    const Decimal eins = Decimal::fromInt(1, 2);
    KosVector<Kostenzeile> zeilenK;
    zdb::Query q(tr, sql);
    q.bind(werte);
    // Monday of each week, worked out once.
    QHash<qint64, qint32> montage;
    auto montagVon = [&montage](int jahr, int kw) {
        // Year and week form one key: week 5 of 2024 gives 2024005. Week numbers stay far below
        // 1000, so two weeks cannot share a key.
        const qint64 k = qint64(jahr) * 1000 + kw;
        auto it = montage.constFind(k);
        if (it == montage.constEnd()) it = montage.insert(k, qint32(Kw::StartDatum(jahr, kw).toJulianDay()));
        return *it;
    };
    for (q.open(); !q.eof(); q.next()) {
        const int platz = platzVon(q.field(5));
        // Rows of hidden, unknown or non-service positions go first, before any date, table or
        // name is looked up for them.
        if (platz < 0) continue;
        const int jahr = int(q.field(2).toInt());
        const qint32 montag = montagVon(jahr, int(q.field(3).toInt()));
        const zdb::Value az = q.field(6);
        const bool istZehn = !az.isNull() && az.toDecimal(2) == zehn;
        const zdb::Value sp = q.field(8);
        Kostenzeile k{jahr, -1, platz, 0, montag, -1, qint32(q.field(0).toInt()), 0, 0, 0,
                      !sp.isNull() && sp.toInt() != 0, istZehn};
        if (k.spesen) {
            // Expenses count for the Friday of their week and stand under its Monday.
            const qint64 freitag = montag + 4;
            // The period test uses the Friday, the shown date is the Monday. With a period from 1
            // February 2024, expenses of the week of Monday 29 January count, as their Friday is 2
            // February, and they appear under 29 January.
            if (freitag < r.vonTag || freitag > r.bisTag) continue;
            k.kosten = dezimal(q.field(9)).units();
        } else {
            const zdb::Value zpo = q.field(4);
            // Hours need a time line, so a row without a key is dropped. A week is kept when at
            // least one of its days lies in the period; the single days are tested later in
            // LiesStunden.
            if (zpo.isNull() || montag + 6 < r.vonTag || montag > r.bisTag) continue;
            // The index is in range because the query limits PKO_JAHR to the years for which
            // `jahre` was sized.
            StundenJahr& j = jahre[size_t(jahr - r.jahrVon)];
            // The answer is kept per year, so the catalogue is asked once per year and not once
            // per row.
            if (j.tabelle < 0) j.tabelle = zdb::relationExists(tr, TDBZef::ZpoTabelle(jahr)) ? 1 : 0;
            if (!j.tabelle) continue;   // no time lines: the year adds nothing
            const zdb::Value satzWert = q.field(7);
            const Decimal satz = dezimal(satzWert);
            // A missing or negative rate becomes -100 hundredths, that is -1.00, and goes into the
            // cost like any other rate: 8.00 hours at factor 1.00 then add -8.00.
            k.satz = (satzWert.isNull() || satz < kNull) ? -100 : satz.units();
            // PKO_AZEIT is the factor on the rate, except that the value 10 counts as factor 1.00
            // and is remembered in zehn. A value of 1.25 raises the cost by a quarter; NULL gives
            // factor 0 and so no cost.
            k.faktor = (istZehn ? eins : dezimal(az)).units();
            k.zpo = qint32(zpo.toInt());
            // Only rows that passed all tests widen the range, which keeps the later query for the
            // time lines narrow.
            j.von = std::min(j.von, k.zpo);
            j.bis = std::max(j.bis, k.zpo);
            ++j.zeilen;
        }
        // The name is looked up last because the lookup may add a new name to the list; dropped
        // rows leave no trace there.
        k.name = name(q.field(1));
        zeilenK.push_back(k);
    }
    return zeilenK;
}

// The time lines, one query per year that has hours rows: the lines within the range of keys
// those rows name, of the service positions ppoVon..ppoBis that `platzVon` shows. Their texts go
// to `texte`, a text shared by lines following one another once.
template <class Platz>
void LiesZeitzeilen(zdb::Transaction& tr, int jahrVon, std::vector<StundenJahr>& jahre, int ppoVon, int ppoBis,
                    Platz platzVon, std::vector<QString>& texte)
{
    for (size_t ji = 0; ji < jahre.size(); ++ji) {
        StundenJahr& j = jahre[ji];
        // Besides saving a query, this protects the lines below: without hours rows the range is
        // still inside out and the table of the year may not exist.
        if (!j.zeilen) continue;
        // Computed in 64 bits, since the distance between two 32-bit keys may not fit into 32
        // bits.
        const qint64 spanne = qint64(j.bis) - j.von + 1;
        // A direct table pays off while the range is at most eight keys per row plus 4096. With
        // 100 rows that is a range of up to 4896 keys; a wider one goes into the hash. The value
        // -1 means that no line was read for the key.
        if (spanne <= qint64(j.zeilen) * 8 + 4096) j.dicht.assign(size_t(spanne), -1);
        zdb::Query q(tr, "SELECT Z.ZPO_ID, Z.ZPO_PPOID, Z.ZPO_BEZEICHNUNG, Z.ZPO_TMO, Z.ZPO_TDI, Z.ZPO_TMI, "
                         "Z.ZPO_TDO, Z.ZPO_TFR, Z.ZPO_TSA, Z.ZPO_TSO FROM " + TDBZef::ZpoTabelle(jahrVon + int(ji)) +
                         " Z WHERE Z.ZPO_ID BETWEEN ? AND ? AND Z.ZPO_PPOID BETWEEN ? AND ?");
        q.bind(0, j.von);
        q.bind(1, j.bis);
        q.bind(2, ppoVon);
        q.bind(3, ppoBis);
        for (q.open(); !q.eof(); q.next()) {
            // The range in the query is only a coarse limit: hidden positions and those of other
            // projects may have keys inside it.
            if (platzVon(q.field(1)) < 0) continue;
            Zeitzeile l{};
            l.ppo = qint32(q.field(1).toInt());
            // The columns are selected from Monday to Sunday starting at field 3, so field 3 + t
            // belongs to the day t days after Monday. Changing the order of the SELECT would move
            // hours to other days.
            for (int t = 0; t < 7; ++t) {
                const zdb::Value h = q.field(3 + t);
                if (h.isNull()) continue;
                l.stunden[t] = h.toDecimal(2).units();
                if (l.stunden[t] > 0) l.da |= quint8(1u << t);
            }
            // Such a line is not stored, so its key stays without a line and cost rows naming it
            // produce no entries.
            if (!l.da) continue;   // no day with hours
            QString text = q.field(2).toString();
            // The test on the size keeps text 0 out of the sharing: it belongs to the expenses.
            // Only the last text is compared, so equal texts that do not follow one another are
            // stored again. Either way the wanted text is then the last in the list.
            if (texte.size() < 2 || texte.back() != text) texte.push_back(std::move(text));
            l.text = qint32(texte.size()) - 1;
            const qint32 id = qint32(q.field(0).toInt());
            // The line's future index is noted before the line is appended, hence size() without
            // minus one. The key lies inside the table because the query used the same range.
            if (!j.dicht.empty()) j.dicht[size_t(id - j.von)] = qint32(j.linien.size());
            else j.verstreut.insert(id, qint32(j.linien.size()));
            j.linien.push_back(l);
        }
    }
}

// Accepts exactly these four markers after trimming and without regard to case. Any other text is
// false, even a spelled-out "true".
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

// Starts from the defaults and overwrites them with what the file holds. A file that cannot be
// read or a value that cannot be parsed sets fehler, which ends the reading: values taken so far
// stay, later ones keep their defaults, and the checks against the database are left out. The list
// of hidden positions is read in any case.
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
        // The value starts after the first "= ". A line without this mark has an empty value,
        // which also covers an empty EndDatum whose trailing blank was lost.
        const int p = z.indexOf("= ");
        const QString wert = p < 0 ? QString() : z.mid(p + 2).trimmed();
        // Leaves the target as it is when the text is no whole number, and ends the reading
        // through fehler.
        auto ganz = [&](int& ziel) {
            if (const std::optional<int> v = ValueKind::parseInteger(wert)) ziel = *v;
            else fehler = true;
        };
        // Lines are recognised by how they begin, so their order in the file is free. A new key
        // must not begin with an existing one, or the earlier branch would take it.
        if (z.startsWith("StartDatum")) {
            const QDate d = ValueKind::parseDate(wert).value_or(QDate());
            if (d.isValid()) f.StartDatum = d;
            else fehler = true;
        } else if (z.startsWith("EndDatum")) {
            if (wert.isEmpty()) f.EndDatum = Jetzt();
            else {
                const QDate d = ValueKind::parseDate(wert).value_or(QDate());
                if (d.isValid()) f.EndDatum = QDateTime(d, QTime(0, 0));
                else fehler = true;
            }
        } else if (z.startsWith("AnzTyp")) {
            ganz(f.AnzTyp);
            // Numbers out of range are not an error; they fall back to 0, the internal view.
            if (f.AnzTyp != 1) f.AnzTyp = 0;
        } else if (z.startsWith("AktProId")) {
            ganz(f.AktProId);
        } else if (z.startsWith("MaTyp")) {
            ganz(f.MaTyp);
            if (f.MaTyp < 0 || f.MaTyp > 2) f.MaTyp = 0;
        } else if (z.startsWith("MaId")) {
            f.MaId = wert;
        } else if (z.startsWith("KosTyp")) {
            // Unlike the other numbers, an unreadable value here does not end the reading but
            // means 0, costs including expenses.
            const int typ = ValueKind::parseInteger(wert).value_or(0);
            f.KosTyp = typ == 1 || typ == 2 ? typ : 0;
        }
    }
    if (!fehler) {
        // If the stored project no longer exists, the one with the lowest PRO_ID takes its place,
        // or 0 when there are no projects. ZeigeKosten then reports that no project is available.
        if (!ProjektGibtEs(f.AktProId))
            f.AktProId = int(zdb::selectValue(m_tr, "SELECT FIRST 1 PRO_ID FROM PRODATEN ORDER BY PRO_ID").toInt(0));
        // MaTyp 0 stands for all employees, so a group or employee reported as missing does not
        // leave the overview empty.
        if (AswFilStore(m_tr).Fehlt(f.MaTyp, f.MaId)) f.MaTyp = 0;
    } else {
        LineFile::write(kos, LF);
    }
    bool posOk = false;
    const QStringList lp = LineFile::read(PosFilterDatei(), &posOk);
    if (posOk) {
        // Each line holds the PPO_ID of one hidden position. Blank lines must not get into the
        // list, because LiesPositionen takes an empty list as the sign that everything is shown.
        for (const QString& s : lp)
            if (!s.trimmed().isEmpty()) f.LP << s.trimmed();
    } else {
        LineFile::write(PosFilterDatei(), {});
    }
}

// Writes the keys that LadeFilter looks for, with the same "= " before the value; the two methods
// must be changed together. Both files are written each time, so the list of hidden positions
// always belongs to the saved filter.
void KosUbStore::SichereFilter(const KosFilter& f) const
{
    QDir().mkpath(profilOrdner());
    // An end date of today is saved as an empty value, which loads as the current day. A filter
    // saved on 15 March with that end date ends on 20 March when it is loaded on the 20th; any
    // other date stays fixed.
    const QDate ende = f.EndDatum.date();
    const QStringList LF{
        "StartDatum = " + ValueKind::dateText(f.StartDatum),
        "EndDatum = " + (ende == Jetzt().date() ? QString() : ValueKind::dateText(ende)),
        "AnzTyp = " + ValueKind::integerText(f.AnzTyp),
        "AktProId = " + ValueKind::integerText(f.AktProId),
        "MaTyp = " + ValueKind::integerText(f.MaTyp),
        "MaId = " + f.MaId,
        "KosTyp = " + ValueKind::integerText(f.KosTyp),
    };
    LineFile::write(KosFilterDatei(), LF);
    LineFile::write(PosFilterDatei(), f.LP);
}

// ---------------------------------------------------------------------------------------------
// Lookups

bool KosUbStore::ProjektGibtEs(int proId)
{
    // COUNT returns a row even for an unknown project, so the answer is then 0 and the result
    // false.
    return zdb::selectValue(m_tr, "SELECT COUNT(*) FROM PRODATEN WHERE PRO_ID = ?", {proId}).toInt() > 0;
}

bool KosUbStore::NachAufwand(int proId)
{
    // LiesKopf makes the same comparison for the overview, so both places must agree on the value.
    // NULL or an unknown project gives 0 and therefore false.
    return zdb::selectValue(m_tr, "SELECT PRO_ZAMID FROM PRODATEN WHERE PRO_ID = ?", {proId}).toInt(0) == 5;
}

QString KosUbStore::FirmaSetting()
{
    // This name is shown as the customer of projects that have none assigned, both in the project
    // list and in the head of the overview.
    return Settings::rowExists(10) ? Settings::text(10) : QString("unbekannt");
}

// Both texts are cleared first, so an unknown project leaves them empty instead of keeping those
// of the previous one. FirmaSetting is not used here for a project without a customer.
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

// The key handed out is the personnel number, not MAB_ID, because LiesStunden compares the
// filter's MaId with PKO_PERNR.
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

// The outer join keeps projects without a customer in the list. A project without a status counts
// as status 0 and therefore as open.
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
        // KNR_ID is tested, not the name: only a project without a customer gets the text of
        // FirmaSetting, while a customer with an empty name stays empty.
        p.Kunde = q.field(4).isNull() ? firma : q.field(3).toString();
        l.push_back(p);
    }
    return l;
}

// ---------------------------------------------------------------------------------------------
// Numbers

QString KosUbStore::Zahl2(const Decimal& d) { return ValueKind::numberText(d, 2, MFormat); }


QString KosUbStore::Waehrung(const Decimal& d) { return ValueKind::currencyText(d, 2, MFormat); }



// ---------------------------------------------------------------------------------------------
// The overview

namespace {
// The sort key of an entry: position, day, rank of the name, order of reading.
struct Schluessel {
    // The index comes last and differs for each entry, so no two keys are equal and the order is
    // fixed even though std::sort does not keep equal elements in place.
    qint32 pos, tag, rang, index;
    bool operator<(const Schluessel& o) const
    {
        if (pos != o.pos) return pos < o.pos;
        if (tag != o.tag) return tag < o.tag;
        if (rang != o.rang) return rang < o.rang;
        return index < o.index;
    }
};
} // namespace

// One making of the overview: what its steps read and hand on.
struct KosUbStore::Lauf {
    Lauf(KosFilter& filter, KosUebersicht& uebersicht) : f(filter), u(uebersicht) {}
    // This is the caller's filter, not a copy: LiesKopf may change AnzTyp in it, and the later
    // steps and the caller see the change.
    KosFilter& f;
    KosUebersicht& u;
    QSet<int> versteckt;                 // PPO_IDs the user hid
    std::vector<Position> positionen;    // by PPO_POS
    // Holds as long as positionen is neither sorted nor shortened after LiesPositionen.
    QHash<int, int> posIndex;            // PPO_ID -> index into positionen
    QDate von, bis;
    qint64 vonTag = 0, bisTag = 0;       // Julian days
    QHash<QString, int> nameNr;
    // The last key asked for and its answer, so that rows of one position following one another
    // need a single lookup.
    int letztePpo = std::numeric_limits<int>::min(), letzterPlatz = -1;
    KosVector<Schluessel> folge;         // the entries in the order they are shown

    // The number of a name in the lines' list of names; a new name is added.
    int namensNummer(const QString& n)
    {
        // Equal names share one number, even if they belong to different employees. Ordne relies
        // on this: one name under two numbers would get two ranks, and its entries would not stay
        // in reading order.
        auto it = nameNr.constFind(n);
        if (it != nameNr.constEnd()) return *it;
        u.Zeilen.m_namen.push_back(n);
        return *nameNr.insert(n, int(u.Zeilen.m_namen.size()) - 1);
    }
    // The place of a shown service position by its key, -1 for any other.
    int dlPosition(const zdb::Value& ppo)
    {
        if (ppo.isNull()) return -1;
        const int ppoId = int(ppo.toInt());
        // The key is noted before the lookup, so that a negative answer is remembered as well.
        if (ppoId != letztePpo) {
            letztePpo = ppoId;
            letzterPlatz = -1;
            auto it = posIndex.constFind(ppoId);
            if (it != posIndex.constEnd()) {
                const Position& p = positionen[size_t(*it)];
                if (p.dl && !versteckt.contains(p.id)) letzterPlatz = *it;
            }
        }
        return letzterPlatz;
    }
};

// The steps: the head texts, the positions, the external costs and the booked hours and
// expenses as entries, their order, and the lines.
KosUebersicht KosUbStore::ZeigeKosten(KosFilter& f)
{
    KosUebersicht u;
    u.Caption = "Kostenübersicht Projekt";
    Lauf l(f, u);
    // The head comes first because it may reset AnzTyp, on which the rate column and the column
    // heads depend, and because it sets NachAufwand for the external costs. The positions must be
    // there before the steps that book entries on them.
    LiesKopf(l);
    LiesPositionen(l);

    l.von = f.StartDatum;
    l.bis = f.EndDatum.date();
    // Both ends count as part of the period, as every comparison with these days is inclusive.
    l.vonTag = l.von.toJulianDay();
    l.bisTag = l.bis.toJulianDay();
    KosZeilen& zeilen = u.Zeilen;
    zeilen.m_locale = MFormat;
    // Must be the first text added, because expenses entries point to text 0 by number.
    zeilen.m_texte.push_back(QStringLiteral("Spesen  "));   // text 0: an expenses entry

    // Without a project or positions there is nothing to read, but the two steps below still run
    // and yield a blank line and a closing sum of zero.
    if (u.Gefunden && !l.positionen.empty()) {
        LiesExterneKosten(l);
        LiesStunden(l);
    }
    Ordne(l);
    BaueZeilen(l);
    return u;
}

// The project, its customer and the texts of the head.
void KosUbStore::LiesKopf(Lauf& l)
{
    KosFilter& f = l.f;
    KosUebersicht& u = l.u;
    zdb::Query pq(m_tr, "SELECT P.PRO_ID, P.PRO_NUMMER, P.PRO_BEZEICHNUNG, P.PRO_ZAMID, P.PRO_KNRID, "
                        "K.KNR_ID, K.KNR_FIRMA, K.KNR_LOGO FROM PRODATEN P "
                        "LEFT JOIN KNRDATEN K ON K.KNR_ID = P.PRO_KNRID WHERE P.PRO_ID = ?");
    pq.bind(0, f.AktProId);
    u.Gefunden = pq.open();
    if (u.Gefunden) {
        u.ProNummer = int(pq.field("PRO_NUMMER").toInt());
        u.Caption = "Kostenübersicht Projekt " + pq.field("PRO_NUMMER").toString();
        u.NachAufwand = pq.field("PRO_ZAMID").toInt(0) == 5;
        // The external view exists only for projects billed by effort. The reset happens before
        // LT5 is built and long before the rate column is chosen, so text and numbers show the
        // same view.
        if (!u.NachAufwand && f.AnzTyp == 1) f.AnzTyp = 0;
        u.LT1 = pq.field("KNR_ID").isNull() ? FirmaSetting() : pq.field("KNR_FIRMA").toString();
        u.LT2 = pq.field("PRO_BEZEICHNUNG").toString();
        u.Lt3 = ValueKind::dateText(f.StartDatum) + " bis " + ValueKind::dateText(f.EndDatum.date());
        if (f.MaTyp == 0) u.LT4 = "Alle Mitarbeiter";
        else if (f.MaTyp == 1) {
            const std::optional<QString> n = AswFilStore(m_tr).AbteilungName(f.MaId);
            // A group that is not found leaves the text empty.
            u.LT4 = n ? "Gruppe " + *n : QString();
        } else if (f.MaTyp == 2) u.LT4 = AswFilStore(m_tr).MitarbeiterName(f.MaId).value_or(QString());
        u.LT5 = f.AnzTyp == 0 ? "Stunden und Kosten (Intern)" : "Stunden und Kosten (Extern)";
        u.LT6 = f.KosTyp == 0 ? "Kosten inkl. Spesen" : f.KosTyp == 1 ? "Kosten exkl. Spesen" : "Nur Spesen";
        if (!pq.field("KNR_ID").isNull()) u.Logo = pq.field("KNR_LOGO").toBytes();
    } else {
        u.LT2 = "Kein Projekt verfügbar";
        u.LT1 = "Keine Kundennummer verfügbar";
    }
    pq.close();
}

// The project's positions with their planned cost, and which of them the user hid.
void KosUbStore::LiesPositionen(Lauf& l)
{
    KosFilter& f = l.f;
    KosUebersicht& u = l.u;
    std::vector<Position>& positionen = l.positionen;
    QHash<int, int>& posIndex = l.posIndex;
    QSet<int>& versteckt = l.versteckt;
    // Entries that are not whole numbers are skipped.
    for (const QString& s : f.LP)
        if (const std::optional<int> id = ValueKind::parseInteger(s)) versteckt.insert(*id);

    // Positions of the project, with their planned cost, in one query.
    {
        // The planned cost is a subquery, so each position gives exactly one row however many
        // BEBDATEN rows it has. Without such rows the sum is NULL and counts as 0.00.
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
            // Stored before the position is appended, so size() is already the index it will get.
            posIndex.insert(p.id, int(positionen.size()));
            positionen.push_back(std::move(p));
        }
    }
    QStringList hinweis;
    for (const Position& p : positionen)
        if (versteckt.contains(p.id)) hinweis << p.pos + "  " + p.bez;
    // The choice follows the filter's list, while the hint names those hidden positions that
    // belong to this project.
    if (f.LP.isEmpty()) u.LT7 = "alle eingeblendet";
    else {
        u.LT7 = "diverse Positionen ausgeblendet (Hint)";
        u.LT7Hint = hinweis.join('\r');
    }
}

// External costs of the project in the period, each an entry of its position.
void KosUbStore::LiesExterneKosten(Lauf& l)
{
    KosFilter& f = l.f;
    KosUebersicht& u = l.u;
    std::vector<Position>& positionen = l.positionen;
    const QHash<int, int>& posIndex = l.posIndex;
    const QSet<int>& versteckt = l.versteckt;
    KosVector<KosZeilen::Eintrag>& eintraege = u.Zeilen.m_eintraege;
    std::vector<QString>& texte = u.Zeilen.m_texte;
    const QDate von = l.von, bis = l.bis;
    auto namensNummer = [&l](const QString& n) { return l.namensNummer(n); };
    // External costs of the project in the period, one query. A cost without a company
    // still counts (its firm stays empty).
    const bool konTabelle = zdb::relationExists(m_tr, "KONDATEN");
    {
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
            // The counterpart of dlPosition: here only shown positions that are not service
            // positions get entries.
            if (p.dl || versteckt.contains(p.id)) continue;
            texte.push_back(q.field(2).toString());
            KosZeilen::Eintrag e;
            e.tag = qint32(q.field(1).toDate().toJulianDay());
            // The firm takes the place of the employee's name, so Ordne sorts external costs by
            // date and then by firm.
            e.name = namensNummer(q.field(4).toString());
            e.text = qint32(texte.size()) - 1;
            e.pos = *it;
            const Decimal betrag = dezimal(q.field(3));
            // Amounts are converted only for projects billed by effort and only if the position
            // has a rate. The converted amount goes into both the entry and the sum, so the sum
            // line matches the entries above it.
            e.kosten = (u.NachAufwand && p.hwSatz != 0) ? Surcharge::asShareOfPrice(betrag, p.hwSatz) : betrag;
            p.kosten += e.kosten;
            ++p.anzahl;
            eintraege.push_back(e);
        }
    }
}

// The booked hours (each day of a time line an entry) and expenses of the project's cost table.
void KosUbStore::LiesStunden(Lauf& l)
{
    KosFilter& f = l.f;
    KosUebersicht& u = l.u;
    std::vector<Position>& positionen = l.positionen;
    const QSet<int>& versteckt = l.versteckt;
    KosVector<KosZeilen::Eintrag>& eintraege = u.Zeilen.m_eintraege;
    std::vector<QString>& texte = u.Zeilen.m_texte;
    const QDate von = l.von, bis = l.bis;
    const qint64 vonTag = l.vonTag, bisTag = l.bisTag;
    auto namensNummer = [&l](const QString& n) { return l.namensNummer(n); };
    auto dlPosition = [&l](const zdb::Value& ppo) { return l.dlPosition(ppo); };
    const QString nummer = ValueKind::integerText(u.ProNummer);
    const QString kosten = TDBPro::ProKostenTabelle(nummer);
    // A table made now holds no rows yet: the overview has nothing to read this time.
    const bool kostenDa = zdb::relationExists(m_tr, kosten);
    if (!kostenDa && DBPro) DBPro->CheckProKosten(nummer);

    // A week belongs to its ISO year; its days may lie in the neighbouring years.
    const int jahrVon = std::max(TDBZef::ErstesJahr, von.year() - 1);
    const int jahrBis = std::min(TDBZef::LetztesJahr, bis.year() + 1);
    // External costs read before this point remain in the overview.
    if (!kostenDa || jahrVon > jahrBis) return;
    // Personnel number -> the employee's name (the first employee of a number).
    QHash<QString, int> perNrName;
    {
        // The highest MAB_ID comes first and insert replaces an earlier value, so the employee
        // with the lowest MAB_ID is the one that remains for a number used twice.
        zdb::Query q(m_tr, "SELECT MAB_PERNR, MAB_NAME FROM MABDATEN ORDER BY MAB_ID DESC");
        for (q.open(); !q.eof(); q.next()) perNrName.insert(q.field(0).toString(), namensNummer(q.field(1).toString()));
    }
    int unbekannt = -1;
    auto name = [&](const zdb::Value& perNr) {
        auto it = perNrName.constFind(perNr.toString());
        if (it != perNrName.constEnd()) return *it;
        // Added on first use only and then reused for every number without an employee.
        if (unbekannt < 0) unbekannt = namensNummer(QStringLiteral("unbekannt"));
        return unbekannt;
    };
    // The years and the employee scope, bound as parameters.
    std::vector<zdb::Value> werte{jahrVon, jahrBis};
    QString scope;
    // Employee scope and KosTyp restrict only the rows of this cost table; external costs are read
    // whatever is chosen here.
    if (f.MaTyp == 1) {
        if (const std::optional<int> grp = ValueKind::parseInteger(f.MaId)) {
            scope = " AND K.PKO_PERNR IN (SELECT M.MAB_PERNR FROM MABDATEN M WHERE M.MAB_GRPID = ?)";
            werte.push_back(*grp);
        } else {
            // A group key that is not a number must match nobody; leaving the condition out would
            // show all employees.
            scope = " AND 1 = 0";
        }
    } else if (f.MaTyp == 2) {
        scope = " AND K.PKO_PERNR = ?";
        werte.push_back(f.MaId);
    }
    const QString satzSpalte = f.AnzTyp == 0 ? "PKO_STDSATZ1" : "PKO_STDSATZ2";
    QString art;
    // An empty flag counts as "no expenses", as it does in LiesKostenzeilen.
    if (f.KosTyp == 1) art = " AND (K.PKO_SPESEN IS NULL OR K.PKO_SPESEN = 0)";
    else if (f.KosTyp == 2) art = " AND K.PKO_SPESEN = 1";
    const QString sql = "SELECT K.PKO_ID, K.PKO_PERNR, K.PKO_JAHR, K.PKO_KW, K.PKO_ZPOID, K.PKO_PPOID, "
                        "K.PKO_AZEIT, K." + satzSpalte + " AS SATZ, K.PKO_SPESEN, K.PKO_KOSTEN FROM " + kosten +
                        " K WHERE K.PKO_JAHR BETWEEN ? AND ?" + art + scope;

    std::vector<StundenJahr> jahre(size_t(jahrBis - jahrVon + 1));
    const StundenRahmen rahmen{jahrVon, jahrBis, vonTag, bisTag};
    KosVector<Kostenzeile> zeilenK = LiesKostenzeilen(m_tr, sql, werte, rahmen, jahre, dlPosition, name);

    // If no service position is shown, the range stays inside out. It is then not used, because no
    // cost row gets through dlPosition and every year is skipped.
    int ppoVon = std::numeric_limits<int>::max(), ppoBis = std::numeric_limits<int>::min();
    for (const Position& p : positionen)
        if (p.dl && !versteckt.contains(p.id)) {
            ppoVon = std::min(ppoVon, p.id);
            ppoBis = std::max(ppoBis, p.id);
        }
    // Must follow LiesKostenzeilen, which collects the key ranges and row counts per year that
    // this step works from.
    LiesZeitzeilen(m_tr, jahrVon, jahre, ppoVon, ppoBis, dlPosition, texte);

    // Each hours row finds its time line (of its own position) and counts its days, so
    // that the entries are laid down at once.
    size_t anzahl = 0;
    for (Kostenzeile& k : zeilenK) {
        if (k.spesen) {
            ++anzahl;
            continue;
        }
        const StundenJahr& j = jahre[size_t(k.jahr - jahrVon)];
        // The key lies inside the table because this very row helped to set the range. The hash
        // answers -1 for a key without a line, just as the table does.
        const qint32 li = !j.dicht.empty() ? j.dicht[size_t(k.zpo - j.von)] : j.verstreut.value(k.zpo, -1);
        // linie then stays -1, and the loop that makes the entries passes the row over.
        if (li < 0) continue;
        const Zeitzeile& l = j.linien[size_t(li)];
        if (l.ppo != positionen[size_t(k.pos)].id) continue;   // a line of another position
        k.linie = li;
        // The same test as in the loop that makes the entries; keep both alike, or the reserved
        // space no longer fits the number of entries.
        for (int t = 0; t < 7; ++t)
            if ((l.da & (1u << t)) && k.montag + t >= vonTag && k.montag + t <= bisTag) ++anzahl;
    }
    eintraege.reserve(eintraege.size() + anzahl);

    // Expenses first, then the hours year by year, each in the order the table gave them.
    for (const Kostenzeile& k : zeilenK) {
        if (!k.spesen) continue;
        KosZeilen::Eintrag e;
        e.tag = k.montag;
        e.name = k.name;
        e.text = 0;
        e.pos = k.pos;
        e.pko = k.pko;
        e.dl = true;
        e.kosten = Decimal(k.kosten, 2);
        e.zehn = k.zehn;
        Position& p = positionen[size_t(k.pos)];
        p.kosten += e.kosten;
        ++p.anzahl;
        eintraege.push_back(e);
    }
    // The order in which entries are appended here decides between entries of equal date and name,
    // since their index is the last sort key.
    for (int jahr = jahrVon; jahr <= jahrBis; ++jahr) {
        const StundenJahr& j = jahre[size_t(jahr - jahrVon)];
        if (j.linien.empty()) continue;
        for (const Kostenzeile& k : zeilenK) {
            if (k.spesen || k.jahr != jahr || k.linie < 0) continue;
            const Zeitzeile& l = j.linien[size_t(k.linie)];
            Position& p = positionen[size_t(k.pos)];
            for (int t = 0; t < 7; ++t) {
                const qint32 tag = k.montag + t;
                // A week that crosses the edge of the period gives entries only for its days
                // inside. If the period starts on a Wednesday, Monday and Tuesday of that week are
                // left out.
                if (!(l.da & (1u << t)) || tag < vonTag || tag > bisTag) continue;
                KosZeilen::Eintrag e;
                e.tag = tag;
                e.name = k.name;
                e.text = l.text;
                e.pos = k.pos;
                e.pko = k.pko;
                e.dl = true;
                e.std = l.stunden[t];
                e.satz = k.satz;
                const Decimal std(l.stunden[t], 2);
                // Rate times hours times factor: 80.00 for 7.50 hours at factor 1.25 gives 750.00.
                // With PKO_AZEIT 10 the factor is 1.00 and the cost 600.00.
                e.kosten = Decimal(k.satz, 2) * std * Decimal(k.faktor, 2);
                e.zehn = k.zehn;
                p.std += std;
                p.kosten += e.kosten;
                ++p.anzahl;
                eintraege.push_back(e);
            }
        }
    }
}

void KosUbStore::Ordne(Lauf& l)
{
    KosUebersicht& u = l.u;
    std::vector<Position>& positionen = l.positionen;
    KosVector<KosZeilen::Eintrag>& eintraege = u.Zeilen.m_eintraege;
    const std::vector<QString>& namen = u.Zeilen.m_namen;
    // Within a position the entries go by date, then by name as the user's language sorts
    // names: each name in use is ranked once, so that sorting compares whole numbers. Entries
    // alike in both keep the order in which they were read.
    std::vector<qint32> rang(namen.size(), -1);
    {
        // The list of names also holds every employee read by LiesStunden. Only names that occur
        // in an entry are marked with 0 and ranked; the others keep -1 and are not compared.
        for (const KosZeilen::Eintrag& e : eintraege) rang[size_t(e.name)] = 0;
        std::vector<qint32> folge;
        for (size_t i = 0; i < namen.size(); ++i)
            if (rang[i] == 0) folge.push_back(qint32(i));
        std::sort(folge.begin(), folge.end(), [&namen](qint32 a, qint32 b) {
            return QString::localeAwareCompare(namen[size_t(a)], namen[size_t(b)]) < 0;
        });
        // The marks are replaced by the places in the sorted list, starting at 0.
        for (size_t i = 0; i < folge.size(); ++i) rang[size_t(folge[i])] = qint32(i);
    }
    KosVector<Schluessel>& folge = l.folge;
    folge.resize(eintraege.size());
    // Where the four keys fit into one 64-bit number together, that number is sorted instead.
    auto bits = [](quint64 n) {
        // Counts the binary digits needed for n: 0 needs none, 5 needs three.
        int b = 0;
        for (; n; n >>= 1) ++b;
        return b;
    };
    qint32 ersterTag = std::numeric_limits<qint32>::max(), letzterTag = std::numeric_limits<qint32>::min();
    for (const KosZeilen::Eintrag& e : eintraege) {
        ersterTag = std::min(ersterTag, e.tag);
        letzterTag = std::max(letzterTag, e.tag);
    }
    // Sized by the counts, which are larger than any index or rank to be stored. For example, 1000
    // entries need 10 bits, 50 names 6, a span of 364 days 9 and 20 positions 5: 30 bits together.
    const int bIndex = bits(eintraege.size()), bRang = bits(namen.size());
    // Days are counted from the first one, which keeps the number small and not negative. Without
    // entries the two ends are meaningless, hence the separate case.
    const int bTag = eintraege.empty() ? 0 : bits(quint64(qint64(letzterTag) - ersterTag));
    const int bPos = bits(positionen.size());
    if (!eintraege.empty() && bIndex + bRang + bTag + bPos <= 64) {
        KosVector<quint64> n(eintraege.size());
        for (size_t i = 0; i < eintraege.size(); ++i) {
            const KosZeilen::Eintrag& e = eintraege[i];
            // Position, day, rank and index are packed from the highest bits down, so comparing
            // two numbers gives the same result as Schluessel::operator<. Another order of the
            // shifts would change the sorting.
            quint64 k = quint64(e.pos);
            k = (k << bTag) | quint64(qint64(e.tag) - ersterTag);
            k = (k << bRang) | quint64(rang[size_t(e.name)]);
            n[i] = (k << bIndex) | quint64(i);
        }
        std::sort(n.begin(), n.end());
        // The lowest bits give the entry back: with 10 bits the mask is 1023. Shifting a 64-bit
        // number by 64 is undefined in C++, so that width has its own case.
        const quint64 maske = bIndex >= 64 ? ~quint64(0) : (quint64(1) << bIndex) - 1;
        for (size_t i = 0; i < n.size(); ++i) {
            const qint32 index = qint32(n[i] & maske);
            // Day and rank are left at 0, as the sorting is done and BaueZeilen reads only
            // position and index.
            folge[i] = {eintraege[size_t(index)].pos, 0, 0, index};
        }
    } else {
        for (size_t i = 0; i < eintraege.size(); ++i) {
            const KosZeilen::Eintrag& e = eintraege[i];
            folge[i] = {e.pos, e.tag, rang[size_t(e.name)], qint32(i)};
        }
        std::sort(folge.begin(), folge.end());
    }
}

// The lines: per position a title, the column heads, the entries and the sum.
void KosUbStore::BaueZeilen(Lauf& l)
{
    KosFilter& f = l.f;
    KosUebersicht& u = l.u;
    std::vector<Position>& positionen = l.positionen;
    const QSet<int>& versteckt = l.versteckt;
    KosZeilen& zeilen = u.Zeilen;
    const KosVector<Schluessel>& folge = l.folge;
    const QString kostenKopf = f.AnzTyp == 0 ? "Int. Kosten" : "Verrechnung";
    Decimal summeStd(0, 2), summeKosten(0, 2);
    // A line reference holds either the index of an entry and -1, or -1 and the index of a fixed
    // line. The fixed line is stored first, so that its index is the last one.
    auto fest = [&zeilen](const KosZeile& z) {
        zeilen.m_feste.push_back(z);
        zeilen.m_zeilen.push_back({-1, qint32(zeilen.m_feste.size()) - 1});
    };
    // At most four fixed lines per position (title, heads, sum, blank line) and two at the end.
    zeilen.m_zeilen.reserve(zeilen.m_eintraege.size() + 4 * positionen.size() + 2);
    // One pass is enough, because the entries are sorted by position and the positions are visited
    // in the same order.
    size_t naechster = 0;
    for (size_t pi = 0; pi < positionen.size(); ++pi) {
        const Position& p = positionen[pi];
        // A position left out here does not count in the closing sum either.
        if (versteckt.contains(p.id) || p.anzahl == 0) continue;
        KosZeile titel;
        titel[0] = " Pos. " + p.pos + " " + p.bez +
                   (u.NachAufwand ? QString(" / Verr. nach Aufwand") : " / geplant  sFr. " + ValueKind::amountText(p.geplant, 2, MFormat));
        // Cell 6 tells the kind of line: T1 title, T2 column heads, S1 sum of a position, S2
        // closing sum, E entry. Blank lines have none. The export chooses bold type and numbers by
        // it.
        titel[6] = "T1";
        fest(titel);
        if (p.dl)
            fest({"Datum", "Bearbeiter", "Tätigkeit", "Stunden", f.AnzTyp == 0 ? "Int.Std.Satz" : "Ext.Std.Satz",
                  kostenKopf, "T2", QString(), QString()});
        else
            fest({"Datum", "Firma", "Beschreibung", QString(), QString(), kostenKopf, "T2", QString(), QString()});
        while (naechster < folge.size() && folge[naechster].pos < qint32(pi)) ++naechster;
        // The cursor stops at the first entry of the next position, where the next round goes on.
        for (; naechster < folge.size() && folge[naechster].pos == qint32(pi); ++naechster)
            zeilen.m_zeilen.push_back({folge[naechster].index, -1});
        KosZeile summe;
        summe[0] = " SUMME POSITION ";
        // Positions with external costs have no hours, so the cell stays empty instead of showing
        // a zero.
        if (p.dl) summe[3] = Zahl2(p.std);
        summe[5] = Zahl2(p.kosten);
        summe[6] = "S1";
        fest(summe);
        if (p.dl) fest(KosZeile());
        summeStd += p.std;
        summeKosten += p.kosten;
    }
    fest(KosZeile());
    KosZeile schluss;
    schluss[0] = " SUMME ALLE POSITIONEN";
    // Hours appear here in their shortest form, 12.5 rather than 12.50, unlike in the sums of the
    // positions.
    schluss[3] = allgemein(summeStd) + " Std.  ";
    schluss[5] = Waehrung(summeKosten.rescaled(4)) + " ";
    schluss[6] = "S2";
    fest(schluss);
    u.Stunden = summeStd;
    u.Kosten = summeKosten;
}

// ---------------------------------------------------------------------------------------------
// The lines, written as text when asked for

namespace {
const QString& tagE()
{
    // Static, because tag() returns a reference that must outlive the call.
    static const QString t = QStringLiteral("E");
    return t;
}
} // namespace

const QString& KosZeilen::tag(size_t zeile) const
{
    // Answers without building the other cells of the line.
    const Verweis& v = m_zeilen[zeile];
    return v.eintrag < 0 ? m_feste[size_t(v.fest)][6] : tagE();
}

QString KosZeilen::zelle(size_t zeile, int spalte) const
{
    const Verweis& v = m_zeilen[zeile];
    // Fixed lines are already text and are indexed directly, so the column must lie between 0 and
    // 8; the default below covers entries only.
    if (v.eintrag < 0) return m_feste[size_t(v.fest)][size_t(spalte)];
    const Eintrag& e = m_eintraege[size_t(v.eintrag)];
    auto zahl = [this](const Decimal& d) { return ValueKind::numberText(d, 2, m_locale); };
    switch (spalte) {
    case 0: return ValueKind::dateText(QDate::fromJulianDay(e.tag), m_locale);
    case 1: return m_namen[size_t(e.name)];
    case 2: return m_texte[size_t(e.text)];
    // Hours, rate and the PKO_ID exist only for entries of service positions; for external costs
    // these cells are empty.
    case 3: return e.dl ? zahl(Decimal(e.std, 2)) : QString();
    case 4: return e.dl ? zahl(Decimal(e.satz, 2)) : QString();
    case 5: return zahl(e.kosten);
    case 6: return tagE();
    case 7: return e.dl ? ValueKind::integerText(e.pko) : QString();
    // Shows that the row had PKO_AZEIT 10, which the cost itself no longer reveals.
    case 8: return e.dl && e.zehn ? QStringLiteral("10") : QString();
    default: return {};
    }
}

// Builds all nine texts on each call and returns a copy; for a single cell, zelle or tag does less
// work.
KosZeile KosZeilen::operator[](size_t zeile) const
{
    KosZeile z;
    for (int c = 0; c < 9; ++c) z[size_t(c)] = zelle(zeile, c);
    return z;
}

// Turns every line into text at once, which costs time and memory on a large overview.
KosZeilen::operator std::vector<KosZeile>() const
{
    std::vector<KosZeile> v;
    v.reserve(size());
    for (size_t i = 0; i < size(); ++i) v.push_back((*this)[i]);
    return v;
}

// ---------------------------------------------------------------------------------------------
// Spreadsheet export

bool KosUbStore::ExportXlsx(const KosZeilen& zeilen, const QString& datei, QString* fehler)
{
    // The function fills the workbook; returning false with a reason in grund reports that the
    // sheet could not be made.
    return XlsxWriter::Schreibe(datei, [&](XlsxWriter::Mappe& m, QString* grund) {
        XlsxWriter::Blatt* ws = m.blatt("Projektkosten");
        if (!ws) {
            *grund = m.fehler();
            return false;
        }
        const int zahl = m.format({.zahlFormat = "#,##0.00"});
        const int fett = m.format({.fett = true});
        for (size_t r = 0; r < zeilen.size(); ++r) {
            const KosZeile l = zeilen[r];
            const QString& tag = l[6];
            // The closing sum stays text, since its cells carry the unit and the currency.
            const bool zahlen = tag == "E" || tag == "S1";
            // Only the six visible columns are exported; the kind of line, the PKO_ID and the mark
            // "10" stay out.
            for (int c = 0; c < 6; ++c) {
                const QString& t = l[size_t(c)];
                if (t.isEmpty()) continue;
                // The cells come as formatted text, so amounts are parsed back to become real
                // numbers in the sheet. Text that does not parse is written as it is, and so are
                // the dates in the first column.
                const std::optional<Decimal> d = zahlen && c >= 3 ? ValueKind::parseAmount(t, 6, 18) : std::nullopt;
                if (d)
                    ws->zahl(int(r), c, d->toDouble(), zahl);
                else
                    ws->text(int(r), c, t, (tag == "T1" || tag == "S1" || tag == "S2") ? fett : -1);
            }
        }
        ws->breite(0, 0, 11);
        ws->breite(1, 2, 30);
        ws->breite(3, 5, 14);
        return true;
    }, fehler);
}
