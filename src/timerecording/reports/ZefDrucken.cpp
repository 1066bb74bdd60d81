/*
 * Draws the week and expense reports of one employee for the projects chosen in PrnLbDlg. The two
 * functions at the end turn their arguments into week ranges, have lesen fetch the rows for all of
 * them, and then draw week by week from that BerichtDaten. Each report puts its page head into
 * Berichte::kopf, which the print job calls through SeitenKopf at a page break. The head also
 * works out the rows per page and the column widths, so it has to run before any line is drawn.
 */
#include "timerecording/reports/ZefDrucken.h"
#include "core/data/DM1.h"
#include "core/data/DmZefDb.h"
#include "core/data/KwFunktionen.h"
#include "core/print/PrnLbDialog.h"
#include "core/print/PrnPrevDialog.h"
#include "core/print/PrintForms.h"
#include "core/print/PrnStandard.h"
#include "platform/Decimal.h"
#include "platform/print/PrintPreview.h"
#include "platform/ValueKind.h"
#include "shared/VarGlobal.h"
#include "timerecording/reports/ZefDruckStore.h"
#include "timerecording/weeks/ZefWochen.h"
#include <QtCore/QSet>
#include <map>
#include <QtGui/QPainter>
#include <array>

namespace {

PrintPreview& pp() { return *PrnPrevDlg->PP1; }

// The trailing value is the same colour written in the order blue, green, red.
const QColor kKopf(0xFD, 0xEF, 0xD5);   // $D5EFFD


QString zahl(const Decimal& d) { return ValueKind::amountText(d, 2, MFormat); }
QString zahl(const zdb::Value& v) { return v.isNull() ? QString() : zahl(v.toDecimal(2)); }

}  // namespace

// ---------------------------------------------------------------------------------------------
// Week report and expense report

namespace {

const QColor kFeiertag(0xC0, 0xDC, 0xC0);   // $C0DCC0

// The sign is dropped here; a caller with a negative duration has to print the minus itself.
QString hhmm(int minuten) { return ValueKind::durationText(std::abs(minuten)); }

// One document of reports: the page head of the report being drawn follows every page break.
class Berichte {
public:
    explicit Berichte(PrnBericht& r) : m_r(r) {}
    PrnBericht& r() { return m_r; }
    // Draws the head and returns the height at which the first line goes. While it is empty,
    // SeitenKopf answers with RandOben and draws nothing.
    std::function<int()> kopf;
    // A new page for the next report (no head until that report draws its own).
    void neueSeite()
    {
        // Must be cleared before the page break, otherwise the new page would start with the head
        // of the report just finished.
        kopf = nullptr;
        m_r.NeueSeite();
    }
private:
    PrnBericht& m_r;
};

// The choice is copied from the print dialog's list on construction, so create it only once LB0 is
// filled. Equal keys collapse in the set: "12" and " 12 " count as one project, and einProjekt
// then still holds.
struct Gewaehlt {
    QSet<qint64> ids;
    Gewaehlt()
    {
        ids.reserve(PrnLbDlg->LB0.size());
        for (const QString& s : PrnLbDlg->LB0) ids.insert(s.trimmed().toLongLong());
    }
    // A line without a project never matches, whatever was chosen.
    bool enthaelt(const ZefZeile& z) const { return !z.proId.isNull() && ids.contains(z.proId.toInt()); }
    bool einProjekt() const { return ids.size() == 1; }
};

// What one employee's reports over a range of weeks draw, read before drawing: a few set-based
// statements per year of the range instead of several for every printed week.
struct BerichtDaten {
    using Woche = std::pair<int, int>;   // year, week
    bool tageszeiten = false;
    ZefDruckProjekt projekt;             // the one chosen project, for the heads
    QSet<QDate> feiertage;
    // The key holds the year as well, because a range across the turn of the year can contain the
    // same week number twice.
    std::map<Woche, std::vector<ZefZeile>> zeilen;
    std::map<Woche, std::vector<ZefTag>> tage;   // only for employees with day times
    std::map<Woche, ZefWoche> wochen;            // only for several projects (statistics block)

