/*
 * Turns rows of the yearly time recording tables into plain structs and computes a week's totals
 * from them. The calls for a single week go through the range calls with the same first and last
 * week, so one statement per table serves both. Table names come from TDBZef for the year given.
 * Time lines are mapped by one function that reads either a query or an open dataset.
 * BerechneZefSummen does no reading itself: it works only on the lines, day hours and week row the
 * caller hands in.
 */
#include "timerecording/weeks/ZefWochen.h"
#include "core/data/DM1.h"
#include "core/data/DmZefDb.h"
#include "core/data/KwFunktionen.h"
#include "platform/db/DataSet.h"
#include "platform/db/Database.h"
#include <functional>

namespace {

// A null amount counts as 0.00 here; decOpt keeps null apart from zero, so that an empty cell can
// still be shown as empty.
Decimal dec(const zdb::Value& v) { return v.isNull() ? Decimal(0, 2) : v.toDecimal(2); }
std::optional<Decimal> decOpt(const zdb::Value& v)
{
    if (v.isNull()) return std::nullopt;
    return v.toDecimal(2);
}
Decimal opt(const std::optional<Decimal>& d) { return d ? *d : Decimal(0, 2); }

// The index is the day of the week from Monday, shared by ZefZeile::tage, the day hours and
// ZefSummen::tag.
const char* const kTagSpalten[7] = {"ZPO_TMO", "ZPO_TDI", "ZPO_TMI", "ZPO_TDO", "ZPO_TFR", "ZPO_TSA", "ZPO_TSO"};

}  // namespace

// Adds the days afresh instead of taking the stored tsumme; empty days count as zero, so 8.00,
// empty and 4.50 give 12.50.
Decimal ZefZeile::summe() const
{
    Decimal s(0, 2);
    for (const auto& t : tage) s += opt(t);
    return s;
}

Decimal ZefZeile::spesen() const { return opt(spauto) + opt(spbahn) + opt(spessen) + opt(sprep); }

ZefWochen::ZefWochen(TDM1& dm, TDBZef& zef) : m_dm(dm), m_zef(zef) {}

namespace {

// Needs the query to stand on a row. Null amounts become 0.00, so a caller cannot tell a balance
// that was never set from one that is zero.
ZefWoche wocheAus(const zdb::Query& q)
{
    ZefWoche w;
    w.id = q.field("ZEF_ID").toInt();
    w.perNr = q.field("ZEF_PERNR").toString();
    w.kw = int(q.field("ZEF_KW").toInt());
    w.status = int(q.field("ZEF_STATUS").toInt());
    w.pruefer = q.field("ZEF_PRUEFER").toString();
    w.pruedat = q.field("ZEF_PRUEDAT").toDateTime();
    w.soll = dec(q.field("ZEF_SOLLSTD"));
    w.ist = dec(q.field("ZEF_ISTSTD"));
    w.abz = dec(q.field("ZEF_ABZSTD"));
    w.glazAlt = dec(q.field("ZEF_GLAZALT"));
    w.glazNeu = dec(q.field("ZEF_GLAZNEU"));
    w.ferIst = dec(q.field("ZEF_FERIST"));
    w.ferAlt = dec(q.field("ZEF_FERALT"));
    w.ferNeu = dec(q.field("ZEF_FERNEU"));
    return w;
}

}  // namespace

std::optional<ZefWoche> ZefWochen::Woche(int jahr, int kw, const QString& perNr)
{
    // With equal bounds the map holds one entry at most, so its first entry is the week asked for.
    std::map<int, ZefWoche> w = Wochen(jahr, kw, kw, perNr);
    if (w.empty()) return std::nullopt;
    return w.begin()->second;
}

std::map<int, ZefWoche> ZefWochen::Wochen(int jahr, int kwVon, int kwBis, const QString& perNr)
{
    std::map<int, ZefWoche> wochen;
    // The statement below binds the number returned here, not the one passed in; without one the
    // result is empty and the week table is not queried.
    const std::optional<QString> nr = m_zef.WochenPerNr(jahr, perNr);
    if (!nr) return wochen;
    zdb::Query q(m_dm.IB1, "SELECT * FROM " + TDBZef::ZefTabelle(jahr) + " WHERE ZEF_PERNR = ? AND ZEF_KW BETWEEN ? AND ? "
                           "ORDER BY ZEF_KW, ZEF_ID");
    q.bind(0, *nr).bind(1, kwVon).bind(2, kwBis);
    // The first row of a week, as the single week's statement finds it.
    for (q.open(); !q.eof(); q.next()) {
        ZefWoche w = wocheAus(q);
        // emplace leaves an existing key alone: of two rows with IDs 7 and 9 for the same week,
        // the ordering by ZEF_ID makes 7 the one kept.
        wochen.emplace(w.kw, std::move(w));
    }
    return wochen;
}

