/*
 * Prints the accrual rows waiting in the scratch grid as a ruled landscape list. One callback
 * draws the page head, the ruling and the column titles and returns the height at which the rows
 * begin; the other walks the grid and asks for a new page when the space runs out. Both compute
 * their columns from the same margins and NamensSpalte, so a column moved in one has to move in
 * the other.
 */
#include "accounting/accrual/AbgDrucken.h"
#include "accounting/accrual/ListenKopf.h"
#include "core/print/PrintForms.h"
#include "core/print/PrnLbDialog.h"
#include "core/print/PrnPrevDialog.h"
#include "core/print/PrnStandard.h"
#include "platform/Decimal.h"
#include "platform/ValueKind.h"
#include "platform/print/PrintPreview.h"
#include "shared/VarGlobal.h"

namespace {
// The cells hold plain decimal text, so it is parsed first and then written in the format of
// MFormat.
QString geld(const QString& t) { return ValueKind::currencyText(Decimal::parse(t).rescaled(2), 2, MFormat); }
}

void DruckeAbgrenzungsliste(const QString& Jahr, bool Scheibe)
{
    const TPrnGrid& sg = PrnLbDlg->SgDat;
    PrintPreview& pp = *PrnPrevDlg->PP1;
    PrnBericht b(PrnQuerformat, "Abgrenzungsliste drucken");
    b.SeitenKopf = [&](int) {
        const int y = DruckeListenKopf(
            "Dienstleistungsabgrenzung", 10,
            {{"Jahr:", "Ende " + Jahr},
             {"Anzeige:", Scheibe ? QString("nur Daten vom aktuellen Jahr")
                                  : QString("alle Daten bis zum Ende des aktuellen Jahres")}});
        const int h = NamensSpalte();
        // Seven verticals make six columns: two of width h for the names, the others 300 wide,
        // which is why centred titles sit 150 from a line.
        PrnListenRaster(y, 80, 80, RandUnten - 300,
                        {RandLinks, RandLinks + h, RandLinks + h + 300, RandLinks + 2 * h + 300, RandRechts - 600,
                         RandRechts - 300, RandRechts});
        PrnText(RandLinks + 20, y + 20, 9, fsNone, "Kunde", alLinks);
        PrnText(RandLinks + h + 150, y + 20, 9, fsNone, "Projektnummer", alMitte);
        PrnText(RandLinks + h + 330, y + 20, 9, fsNone, "Projektbezeichnung", alLinks);
        PrnText(RandRechts - 750, y + 20, 9, fsNone, "Verechnungen", alMitte);
        PrnText(RandRechts - 450, y + 20, 9, fsNone, "Summe Kosten", alMitte);
        PrnText(RandRechts - 150, y + 20, 9, fsNone, "Abgrenzung", alMitte);
        PrnStiftSchwarz();
        return y + 100;
    };
    b.Drucken([&](PrnBericht& r) {
        const int h = NamensSpalte();
        for (int row = 0; row < sg.RowCount(); ++row) {
            // Skips a row only if customer, number and project id are all empty; a project without
            // a customer is still printed.
            if (sg.Cells(0, row).isEmpty() && sg.Cells(1, row).isEmpty() && sg.Cells(6, row).isEmpty()) continue;
            // Checked before the row is drawn, against the same lower limit that the ruling gets.
            if (r.Y > RandUnten - 300) r.NeueSeite();
            // Cut to h - 40, which leaves 20 free on either side of the column; the project name
            // below keeps 30.
            PrnTextGekuerzt(RandLinks + 20, r.Y, 9, h - 40, fsNone, sg.Cells(0, row), alLinks);
            PrnText(RandLinks + h + 150, r.Y, 9, fsNone, sg.Cells(1, row), alMitte);
            PrnTextGekuerzt(RandLinks + h + 330, r.Y, 9, h - 60, fsNone, sg.Cells(2, row), alLinks);
            // Right-aligned 30 before the column's right line at RandRechts - 600.
            PrnText(RandRechts - 630, r.Y, 9, fsNone, geld(sg.Cells(3, row)), alRechts);
            PrnText(RandRechts - 330, r.Y, 9, fsNone, geld(sg.Cells(4, row)), alRechts);
            PrnText(RandRechts - 30, r.Y, 9, fsBold, geld(sg.Cells(5, row)), alRechts);
            r.Y += 80;
        }
    });
}