    const std::vector<ZefZeile>& Zeilen(int jahr, int kw) const
    {
        // One shared empty list, so that the returned reference stays valid for weeks without an
        // entry.
        static const std::vector<ZefZeile> keine;
        const auto it = zeilen.find({jahr, kw});
        return it == zeilen.end() ? keine : it->second;
    }
    const std::vector<ZefTag>& Tage(int jahr, int kw) const
    {
        static const std::vector<ZefTag> keine;
        const auto it = tage.find({jahr, kw});
        return it == tage.end() ? keine : it->second;
    }
    ZefWoche WocheVon(int jahr, int kw) const
    {
        const auto it = wochen.find({jahr, kw});
        // A week without a row yields a default ZefWoche, so the statistics block can be drawn
        // without a check.
        return it == wochen.end() ? ZefWoche{} : it->second;
    }
};

// Both weeks are included. kwVon greater than kwBis stands for an empty range, which lesen and the
// print loop both pass over.
struct WochenBereich {
    int jahr, kwVon, kwBis;
};

// Each range lies within one year because the lines are kept in one table per year. Lines come
// first, as they decide whether the day times and week rows of that range are needed at all.
// Holidays are fetched once at the end for the whole span.
BerichtDaten lesen(const QString& perNr, const Gewaehlt& g, const std::vector<WochenBereich>& bereiche)
{
    ZefWochen store(*DM1, *DBZef);
    ZefDruckStore ds(*DM1, *DBZef);
    BerichtDaten d;
    d.tageszeiten = ds.Tageszeiten(perNr);
    if (g.einProjekt()) d.projekt = ds.Projekt(*g.ids.begin());
    QDate von, bis;
    for (const WochenBereich& b : bereiche) {
        if (b.kwVon > b.kwBis) continue;
        // The span for the holidays grows before the table check below, so it also takes in years
        // whose lines are not read.
        const QDate montag = TDBZef::KwStartDatum(b.jahr, b.kwVon), sonntag = TDBZef::KwEndDatum(b.jahr, b.kwBis);
        if (!von.isValid() || montag < von) von = montag;
        if (!bis.isValid() || sonntag > bis) bis = sonntag;
        if (b.jahr < ZefStartJahr || b.jahr > ZefEndJahr || !DBZef->TabelleExistiert(TDBZef::ZpoTabelle(b.jahr))) continue;
        bool zeilen = false;
        for (auto& [kw, l] : store.Zeilen(b.jahr, b.kwVon, b.kwBis, perNr)) {
            std::vector<ZefZeile>& ziel = d.zeilen[{b.jahr, kw}];
            // Only lines whose position and project exist are printed.
            for (ZefZeile& z : l)
                if (!z.proId.isNull()) ziel.push_back(std::move(z));
            // One week with a printable line is enough to load the day times and week rows of the
            // whole range.
            zeilen = zeilen || !ziel.empty();
        }
        // A week without lines draws nothing: its day times and week row are not needed.
        if (!zeilen) continue;
        if (d.tageszeiten)
            for (auto& [kw, t] : store.Tage(b.jahr, b.kwVon, b.kwBis, perNr)) d.tage[{b.jahr, kw}] = std::move(t);
        if (!g.einProjekt())
            for (auto& [kw, w] : store.Wochen(b.jahr, b.kwVon, b.kwBis, perNr)) d.wochen[{b.jahr, kw}] = std::move(w);
    }
    // von stays invalid when every range was empty; then there is no span to ask for.
    if (von.isValid()) d.feiertage = store.Feiertage(von, bis);
    return d;
}

// The upper part of both reports' heads: title, period, employee, customer and project.
int berichtsKopf(const QString& titel, const QString& bereich, const QString& name, const QString& perNr,
                 const Gewaehlt& g, const BerichtDaten& d)
{
    // PrnBriefkopf moves Y below the letterhead; everything after it is placed relative to that.
    int Y = 0;
    PrnBriefkopf(titel, Y);
    Y += 5;
    const char* const labels[5] = {"Zeitbereich :", "Mitarbeiter :", "Personalnummer:", "Kunde(n):", "Projekt(e):"};
    for (int i = 0; i < 5; ++i) PrnText(RandLinks, Y + 54 * i, 9, fsNone, labels[i], alLinks);
    PrnText(RandLinks + 400, Y, 9, fsNone, bereich, alLinks);
    PrnText(RandLinks + 400, Y + 54, 9, fsNone, name, alLinks);
    PrnText(RandLinks + 400, Y + 108, 9, fsNone, perNr, alLinks);
    // Customer and project name are only loaded by lesen when exactly one project is chosen, so
    // the same test has to guard their use here.
    if (g.einProjekt()) {
        PrnText(RandLinks + 400, Y + 162, 9, fsNone, d.projekt.kunde, alLinks);
        PrnText(RandLinks + 400, Y + 216, 10, fsNone, d.projekt.bezeichnung, alLinks);
    } else {
        PrnText(RandLinks + 400, Y + 162, 9, fsNone, "Mehrere Kunden", alLinks);
        PrnText(RandLinks + 400, Y + 216, 9, fsNone, "Mehrere Projekte", alLinks);
    }
    // The last of the five rows starts at 216, which leaves 69 units before the table. The week
    // report's day time frame is placed backwards from this value, so a change here moves it too.
    return Y + 285;
}

// With one project the sheet is signed by the customer, with several by a superior. The texts
// stand at 225, 175 and 125 above the lower margin, the band that both reports keep free below
// their table.
void unterschriften(bool einProjekt)
{
    const int x = RandRechts - 850;
    const std::pair<int, QString> texte[] = {
        {RandUnten - 225, "Datum:"},
        {RandUnten - 175, "Unterschrift Mitarbeiter:"},
        {RandUnten - 125, einProjekt ? "Unterschrift Kunde:" : "Unterschrift Vorgesetzter:"}};
    // The first loop places the texts and finds the widest one; only then is the common length of
    // the three lines known.
    int breitester = 0;
    for (const auto& [y, text] : texte) {
        int b = 0;
        PrnTextBreite(x, y, 8, false, text, alLinks, b);
        breitester = std::max(breitester, b);
    }
    // The lines end at the right edge; where the font makes the longest text reach them they
    // are shortened so that a gap of 4 mm stays.
    QString strich = "__________________________________";
    while (strich.size() > 5 && x + breitester + 40 + PrnPrevDlg->PP1->textWidth(strich) > RandRechts) strich.chop(1);
    for (const auto& t : texte) PrnText(RandRechts, t.first, 8, fsNone, strich, alRechts);
}

// The day times of a week into the frame above the lines (its top at T, days D apart).
void DruckeTageszeiten(int T, int D, const std::vector<ZefTag>& tage)
{
    int gesamt = 0;
    for (const ZefTag& t : tage) {
        if (!t.datum.isValid()) continue;
        // Centre of the day's column: with D = 140, Monday lies 7.5 * 140 = 1050 left of the
        // margin, midway between its edges at 1120 and 980. The week report's headings use the
        // same formula.
        const int x = RandRechts - int((8.5 - t.datum.dayOfWeek()) * D);
        if (t.start.isValid()) PrnText(x, T + 4, 8, fsNone, hhmm(ValueKind::minutesOf(t.start)), alMitte);
        if (t.mittag.isValid()) PrnText(x, T + 58, 8, fsNone, hhmm(ValueKind::minutesOf(t.mittag)), alMitte);
        if (t.ende.isValid()) PrnText(x, T + 112, 8, fsNone, hhmm(ValueKind::minutesOf(t.ende)), alMitte);
        if (t.kplus.isValid() || t.kminus.isValid()) {
            // Plus and minus corrections are printed as one net figure. With 15 minutes plus and
            // 45 minus, m is -30, and the sign is put in front because hhmm drops it.
            const int m = ValueKind::minutesOf(t.kplus) - ValueKind::minutesOf(t.kminus);
            PrnText(x, T + 166, 8, fsNone, (m < 0 ? "-" : "") + hhmm(m), alMitte);
        }
        if (t.summe.isValid()) {
            PrnText(x, T + 220, 8, fsBold, hhmm(ValueKind::minutesOf(t.summe)), alMitte);
            gesamt += ValueKind::minutesOf(t.summe);
        }
    }
    // 70 is half a column, so the week's sum stands centred in the total column.
    if (gesamt != 0) PrnText(RandRechts - 70, T + 220, 8, fsBold, hhmm(gesamt), alMitte);
}

// The week's own row under the report: target, balances; the productivity from the printed hours.
void DruckeWochenStatistik(const ZefWoche& wo, const Decimal& total, const Decimal& intern)
{
    Decimal prod(0, 2);
    // Share of hours not booked as internal: 40 hours with 10 internal give 30 * 100 / 40 = 75.00.
    // Without internal hours it is 100.00 outright, and without any hours it stays 0, which avoids
    // dividing by zero.
    if (!total.isZero()) prod = intern.isZero() ? Decimal(10000, 2) : ((total - intern) * Decimal::fromInt(100, 0)).dividedAt(total, 2);
    const int L = RandLinks, U = RandUnten;
    PrnText(L, U - 225, 8, fsUnderline, "Statistik:", alLinks);
    auto feld = [&](int xl, int yl, const char* label, int xr, const Decimal& v, const char* einheit) {
        const QString l = QString::fromUtf8(label), wert = zahl(v);
        PrnText(L + xl, U + yl, 8, fsNone, l, alLinks);
        // Where the face is wider than the house font the figure moves right of its label
        // instead of running into it.
        const int rechts = std::max(L + xr, L + xl + pp().textWidth(l) + 15 + pp().textWidth(wert));
        PrnText(rechts, U + yl, 8, fsNone, wert, alRechts);
        PrnText(rechts + 20, U + yl, 8, fsNone, einheit, alLinks);
    };
    feld(0, -175, "Sollarbeitszeit:", 260, wo.soll, "Std.");
    feld(0, -125, "Istarbeitszeitt:", 260, total, "Std.");
    feld(400, -175, "Gleizeitdsaldo alt:", 730, wo.glazAlt, "Std.");
    feld(400, -125, "Gleizeitdsaldo neu:", 730, wo.glazNeu, "Std.");
    feld(880, -175, "Gleitzeitänderung:", 1250, (wo.glazNeu - wo.glazAlt).rescaled(2), "Std.");
    feld(880, -125, "Prodiktivität:", 1250, prod, "%");
    feld(1400, -175, "Feriensaldo alt:", 1700, wo.ferAlt, "Std.");
    feld(1400, -125, "Feriensaldo neu:", 1700, wo.ferNeu, "Std.");
}

// Invalid dates for von and bis mean the whole week; two valid dates cut the hours to that period.
// The week's lines have to be in d already. Columns are placed from the right margin, rows by r.Y,
// which the page head sets and each printed line moves on by 50.
void DruckeWochenbericht(Berichte& b, int kw, int jahr, const QString& perNr, const QString& name, const QDate& von,
                         const QDate& bis, const Gewaehlt& g, const BerichtDaten& d)
{
    const bool tageszeiten = d.tageszeiten;
    const QDate montag = TDBZef::KwStartDatum(jahr, kw);
    const QSet<QDate>& feiertage = d.feiertage;
    const std::vector<ZefZeile>& zeilen = d.Zeilen(jahr, kw);
    // Leaves before a head is drawn, so a week without lines leaves its page blank.
    if (zeilen.empty()) return;
    const bool periode = von.isValid() && bis.isValid();
    const int D = 140;
    auto links = [&](int d) { return RandRechts - (9 - d) * D; };   // d = 1 (Monday) .. 7, 8 the total
    auto rechts = [&](int d) { return RandRechts - (8 - d) * D; };
    // Set by the head and read while lines are drawn. The defaults only hold until the first head
    // has run.
    int R = 1, summenY = 0, W = 0, seite = 0;

    // Captures this function's locals by reference, so it may only be called while the function
    // runs; it is cleared at the end for that reason.
    b.kopf = [&]() {
        ++seite;
        const QString bereich = periode
            ? ValueKind::dateText(von, MFormat) + " - " + ValueKind::dateText(bis, MFormat) +
                  " (Anzeige KW " + QString::number(kw) + ")"
            : ValueKind::dateText(montag, MFormat) + " - " +
                  ValueKind::dateText(TDBZef::KwEndDatum(jahr, kw), MFormat) + " (KW " + QString::number(kw) + ")";
        int Y = berichtsKopf("Zeiterfassung Wochenbericht", bereich, name, perNr, g, d);
        PrnRechteck(RandLinks, Y, RandRechts + 2, Y + 107, kKopf, QColor(0x80, 0x80, 0x80));
        // 107 is the height of the column heading, and each row takes 50. With 725 units left, R
        // is 14; the sum row then ends at least 25 above the signatures, which start 225 above the
        // margin. At least one row is kept, so the line loop always gets on.
        R = std::max(1, (RandUnten - 300 - Y - 107) / 50);
        PrnStiftGrau();
        // Day times belong to the whole week, so their frame appears on the report's first page
        // only.
        if (tageszeiten && seite == 1) {
            PrnRechteck(RandRechts - 8 * D, Y - 290, RandRechts - D + 2, Y - 20, QColor(Qt::transparent), QColor(0x80, 0x80, 0x80));
            const int T = Y - 285;
            // The first three lines stop before the total column; the last two run to the margin
            // and enclose the cell for the week's sum in the bottom row.
            for (int k = 1; k <= 5; ++k) PrnLinieH(RandRechts - 8 * D, T - 8 + 54 * k, k <= 3 ? RandRechts - D : RandRechts, 1);
            for (int k = 2; k <= 7; ++k) PrnLinieV(RandRechts - D * k, T - 5, Y, 1);
            PrnLinieV(RandRechts, T + 208, Y, 1);
            const char* const zeilenNamen[5] = {"Arbeitsbeginn", "Mittagspause", "Arbeitsende", "Zeitkorrektur", "Tagessumme"};
            for (int k = 0; k < 5; ++k) PrnText(RandRechts - 10 * D, T + 4 + 54 * k, 8, fsNone, zeilenNamen[k], alLinks);
        }
        // Sunday is shaded every week, the other days only on a holiday. The shading comes before
        // the grid, which would otherwise be painted over.
        for (int d = 1; d <= 7; ++d)
            if (d == 7 || feiertage.contains(montag.addDays(d - 1)))
                PrnRechteck(links(d), Y + 104, rechts(d) + 3, Y + 159 + 50 * R, kFeiertag, kFeiertag);
        // These lines run 50 further down than those on the left, through the sum row. The left
        // part of that row stays open for its caption.
        for (int k = 8; k >= 0; --k) PrnLinieV(RandRechts - D * k, Y, Y + 157 + 50 * R, 1);
        PrnLinieV(RandLinks, Y + 105, Y + 107 + 50 * R, 1);
        PrnLinieV(RandLinks + 150, Y + 105, Y + 107 + 50 * R, 1);
        PrnText(RandLinks + 20, Y + 32, 9, fsNone,
                g.einProjekt() ? "Projekt-Nr. / Positionsbezeichnung" : "Projekt-Nr. / Bezeichnung", alLinks);
        // The fixed parts are 150 for the number, 100 for the position and 100 extra for the
        // activity. At a width of 2700 this gives (2700 - 1120 - 350) / 2 = 615 for the name and
        // 715 for the activity.
        W = (RandRechts - RandLinks - 8 * D - 350) / 2;
        PrnLinieV(RandLinks + W + 150, Y, Y + 107 + 50 * R, 1);
        PrnLinieV(RandLinks + W + 250, Y, Y + 107 + 50 * R, 1);
        PrnText(RandLinks + W + 200, Y + 32, 9, fsNone, "Pos", alMitte);
        PrnText(RandLinks + W + 270, Y + 32, 9, fsNone, "Tatigkeit", alLinks);
        for (int d = 1; d <= 7; ++d) {
            const QDate tag = montag.addDays(d - 1);
            const int x = RandRechts - int((8.5 - d) * D);
            PrnText(x, Y + 7, 9, fsNone, MFormat.dayName(tag.dayOfWeek(), QLocale::ShortFormat), alMitte);
            PrnText(x, Y + 62, 9, fsNone, QString::number(tag.day()) + "." + QString::number(tag.month()), alMitte);
        }
        PrnText(RandRechts - 70, Y + 7, 9, fsNone, "Tot", alMitte);
        PrnText(RandRechts - 70, Y + 62, 9, fsNone, "Std.", alMitte);
        Y += 107;
        // R rows for lines and one more for the sums.
        for (int i = 1; i <= R + 1; ++i) PrnLinieH(RandLinks, Y + 50 * i, RandRechts, 1);
        summenY = Y + 50 * (R + 1);
        PrnStiftSchwarz();
        return Y;
    };
    PrnBericht& r = b.r();
    // The current page already exists and was started without a head, so the first head is drawn
    // by hand; later ones come with the page break.
    r.Y = b.kopf();

    // The day times into the frame of the first page.
    if (tageszeiten) DruckeTageszeiten(r.Y - 107 - 285, D, d.Tage(jahr, kw));

    std::array<Decimal, 7> tagSumme{};
    for (auto& d : tagSumme) d = Decimal(0, 2);
    Decimal total(0, 2), intern(0, 2);
    // Prints the sums reached so far into the last row of the current page. Nothing is reset, so a
    // subtotal covers all pages up to there, not just its own.
    auto summenZeile = [&](const QString& text) {
        const int y = summenY - 40;
        PrnText(RandLinks, y, 8, fsBold, text, alLinks);
        for (int d = 1; d <= 7; ++d)
            if (!tagSumme[size_t(d - 1)].isZero()) PrnText(rechts(d) - 20, y, 8, fsBold, zahl(tagSumme[size_t(d - 1)]), alRechts);
        if (!total.isZero()) PrnText(RandRechts - 20, y, 8, fsBold, zahl(total), alRechts);
    };
    int zaehler = 1;
    for (const ZefZeile& z : zeilen) {
        // Tested before a line is drawn, so no page is added when no line follows the one that
        // filled the page. The subtotal has to come before the break, as it belongs on the page
        // being left.
        if (zaehler > R) {
            summenZeile("Zwischensumme");
            r.NeueSeite();
            zaehler = 1;
        }
        // Lines of other projects take up no row and enter no sum.
        if (!g.enthaelt(z)) continue;
        const int y = r.Y;
        PrnText(RandLinks + 75, y + 6, 8, fsNone, z.proNummer, alMitte);
        PrnText(RandLinks + 170, y + 6, 8, fsNone, g.einProjekt() ? z.ppoBezeichnung : z.proBezeichnung, alLinks);
        PrnText(RandLinks + W + 200, y + 6, 8, fsNone, z.ppoPos, alMitte);
        PrnText(RandLinks + W + 270, y + 6, 8, fsNone, z.bezeichnung, alLinks);
        Decimal zeile(0, 2);
        for (int d = 1; d <= 7; ++d) {
            const std::optional<Decimal>& v = z.tage[size_t(d - 1)];
            if (!v) continue;
            const QDate tag = montag.addDays(d - 1);
            // The monthly statement counts only the days of its period.
            const Decimal wert = periode && (tag < von || tag > bis) ? Decimal(0, 2) : *v;
            zeile += wert;
            tagSumme[size_t(d - 1)] += wert;
            if (wert.units() > 0) PrnText(rechts(d) - 20, y + 10, 8, fsNone, zahl(wert), alRechts);
        }
        // tsumme only decides whether the line counts towards the total. The amount is added up
        // from the days above, so that days outside the period are missing here too.
        if (z.tsumme) {
            total += zeile;
            if (!zeile.isZero()) PrnText(RandRechts - 20, y + 10, 8, fsBold, zahl(zeile), alRechts);
            // Hours on project key 0 are the internal ones that lower the productivity figure.
            if (z.proId.toInt() == 0) intern += zeile;
        }
        r.Y += 50;
        ++zaehler;
    }
    summenZeile("Summe");
    unterschriften(g.einProjekt());
    if (!g.einProjekt()) DruckeWochenStatistik(d.WocheVon(jahr, kw), total, intern);
    // The head refers to locals that end here; a later page break must not call it.
    b.kopf = nullptr;
}

// Prints the week's lines that carry an expense sum, then the hours at surcharge rates. Either
// part can be missing: surcharges alone still get a head and signatures, and with no expense lines
// and no surcharges nothing is drawn.
void DruckeSpesenabrechnung(Berichte& b, int kw, int jahr, const QString& perNr, const QString& name,
                            const Gewaehlt& g, const BerichtDaten& d)
{
    const QDate montag = TDBZef::KwStartDatum(jahr, kw);
    const std::vector<ZefZeile>& alle = d.Zeilen(jahr, kw);
    std::vector<ZefZeile> zeilen;
    for (const ZefZeile& z : alle)
        if (z.spsumme) zeilen.push_back(z);
    const int D = 180;
    // Right edge of a column: column 6 ends at the margin, column 1 ends 900 left of it.
    auto rechts = [&](int k) { return RandRechts - (6 - k) * D; };   // column k = 1 .. 6
    int R = 1, summenY = 0, W = 0;
    bool kopfGedruckt = false;
    b.kopf = [&]() {
        kopfGedruckt = true;
        const QString bereich = ValueKind::dateText(montag, MFormat) + " - " +
                                ValueKind::dateText(TDBZef::KwEndDatum(jahr, kw), MFormat) + " (KW " +
                                QString::number(kw) + ")";
        int Y = berichtsKopf("Spesenabrechnung", bereich, name, perNr, g, d);
        R = std::max(1, (RandUnten - 300 - Y - 107) / 50);
        PrnStiftGrau();
        // The line between columns 1 and 2 starts 54 lower, because the heading "Auto" spans both;
        // the short horizontal line below closes that heading.
        for (int n = 6; n >= 0; --n) PrnLinieV(RandRechts - D * n, n == 5 ? Y + 54 : Y, Y + 157 + 50 * R, 1);
        PrnLinieV(RandRechts, Y, Y + 157 + 50 * R, 1);
        PrnLinieH(RandRechts - 6 * D, Y + 54, RandRechts - 4 * D, 1);
        PrnLinieV(RandLinks, Y + 105, Y + 107 + 50 * R, 1);
        PrnLinieV(RandLinks + 150, Y + 105, Y + 107 + 50 * R, 1);
        PrnText(RandLinks + 20, Y + 32, 9, fsNone, "Projekt-Nr. / Bezeichnung", alLinks);
        W = (RandRechts - RandLinks - 6 * D - 350) / 2;
        PrnLinieV(RandLinks + W + 150, Y, Y + 107 + 50 * R, 1);
        PrnLinieV(RandLinks + W + 250, Y, Y + 107 + 50 * R, 1);
        PrnText(RandLinks + W + 200, Y + 32, 9, fsNone, "Pos", alMitte);
        PrnText(RandLinks + W + 270, Y + 32, 9, fsNone, "Tatigkeit", alLinks);
        const QString waehrung = MFormat.currencySymbol();
        auto mitte = [&](int k) { return rechts(k) - D / 2; };
        PrnText(RandRechts - 5 * D, Y + 7, 9, fsNone, "Auto", alMitte);
        PrnText(mitte(1), Y + 62, 9, fsNone, "km", alMitte);
        PrnText(mitte(2), Y + 62, 9, fsNone, waehrung, alMitte);
        // "Summen in" and the currency over two lines: in one the heading is wider than its column.
        const char* const oben[4] = {"Bahn-", "Aufent-", "Repräsen-", "Summen"};
        const char* const unten[3] = {"fahrt", "halt", "tation"};
        for (int k = 3; k <= 6; ++k) {
            PrnText(mitte(k), Y + 7, 9, fsNone, QString::fromUtf8(oben[k - 3]), alMitte);
            PrnText(mitte(k), Y + 62, 9, fsNone, k < 6 ? QString::fromUtf8(unten[k - 3]) : "in " + waehrung, alMitte);
        }
        Y += 107;
        for (int i = 1; i <= R + 1; ++i) PrnLinieH(RandLinks, Y + 50 * i, RandRechts, 1);
        summenY = Y + 50 * (R + 1);
        PrnStiftSchwarz();
        return Y;
    };
    PrnBericht& r = b.r();
    const int ersteSeite = r.Seite;
    // One sum per column, in the order of the array werte further down.
    std::array<Decimal, 6> summe{};
    for (auto& d : summe) d = Decimal(0, 2);
    bool gedruckt = false;
    auto summenZeile = [&](const QString& text) {
        const int y = summenY - 40;
        PrnText(RandLinks, y, 8, fsBold, text, alLinks);
        for (int k = 1; k <= 6; ++k)
            if (!summe[size_t(k - 1)].isZero()) PrnText(rechts(k) - 20, y, 8, fsBold, zahl(summe[size_t(k - 1)]), alRechts);
    };
    if (!zeilen.empty()) {
        r.Y = b.kopf();
        int zaehler = 1;
        for (const ZefZeile& z : zeilen) {
            if (zaehler > R) {
                summenZeile("Zwischensumme");
                r.NeueSeite();
                zaehler = 1;
            }
            if (!g.enthaelt(z)) continue;
            gedruckt = true;
            const int y = r.Y;
            PrnText(RandLinks + 75, y + 6, 8, fsNone, z.proNummer, alMitte);
            PrnText(RandLinks + 170, y + 6, 8, fsNone, z.proBezeichnung, alLinks);
            PrnText(RandLinks + W + 200, y + 6, 8, fsNone, z.ppoPos, alMitte);
            PrnText(RandLinks + W + 270, y + 6, 8, fsNone, z.bezeichnung, alLinks);
            // Pointers to the line's amounts in column order, so one loop can both print and add
            // them. An amount that is not set leaves its cell empty.
            const std::optional<Decimal>* werte[6] = {&z.spkm, &z.spauto, &z.spbahn, &z.spessen, &z.sprep, &z.spsumme};
            for (int k = 1; k <= 6; ++k) {
                if (!*werte[k - 1]) continue;
                summe[size_t(k - 1)] += **werte[k - 1];
                PrnText(rechts(k) - 20, y + 10, 8, k == 6 ? fsBold : fsNone, zahl(**werte[k - 1]), alRechts);
            }
            r.Y += 50;
            ++zaehler;
        }
        summenZeile("Summe");
    }
    // Hours at surcharge rates, over the chosen projects.
    std::map<int, Decimal> proSatz;
    // Goes over all lines of the week, not just those with expenses. Two chosen lines at rate 125
    // with 3 and 2 hours give 5 hours under 125.
    for (const ZefZeile& z : alle)
        if (g.enthaelt(z) && z.azeit > 0 && z.tsumme) proSatz[z.azeit] += *z.tsumme;
    // A rate without lines gives a plain zero with two decimals; asking count first avoids adding
    // an empty entry to the map.
    const Decimal z125 = proSatz.count(125) ? proSatz[125].rescaled(2) : Decimal(0, 2);
    const Decimal z150 = proSatz.count(150) ? proSatz[150].rescaled(2) : Decimal(0, 2);
    const Decimal z200 = proSatz.count(200) ? proSatz[200].rescaled(2) : Decimal(0, 2);
    const bool zuschlaege = !z125.isZero() || !z150.isZero() || z200.units() > 0;
    if (zuschlaege) {
        // Without expense lines no head has been drawn yet, so the surcharge block, which stands
        // at fixed heights above the lower margin, gets one here.
        if (r.Seite == ersteSeite && !gedruckt && !kopfGedruckt) r.Y = b.kopf();
        const int L = RandLinks, U = RandUnten;
        PrnText(L, U - 225, 8, fsUnderline, QString::fromUtf8("Zeitzuschläge:"), alLinks);
        PrnText(L, U - 175, 8, fsNone, "Stunde a 125%:", alLinks);
        PrnText(L, U - 125, 8, fsNone, "Stunden a 150%:", alLinks);
        PrnText(L + 360, U - 175, 8, fsNone, zahl(z125), alRechts);
        PrnText(L + 380, U - 175, 8, fsNone, "Std.", alLinks);
        PrnText(L + 360, U - 125, 8, fsNone, zahl(z150), alRechts);
        PrnText(L + 380, U - 125, 8, fsNone, "Std.", alLinks);
        PrnText(L + 600, U - 175, 8, fsNone, "Stunden a 200%:", alLinks);
        PrnText(L + 960, U - 175, 8, fsNone, zahl(z200), alRechts);
        PrnText(L + 980, U - 175, 8, fsNone, "Std.", alLinks);
    }
    if (gedruckt || zuschlaege) unterschriften(g.einProjekt());
    b.kopf = nullptr;
}

}  // namespace

