#include "timerecording/statistics/ZefUbDrucken.h"
#include "core/print/ChartBild.h"
#include "core/print/PrintForms.h"
#include "core/print/PrnPrevDialog.h"
#include "core/print/PrnStandard.h"
#include "platform/Decimal.h"
#include "platform/StringGrid.h"
#include "platform/print/PrintPreview.h"
#include "platform/ValueKind.h"
#include "shared/VarGlobal.h"
#include "timerecording/statistics/ZefStaDialog.h"
#include <QtCharts/QBarCategoryAxis>
#include <QtCharts/QChart>
#include <QtCharts/QLegend>
#include <QtCharts/QValueAxis>
#include <QtGui/QPainter>

namespace {

PrintPreview& pp() { return *PrnPrevDlg->PP1; }

const QColor kKopf(0xFD, 0xEF, 0xD5);      // $D5EFFD
const QColor kSchatten(0xF5, 0xF5, 0xF5);  // $F5F5F5

// The column grid of the table, from the printable width.
struct Spalten {
    int L, R, v;
    Spalten() : L(RandLinks), R(RandRechts), v((RandRechts - RandLinks) / 19) {}
    int x(double teile) const { return L + int(teile * v); }
    int schluessel() const { return x(0.75); }
    int monat(int m) const { return x(m + 4.75); }           // left edge of month m (1..12), 13: the sum's
    int summeRechts() const { return x(19) - 5; }
};


void senkrechte(const Spalten& s, int y1, int y2, bool mitSchluessel)
{
    PrnStiftGrau();
    PrnLinieV(s.L, y1, y2, 1);
    if (mitSchluessel) PrnLinieV(s.schluessel(), y1, y2, 1);
    for (int m = 1; m <= 13; ++m) PrnLinieV(s.monat(m), y1, y2, 1);
    PrnLinieV(s.R, y1, y2, 1);
    PrnStiftSchwarz();
}

// A cost cell of the table, printed to the nearest whole unit with thousands separators.
QString ohneRappen(const QString& zelle)
{
    QString zahl;
    for (const QChar c : zelle)
        if (c.isDigit() || c == '-') zahl += c;
        else if (c == MFormat.decimalPoint().at(0)) zahl += '.';
    if (zahl.isEmpty()) return {};
    const auto d = ValueKind::parseAmount(zahl, 6, 18);
    return d ? ValueKind::amountText(*d, 0, MFormat) : zelle.trimmed();
}

// A figure right-aligned at x, in 8 pt, or smaller where a firm's yearly costs would not fit the
// column.
void zahl(int x, int y, int breite, const QString& text, int stil)
{
    if (text.isEmpty()) return;
    int groesse = 8;
    for (; groesse > 5; --groesse) {
        pp().setCanvasFont(stil & fsBold ? "Univers" : "Univers 45 Light", groesse, stil);
        if (pp().textWidth(text) <= breite) break;
    }
    PrnText(x, y, groesse, stil, text, alRechts);
}

void tabellenKopf(const Spalten& s, const StringGrid& sg, int& y)
{
    PrnRechteck(s.L, y, s.R + 2, y + 80, kKopf, QColor(PrnGrau));
    PrnStiftGrau();
    PrnLinieV(s.schluessel(), y, y + 98, 1);
    for (int m = 1; m <= 13; ++m) PrnLinieV(s.monat(m), y, y + 98, 1);
    PrnLinieH(s.monat(1), y + 40, s.monat(13), 1);
    PrnStiftSchwarz();
    PrnText(s.x(0.375), y + 20, 10, fsBold, sg.cell(0, 0), alMitte);
    PrnText(s.schluessel() + 20, y + 20, 10, fsBold, sg.cell(1, 0), alLinks);
    for (int m = 1; m <= 12; ++m) {
        const int mitte = (s.monat(m) + s.monat(m + 1)) / 2;
        PrnText(mitte, y + 5, 8, fsBold, QLocale(QLocale::German).monthName(m, QLocale::ShortFormat), alMitte);
        PrnText(mitte, y + 42, 8, fsNone, sg.cell(m + 1, 1), alMitte);
    }
    PrnText(s.x(18.4), y + 20, 9, fsBold, sg.cell(14, 0), alMitte);
    y += 78;
}

// A 50-high row: shaded when `schatten`, key and text, the months and the sum.
void zeile(const Spalten& s, const StringGrid& sg, int r, int y, bool schatten, int textY, bool kosten)
{
    if (schatten) PrnRechteck(s.L, y, s.R + 2, y + 50, kSchatten, kSchatten);
    senkrechte(s, y - 2, y + 50, true);
    PrnText(s.x(0.375), y + textY, 8, fsNone, sg.cell(0, r), alMitte);
    PrnTextGekuerzt(s.schluessel() + 20, y + textY, 8, s.monat(1) - s.schluessel() - 30, fsNone, sg.cell(1, r), alLinks);
    for (int m = 1; m <= 12; ++m) {
        const QString t = kosten ? ohneRappen(sg.cell(m + 1, r)) : sg.cell(m + 1, r).trimmed();
        zahl(s.monat(m + 1) - 10, y + textY, s.v - 15, t, fsNone);
    }
    const QString summe = kosten ? ohneRappen(sg.cell(14, r)) : sg.cell(14, r).trimmed();
    zahl(s.summeRechts(), y + (textY == 6 ? 6 : 15), s.summeRechts() - s.monat(13) - 10, summe, fsNone);
}

// A 60-high band: rules above and below, no rule at the key column, its label and its figures
// in bold. r < 0: an empty band.
void band(const Spalten& s, const StringGrid& sg, int r, int y, int labelY, bool kosten)
{
    PrnStiftGrau();
    PrnLinieH(s.L, y, s.R, 1);
    PrnLinieH(s.L, y + 60, s.R, 1);
    PrnStiftSchwarz();
    senkrechte(s, y, y + 60, false);
    if (r < 0) return;
    PrnText(s.L + 20, y + labelY, 9, fsBold, sg.cell(0, r), alLinks);
    for (int m = 1; m <= 12; ++m) {
        const QString t = kosten ? ohneRappen(sg.cell(m + 1, r)) : sg.cell(m + 1, r).trimmed();
        zahl(s.monat(m + 1) - 10, y + 15, s.v - 15, t, fsBold);
    }
    zahl(s.summeRechts(), y + 15, s.summeRechts() - s.monat(13) - 10,
         kosten ? ohneRappen(sg.cell(14, r)) : sg.cell(14, r).trimmed(), fsBold);
}

// The print look of the chart for the lifetime of the object: legend, axis labels and titles at
// size 25, no chart title. The window's own look comes back when the object ends.
class DruckAussehen {
public:
    explicit DruckAussehen(TZefStaDlg& s) : m_s(s)
    {
        QChart* c = s.Chart1;
        m_legende = c->legend()->font();
        m_untenLabels = s.AchseUnten->labelsFont();
        m_untenTitel = s.AchseUnten->titleFont();
        m_linksLabels = s.AchseLinks->labelsFont();
        m_linksTitel = s.AchseLinks->titleFont();
        m_titel = c->title();
        m_legendeUnten = c->legend()->alignment();
        c->legend()->setFont(gross(m_legende));
        // On paper the legend stands right of the bars: below them, eleven entries in one row
        // would lose their texts.
        c->legend()->setAlignment(Qt::AlignRight);
        s.AchseUnten->setLabelsFont(gross(m_untenLabels));
        s.AchseUnten->setTitleFont(gross(m_untenTitel));
        s.AchseLinks->setLabelsFont(gross(m_linksLabels));
        s.AchseLinks->setTitleFont(gross(m_linksTitel));
        c->setTitle(QString());
    }
    ~DruckAussehen()
    {
        QChart* c = m_s.Chart1;
        c->legend()->setFont(m_legende);
        c->legend()->setAlignment(m_legendeUnten);
        m_s.AchseUnten->setLabelsFont(m_untenLabels);
        m_s.AchseUnten->setTitleFont(m_untenTitel);
        m_s.AchseLinks->setLabelsFont(m_linksLabels);
        m_s.AchseLinks->setTitleFont(m_linksTitel);
        c->setTitle(m_titel);
    }
    DruckAussehen(const DruckAussehen&) = delete;
    DruckAussehen& operator=(const DruckAussehen&) = delete;

private:
    static QFont gross(QFont f)
    {
        f.setPixelSize(25);
        return f;
    }
    TZefStaDlg& m_s;
    QFont m_legende, m_untenLabels, m_untenTitel, m_linksLabels, m_linksTitel;
    QString m_titel;
    Qt::Alignment m_legendeUnten;
};

} // namespace

