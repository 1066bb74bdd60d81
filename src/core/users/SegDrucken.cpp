/*
 * Prints the rights of the user groups, two groups to a page, and then the list of users. The
 * groups are read in full first; each pair is written into columns 3 and 4 of the shared grid
 * PrnLbDlg->SgDat, from which both the page head and the rows are drawn. A page therefore must not
 * begin before its columns are filled. Which head a new page gets is decided by a variable that
 * the print routine changes between the two parts.
 */
#include "core/users/SegDrucken.h"
#include "core/data/DM1.h"
#include "core/forms/ImageLists.h"
#include "core/print/PrintForms.h"
#include "core/print/PrnLbDialog.h"
#include "core/print/PrnPrevDialog.h"
#include "core/print/PrnStandard.h"
#include "platform/print/PrintPreview.h"
#include "shared/VarGlobal.h"
#include <QtGui/QImage>

namespace {

// Both arrays are indexed by the navigation number from 1 to MaxMen; element 0 stays unused.
struct Gruppe {
    QString name;
    QString mr[MaxMen + 1];
    QString mb[MaxMen + 1];
};

// T or Y in either letter case, with blanks around it ignored, means granted; any other text, the
// empty one included, means no right.
bool rightSet(const QString& v)
{
    const QString s = v.trimmed().toUpper();
    return s == "T" || s == "Y";
}

// A row without a navigation number, or with "0", is a heading or an empty row and gets no rights.
bool itemRow(const TPrnGrid& sg, int row)
{
    const QString nr = sg.Cells(2, row).trimmed();
    return !nr.isEmpty() && nr != "0";
}

void drawIcon(const QIcon& icon, int x1, int y1, int x2, int y2)
{
    if (icon.isNull()) return;
    const QImage img = icon.pixmap(32, 32).toImage();
    if (!img.isNull()) PrnPrevDlg->PP1->drawImage(QRect(QPoint(x1, y1), QPoint(x2, y2)), img);
}

std::vector<Gruppe> leseGruppen()
{
    std::vector<Gruppe> out;
    zdb::Query q(DM1->IB1, "SELECT * FROM SEGDATEN WHERE SEG_ID > 1 ORDER BY SEG_NAME");
    for (q.open(); !q.eof(); q.next()) {
        Gruppe g;
        g.name = q.field("SEG_NAME").toString();
        for (int i = 1; i <= MaxMen; ++i) {
            g.mr[i] = q.field(QString("SEG_MR%1").arg(i)).toString();
            g.mb[i] = q.field(QString("SEG_MB%1").arg(i)).toString();
        }
        out.push_back(std::move(g));
    }
    q.close();
    return out;
}

// One column of the navigation list for a group: its name on top, its right on every item.
void fuelleSpalte(TPrnGrid& sg, int col, const Gruppe& g)
{
    sg.SetCell(col, 0, g.name);
    for (int r = 1; r < sg.RowCount(); ++r) {
        if (!itemRow(sg, r)) continue;
        const int n = sg.Cells(2, r).trimmed().toInt();
        QString t;
        // The number comes from grid text and is used as an array index, so it is checked first.
        // Text that is no number converts to 0 and leaves the cell empty.
        if (n >= 1 && n <= MaxMen) {
            // Write is tested before read, because a group with both rights is shown as
            // "Read/Write".
            if (rightSet(g.mb[n])) t = "Read/Write";
            else if (rightSet(g.mr[n])) t = "Read only";
        }
        sg.SetCell(col, r, t);
    }
}

// Row 0 is cleared too, so that with an odd number of groups the last page shows no old name over
// its empty right column.
void leereSpalten(TPrnGrid& sg)
{
    for (int r = 0; r < sg.RowCount(); ++r) {
        sg.SetCell(3, r, QString());
        sg.SetCell(4, r, QString());
    }
}

int kopfRechte()
{
    const TPrnGrid& sg = PrnLbDlg->SgDat;
    PrnFirmenTitel();
    PrnText(RandLinks, 450, 9, fsBold | fsUnderline, "Benutzergruppen:", alLinks);
    PrnText(RandLinks, 580, 8, fsBold, "Funktionen:", alLinks);
    PrnLinieH(RandLinks, 550, RandRechts, 2);
    PrnLinieH(RandLinks, 650, RandRechts, 2);
    PrnText(RandLinks + 1100, 580, 8, fsBold, sg.Cells(3, 0), alMitte);
    PrnText(RandLinks + 1600, 580, 8, fsBold, sg.Cells(4, 0), alMitte);
    return 700;
}

int kopfBenutzer()
{
    PrnFirmenTitel();
    PrnLinieH(RandLinks, 550, RandRechts, 2);
    PrnLinieH(RandLinks, 650, RandRechts, 2);
    PrnText(RandLinks, 450, 9, fsBold | fsUnderline, "Benutzerliste:", alLinks);
    PrnText(RandLinks, 580, 8, fsBold, "Loginname:", alLinks);
    PrnText(RandLinks + 650, 580, 8, fsBold, "Passwort:", alLinks);
    PrnText(RandLinks + 1250, 580, 8, fsBold, "Benutzergruppe:", alLinks);
    return 700;
}

// The rows of one rights page (the head is drawn already).
void druckeRechteSeite(PrnBericht& b)
{
    const TPrnGrid& sg = PrnLbDlg->SgDat;
    for (int r = 1; r < sg.RowCount(); ++r) {
        b.Platz(250);
        if (itemRow(sg, r)) {
            const int n = sg.Cells(2, r).trimmed().toInt();
            PrnFeldText(RandLinks + 100, b.Y, 8, 650, fsNone, sg.Cells(1, r), alLinks);
            // The image number in column 0 wins if it is above 0; otherwise the navigation number
            // picks the icon.
            drawIcon(ILZelto(sg.Cells(0, r).toInt() > 0 ? sg.Cells(0, r).toInt() : n), RandLinks + 45, b.Y - 15,
                     RandLinks + 87, b.Y + 27);
            PrnFeldText(RandLinks + 1100, b.Y, 8, 250, fsBold, sg.Cells(3, r), alMitte);
            PrnFeldText(RandLinks + 1600, b.Y, 8, 250, fsBold, sg.Cells(4, r), alMitte);
            b.Y += 50;
        } else if (!sg.Cells(1, r).isEmpty()) {
            // A heading moves the position by 75 in all, an item by 50. A row with neither number
            // nor caption takes no room.
            b.Y += 15;
            PrnText(RandLinks + 60, b.Y, 8, fsBold | fsUnderline, sg.Cells(1, r), alLinks);
            drawIcon(ILGroup(sg.Cells(0, r).toInt()), RandLinks, b.Y - 15, RandLinks + 42, b.Y + 27);
            b.Y += 60;
        }
    }
}

} // namespace

