/*
 * Prints the ticked definition lists one after the other, each from its own query. The flags pick
 * entries of a fixed table, and the page header and the body both read the current entry through
 * one shared pointer. That pointer has to move on before a new page starts. The queries run on
 * IBQ2 and IBQ4 of DM1, whose SQL is replaced here.
 */
#include "core/definitions/DefDrucken.h"
#include "core/data/DM1.h"
#include "core/print/PrnStandard.h"
#include "platform/ValueKind.h"
#include "shared/VarGlobal.h"
#include <QtCore/QHash>
#include <vector>

namespace {

// The second column of sql is read in two ways: as a key to look up when zaehlung is filled,
// otherwise as the amount to print.
struct Abschnitt {
    const char* titel;
    const char* spalte2;
    const char* sql;       // name first, then the rate or the key
    const char* zaehlung;  // the project column that refers to the row; empty for the rates
    int reserve;
};

// The order must match the flags in DruckeDefinitionen, which pairs the two by index.
const Abschnitt kAbschnitte[] = {
    {"Definitionen \"Interne Stundensätze\"", "Ansatz pro Stunde",
     "SELECT STS_NAME, STS_ANSATZ FROM STSDATEN ORDER BY STS_NAME, STS_ID", "", 300},
    {"Definitionen \"Externe Stundensätze\"", "Ansatz pro Stunde",
     "SELECT ETS_NAME, ETS_ANSATZ FROM ETSDATEN ORDER BY ETS_NAME, ETS_ID", "", 300},
    {"Definitionen \"Auftragsarten\"", "(Anzahl Zuordnungen)",
     "SELECT APP_BEZEICHNUNG, APP_ID FROM APPDATEN ORDER BY APP_BEZEICHNUNG, APP_ID", "PRO_APPID", 300},
    {"Definitionen \"Preisstellung\"", "(Anzahl Zuordnungen)",
     "SELECT PRS_BEZEICHNUNG, PRS_ID FROM PRSDATEN ORDER BY PRS_BEZEICHNUNG, PRS_ID", "PRO_PRSID", 200},
    {"Definitionen \"Zahlungsarten\"", "(Anzahl Zuordnungen)",
     "SELECT ZAM_BEZEICHNUNG, ZAM_ID FROM ZAMDATEN ORDER BY ZAM_BEZEICHNUNG, ZAM_ID", "PRO_ZAMID", 200},
};


// Draws the headings and rules for one section. The returned 800 lies below the horizontal line at
// 765.
int seitenKopf(const Abschnitt& a)
{
    int y = 0;
    PrnBriefkopf(a.titel, y);
    PrnText(RandLinks, 695, 10, fsBold, "Bezeichnung", alLinks);
    PrnText(RandLinks + 1500, 695, 10, fsBold, a.spalte2, alMitte);
    PrnStiftGrau();
    PrnLinieH(RandLinks, 765, RandRechts, 1);
    PrnLinieV(RandLinks + 1200, 675, RandUnten - 250, 1);
    PrnStiftSchwarz();
    return 800;
}

}

void DruckeDefinitionen(bool Intern, bool Extern, bool Auftragsarten, bool Preisstellung, bool Zahlungsarten)
{
    const bool an[] = {Intern, Extern, Auftragsarten, Preisstellung, Zahlungsarten};
    std::vector<const Abschnitt*> teile;
    for (int i = 0; i < 5; ++i)
        if (an[i]) teile.push_back(&kAbschnitte[i]);
    // With nothing ticked no report is created; this also keeps front() below from reading an
    // empty vector.
    if (teile.empty()) return;

    const Abschnitt* aktuell = teile.front();
    PrnBericht b(PrnHochformat, "Definitionsdaten drucken");
    // Captures the pointer by reference, so a page started later gets the header of the section
    // then being printed.
    b.SeitenKopf = [&aktuell](int) { return seitenKopf(*aktuell); };
    b.Drucken([&](PrnBericht& r) {
        for (const Abschnitt* a : teile) {
            if (a != aktuell) {
                // Set before NeueSeite, otherwise the new page would carry the previous section's
                // title. The first section skips this, as aktuell already points to it.
                aktuell = a;
                r.NeueSeite();
            }
            QHash<qint64, qint64> anzahl;
            const bool zaehlen = a->zaehlung[0] != 0;
            if (zaehlen) {
                // One grouped query counts the projects for all rows at once, instead of one query
                // per printed row. Projects with NULL in the column belong to no row and are left
                // out.
                DM1->IBQ4.setSql(QString("SELECT %1, COUNT(PRO_ID) FROM PRODATEN GROUP BY %1").arg(a->zaehlung));
                for (DM1->IBQ4.open(); !DM1->IBQ4.eof(); DM1->IBQ4.next())
                    if (!DM1->IBQ4.field(0).isNull()) anzahl.insert(DM1->IBQ4.field(0).toInt(), DM1->IBQ4.field(1).toInt());
                DM1->IBQ4.close();
            }
            DM1->IBQ2.setSql(a->sql);
            for (DM1->IBQ2.open(); !DM1->IBQ2.eof(); DM1->IBQ2.next()) {
                // Asked before each row is drawn, so that r.Y is settled before both columns use
                // it.
                r.Platz(a->reserve);
                PrnText(RandLinks, r.Y, 9, fsNone, DM1->IBQ2.field(0).toString(), alLinks);
                const zdb::Value v = DM1->IBQ2.field(1);
                // A key missing from the counts prints as 0: with only key 3 counted 7 times, row
                // 3 shows "(7)" and row 4 shows "(0)". A NULL rate leaves its column blank.
                if (zaehlen)
                    PrnText(RandLinks + 1500, r.Y, 9, fsNone, "(" + QString::number(anzahl.value(v.toInt(), 0)) + ")", alMitte);
                else if (!v.isNull())
                    PrnText(RandLinks + 1550, r.Y, 9, fsNone, ValueKind::amountText(v.toDecimal(2), 2, MFormat), alRechts);
                r.Y += 60;
            }
            DM1->IBQ2.close();
        }
    });
}