void DruckeStatistikTabelle(const QString& Titel, int AnzGkPos, const StringGrid& Sg)
{
    const int n = AnzGkPos;
    PrnBericht b(PrnQuerformat, "Stundenstatistik drucken");
    b.SeitenKopf = [&](int) {
        int y = 0;
        PrnBriefkopf(Titel, y);
        tabellenKopf(Spalten(), Sg, y);
        return y;
    };
    b.Drucken([&](PrnBericht& r) {
        const Spalten s;
        for (int k = 1; k <= n; ++k) {
            r.Platz(50);
            zeile(s, Sg, k + 1, r.Y, k % 2 == 0, 6, false);
            r.Y += 50;
        }
        auto bandZeile = [&](int row, int labelY, bool kosten) {
            r.Platz(60);
            band(s, Sg, row, r.Y, labelY, kosten);
            r.Y += 60;
        };
        auto paar = [&](int erste, bool kosten) {
            r.Platz(100);
            zeile(s, Sg, erste, r.Y, false, 10, kosten);
            zeile(s, Sg, erste + 1, r.Y + 50, true, 10, kosten);
            r.Y += 100;
        };
        bandZeile(n + 3, 10, false);
        bandZeile(-1, 0, false);
        paar(n + 5, false);
        bandZeile(n + 8, 15, false);
        bandZeile(-1, 0, false);
        bandZeile(n + 10, 15, false);
        bandZeile(-1, 0, false);
        paar(n + 12, true);
        bandZeile(n + 15, 15, true);
        PrnStiftGrau();
        PrnLinieH(s.L, r.Y, s.R, 1);
        PrnStiftSchwarz();
    });
}

void DruckeStatistikGraphik(TZefStaDlg& Statistik)
{
    PrnBericht b(PrnQuerformat, "Auslastungsübersicht");
    b.SeitenKopf = [&](int) {
        int y = 0;
        PrnBriefkopf(Statistik.ChartTitelZeile(), y);
        return y;
    };
    b.Drucken([&](PrnBericht& r) {
        // Between the margins, from below the letterhead down to the footer's room.
        const QRect ziel(QPoint(RandLinks, r.Y), QPoint(RandRechts, RandUnten - 150));
        if (ziel.width() <= 0 || ziel.height() <= 0) return;
        DruckAussehen aussehen(Statistik);
        // Drawn finer than the cost chart (300 instead of 150 dots per inch): twelve month names and
        // up to eleven legend entries then keep their full text beside the enlarged letters.
        const QSize bild(ChartPunkte(ziel.width()) * 2, ChartPunkte(ziel.height()) * 2);
        pp().drawImage(ziel, Statistik.ChartBild(bild));
    });
}
