/*
 * Draws the master sheets and the cost centre list into one PrnBericht. DruckeOrganisation first
 * reads the data of the parts asked for, then sets the callback for the page heads and hands the
 * drawing to Drucken. The two are tied by the variable teil: the callback looks at it to choose
 * the head, so it has to name the right part before a page is begun. The position on the page is
 * the report's Y, which is moved on with the lines drawn.
 */
#include "timerecording/employees/MabDrucken.h"
#include "core/print/PrintForms.h"
#include "core/print/PrnLbDialog.h"
#include "core/print/PrnStandard.h"
#include "platform/ValueKind.h"
#include "shared/VarGlobal.h"
#include "timerecording/employees/MabDruckStore.h"
#include <QtCore/QHash>

namespace {

const char* const kStammdaten = "Mitarbeiterstammdaten";
// Room a line needs above the footer before it goes onto the next page.
constexpr int kReserve = 150;

// The part being printed, which decides the head of a new page; Keiner draws none and starts at
// RandOben.
enum class Teil { Blaetter, Kostenstellen, Keiner };

// The headings stand at 150, 400 and 1150 from the left margin, the same offsets at which
// DruckeOrganisation prints the rows; change them together. The grey vertical lines at 350 and
// 1100 part these columns. The result, 800, is the y below the head, 35 under the line at 765.
int kopfKostenstellen()
{
    int y = 0;
    PrnBriefkopf("Definitionen \"Kostenstellen\"", y);
    PrnText(RandLinks + 150, 695, 10, fsBold, "Kostenstellen-Nr.:", alMitte);
    PrnText(RandLinks + 400, 695, 10, fsBold, "Kostenstellenname:", alLinks);
    PrnText(RandLinks + 1150, 695, 10, fsBold, "Kostenstellenleiter:", alLinks);
    PrnStiftGrau();
    PrnLinieH(RandLinks, 765, RandRechts, 1);
    PrnLinieV(RandLinks + 350, 675, RandUnten - 250, 1);
    PrnLinieV(RandLinks + 1100, 675, RandUnten - 250, 1);
    PrnStiftSchwarz();
    return 800;
}

// One master sheet; a sheet longer than the page goes on on the next, under the employee's name.
void druckeBlatt(PrnBericht& b, const MabDruckStore::Blatt& m)
{
    const int xLabel = RandLinks + 650, xWert = RandLinks + 1000;
    // The long width runs from the value column exactly to the right margin; the 1000 is the
    // offset of xWert and has to change with it.
    const int kurz = 300, lang = RandRechts - RandLinks - 1000;
    // Begins a new page when less than reserve is left above RandUnten. Y is not moved past the
    // repeated name, because the label that follows goes on the same height 650 further right.
    auto platz = [&](int reserve) {
        if (RandUnten >= b.Y + reserve) return;
        b.NeueSeite();
        b.Y += 50;
        PrnText(RandLinks, b.Y, 12, fsBold, m.name, alLinks);
    };
    auto titel = [&](const QString& t) {
        // The extra 50 is the step taken after the heading, so the first field behind it meets the
        // same limit with kReserve alone. A heading therefore is not left at the foot of a page
        // without its first field.
        platz(kReserve + 50);
        PrnText(xLabel, b.Y, 10, fsUnderline, t, alLinks);
        b.Y += 50;
    };
    // The break is checked before label and value, which keeps the two on one page. The parameter
    // weiter is the step to the next line; 85 instead of 50 leaves a gap after a group.
    auto feld = [&](const QString& label, const QString& wert, bool langesFeld, int weiter = 50) {
        platz(kReserve);
        PrnText(xLabel, b.Y, 10, fsItalic, label, alLinks);
        PrnFeldText(xWert, b.Y, 10, langesFeld ? lang : kurz, fsNone, wert, alLinks);
        b.Y += weiter;
    };
    PrnText(RandLinks, b.Y, 12, fsBold, m.name, alLinks);
    titel("Anstellungsdaten");
    feld("Eintrittsdatum:", MabDruckStore::Datum(m.eintritt), false);
    feld("Status:", m.aktiv ? "aktiv" : "deaktiviert", false);
    feld("Personal-Nr.:", m.personalNr, false);
    feld("Angestellt als:", m.anstellung, true);
    feld("Zeiterfassung ab:", MabDruckStore::Datum(m.startZef), true);
    feld("Zeiterfassung Typ:", m.zeiterfassungTyp, true);
    // The label stands before the first period only; an employee without periods gets no such line
    // at all.
    for (int i = 0; i < m.perioden.size(); ++i) feld(i == 0 ? "Beschäftigung:" : QString(), m.perioden[i], true);
    feld("E-Mail:", m.email, true);
    feld("Int. Tel. Nr:", m.tel, false);
    feld("Int. Stundensatz:", m.stundensatz ? ValueKind::currencyText(*m.stundensatz, 2) + " / Std." : QString(), false);
    feld("Austrittsdatum:", MabDruckStore::Datum(m.austritt), false, 85);
    titel("Privatdaten");
    feld("Anrede:", m.anrede, false);
    feld("Berufsangabe:", m.beruf, false);
    feld("Strasse:", m.strasse, false);
    feld("PLZ / Ort:", m.plz + " " + m.ort, false);
    feld("Telefon Privat", m.privTel, false);
    feld("Natel:", m.natel, false, 85);
    feld("Geburtsdatum:", MabDruckStore::Datum(m.geburt), false);
    feld("Zivilstand:", m.zivilstand, false);
    feld("AHV-Nummer:", m.ahv, false);
    feld("Krankenkasse:", m.kk, false);
    feld("Nationalität:", m.nation, false);
    feld("Kant. Ref. Nr.:", m.ktRef, false);
    feld("Bewilligung:", m.bewilligung, false, 85);
    titel("Bankdaten");
    feld("Bank:", m.bank, false);
    feld("Bankadresse:", m.bankStr, false);
    feld("PLZ und Ort:", m.bankOrt, false);
    feld("Kontonummer:", m.bankKonto, false);
    feld("IBAN:", m.bankIban, false, 80);
}

} // namespace

