/*
 * Prints the debtor list from the grid the caller has already filled, looking up only the filter's
 * names in the database. The page head callback draws letterhead, filter lines, column heads and
 * the empty ruling, and works out how many rows fit; the body callback then fills that ruling and
 * starts a new page when the count is used up. Both build the same Spalten, so texts and rules
 * line up. The sums come in as arguments and are not recomputed from the rows.
 */
#include "accounting/debtors/DebDrucken.h"
#include "accounting/DueDate.h"
#include "accounting/debtors/DebDatStore.h"
#include "core/data/DM1.h"
#include "core/print/PrintForms.h"
#include "core/print/PrnLbDialog.h"
#include "core/print/PrnPrevDialog.h"
#include "core/print/PrnStandard.h"
#include "platform/ValueKind.h"
#include "platform/print/PrintPreview.h"
#include "shared/VarGlobal.h"

namespace {

constexpr int kZeile = 50;         // line height
constexpr int kKopfband = 107;     // height of the column head band

QString geld(const Decimal& d) { return ValueKind::currencyText(d, 2, MFormat); }

// The page's columns: left edges and widths, from the margins.
struct Spalten {
    int H, I, K;
    int links[9], breite[9];
    Spalten()
    {
        // Six narrow columns fill the left half, the seventh starts the right half, and project
        // and customer share the rest. For a width of 2700: H = 1350, I = 225, K = 562.
        H = (RandRechts - RandLinks) / 2;
        I = H / 6;
        K = (RandRechts - RandLinks - H - I) / 2;
        int x = RandLinks;
        for (int c = 0; c < 7; ++c) {
            links[c] = x;
            breite[c] = I;
            x += I;
        }
        links[7] = x;
        // The project column takes what integer division leaves over, so the customer column ends
        // exactly at the right margin: 2700 - 1575 - 562 = 563 beside 562.
        breite[7] = RandRechts - RandLinks - 7 * I - K;
        links[8] = RandRechts - K;
        breite[8] = K;
    }
    // A column's text: centred, the amount right-aligned 15 units before its edge, project and
    // customer left-aligned 30 units in.
    void text(int c, int y, const QString& t) const
    {
        if (c == 5) PrnText(links[c] + breite[c] - 15, y, 8, fsNone, t.trimmed(), alRechts);
        else if (c >= 7) PrnTextGekuerzt(links[c] + 30, y, 8, breite[c] - 40, fsNone, t, alLinks);
        else PrnText(links[c] + breite[c] / 2, y, 8, fsNone, t, alMitte);
    }
};

}  // namespace

