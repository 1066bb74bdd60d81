/*
 * Prints one employee's year list in landscape from the week rows that UZeitBezStore reads. The
 * page head callback draws letterhead, table head and the empty grid, and works out how many rows
 * fit and where the totals line goes. The row loop depends on both values, so a page's head has to
 * be drawn before its rows. The overtime total runs on over page breaks.
 */
#include "timerecording/yearview/UZefDrucken.h"
#include "core/data/DM1.h"
#include "core/data/DmZefDb.h"
#include "core/data/KwFunktionen.h"
#include "core/print/PrnStandard.h"
#include "platform/Decimal.h"
#include "platform/ValueKind.h"
#include "shared/VarGlobal.h"
#include "timerecording/yearview/UZeitBezStore.h"
#include <QtGui/QColor>
#include <array>

namespace {

QString zahl(const Decimal& d) { return ValueKind::amountText(d, 2, MFormat); }
// A null value prints as blank, not as 0.00.
QString zahl(const zdb::Value& v) { return v.isNull() ? QString() : zahl(v.toDecimal(2)); }

// The twelve columns of the year list: left edges and the right edge of the last.
struct JahrSpalten {
    std::array<int, 13> x{};
    JahrSpalten()
    {
        // Columns 0 and 1 share two units, so their group stays equally wide however it is split.
        // With w = 200 the widths are 280, 120, seven times 160, 240 and 220, which makes 1980.
        const int w = (RandRechts - RandLinks) / 12;
        const int b0 = int(1.4 * w);
        std::array<int, 12> b{};
        b[0] = b0;
        b[1] = 2 * w - b0;
        for (int i = 2; i <= 8; ++i) b[size_t(i)] = int(0.8 * w);
        b[9] = int(1.2 * w);
        b[10] = w + 20;
        x[0] = RandLinks;
        for (int i = 0; i < 11; ++i) x[size_t(i + 1)] = x[size_t(i)] + b[size_t(i)];
        // The last column takes whatever is left up to the right margin, including the fractions
        // cut off above; in a width of 2400 that is 420.
        x[12] = RandRechts;
    }
    int links(int c) const { return x[size_t(c)]; }
    int rechts(int c) const { return x[size_t(c + 1)]; }
    int mitte(int c) const { return (links(c) + rechts(c)) / 2; }
    // The centre of a group from column c1 to c2, for titles that span several columns.
    int mitte(int c1, int c2) const { return (links(c1) + rechts(c2)) / 2; }
};

}  // namespace

