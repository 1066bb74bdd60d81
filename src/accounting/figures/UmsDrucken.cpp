#include "accounting/figures/UmsDrucken.h"
#include "core/print/PrintForms.h"
#include "core/print/PrnPrevDialog.h"
#include "core/print/PrnStandard.h"
#include "platform/StringGrid.h"
#include "platform/print/PrintPreview.h"
#include "shared/VarGlobal.h"
#include <QtGui/QPainter>

namespace {

PrintPreview& pp() { return *PrnPrevDlg->PP1; }

const QColor kKopf(0xFD, 0xEF, 0xD5);        // $D5EFFD
const QColor kDunkelgrau(0x46, 0x46, 0x46);  // $464646
constexpr int kZeile = 50;


// The shaded head band at y with its texts, then the white table frame and the column rules
// below it down to the footer's room; y is moved below the band.
template <class Texte, class Linien>
void kopfband(int& y, const Texte& texte, const Linien& linien)
{
    y += 50;
    PrnRechteck(RandLinks, y, RandRechts + 2, y + 80, kKopf, QColor(PrnGrau));
    texte(y + 20);
    y += 100;
    PrnRechteck(RandLinks, y - 24, RandRechts + 2, RandUnten - 150, Qt::white, QColor(PrnGrau));
    PrnStiftGrau();
    linien(y - 100, RandUnten - 150);
    PrnStiftSchwarz();
}

void farbe(const QColor& c) { pp().setTextColor(c); }

// A text in a column `breite` wide: at 8 pt, or smaller down to 6 pt where a firm's figures in
// millions or a long caption would run into the next column. Nothing is cut away.
void passend(int x, int y, int breite, int stil, const QString& t, int align)
{
    int size = 8;
    for (; size > 6; --size) {
        PrnText(x, y, size, stil, QString(), align);   // sets the face and size only
        if (pp().textWidth(t) <= breite) break;
    }
    PrnText(x, y, size, stil, t, align);
}

}  // namespace

void DruckeGeschaeftseckdaten(const QString& Titel, const StringGrid& Sg)
{
    // The left margin of this report's pages, known once the report set them up: not that of
    // the print before.
    int L = 0;
    auto w = [] { return double(RandRechts - RandLinks) / 15.75; };
    PrnBericht b(PrnQuerformat, "Umsatzstatistik drucken");
    b.SeitenKopf = [&](int) {
        L = RandLinks;
        int y = 0;
        PrnBriefkopf(Titel, y);
        farbe(Qt::black);
        kopfband(
            y,
            [&](int ty) {
                PrnText(L + 10, ty, 8, fsNone, Sg.cell(2, 0).trimmed(), alLinks);
                for (int i = 3; i <= 14; ++i) PrnText(L + int(i * w()), ty, 8, fsNone, Sg.cell(i, 0), alMitte);
                PrnText(L + int(15.1 * w()), ty, 8, fsNone, Sg.cell(15, 0), alMitte);
            },
            [&](int y1, int y2) {
                for (int p = 1; p <= 13; ++p) PrnLinieV(L + int((p + 1.5) * w()), y1, y2, 1);
            });
        return y;
    };
    b.Drucken([&](PrnBericht& r) {
        for (int row = 2; row < Sg.rowCount(); ++row) {
            if (Sg.isRowHidden(row)) continue;
            r.Platz(351);
            if (Sg.cell(1, row) != "LZ") {
                const bool fett = Sg.cell(16, row) == "f";
                if (fett) r.Y += 10;
                farbe(fett ? QColor(Qt::black) : kDunkelgrau);
                passend(L + 10, r.Y, int(2.5 * w()) - 20, fsNone, Sg.cell(2, row).trimmed(), alLinks);
                for (int p = 1; p <= 12; ++p)
                    passend(L + int((p + 2.5) * w() - 10), r.Y, int(w()) - 20, fsNone, Sg.cell(p + 2, row).trimmed(),
                            alRechts);
                passend(RandRechts - 10, r.Y, RandRechts - 10 - L - int(14.5 * w()) - 10, fsNone,
                        Sg.cell(15, row).trimmed(), alRechts);
            }
            r.Y += kZeile;
        }
        farbe(Qt::black);
    });
    farbe(Qt::black);
}

void DruckeKundenumsaetze(const QString& Titel, const StringGrid& Sg)
{
    // Units of the width: the customer 3, the number 1, each year 1.15, the sum 1.5. The left
    // margin is this report's own, known once the report set up its pages.
    int L = 0;
    auto w = [] { return double(RandRechts - RandLinks) / 17.0; };
    auto links = [&](int c) {   // left edge of column c (0..12)
        if (c <= 0) return double(L);
        if (c == 1) return L + 3 * w();
        return L + 4 * w() + (c - 2) * 1.15 * w();
    };
    PrnBericht b(PrnQuerformat, "Kundenumsätze drucken");
    b.SeitenKopf = [&](int) {
        L = RandLinks;
        int y = 0;
        PrnBriefkopf(Titel, y);
        farbe(Qt::black);
        kopfband(
            y,
            [&](int ty) {
                PrnText(L + 10, ty, 8, fsBold, Sg.cell(0, 0), alLinks);
                for (int c = 1; c <= 12; ++c) {
                    const double rechts = c == 12 ? double(RandRechts) : links(c + 1);
                    PrnText(int((links(c) + rechts) / 2), ty, 8, fsBold, Sg.cell(c, 0), alMitte);
                }
            },
            [&](int y1, int y2) {
                for (int c = 1; c <= 12; ++c) PrnLinieV(int(links(c)), y1, y2, 1);
            });
        return y;
    };
    b.Drucken([&](PrnBericht& r) {
        const int letzte = Sg.rowCount() - 1;
        for (int row = 1; row < Sg.rowCount(); ++row) {
            if (Sg.isRowHidden(row)) continue;
            r.Platz(251);
            const bool summen = row == letzte;
            if (summen) r.Y += 10;
            farbe(summen ? QColor(Qt::black) : kDunkelgrau);
            const int stil = summen ? fsBold : fsNone;
            PrnTextGekuerzt(L + 10, r.Y, 8, int(3 * w()) - 20, stil, Sg.cell(0, row), alLinks);
            PrnText(int((links(1) + links(2)) / 2), r.Y, 8, stil, Sg.cell(1, row), alMitte);
            for (int c = 2; c <= 11; ++c) PrnText(int(links(c + 1)) - 10, r.Y, 8, stil, Sg.cell(c, row).trimmed(), alRechts);
            farbe(Qt::black);
            PrnText(RandRechts - 10, r.Y, 8, fsBold, Sg.cell(12, row).trimmed(), alRechts);
            r.Y += kZeile;
        }
        farbe(Qt::black);
    });
    farbe(Qt::black);
}