namespace {

// The week's lines with their position and project; lines whose position is gone still show,
// without position and project.
QString zeilenSql(int jahr, const QString& wochen = "Z.ZPO_KW = :KW")
{
    // By default the text carries the named parameters :PERNR and :KW for the dataset. A caller
    // may pass another week condition, which lands behind the one on the employee number.
    return "SELECT Z.*, P.PPO_POS, P.PPO_BEZEICHNUNG, P.PPO_DLPOS, R.PRO_ID, R.PRO_NUMMER, R.PRO_BEZEICHNUNG "
           "FROM " + TDBZef::ZpoTabelle(jahr) + " Z LEFT JOIN PPODATEN P ON Z.ZPO_PPOID = P.PPO_ID "
           "LEFT JOIN PRODATEN R ON P.PPO_PROID = R.PRO_ID WHERE Z.ZPO_PERNR = :PERNR AND " + wochen +
           " ORDER BY Z.ZPO_KW, Z.ZPO_POS, Z.ZPO_ID";
}

// The field reader is passed in so that a query row and a dataset row share this mapping; both
// must supply the columns selected by zeilenSql.
ZefZeile zeileAus(const std::function<zdb::Value(const char*)>& feld)
{
    ZefZeile z;
    z.id = feld("ZPO_ID").toInt();
    z.pos = int(feld("ZPO_POS").toInt());
    z.ppoId = feld("ZPO_PPOID");
    z.bezeichnung = feld("ZPO_BEZEICHNUNG").toString();
    // A missing value counts as 100, the same default as in the struct.
    z.azeit = feld("ZPO_AZEIT").isNull() ? 100 : int(feld("ZPO_AZEIT").toInt());
    for (int i = 0; i < 7; ++i) z.tage[size_t(i)] = decOpt(feld(kTagSpalten[i]));
    z.spkm = decOpt(feld("ZPO_SPKM"));
    z.spauto = decOpt(feld("ZPO_SPAUTO"));
    z.spbahn = decOpt(feld("ZPO_SPBAHN"));
    z.spessen = decOpt(feld("ZPO_SPESSEN"));
    z.sprep = decOpt(feld("ZPO_SPREP"));
    z.tsumme = decOpt(feld("ZPO_TSUMME"));
    z.spsumme = decOpt(feld("ZPO_SPSUMME"));
    z.proNummer = feld("PRO_NUMMER").toString();
    z.proBezeichnung = feld("PRO_BEZEICHNUNG").toString();
    z.ppoPos = feld("PPO_POS").toString();
    z.ppoBezeichnung = feld("PPO_BEZEICHNUNG").toString();
    z.ppoDlPos = feld("PPO_DLPOS").toString();
    // Kept as a raw value because null (no project) and 0 (an existing project ID) mean different
    // things in BerechneZefSummen.
    z.proId = feld("PRO_ID");
    return z;
}

}  // namespace

std::vector<ZefZeile> ZefWochen::Zeilen(int jahr, int kw, const QString& perNr)
{
    std::map<int, std::vector<ZefZeile>> z = Zeilen(jahr, kw, kw, perNr);
    return z.empty() ? std::vector<ZefZeile>{} : std::move(z.begin()->second);
}

std::map<int, std::vector<ZefZeile>> ZefWochen::Zeilen(int jahr, int kwVon, int kwBis, const QString& perNr)
{
    std::map<int, std::vector<ZefZeile>> zeilen;
    QString sql = zeilenSql(jahr, "Z.ZPO_KW BETWEEN ? AND ?");
    // The named parameter becomes positional like the two of the week range. It stands first in
    // the WHERE clause, so index 0 is the employee number and 1 and 2 are the weeks.
    sql.replace(":PERNR", "?");
    zdb::Query q(m_dm.IB1, sql);
    q.bind(0, perNr).bind(1, kwVon).bind(2, kwBis);
    // The statement sorts by week and position, so appending keeps each week's order. A week
    // without lines gets no key at all.
    for (q.open(); !q.eof(); q.next())
        zeilen[int(q.field("ZPO_KW").toInt())].push_back(zeileAus([&](const char* f) { return q.field(f); }));
    return zeilen;
}

