/*
 * Prints one month's plan in landscape, ten employees to a page, with a legend of the absence
 * types at the foot. The page head callback works out column width, left edge and row height, and
 * the row loop draws with these values, so a head must have run before any row. Legend entries
 * that find no room are remembered in legendeAb and follow on pages of their own after the last
 * row.
 */
#include "timerecording/absences/ResDrucken.h"
#include "core/data/DM1.h"
#include "core/data/Settings.h"
#include "core/print/PrintForms.h"
#include "core/print/PrnPrevDialog.h"
#include "core/print/PrnStandard.h"
#include "platform/MonthPlanner.h"
#include "platform/print/PrintPreview.h"
#include "shared/VarGlobal.h"
#include "timerecording/absences/ResDatDialog.h"
#include <QtCore/QDate>
#include <cmath>

namespace {

// The canvas belongs to the preview dialog, which must exist before anything here draws.
PrintPreview& PP() { return *PrnPrevDlg->PP1; }

struct Legende {
    QString text;
    QColor farbe;
};

// Lists all types by number, whether or not they occur in the month.
std::vector<Legende> legende()
{
    std::vector<Legende> out;
    zdb::Query q(DM1->IB1, "SELECT ABT_BEZEICHNUNG, ABT_FARBE FROM ABTDATEN ORDER BY ABT_ID");
    for (q.open(); !q.eof(); q.next())
        out.push_back({q.field(0).toString(), Settings::colorFromStored(q.field(1).toInt())});
    return out;
}

} // namespace

// The result runs parallel to balken. 0 stands for a background bar or one that overlaps no other;
// overlapping bars get lanes counted from 1. Days 1-5, 4-8 and 20-22 give 1, 2, 0 and a lane count
// of 2.
std::vector<int> ResSpuren(const std::vector<ResBalken>& balken, int* anzahl)
{
    std::vector<MonthPlanner::Span> spans;
    std::vector<size_t> idx;
    for (size_t i = 0; i < balken.size(); ++i)
        if (!balken[i].hintergrund) {
            spans.push_back({balken[i].erster, balken[i].letzter});
            // Background bars take no part in the lanes, so idx leads from a span back to its
            // place in balken.
            idx.push_back(i);
        }
    int n = 0;
    const std::vector<int> lanes = MonthPlanner::assignLanes(spans, &n);
    std::vector<int> out(balken.size(), 0);
    if (n >= 2)
        for (size_t k = 0; k < idx.size(); ++k)
            if (MonthPlanner::overlapCount(spans, k) > 1) out[idx[k]] = lanes[k];
    if (anzahl) *anzahl = n;
    return out;
}

void ResDrucken(int Jahr, int Monat, int AnzRes, const QString& Titel)
{
    ResPlan plan;
    if (ResDatDlg) plan = ResDatDlg->Plan();
    // Cuts rows beyond the employee count, such as the planner's placeholder row when AnzRes is 0.
    // A negative count is taken as 0.
    if (int(plan.zeilen.size()) > AnzRes) plan.zeilen.resize(size_t(std::max(0, AnzRes)));
    ResDrucken(plan, Jahr, Monat, Titel);
}

