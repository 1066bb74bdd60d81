/*
 * Prints the project cost report from the rows already held in the grid of PrnLbDlg. Column 6 of
 * each row names its kind, and the row loop picks the layout and the page break rule from it. The
 * arguments of the print function only supply the texts of the page head, while the amounts come
 * from the grid. The vertical position is shared through references: each helper draws at it and
 * moves it down.
 */
#include "projects/costs/KosDrucken.h"
#include "platform/ValueKind.h"
#include "core/data/DM1.h"
#include "core/print/PrintForms.h"
#include "core/print/PrnLbDialog.h"
#include "core/print/PrnPrevDialog.h"
#include "core/print/PrnStandard.h"
#include "platform/print/PrintPreview.h"
#include "core/scope/AswFilStore.h"
#include "projects/costs/KosUbStore.h"
#include "shared/VarGlobal.h"
#include <QtGui/QPainter>

namespace {

const QColor kKasten(0xFD, 0xEF, 0xD5);   // $D5EFFD

PrintPreview& pp() { return *PrnPrevDlg->PP1; }

// A shaded box from (L, y) to (R + 2, y + hoehe) with the grey pen.
void kasten(int y, int hoehe)
{
    QPainter* p = pp().canvas();
    // Without a canvas there is nothing to paint on. Otherwise save and restore keep the grey pen
    // and the fill from leaking into later drawing.
    if (!p) return;
    p->save();
    p->setPen(QColor(0x80, 0x80, 0x80));
    p->setBrush(kKasten);
    p->drawRect(QRect(QPoint(RandLinks, y), QPoint(RandRechts + 2, y + hoehe)));
    p->restore();
}

struct Kopf {
    QString titel, zeitraum, kunde, mitarbeiter, anzeige;
};

// Draws the letterhead and four label lines and returns the y where the rows can start. From a
// letterhead ending at 400 the lines stand at 410, 480, 550 and 620, and the result is 710.
int druckeKopf(const Kopf& k)
{
    PrnStiftGrau();
    int y = 0;
    PrnBriefkopf(k.titel, y);
    y += 10;
    const QStringList label{"Zeitraum:", "Kunde / Auftrag:", "Mitarbeiter:", "Anzeige:"};
    const QStringList wert{k.zeitraum, k.kunde, k.mitarbeiter, k.anzeige};
    for (int i = 0; i < 4; ++i) {
        PrnText(RandLinks, y, 10, fsNone, label[i], alLinks);
        PrnText(RandLinks + 300, y, 9, fsNone, wert[i], alLinks);
        if (i < 3) y += 70;
    }
    return y + 90;
}

void titelZeile(int& y, const QString& text)
{
    kasten(y, 70);
    PrnText(RandLinks + 10, y + 16, 9, fsNone, text, alLinks);
    // Moves on 4 less than the box height, so the box that follows overlaps this one's lower edge
    // and no gap shows.
    y += 66;
}

void kopfZeile(int& y, const TPrnGrid& sg, int i)
{
    const int L = RandLinks, R = RandRechts;
    kasten(y, 60);
    PrnText(L + 120, y + 15, 8, fsNone, sg.Cells(0, i), alMitte);
    PrnText(L + 250, y + 15, 8, fsNone, sg.Cells(1, i), alLinks);
    PrnText(L + 560, y + 15, 8, fsNone, sg.Cells(2, i), alLinks);
    PrnText(L + 1320, y + 15, 8, fsNone, sg.Cells(3, i), alMitte);
    PrnText(L + 1490, y + 15, 8, fsNone, sg.Cells(4, i), alMitte);
    // Centres the text between the last column line and the right margin: with R - L = 1800 that
    // is 1580 + 220 / 2 = 1690 from the left.
    PrnText(L + 1580 + (R - L - 1580) / 2, y + 15, 8, fsNone, sg.Cells(5, i), alMitte);
    for (int x : {240, 540, 1240, 1400, 1580}) PrnLinieV(L + x, y, y + 58, 1);
    y += 56;
}

} // namespace