void ZefWochen::OeffneZeilen(zdb::DataSet& ds, int jahr, int kw, const QString& perNr)
{
    // The dataset is closed first and opened last, when statement, parameters and update table all
    // describe the new week; the same dataset can therefore be moved from week to week.
    ds.close();
    ds.setSelectSql(zeilenSql(jahr));
    ds.setParam("PERNR", perNr);
    ds.setParam("KW", kw);
    // Written only through SetzeZellen; the table names the rows that are read again after a save.
    ds.setUpdateTable(TDBZef::ZpoTabelle(jahr), "ZPO_ID",
                      {"ZPO_ID", "ZPO_BEZEICHNUNG", "ZPO_TMO", "ZPO_TDI", "ZPO_TMI", "ZPO_TDO", "ZPO_TFR", "ZPO_TSA",
                       "ZPO_TSO", "ZPO_SPKM", "ZPO_SPBAHN", "ZPO_SPESSEN", "ZPO_SPREP"});
    ds.open();
}

// Takes the lines from the open dataset without a new statement, so totals worked out from them
// match what the dataset holds.
std::vector<ZefZeile> ZefWochen::Zeilen(const zdb::DataSet& ds)
{
    std::vector<ZefZeile> zeilen;
    for (int i = 0; i < ds.rowCount(); ++i) zeilen.push_back(zeileAus([&](const char* f) { return ds.value(i, f); }));
    return zeilen;
}

std::vector<ZefTag> ZefWochen::Tage(int jahr, int kw, const QString& perNr)
{
    std::map<int, std::vector<ZefTag>> t = Tage(jahr, kw, kw, perNr);
    return t.empty() ? std::vector<ZefTag>{} : std::move(t.begin()->second);
}

std::map<int, std::vector<ZefTag>> ZefWochen::Tage(int jahr, int kwVon, int kwBis, const QString& perNr)
{
    std::map<int, std::vector<ZefTag>> tage;
    const QDate montag = Kw::StartDatum(jahr, kwVon);
    const QDate sonntag = Kw::StartDatum(jahr, kwBis).addDays(6);
    const QString t = TDBZef::GlzTabelle(jahr);
    // A year without a day table gives an empty result instead of a failing statement.
    if (!m_zef.TabelleExistiert(t)) return tage;
    zdb::Query q(m_dm.IB1, "SELECT * FROM " + t + " WHERE GLZ_PERNR = ? AND GLZ_DATUM BETWEEN ? AND ? ORDER BY GLZ_DATUM, GLZ_ID");
    q.bind(0, perNr).bind(1, montag).bind(2, sonntag);
    // The date bounds keep the distance from the first Monday at 0 or more, so the division below
    // rounds correctly: with kwVon 10, a day 9 days after that Monday falls in week 10 + 9 / 7 =
    // 11.
    for (q.open(); !q.eof(); q.next()) {
        ZefTag d;
        d.id = q.field("GLZ_ID").toInt();
        d.datum = q.field("GLZ_DATUM").toDate();
        d.start = q.field("GLZ_START").toTime();
        d.mittag = q.field("GLZ_MITTAG").toTime();
        d.ende = q.field("GLZ_ENDE").toTime();
        d.kplus = q.field("GLZ_KPLUS").toTime();
        d.kminus = q.field("GLZ_KMINUS").toTime();
        d.summe = q.field("GLZ_SUMME").toTime();
        // The week by the day's distance from the first Monday, not by GLZ_KW as stored.
        tage[kwVon + int(montag.daysTo(d.datum) / 7)].push_back(d);
    }
    return tage;
}

QSet<QDate> ZefWochen::Feiertage(const QDate& montag) { return Feiertage(montag, montag.addDays(6)); }