void ResDrucken(const ResPlan& plan, int Jahr, int Monat, const QString& Titel)
{
    const std::vector<Legende> typen = legende();
    const QDate erster(Jahr, Monat, 1);
    const int D = erster.daysInMonth();
    // Set by the page head and read by the row loop through the captured references.
    int w = 0, x0 = 0;
    double q = 0;
    size_t legendeAb = 0;       // first legend entry still to be printed on a page of its own
    bool nurLegende = false;    // the page holds the rest of the legend only

    const QColor grau = QColor(0x80, 0x80, 0x80);
    // The right and lower edges are exclusive, while a QRect made from two points includes both,
    // hence the - 1: from 100 to 150 fills 50 units. Empty or reversed areas are skipped.
    auto fuellen = [](int x1, int y1, int x2, int y2, const QColor& c) {
        if (x2 > x1 && y2 > y1) PP().fillRect(QRect(QPoint(x1, y1), QPoint(x2 - 1, y2 - 1)), c);
    };

    // The legend from entry `ab` on, from line y on; returns the first entry that did not fit.
    auto zeichneLegende = [&](size_t ab, int y, int x, int s) {
        const int U = RandUnten;
        size_t i = ab;
        int proZeile = 0;
        for (; i < typen.size(); ++i) {
            // y changes only after five entries, so the drawing stops at the start of a line and
            // never within one.
            if (y + 30 > U) break;
            fuellen(x, y, x + 150, y + 30, typen[i].farbe);
            PrnText(x + 180, y, 8, fsNone, typen[i].text, alLinks);
            if (++proZeile == 5) {
                proZeile = 0;
                y += 60;
                x = 250;
            } else {
                x += s;
            }
        }
        return i;
    };

    PrnBericht b(PrnQuerformat, "Resourcenplan drucken");
    b.SeitenKopf = [&](int) {
        const int W = PapierBreite, H = PapierHoehe, L = RandLinks, R = RandRechts, U = RandUnten;
        // 700 units are kept for the names, and what the whole-number division leaves over goes to
        // them too. With R - L = 2800 and 31 days, w is 67 and x0 is 2800 - 2077 = 723.
        w = (R - L - 700) / D;
        x0 = R - L - D * w;
        q = (U - 700) / 10.0;
        PrnText(180, 120, 12, fsBold | fsUnderline, "Resourcenplanung " + Titel, alLinks);
        const int s = (W - 440) / 5;
        // A legend page has no grid and goes on where the previous page stopped.
        if (nurLegende) {
            legendeAb = zeichneLegende(legendeAb, 400, 250, s);
            return 400;
        }
        // Day columns and their heads.
        int segmentStart = x0;
        for (int d = 1; d <= D; ++d) {
            const QDate tag(Jahr, Monat, d);
            const int x = x0 + (d - 1) * w;
            // Two units of overlap leave no gap between neighbouring days; the last day has no
            // neighbour and keeps to its column.
            const int breite = d == D ? w : w + 2;
            const int wd = tag.dayOfWeek();
            fuellen(x, 400, x + breite, H - 300, wd == 7 ? plan.sonntag : wd == 6 ? plan.samstag : plan.werktag);
            fuellen(x, 310, x + breite, 401, plan.kopf);
            PrnText(x + w / 2, 320, 9, fsNone, MFormat.dayName(wd, QLocale::ShortFormat), alMitte);
            PrnText(x + w / 2, 358, 9, fsNone, QString::number(d) + ".", alMitte);
            const bool sonntag = wd == 7;
            if (sonntag || d == D) {
                const int ende = x + w;
                if (sonntag) {
                    PrnStiftGrau();
                    PrnLinieV(ende, 250, 310, 1);
                }
                // A week gets its number only with at least three days in the month. A month that
                // begins on a Saturday has no label over its first two days.
                if (ende - segmentStart > 2 * w) {
                    const QString kw = "KW " + QString::number(tag.weekNumber());
                    // The font is set before measuring because the width of the white patch
                    // depends on it.
                    PP().setCanvasFont("Univers 45 Light", 9, 0);
                    const int tw = PP().textWidth(kw);
                    const int mitte = segmentStart + (ende - segmentStart) / 2;
                    fuellen(mitte - tw / 2 - 5, 258, mitte + tw / 2 + 5, 258 + PP().textHeight(), Qt::white);
                    PrnText(mitte, 260, 9, fsNone, kw, alMitte);
                }
                segmentStart = ende;
            }
        }
        // Frame and rules in grey, two pixels.
        PP().setPenColor(grau);
        // The rules come after the day colours, which would otherwise cover them.
        PrnLinieH(180, 250, W - 180, 2);
        PrnLinieH(180, H - 300, W - 180, 2);
        PrnLinieV(180, 250, H - 300, 2);
        PrnLinieV(W - 180, 250, H - 300, 2);
        PrnLinieH(180, 400, W - 182, 2);
        PrnLinieV(x0, 250, H - 300, 1);
        for (int k = 1; k <= 9; ++k) PrnLinieH(180, int(std::lround(400 + k * q)), W - 180, 2);
        PrnStiftSchwarz();
        PrnText((x0 - 100) / 2 + 100, 300, 11, fsBold,
                MFormat.monthName(Monat, QLocale::LongFormat) + " " + QString::number(Jahr), alMitte);

        const size_t n = typen.size();
        // The legend starts higher the more lines it needs: one line up to 5 entries, two up to
        // 10, three or more beyond that.
        const int y = n < 6 ? H - 220 : n < 11 ? H - 245 : H - 270;
        const int x = n <= 3 ? 250 + s : 250;
        // Starts from 0 on each plan page, so after the last one legendeAb tells what is still
        // missing.
        legendeAb = zeichneLegende(0, y, x, s);
        return 400;
    };

    b.Drucken([&](PrnBericht& r) {
        int p = 0;
        for (size_t zi = 0; zi < plan.zeilen.size(); ++zi) {
            // The break comes before the eleventh row, not after the tenth, so exactly ten
            // employees do not produce an empty second page.
            if (p == 10) {
                r.NeueSeite();
                p = 0;
            }
            const ResZeile& z = plan.zeilen[zi];
            const double yr = 400 + p * q;
            PrnText(220, int(375 + q / 2 + p * q), 10, fsNone, z.caption, alLinks);
            // Background areas are painted first so that the bars lie on top of them.
            for (const ResBalken& bk : z.balken)
                if (bk.hintergrund)
                    fuellen(x0 + (bk.erster - 1) * w, int(yr), x0 + bk.letzter * w + 2, int(yr + q), bk.farbe);
            int spuren = 0;
            const std::vector<int> spur = ResSpuren(z.balken, &spuren);
            // With q = 120 and two lanes, h is 100 / 2 - 5 = 45 and t is 25: the bars run from 25
            // to 45 and from 75 to 95 within the row. Three lanes give h = 28 and t = 5, so 5 to
            // 28, 38 to 61 and so on.
            const int h = spuren >= 2 ? int((q - 20) / spuren) - 5 : 0;
            const int t = spuren == 2 ? 25 : 5;
            for (size_t i = 0; i < z.balken.size(); ++i) {
                const ResBalken& bk = z.balken[i];
                if (bk.hintergrund) continue;
                const int xa = x0 + (bk.erster - 1) * w, xb = x0 + bk.letzter * w + 2;
                if (spur[i] == 0) {
                    // A bar without overlap fills the middle half of the row.
                    fuellen(xa, int(yr + q / 4), xb, int(yr + 3 * q / 4), bk.farbe);
                } else {
                    const int oben = int(yr + (spur[i] - 1) * (h + 5) + t);
                    const int unten = int(yr + (spur[i] - 1) * (h + 5) + h);
                    // Many lanes make h very small or negative; each bar still keeps a height of
                    // 5.
                    fuellen(xa, oben, xb, std::max(unten, oben + 5), bk.farbe);
                }
            }
            ++p;
        }
        // What of the legend did not fit goes on pages of its own.
        while (legendeAb < typen.size()) {
            const size_t vorher = legendeAb;
            // Must be set before NeueSeite, since the page head tests it and draws the legend.
            nurLegende = true;
            r.NeueSeite();
            // An unchanged index means the page took no entry; without this exit the loop would
            // add pages for ever.
            if (legendeAb == vorher) break;   // not even one entry fits a page
        }
    });
}