// The grid must be filled for the same project and filters before the call, since nothing here
// loads or filters cost rows; a mismatch would print a head that doesn't belong to the figures.
void PrnKosten(int ProId, int AnzTyp, int KosTyp, int MaTyp, const QString& MaTypId, const QDate& SDatum,
               const QDate& EDatum)
{
    KosUbStore store(DM1->IB1);
    Kopf k;
    k.titel = AnzTyp == 0 ? "Kosten- und Stundenübersicht intern" : "Aufwandsübersicht/Verrechnungen an Kunden";
    k.zeitraum = ValueKind::dateText(SDatum) + "-" + ValueKind::dateText(EDatum);
    QString firma, projekt;
    store.ProjektTexte(ProId, firma, projekt);
    k.kunde = firma + " / " + projekt;
    AswFilStore namen(DM1->IB1);
    // A group or employee whose name isn't found still prints, with a fallback text in the head.
    if (MaTyp == 1) {
        const std::optional<QString> n = namen.AbteilungName(MaTypId);
        k.mitarbeiter = n ? "Alle Mitarbeiter der Gruppe " + *n : QString("Unbekannte Gruppe");
    } else if (MaTyp == 2) {
        const std::optional<QString> n = namen.MitarbeiterName(MaTypId);
        k.mitarbeiter = n ? *n : QString("Unbekannter Mitarbeiter");
    } else {
        k.mitarbeiter = "Alle Mitarbeiter";
    }
    k.anzeige = KosTyp == 0 ? "Stunden- und Kostenübersicht inkl. Spesen"
              : KosTyp == 1 ? "Stunden- und Kostenübersicht exkl. Spesen" : "Spesen";

    const TPrnGrid& sg = PrnLbDlg->SgDat;
    const QString waehrung = MFormat.currencySymbol() + " ";
    // Rows of the latest title and column head, -1 until one has been printed; a page break inside
    // a block repeats them from here.
    int LetzterTitel = -1, LetzterKopf = -1;

    PrnBericht b(PrnHochformat, "Projektkosten drucken");
    // Holds k by reference, so k has to stay alive until Drucken returns.
    b.SeitenKopf = [&](int) { return druckeKopf(k); };
    b.Drucken([&](PrnBericht& r) {
        const int L = RandLinks, R = RandRechts;
        PrnStiftGrau();
        for (int i = 0; i < sg.RowCount(); ++i) {
            const QString t = sg.Cells(6, i);
            // An alias of the report's own position, so a change made by NeueSeite is seen by the
            // lines below.
            int& y = r.Y;
            // Titles and column heads break without a repeated heading, because they print their
            // own. With RandUnten at 2800, a row at 2300 or lower goes to a new page.
            if ((t == "T1" || t == "T2") && y >= RandUnten - 500) {
                r.NeueSeite();
                PrnStiftGrau();
            } else if ((t == "E" || t.isEmpty()) && y >= RandUnten - 500) {
                // Entries draw only vertical lines, so the table needs this closing line before
                // the page ends.
                PrnLinieH(L, y, R, 1);
                r.NeueSeite();
                PrnStiftGrau();
                // No continuation heading for the last row, nor when a new title comes next, as it
                // would stand above an empty block.
                if (LetzterTitel >= 0 && LetzterKopf >= 0 && i < sg.RowCount() - 1 && sg.Cells(6, i + 1) != "T1") {
                    titelZeile(y, sg.Cells(0, LetzterTitel) + " (Fortsetzung)");
                    kopfZeile(y, sg, LetzterKopf);
                }
            }
            if (t == "T1") {
                titelZeile(y, sg.Cells(0, i));
                LetzterTitel = i;
            } else if (t == "T2") {
                kopfZeile(y, sg, i);
                LetzterKopf = i;
            } else if (t == "E") {
                PrnText(L + 120, y + 20, 7, fsNone, sg.Cells(0, i), alMitte);
                PrnText(L + 250, y + 20, 7, fsNone, sg.Cells(1, i), alLinks);
                PrnText(L + 560, y + 20, 7, fsNone, sg.Cells(2, i), alLinks);
                PrnText(L + 1380, y + 20, 7, fsNone, sg.Cells(3, i), alRechts);
                PrnText(L + 1560, y + 20, 7, fsNone, sg.Cells(4, i), alRechts);
                PrnText(R - 20, y + 20, 7, fsNone, waehrung + sg.Cells(5, i), alRechts);
                for (int x : {L, L + 240, L + 540, L + 1240, L + 1400, L + 1580, R}) PrnLinieV(x, y, y + 60, 1);
                y += 60;
            } else if (t == "S1" || t == "S2") {
                const bool s1 = t == "S1";
                PrnText(L + 10, y + 15, 7, fsBold, sg.Cells(0, i), alLinks);
                PrnText(L + 1380, y + 15, 7, fsBold, sg.Cells(3, i), alRechts);
                PrnText(L + 1560, y + 15, 7, fsBold, sg.Cells(4, i), alRechts);
                // Only S1 gets the currency sign; S2 prints column 5 as the grid holds it.
                PrnText(R - 20, y + 15, 7, fsBold, (s1 ? waehrung : QString()) + sg.Cells(5, i), alRechts);
                PrnLinieH(L, y, R, 1);
                if (s1)
                    for (int x : {L + 1240, L + 1400, L + 1580}) PrnLinieV(x, y, y + 60, 1);
                PrnLinieV(L, y, y + 60, 1);
                PrnLinieV(R, y, y + 60, 1);
                PrnLinieH(L, y + 60, R, 1);
                y += s1 ? 70 : 50;
            } else {
                // Rows of another kind, blank ones included, print nothing and leave a gap of 70.
                y += 70;
            }
        }
        PrnStiftSchwarz();
    });
}