void DruckeOrganisation(bool MabBlatt, bool KstListe)
{
    std::vector<MabDruckStore::Blatt> blaetter;
    if (MabBlatt) blaetter = MabDruckStore::Blaetter();
    std::vector<MabDruckStore::Kostenstelle> kst;
    if (KstListe) kst = MabDruckStore::Kostenstellen();
    // Maps an employee id to its index in blaetter, which must not change from here on.
    QHash<int, size_t> nachId;
    for (size_t i = 0; i < blaetter.size(); ++i) nachId.insert(blaetter[i].id, i);

    Teil teil = MabBlatt ? Teil::Blaetter : (KstListe ? Teil::Kostenstellen : Teil::Keiner);
    PrnBericht b(PrnHochformat, "Organisationsdaten drucken");
    // Holds teil by reference, so a change made while drawing shows in the head of the pages begun
    // after it.
    b.SeitenKopf = [&teil](int) {
        switch (teil) {
        case Teil::Blaetter: {
            int y = 0;
            PrnBriefkopf(kStammdaten, y);
            return y + 10;
        }
        case Teil::Kostenstellen: return kopfKostenstellen();
        case Teil::Keiner: break;
        }
        return RandOben;
    };
    b.Drucken([&](PrnBericht& r) {
        if (MabBlatt) {
            int gedruckt = 0;
            // In the order of the chosen list; who is not found (no department) is left out.
            for (const QString& zeile : PrnLbDlg->LB0) {
                bool ok = false;
                const int id = zeile.trimmed().toInt(&ok);
                const auto it = nachId.constFind(id);
                // A line that is no number would come out as id 0; ok tells the two apart.
                if (!ok || it == nachId.constEnd()) continue;
                const MabDruckStore::Blatt& m = blaetter[*it];
                // Counts printed sheets, not lines: if the first line is left out, the second one
                // still goes onto the first page and no page stays empty between two sheets.
                if (gedruckt++ > 0) r.NeueSeite();
                r.Y += 50;
                PrnText(RandLinks, r.Y, 13, fsBold, "Abteilung: " + m.abteilung, alLinks);
                r.Y += 120;
                druckeBlatt(r, m);
            }
        }
        if (KstListe) {
            // After the master sheets the list needs a page of its own, and teil is switched
            // before NeueSeite so that this page gets the cost centre head. When the list is
            // printed alone, teil already has this value and the page at hand is used.
            if (teil != Teil::Kostenstellen) {
                teil = Teil::Kostenstellen;
                r.NeueSeite();
            }
            for (const MabDruckStore::Kostenstelle& k : kst) {
                r.Platz(200);
                PrnText(RandLinks + 150, r.Y, 10, fsNone, k.nummer, alMitte);
                PrnText(RandLinks + 400, r.Y, 10, fsNone, k.name, alLinks);
                PrnText(RandLinks + 1150, r.Y, 10, fsNone, k.leiter, alLinks);
                r.Y += 60;
            }
        }
    });
}
