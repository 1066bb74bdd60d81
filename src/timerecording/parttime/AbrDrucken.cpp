/*
 * Prints the hour statement through a PrnBericht. The SeitenKopf callback draws the heading, the
 * caption band and the whole table frame of a page; the callback of Drucken then writes the rows
 * into that frame and moves r.Y on. Both work out the column positions from the same margins and
 * the same n, so a change to one must be made in the other.
 */
#include "timerecording/parttime/AbrDrucken.h"
#include "core/print/PrintForms.h"
#include "core/print/PrnPrevDialog.h"
#include "core/print/PrnStandard.h"
#include "platform/ValueKind.h"
#include "platform/print/PrintPreview.h"
#include "shared/VarGlobal.h"

void DruckeStundenabrechnung(const QString& Zeitbereich, const QString& Mitarbeiter, const StdAbrListe& Zeilen,
                             const Decimal& Summe)
{
    PrintPreview& pp = *PrnPrevDlg->PP1;
    auto stunden = [](const Decimal& d) { return ValueKind::amountText(d, 2, MFormat); };
    PrnBericht b(PrnQuerformat, "Stundenabrechnung Drucken");
    b.SeitenKopf = [&](int) {
        const int L = RandLinks, R = RandRechts, U = RandUnten;
        // 1420 is what the fixed columns and gaps take; the order name and the activity share the
        // rest. With L = 100 and R = 2900, n is 690: the name starts at 1300, the activity at
        // 1990, and the hours column at 2700.
        const int n = (R - L - 1420) / 2;
        int y = 0;
        PrnBriefkopf("Stundenabrechnung Teilzeit", y);
        PrnText(L, y, 10, fsNone, "Zeitraum:", alLinks);
        PrnText(L + 300, y, 9, fsNone, Zeitbereich, alLinks);
        y += 60;
        PrnText(L, y, 10, fsNone, "Mitarbeiter:", alLinks);
        PrnText(L + 300, y, 9, fsNone, Mitarbeiter, alLinks);
        y += 80;
        pp.fillRect(QRect(QPoint(L, y), QPoint(R + 4, y + 82)), QColor(0xFD, 0xEF, 0xD5));
        PrnStiftGrau();
        PrnLinieH(L, y, R + 4, 1);
        PrnLinieH(L, y + 82, R + 4, 1);
        PrnText(L + 170, y + 20, 9, fsNone, "Zeitraum", alMitte);
        PrnText(L + 400, y + 20, 9, fsNone, "KW", alMitte);
        PrnText(L + 500, y + 20, 9, fsNone, "Mitarbeiter", alLinks);
        PrnText(L + 1090, y + 20, 9, fsNone, "Auftrag-Nr.", alMitte);
        PrnText(L + 1200, y + 20, 9, fsNone, "Auftragsbezeichnung", alLinks);
        PrnText(L + n + 1200, y + 20, 9, fsNone, "Tätigkeit", alLinks);
        PrnText(R - 100, y + 20, 9, fsNone, "Stunden", alMitte);
        // The column lines run to the foot at once, however few rows follow. The band between U -
        // 260 and U - 160 stays free for the total.
        PrnLinieV(L, y + 80, U - 260, 2);
        for (int x : {L + 340, L + 460, L + 990, L + 1180, L + n + 1180, R - 200}) PrnLinieV(x, y, U - 260, 2);
        PrnLinieH(L, U - 260, R, 2);
        PrnLinieV(R, y + 80, U - 160, 2);
        PrnLinieH(L, U - 160, R, 2);
        PrnStiftSchwarz();
        return y + 100;
    };
    b.Drucken([&](PrnBericht& r) {
        const int L = RandLinks, R = RandRechts, U = RandUnten, W = PapierBreite;
        const int n = (R - L - 1420) / 2;
        auto total = [&](const QString& text, const Decimal& betrag, int stil) {
            PrnText(180, U - 230, 9, fsBold, text, alLinks);
            PrnText(W - 130, U - 230, 9, stil, stunden(betrag), alRechts);
        };
        Decimal laufend(0, 2);
        for (const StdAbrZeile& z : Zeilen) {
            // A row takes 45, so one starting at U - 325 ends at U - 280, just above the frame
            // line at U - 260.
            if (U - 325 < r.Y) {
                // Printed before the page changes and before z is added, so it covers the rows
                // down to this foot. laufend is not reset and runs on over all pages.
                total("Zwischentotal:", laufend, fsBold);
                r.NeueSeite();
            }
            PrnText(L + 170, r.Y, 8, fsNone, StdAbrStore::WochenText(z.Montag, z.Sonntag), alMitte);
            PrnText(L + 400, r.Y, 8, fsNone, QString::number(z.Kw), alMitte);
            PrnTextGekuerzt(L + 500, r.Y, 8, 480, fsNone, z.Mitarbeiter, alLinks);
            PrnText(L + 1090, r.Y, 8, fsNone, z.ProNr, alMitte);
            PrnTextGekuerzt(L + 1200, r.Y, 8, n - 40, fsNone, z.Projekt, alLinks);
            PrnTextGekuerzt(L + n + 1200, r.Y, 8, R - 200 - (L + n + 1200) - 20, fsNone, z.Taetigkeit, alLinks);
            PrnText(W - 130, r.Y, 8, fsNone, stunden(z.Stunden), alRechts);
            laufend += z.Stunden;
            r.Y += 45;
        }
        // Uses the sum handed in, not laufend, and is printed for an empty list too.
        total("Schlusstotal:", Summe, fsBold | fsUnderline);
    });
}
