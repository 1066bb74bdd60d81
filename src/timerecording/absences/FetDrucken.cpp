/*
 * Reads the holidays of one year once through FetStore::Liste and prints them as a table. The page
 * head and the body share that list: the head needs only its length, for the column rules, and the
 * body writes one line for each entry. The head callback returns 1000, the height from which the
 * rules count the rows, and the body moves r.Y on by 70 after each row.
 */
#include "timerecording/absences/FetDrucken.h"
#include "core/print/PrnStandard.h"
#include "shared/VarGlobal.h"
#include "timerecording/absences/FetStore.h"
#include <QtCore/QLocale>
#include <algorithm>

void DruckeFeiertage(int Jahr)
{
    const std::vector<FetZeile> zeilen = FetStore::Liste(Jahr);
    const int N = int(zeilen.size());
    PrnBericht b(PrnHochformat, "Feiertagsdaten drucken");
    b.SeitenKopf = [&](int) {
        const int L = RandLinks, R = RandRechts, U = RandUnten;
        int y = 0;
        PrnBriefkopf("Feiertagskalender", y);
        PrnText(L, 700, 18, fsBold, "Bezahlte Feiertage \"" + QString::number(Jahr) + "\"", alLinks);
        PrnText(L + 150, 900, 11, fsBold, "Datum", alMitte);
        PrnText(L + 550, 900, 11, fsBold, "Ganzer Tag", alMitte);
        PrnText(L + 750, 900, 11, fsBold, "Bezeichnung", alLinks);
        PrnText(L + 1400, 900, 11, fsBold, "Feiertagstyp", alLinks);
        PrnStiftGrau();
        PrnLinieH(L, 965, R, 1);
        // The column rules end after the last row, at 70 units a row: 5 holidays give 1350. A
        // longer list stops them 250 above the bottom edge.
        const int bis = std::min(1000 + 70 * N, U - 250);
        for (int x : {L + 375, L + 730, L + 1370}) PrnLinieV(x, 880, bis, 1);
        PrnStiftSchwarz();
        return 1000;
    };
    b.Drucken([&](PrnBericht& r) {
        for (const FetZeile& z : zeilen) {
            r.Platz(300);
            const int L = RandLinks;
            PrnText(L + 150, r.Y, 10, fsNone, QString::number(z.tag) + "." + MFormat.monthName(z.monat, QLocale::LongFormat), alMitte);
            PrnText(L + 550, r.Y, 10, fsNone, z.halbtag ? "1/2" : "Ja", alMitte);
            PrnText(L + 750, r.Y, 10, fsNone, z.bezeichnung, alLinks);
            PrnText(L + 1400, r.Y, 10, fsNone, FetStore::TypText(z.typ), alLinks);
            r.Y += 70;
        }
    });
}
