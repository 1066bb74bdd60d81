/*
 * Prints the rows of the scratch grid as a ruled landscape list. SeitenKopf draws the page head,
 * the rules and the column titles and returns where the first row goes; the row loop then moves
 * r.Y down and asks for a new page when the space runs out. Both parts compute their positions
 * from NamensSpalte and the margins, so a column moved in one must be moved in the other.
 */
#include "accounting/accrual/WiaDrucken.h"
#include "accounting/accrual/ListenKopf.h"
#include "core/print/PrintForms.h"
#include "core/print/PrnLbDialog.h"
#include "core/print/PrnPrevDialog.h"
#include "core/print/PrnStandard.h"
#include "platform/print/PrintPreview.h"
#include "shared/VarGlobal.h"

void DruckeNichtVerrechnet(bool Alle)
{
    const TPrnGrid& sg = PrnLbDlg->SgDat;
    PrintPreview& pp = *PrnPrevDlg->PP1;
    PrnBericht b(PrnQuerformat, "Leistungen verrechnen drucken");
    b.SeitenKopf = [&](int) {
        const int y = DruckeListenKopf("Liste nicht verrechneter Leistungen", 25,
                                       {{"Anzeige:", Alle ? QString("alle Projekte (auch die abgeschlossenen)")
                                                          : QString("alle nicht abgeschlossenen Projekte")}});
        const int h = NamensSpalte();
        PrnListenRaster(y, 80, 80, RandUnten - 300,
                        {RandLinks, RandLinks + h, RandLinks + h + 200, RandRechts - 1040, RandRechts - 780,
                         RandRechts - 520, RandRechts - 260, RandRechts});
        PrnText(RandLinks + 20, y + 20, 8, fsNone, sg.Cells(0, 0).trimmed(), alLinks);
        PrnText(RandLinks + h + 100, y + 20, 8, fsNone, sg.Cells(1, 0).trimmed(), alMitte);
        PrnText(RandLinks + h + 230, y + 20, 8, fsNone, sg.Cells(2, 0).trimmed(), alLinks);
        // Titles are centred between the rules 260 apart: column 3 lies between -1040 and -780
        // from the right margin, so its middle is -910.
        for (int c = 3; c <= 6; ++c) PrnText(RandRechts - 910 + 260 * (c - 3), y + 20, 8, fsNone, sg.Cells(c, 0).trimmed(), alMitte);
        PrnStiftSchwarz();
        return y + 100;
    };
    b.Drucken([&](PrnBericht& r) {
        const int h = NamensSpalte();
        const QString w = MFormat.currencySymbol();
        for (int row = 1; row < sg.RowCount(); ++row) {
            // Tested before the row is printed, so the row goes onto the new page whole.
            if (r.Y > RandUnten - 300) r.NeueSeite();
            const int stil = row == sg.RowCount() - 1 ? fsBold : fsNone;
            PrnTextGekuerzt(RandLinks + 20, r.Y, 8, h - 40, stil, sg.Cells(0, row), alLinks);
            PrnText(RandLinks + h + 100, r.Y, 8, stil, sg.Cells(1, row), alMitte);
            // The width ends the text 20 short of the rule at RandRechts - 1040.
            PrnTextGekuerzt(RandLinks + h + 230, r.Y, 8, RandRechts - 1040 - RandLinks - h - 250, stil, sg.Cells(2, row),
                            alLinks);
            const int enden[] = {RandRechts - 785, RandRechts - 525, RandRechts - 265};
            // The blank row above the total has no amounts; without the test it would show bare
            // currency signs.
            for (int c = 3; c <= 5; ++c)
                if (!sg.Cells(c, row).isEmpty()) PrnText(enden[c - 3], r.Y, 8, stil, w + "  " + sg.Cells(c, row).trimmed(), alRechts);
            if (!sg.Cells(6, row).isEmpty()) {
                pp.setTextColor(QColor(255, 0, 0));
                PrnText(RandRechts - 5, r.Y, 8, stil, w + "  " + sg.Cells(6, row).trimmed(), alRechts);
                // The colour belongs to the preview, not to one text, so it must go back to black
                // before the next row.
                pp.setTextColor(Qt::black);
            }
            r.Y += 80;
        }
    });
}