// Both reports share one reading of the week and one document.
void DruckeZeiterfassung(int KW, int Jahr, const QString& PerNr, const QString& Name, bool stunden, bool spesen)
{
    PrnBericht b(PrnQuerformat, "Zeiterfassungsdaten drucken");
    Berichte berichte(b);
    // Goes through berichte at each call, so the job follows whichever report is current without
    // being set again.
    b.SeitenKopf = [&](int) { return berichte.kopf ? berichte.kopf() : RandOben; };
    b.Drucken([&](PrnBericht&) {
        const Gewaehlt g;
        const BerichtDaten d = lesen(PerNr, g, {{Jahr, KW, KW}});
        // The invalid dates ask for the full week.
        if (stunden) DruckeWochenbericht(berichte, KW, Jahr, PerNr, Name, QDate(), QDate(), g, d);
        // A break is only needed between the two reports.
        if (stunden && spesen) berichte.neueSeite();
        if (spesen) DruckeSpesenabrechnung(berichte, KW, Jahr, PerNr, Name, g, d);
    });
}

// Splits the range into one piece per year, reads all of them at once and then prints the weeks in
// order.
void DruckeZeiterfassungPeriode(int SJahr, int EJahr, int SKw, int EKw, const QDate& von, const QDate& bis,
                                const QString& PerNr, const QString& Name)
{
    PrnBericht b(PrnQuerformat, "Zeiterfassungsdaten drucken");
    Berichte berichte(b);
    b.SeitenKopf = [&](int) { return berichte.kopf ? berichte.kopf() : RandOben; };
    b.Drucken([&](PrnBericht&) {
        // Years before the configured range are not read.
        std::vector<WochenBereich> bereiche;
        for (int j = std::max(SJahr, ZefStartJahr); j <= EJahr; ++j) {
            const int letzte = Kw::AnzahlWochen(j);
            // From week 50 to week 3 of the next year this gives 50 to the year's last week, then
            // 1 to 3. An end week of 53 is lowered to 52 in a year that has only 52.
            bereiche.push_back({j, j == SJahr ? SKw : 1, j == EJahr ? std::min(EKw, letzte) : letzte});
        }
        const Gewaehlt g;
        const BerichtDaten d = lesen(PerNr, g, bereiche);
        bool erste = true;
        for (const WochenBereich& w : bereiche)
            for (int kw = w.kwVon; kw <= w.kwBis; ++kw) {
                // The break comes before the week is drawn, so a week without lines still takes up
                // a page.
                if (!erste) berichte.neueSeite();
                erste = false;
                DruckeWochenbericht(berichte, kw, w.jahr, PerNr, Name, von, bis, g, d);
            }
    });
}