QSet<QDate> ZefWochen::Feiertage(const QDate& von, const QDate& bis)
{
    QSet<QDate> tage;
    // Both years of the range are asked for because a week may cross New Year: from 30 December to
    // 5 January, a fixed 1 January is tried in both years and only the second lies in the range.
    zdb::Query q(m_dm.IB1, "SELECT FET_JAHR, FET_MONAT, FET_TAG FROM FETDATEN WHERE FET_JAHR = 0 OR FET_JAHR BETWEEN ? AND ?");
    q.bind(0, von.year()).bind(1, bis.year());
    for (q.open(); !q.eof(); q.next()) {
        const int j = int(q.field(0).toInt()), m = int(q.field(1).toInt()), t = int(q.field(2).toInt());
        // A fixed holiday (year 0) falls in every year of the range.
        for (int y = j == 0 ? von.year() : j; y <= (j == 0 ? bis.year() : j); ++y) {
            const QDate d(y, m, t);
            // The validity test drops 29 February in years that have none. The set merges a day
            // that is stored both as fixed and for one year.
            if (d.isValid() && d >= von && d <= bis) tage.insert(d);
        }
    }
    return tage;
}

// Works in two modes. Without day times the hours on the lines are the actual hours. With day
// times those are the actual hours, and each day shows what is not yet on lines: 8.50 recorded and
// 6.00 on lines leave 2.50, and more on lines than recorded gives a negative rest.
ZefSummen BerechneZefSummen(const std::vector<ZefZeile>& zeilen, const std::optional<std::array<Decimal, 7>>& tagStunden,
                            const QString& interneProNr, const ZefWoche& woche, bool zaehlt)
{
    ZefSummen s;
    std::array<Decimal, 7> aufZeilen{};
    for (auto& d : aufZeilen) d = Decimal(0, 2);
    Decimal spesen(0, 2), ferien(0, 2), produktiv(0, 2);
    for (const ZefZeile& z : zeilen) {
        for (int i = 0; i < 7; ++i)
            if (z.tage[size_t(i)]) aufZeilen[size_t(i)] += *z.tage[size_t(i)];
        spesen += z.spesen();
        // Holiday hours are lines of project ID 0 whose position carries "T". The null test keeps
        // lines without a project from being taken for project 0.
        if (!z.proId.isNull() && z.proId.toInt() == 0 && z.ppoDlPos == "T") ferien += z.summe();
        // Every number other than the internal one counts as productive, so a line without a
        // project does too, unless interneProNr is itself empty.
        if (z.proNummer != interneProNr) produktiv += z.summe();
    }
    Decimal woche_(0, 2), ist(0, 2);
    for (int i = 0; i < 7; ++i) {
        if (tagStunden) {
            s.tag[size_t(i)] = ((*tagStunden)[size_t(i)] - aufZeilen[size_t(i)]).rescaled(2);
            ist += (*tagStunden)[size_t(i)];
        } else {
            s.tag[size_t(i)] = aufZeilen[size_t(i)].rescaled(2);
            ist += aufZeilen[size_t(i)];
        }
        woche_ += s.tag[size_t(i)];
    }
    s.woche = woche_.rescaled(2);
    s.spesen = spesen.rescaled(2);
    s.ist = ist.rescaled(2);
    s.ferien = ferien.rescaled(2);
    s.produktiv = produktiv.rescaled(2);
    s.zaehlt = zaehlt;
    // The paid-out hours come off in either case; the week's surplus is added only when the week
    // counts. With an old balance of 10.00, actual 42.00, target 40.00 and payout 5.00, the new
    // balance is 7.00 and the change -3.00; if the week does not count, they are 5.00 and -5.00.
    Decimal glaz = woche.glazAlt;
    if (zaehlt) glaz += s.ist - woche.soll;
    s.glazNeu = (glaz - woche.abz).rescaled(2);
    s.ferNeu = (woche.ferAlt - s.ferien).rescaled(2);
    s.aenderung = (s.glazNeu - woche.glazAlt).rescaled(2);
    // The first case also keeps the division away from zero hours, and equal sums give exactly
    // 100.00. Otherwise 30.00 productive of 40.00 actual hours give 75.00. With day times the
    // result can exceed 100, since lines may hold more than was recorded.
    if (s.ist.units() <= 0 || s.produktiv.isZero()) s.produktivitaet = Decimal(0, 2);
    else if (s.produktiv == s.ist) s.produktivitaet = Decimal(10000, 2);
    else s.produktivitaet = (s.produktiv * Decimal::fromInt(100, 0)).dividedAt(s.ist, 2);
    return s;
}