void DruckeJahresliste(int Jahr, const QString& Name, const QString& PerNr, bool tage)
{
    UZeitBezStore store(*DM1, *DBZef);
    store.LeseWochenStunden();
    const std::vector<UZeitWoche> wochen = store.Wochen(Jahr, PerNr);

    // Set by the page head and read by the row loop; both lambdas capture them by reference.
    int q = 0, summenY = 0;
    PrnBericht b(PrnQuerformat, "Zeiterfassung Jahresliste drucken");
    b.SeitenKopf = [&](int) {
        int Y = 0;
        PrnBriefkopf("Zeiterfassung Jahresbericht", Y);
        Y += 5;
        PrnText(RandLinks, Y, 9, fsNone, "Jahr :", alLinks);
        PrnText(RandLinks, Y + 54, 9, fsNone, "Mitarbeiter :", alLinks);
        PrnText(RandLinks, Y + 108, 9, fsNone, "Personalnummer:", alLinks);
        PrnText(RandLinks + 400, Y, 9, fsNone, QString::number(Jahr), alLinks);
        PrnText(RandLinks + 400, Y + 54, 9, fsNone, Name, alLinks);
        PrnText(RandLinks + 400, Y + 108, 9, fsNone, PerNr, alLinks);
        Y += 165;
        PrnRechteck(RandLinks, Y, RandRechts + 2, Y + 107, PrnKopfFarbe(), QColor(0x80, 0x80, 0x80));
        // Rows of 50 that fit between the table head and 200 above the lower margin, at least one.
        // With RandUnten 2000 and Y 500 this is 1193 / 50 = 23.
        q = std::max(1, (RandUnten - 200 - Y - 107) / 50);
        const JahrSpalten s;
        PrnStiftGrau();
        for (int c = 0; c <= 10; ++c) {
            // Lines inside a group start at the second head row, so that they do not cut through
            // the group's title.
            const bool inGruppe = c == 0 || c == 2 || c == 5 || c == 7 || c == 10;
            PrnLinieV(s.rechts(c), inGruppe ? Y + 54 : Y, Y + 107 + 50 * q, 1);
        }
        PrnLinieV(RandLinks, Y, Y + 107 + 50 * q, 1);
        // The right edge runs one row further than the column lines, down to the end of the totals
        // row, whose text crosses the columns.
        PrnLinieV(RandRechts, Y, Y + 157 + 50 * q, 1);
        // Only the grouped titles are underlined; columns 4 and 9 have a title over two rows and
        // get no line.
        PrnLinieH(s.links(0), Y + 54, s.rechts(3), 1);
        PrnLinieH(s.links(5), Y + 54, s.rechts(8), 1);
        PrnLinieH(s.links(10), Y + 54, s.rechts(11), 1);
        const int o = Y + 8, u = Y + 62;
        PrnText(s.mitte(0, 1), o, 8, fsNone, "Zeitbereich", alMitte);
        PrnText(s.mitte(0), u, 8, fsNone, "Datum", alMitte);
        PrnText(s.mitte(1), u, 8, fsNone, "KW", alMitte);
        PrnText(s.mitte(2, 3), o, 8, fsNone, "Arbeitszeit [Std]", alMitte);
        PrnText(s.mitte(2), u, 8, fsNone, "Soll", alMitte);
        PrnText(s.mitte(3), u, 8, fsNone, "Ist", alMitte);
        PrnText(s.mitte(4), o, 8, fsNone, "Auszahlung", alMitte);
        PrnText(s.mitte(4), u, 8, fsNone, QString::fromUtf8("Überzeit"), alMitte);
        PrnText(s.mitte(5, 6), o, 8, fsNone, "Gleizzeitsaldo [Std]", alMitte);
        PrnText(s.mitte(5), u, 8, fsNone, "Alt", alMitte);
        PrnText(s.mitte(6), u, 8, fsNone, "Neu", alMitte);
        PrnText(s.mitte(7, 8), o, 8, fsNone, tage ? "Feriensaldo [Tage]" : "Feriensaldo[Std]", alMitte);
        PrnText(s.mitte(7), u, 8, fsNone, "Alt", alMitte);
        PrnText(s.mitte(8), u, 8, fsNone, "Neu", alMitte);
        PrnText(s.mitte(9), o, 8, fsNone, "Status", alMitte);
        PrnText(s.mitte(9), u, 8, fsNone, "Wochenbericht", alMitte);
        PrnText(s.mitte(10, 11), o, 8, fsNone, QString::fromUtf8("Prüfdaten"), alMitte);
        PrnText(s.mitte(10), u, 8, fsNone, "Datum", alMitte);
        PrnText(s.mitte(11), u, 8, fsNone, QString::fromUtf8("Prüfer"), alMitte);
        Y += 107;
        // One line more than there are rows, for the totals row. Its text starts 10 below that
        // row's top edge: 50 * (q + 1) - 40 = 50 * q + 10.
        for (int i = 1; i <= q + 1; ++i) PrnLinieH(RandLinks, Y + 50 * i, RandRechts, 1);
        summenY = Y + 50 * (q + 1) - 40;
        PrnStiftSchwarz();
        return Y;
    };
    b.Drucken([&](PrnBericht& r) {
        if (wochen.empty()) return;
        const JahrSpalten s;
        const int letzte = Kw::AnzahlWochen(Jahr);
        Decimal summe(0, 2);
        // Prints the sum reached so far. It is not reset at a page break, so each subtotal
        // includes the pages before it.
        auto summenZeile = [&](const QString& text) {
            PrnText(RandLinks, summenY, 7, fsBold, text, alLinks);
            PrnText(s.rechts(4) - 30, summenY, 7, fsBold, zahl(summe), alRechts);
            PrnText(s.rechts(4) - 20, summenY, 7, fsBold, "Std.", alLinks);
        };
        int zaehler = 1;
        for (const UZeitWoche& w : wochen) {
            // Tested before a week is handled, not after a row is printed: with q = 23, a list of
            // 23 weeks stays on one page and ends with the final total alone, while a 24th brings
            // a subtotal and a new page.
            if (zaehler > q) {
                summenZeile("Zwischensumme Überzeit");
                r.NeueSeite();
                zaehler = 1;
            }
            // Years have 52 or 53 weeks; a stored week beyond the year's last is neither printed
            // nor added to the total.
            if (w.kw > letzte) continue;
            const int y = r.Y + 8;
            const QDate montag = TDBZef::KwStartDatum(Jahr, w.kw);
            PrnText(s.mitte(0), y, 7, fsNone,
                    ValueKind::dateText(montag, MFormat) + " - " +
                        ValueKind::dateText(TDBZef::KwEndDatum(Jahr, w.kw), MFormat), alMitte);
            PrnText(s.mitte(1), y, 7, fsNone, QString::number(w.kw), alMitte);
            PrnText(s.rechts(2) - 30, y, 7, fsNone, zahl(w.soll), alRechts);
            PrnText(s.rechts(3) - 30, y, 7, fsNone, zahl(w.ist), alRechts);
            if (w.hatAuszahlung()) {
                summe += w.abz.toDecimal(2);
                PrnText(s.rechts(4) - 30, y, 7, fsBold, zahl(w.abz), alRechts);
            } else {
                PrnText(s.rechts(4) - 30, y, 7, fsNone, "--", alRechts);
            }
            PrnText(s.rechts(5) - 30, y, 7, fsNone, zahl(w.glazAlt), alRechts);
            PrnText(s.rechts(6) - 30, y, 7, fsNone, zahl(w.glazNeu), alRechts);
            // The hours per day are looked up for each week's Monday, so a change within the year
            // applies from the right week. A balance of 84.00 at 8.40 hours per day prints as
            // 10.00; in hours the divisor is 1.
            const Decimal teiler = tage ? store.StundenProTag(montag) : Decimal(1, 0);
            if (!w.ferAlt.isNull()) PrnText(s.rechts(7) - 30, y, 7, fsNone, zahl(w.ferAlt.toDecimal(2).dividedAt(teiler, 2)), alRechts);
            if (!w.ferNeu.isNull()) PrnText(s.rechts(8) - 30, y, 7, fsNone, zahl(w.ferNeu.toDecimal(2).dividedAt(teiler, 2)), alRechts);
            PrnText(s.mitte(9), y, 7, fsNone, UZeitBezStore::StatusText(w.status), alMitte);
            if (!w.pruedat.isNull())
                PrnText(s.mitte(10), y, 7, fsNone, ValueKind::dateTimeText(w.pruedat.toDateTime()), alMitte);
            PrnText(s.links(11) + 40, y, 7, fsNone, w.pruefer.toString(), alLinks);
            // The step must equal the spacing of the grid lines and the row height used for q in
            // the page head.
            r.Y += 50;
            ++zaehler;
        }
        summenZeile("Summe Überzeit");
    });
}