void DruckeDebitorenliste(int ATyp, const QString& KnrNr, int MaTyp, const QString& MaTypId, const QDate& SDatum,
                          const QDate& EDatum, const Decimal& S1, const Decimal& S2, const Decimal& S3)
{
    // The names of the filter, read once for every page head.
    DebDatStore store(DM1->IB1);
    // An empty name from the store means not found, and the head then says so instead of leaving
    // the line blank.
    QString mitarbeiter = "alle Mitarbeiter";
    if (MaTyp == 1) {
        const QString n = store.Abteilung(MaTypId);
        mitarbeiter = n.isEmpty() ? QString("unbekannte Gruppe") : "Alle Mitarbeiter der Gruppe " + n;
    } else if (MaTyp == 2) {
        const QString n = store.Mitarbeiter(MaTypId);
        mitarbeiter = n.isEmpty() ? QString("unbekannter Mitarbeiter") : n;
    }
    QString kunden = "allen Kunden";
    if (KnrNr != "0") {
        const auto k = store.Kunde(KnrNr);
        kunden = k ? k->Firma : QString("unbekannt");
    }
    const QString ansicht = ATyp == 0   ? QString("Alle Debitoren")
                            : ATyp == 1 ? QString("Alle offenen Debitoren")
                                        : QString("Alle verfallen Debitoren");

    // Columns 0 to 8 must hold the order of the window's enum from CFaellig to CKunde, since they
    // are read by number below.
    const TPrnGrid& sg = PrnLbDlg->SgDat;
    PrintPreview& pp = *PrnPrevDlg->PP1;
    // Shared by both callbacks: the head sets it, the row loop reads it. The head must therefore
    // have run before the first row is placed.
    int zeilenProSeite = 1;

    PrnBericht b(PrnQuerformat, "Debitorenliste drucken");
    b.SeitenKopf = [&](int) {
        int y = 0;
        PrnBriefkopf("Debitorenliste", y);
        const QString namen[] = {"Zeitbereich :", "Filter :", "Mitarbeiter:", "Kunden:"};
        const QString werte[] = {ValueKind::dateText(SDatum) + " - " + ValueKind::dateText(EDatum), ansicht, mitarbeiter, kunden};
        for (int i = 0; i < 4; ++i) {
            PrnText(RandLinks, y + 54 * i, 9, fsNone, namen[i], alLinks);
            PrnText(RandLinks + 400, y + 54 * i, 9, fsNone, werte[i], alLinks);
        }
        // Four filter lines of 54 units take 216; 8 more separate them from the band.
        y += 224;
        const Spalten s;
        pp.fillRect(QRect(QPoint(RandLinks, y), QPoint(RandRechts + 2, y + kKopfband)), QColor(0xFD, 0xEF, 0xD5));
        PrnStiftGrau();
        PrnLinieH(RandLinks, y, RandRechts + 2, 1);
        PrnLinieH(RandLinks, y + kKopfband, RandRechts + 2, 1);
        // The 260 units kept free at the bottom hold the sums. With RandUnten = 2000 and y = 400,
        // 1233 units remain, which gives 24 rows. The minimum of 1 keeps the page change in the
        // row loop from working with zero or negative counts.
        zeilenProSeite = std::max(1, (RandUnten - 260 - y - kKopfband) / kZeile);
        const int unten = y + kKopfband + zeilenProSeite * kZeile;
        PrnLinieH(RandLinks, y + 54, RandRechts, 1);
        // The rule after the amount column runs up to the top of the band and so parts the two
        // upper headings; the others start below them.
        for (int c = 0; c < 8; ++c) PrnLinieV(s.links[c] + s.breite[c], c == 5 ? y : y + 54, unten, 1);
        PrnLinieV(RandLinks, y, unten, 1);
        PrnLinieV(RandRechts, y, unten, 1);
        PrnText(RandLinks + s.H / 2, y + 8, 8, fsNone, "Rechnungsstellung", alMitte);
        PrnText(RandLinks + s.H + (RandRechts - RandLinks - s.H) / 2, y + 8, 8, fsNone, "Zusatzinformationen", alMitte);
        const QString koepfe[] = {"Fällig", "Bezahlt am", "Verfallen", "Rechnung", "Mahnung", "Betrag", "Pro.-Nr.", "Projekt", "Kunde"};
        for (int c = 0; c < 9; ++c) {
            if (c >= 7) PrnText(s.links[c] + 30, y + 62, 8, fsNone, koepfe[c], alLinks);
            else PrnText(s.links[c] + s.breite[c] / 2, y + 62, 8, fsNone, koepfe[c], alMitte);
        }
        y += kKopfband;
        for (int i = 1; i <= zeilenProSeite; ++i) PrnLinieH(RandLinks, y + kZeile * i, RandRechts, 1);
        PrnStiftSchwarz();
        // The returned y is the top of the first ruled row; row texts match the ruling only when
        // they start there and advance by kZeile.
        return y;
    };
    b.Drucken([&](PrnBericht& r) {
        const Spalten s;
        int aufSeite = 1;
        for (int row = 2; row < sg.RowCount(); ++row) {
            // Tested before a row is printed, so a list that exactly fills the page does not cause
            // an empty one after it.
            if (aufSeite > zeilenProSeite) {
                r.NeueSeite();
                aufSeite = 1;
            }
            // A row without invoice number is left out but takes its line's place in the count.
            if (!DueDate::noInvoiceNumber(sg.Cells(3, row))) {
                for (int c = 0; c < 9; ++c) s.text(c, r.Y + 8, sg.Cells(c, row));
                r.Y += kZeile;
            }
            ++aufSeite;
        }
        struct Summe { QString text; Decimal betrag; bool kursiv; };
        std::vector<Summe> summen;
        // State 0 prints three sums, state 1 two, state 2 only the overdue one. S2 excludes
        // overdue amounts, hence S2 + S3 for everything unpaid.
        if (ATyp == 0) summen.push_back({"Summe aller Debitoren :", S1, false});
        if (ATyp <= 1) summen.push_back({"Summe offener Debitoren :", S2 + S3, false});
        if (ATyp <= 2) summen.push_back({"Summe verfallener Debitoren :", S3, true});
        for (int i = 0; i < int(summen.size()); ++i) {
            // Counted from the bottom margin, not from the last row: three sums stand at 250, 200
            // and 150 units above it, inside the strip the head left free.
            const int y = RandUnten - 250 + 50 * i;
            const int stil = summen[size_t(i)].kursiv ? fsItalic : fsNone;
            PrnText(RandLinks, y, 8, stil, summen[size_t(i)].text, alLinks);
            PrnText(RandLinks + 700, y, 8, stil, geld(summen[size_t(i)].betrag), alRechts);
        }
    });
}