void DruckeBenutzerGruppen(bool Gruppen, bool Benutzer)
{
    TPrnGrid& sg = PrnLbDlg->SgDat;
    // Columns 3 and 4 are written below, so a narrower grid is widened first.
    if (sg.ColCount() < 5) sg.SetColCount(5);
    const std::vector<Gruppe> gruppen = Gruppen ? leseGruppen() : std::vector<Gruppe>{};
    // False also when groups were asked for but none exist; the report then begins directly with
    // the users, if they are wanted.
    const bool rechte = !gruppen.empty();

    enum class Teil { Rechte, Benutzer, Keiner };
    Teil teil = rechte ? Teil::Rechte : (Benutzer ? Teil::Benutzer : Teil::Keiner);
    if (rechte) {
        // The first page's pair of groups, so that the first head shows their names.
        leereSpalten(sg);
        fuelleSpalte(sg, 3, gruppen[0]);
        if (gruppen.size() > 1) fuelleSpalte(sg, 4, gruppen[1]);
    }

    PrnBericht b(PrnHochformat, "Benutzergruppen drucken");
    // The head holds teil by reference, so a change takes effect on the next page that is begun.
    b.SeitenKopf = [&teil](int) {
        switch (teil) {
        case Teil::Rechte: return kopfRechte();
        case Teil::Benutzer: return kopfBenutzer();
        default: return RandOben;
        }
    };
    b.Drucken([&](PrnBericht& r) {
        if (rechte) {
            // Five groups give three pages: groups 1 and 2, 3 and 4, then 5 alone. The first pair
            // was filled in before the report began and needs no new page here.
            for (size_t i = 0; i < gruppen.size(); i += 2) {
                if (i > 0) {
                    leereSpalten(sg);
                    fuelleSpalte(sg, 3, gruppen[i]);
                    if (i + 1 < gruppen.size()) fuelleSpalte(sg, 4, gruppen[i + 1]);
                    // Comes after the columns are filled, since the head of the new page prints
                    // the names from row 0.
                    r.NeueSeite();
                }
                druckeRechteSeite(r);
            }
            // The grid belongs to the dialog and outlives this print, so the names and rights are
            // taken out again.
            leereSpalten(sg);
        }
        if (!Benutzer) return;
        if (rechte) {
            // Must be set before the new page, or the user list would begin under the head of the
            // rights.
            teil = Teil::Benutzer;
            r.NeueSeite();
        }
        // The left join keeps users on the list whose group does not exist. No password is
        // selected.
        zdb::Query q(DM1->IB1,
                     "SELECT B.BEN_NAME, B.BEN_SEGID, B.BEN_ID, S.SEG_NAME FROM BENDATEN B "
                     "LEFT JOIN SEGDATEN S ON S.SEG_ID = B.BEN_SEGID WHERE B.BEN_ID > 1 ORDER BY B.BEN_NAME");
        for (q.open(); !q.eof(); q.next()) {
            // Keeps 200 free above the lower margin, room for the row and the closing line drawn
            // 50 below the last one.
            if (RandUnten < r.Y + 200) {
                r.Y += 50;
                PrnLinieH(RandLinks, r.Y, RandRechts, 2);
                r.NeueSeite();
            }
            PrnFeldText(RandLinks, r.Y, 8, 500, fsNone, q.field("BEN_NAME").toString(), alLinks);
            // The same twelve stars for each user, so that not even the length of a password
            // shows.
            PrnFeldText(RandLinks + 650, r.Y, 8, 500, fsNone, "************", alLinks);
            PrnFeldText(RandLinks + 1250, r.Y, 8, 500, fsNone, q.field("SEG_NAME").toString(), alLinks);
            r.Y += 50;
        }
        q.close();
        r.Y += 50;
        PrnLinieH(RandLinks, r.Y, RandRechts, 2);
    });
}
