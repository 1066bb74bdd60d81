/*
 * Prints the address book as a column list, a contact list, labels, a supplier status list and a
 * single supplier's assessment, and paints the status pictures for screen and paper. Several
 * reports take their entries from the grid PrnLbDlg->SgDat: row 0 holds the headings, columns 0
 * and 1 the company and person keys, column 2 the picture number and the later columns text. The
 * contact list and the labels use just the keys and read each record again through lese. The
 * reports set a page head on a PrnBericht and draw the body in the callback given to Drucken,
 * while the labels drive the preview directly.
 */
#include "projects/addresses/KonDrucken.h"
#include "platform/ValueKind.h"
#include "core/data/DM1.h"
#include "core/print/PrintForms.h"
#include "core/print/PrnLbDialog.h"
#include "core/print/PrnPrevDialog.h"
#include "core/print/PrnStandard.h"
#include "platform/print/PrintPreview.h"
#include "platform/print/PrinterSystem.h"
#include "shared/VarGlobal.h"
#include <QtCore/QHash>
#include <QtGui/QFontMetrics>
#include <QtGui/QPainter>
#include <QtGui/QPixmap>
#include <QtPrintSupport/QPrinter>
#include <cmath>
#include <stdexcept>

namespace {

PrintPreview& PP() { return *PrnPrevDlg->PP1; }

QString t(const zdb::Value& v) { return v.isNull() ? QString() : v.toString().trimmed(); }
QString datum(const zdb::Value& v) { return ValueKind::dateText(v.toDate()); }

// Width of a text in 0.1 mm at this font.
int breite(const QString& text, int size, bool bold)
{
    // The font as PrnText sets it; an empty text draws nothing.
    PrnText(0, 0, size, bold ? fsBold : fsNone, QString(), alLinks);
    // Measures with the font that the PrnText call has just set, so the two calls must stay
    // together in this order.
    return PP().textWidth(text);
}

struct KonDaten {
    // Stays false when no record was found. Callers test it before using the other fields, which
    // are then empty.
    bool da = false;
    QString firma, zusatz, strasse, plz, ort, knr, tel, fax, email, url;
    bool person = false;
    QString name, abteilung, kopTel, kopFax, natel, kopEmail;
    int konId = 0;
};

// Reads a company, or a person together with its company. With a kopId above 0 the konId argument
// is not used: the company comes from the join, and d.konId reports which one it was.
KonDaten lese(int konId, int kopId)
{
    KonDaten d;
    zdb::Query q(DM1->IB1);
    if (kopId > 0) {
        q.setSql("SELECT * FROM KONDATEN JOIN KOPDATEN ON KOP_KONID = KON_ID WHERE KOP_ID = ?");
        q.bind(0, kopId);
    } else {
        q.setSql("SELECT * FROM KONDATEN WHERE KON_ID = ?");
        q.bind(0, konId);
    }
    q.open();
    if (q.eof()) return d;
    d.da = true;
    d.konId = int(q.field("KON_ID").toInt());
    d.firma = t(q.field("KON_FIRMA"));
    d.zusatz = t(q.field("KON_ZUSATZ"));
    d.strasse = t(q.field("KON_STRASSE"));
    d.plz = t(q.field("KON_PLZ"));
    d.ort = t(q.field("KON_ORT"));
    d.knr = t(q.field("KON_KNR"));
    d.tel = t(q.field("KON_TEL"));
    d.fax = t(q.field("KON_FAX"));
    d.email = t(q.field("KON_EMAIL"));
    d.url = t(q.field("KON_URL"));
    // The KOP_ columns exist only in the joined query, so they may be read only in this case.
    if (kopId > 0) {
        d.person = true;
        d.name = t(q.field("KOP_NAME"));
        d.abteilung = t(q.field("KOP_ABTEILUNG"));
        d.kopTel = t(q.field("KOP_TEL"));
        d.kopFax = t(q.field("KOP_FAX"));
        d.natel = t(q.field("KOP_NATEL"));
        d.kopEmail = t(q.field("KOP_EMAIL"));
    }
    q.close();
    return d;
}

} // namespace

namespace {

// Paints a picture of 32 by 32 pixels: a box with an arc above it for 1 and 20, a filled disc for
// 2 to 5. Any other number, 0 included, gives a fully transparent picture, so callers need no
// check of their own.
QImage maleKonBild(int nr)
{
    QImage img(32, 32, QImage::Format_ARGB32);
    img.fill(Qt::transparent);
    QPainter p(&img);
    p.setRenderHint(QPainter::Antialiasing);
    QColor c;
    switch (nr) {
    case 1: c = QColor(0xE0, 0x90, 0x00); break;    // in use
    case 20: c = QColor(0xC0, 0x20, 0x20); break;   // company and person in use
    case 2: c = QColor(0xB0, 0xB0, 0xB0); break;    // not assessed
    case 3: c = QColor(0xD0, 0x20, 0x20); break;    // not released
    case 4: c = QColor(0xF0, 0xC0, 0x00); break;    // released with conditions
    case 5: c = QColor(0x20, 0xA0, 0x40); break;    // released
    default: return img;
    }
    p.setPen(QPen(c.darker(140), 2));
    p.setBrush(c);
    if (nr == 1 || nr == 20) {
        p.drawRect(6, 14, 20, 14);
        p.setBrush(Qt::NoBrush);
        // Qt measures arc angles in sixteenths of a degree, counter-clockwise from the right.
        // Starting at 0 with 180 * 16 draws the upper half of the ellipse.
        p.drawArc(10, 4, 12, 18, 0, 180 * 16);
    } else {
        p.drawEllipse(5, 5, 22, 22);
    }
    return img;
}

} // namespace

// Each picture is painted once: a list of thousands of entries shares them.
QImage KonBildImage(int nr)
{
    // The hash has no lock, so calls must not run on several threads at once. Returning a QImage
    // by value is cheap, as copies share their pixels until one is changed.
    static auto* bilder = new QHash<int, QImage>;   // kept to the end of the program
    auto it = bilder->constFind(nr);
    if (it == bilder->cend()) it = bilder->insert(nr, maleKonBild(nr));
    return *it;
}

// Keeps its own cache on top of the one in KonBildImage, because building the pixmap and the icon
// costs extra. QPixmap needs the GUI application to exist before the first call.
QIcon KonBild(int nr)
{
    static auto* icons = new QHash<int, QIcon>;   // kept to the end of the program
    auto it = icons->constFind(nr);
    if (it == icons->cend()) it = icons->insert(nr, QIcon(QPixmap::fromImage(KonBildImage(nr))));
    return *it;
}

void KonAdressListe(bool quer, bool status, const QString& titel)
{
    const TPrnGrid& sg = PrnLbDlg->SgDat;
    PrnBericht b(quer ? PrnQuerformat : PrnHochformat, "Kontaktinformationen drucken");
    // The page head below captures these by reference and draws with them, so they must be filled
    // before Drucken starts.
    int links = 0, rechts = 0, groesse = 9;
    QList<int> spalten, start, weite;
    b.SeitenKopf = [&](int) {
        PrnFirmenTitel();
        PrnText(links, 425, 10, fsBold | fsUnderline, titel, alLinks);
        PrnLinieH(links, 525, rechts, 2);
        PrnLinieH(links, 610, rechts, 2);
        for (int i = 0; i < spalten.size(); ++i) {
            // The status column is centred over its picture, while the others are left-aligned and
            // cut 10 short of their width, which keeps a gap to the next column.
            if (spalten[i] == 2) PrnText(start[i] + weite[i] / 2, 555, groesse, fsBold, sg.Cells(2, 0), alMitte);
            else PrnTextGekuerzt(start[i], 555, groesse, weite[i] - 10, fsBold, sg.Cells(spalten[i], 0), alLinks);
        }
        return 650;
    };
    // The columns are measured on the page set up as the report will set it.
    PrnSeiteEinrichten(b.Ausrichtung, b.Titel);
    const QRect a = PP().printableArea();
    links = qMax(quer ? 100 : 180, a.left());
    rechts = qMin(PapierBreite - 100, a.right());
    // Columns 0 and 1 carry the keys and are never printed. Without the status the list starts at
    // column 3.
    for (int c = status ? 2 : 3; c < sg.ColCount(); ++c) spalten << c;
    {
        QFont f("Arial", 9, QFont::Bold);
        QFontMetrics fm(f);
        QList<int> nat;
        int summe = 0;
        for (int c : spalten) {
            // The cells of the status column hold picture numbers, not visible text, so just its
            // heading is measured. For the others row 0 is included, so that a long heading also
            // widens its column.
            int w = c == 2 ? fm.horizontalAdvance(sg.Cells(2, 0)) + 6 : 0;
            if (c != 2)
                for (int row = 0; row < sg.RowCount(); ++row) w = qMax(w, fm.horizontalAdvance(sg.Cells(c, row)) + 6);
            nat << w;
            summe += w;
        }
        // Scales the measured widths to fill the space between the margins. With links 180, rechts
        // 2000 and a sum of 727 the factor is 1820 / 728 = 2.5, which gives font size 8, and a
        // column measured at 100 becomes 250 wide. The added 1 keeps the divisor above zero when
        // there are no columns.
        const double faktor = double(rechts - links) / (summe + 1);
        groesse = faktor > 2.6 ? 9 : faktor > 2.0 ? 8 : faktor > 1.8 ? 7 : 6;
        int x = links;
        for (int w : nat) {
            start << x;
            // Start and width are truncated in the same way, so the columns join without overlap
            // and their sum can't pass the right margin.
            weite << int(w * faktor);
            x += int(w * faktor);
        }
    }
    b.Drucken([&](PrnBericht& r) {
        for (int row = 1; row < sg.RowCount(); ++row) {
            // Tested before the row is drawn, so the closing line always follows a finished row
            // and still has room above the lower margin.
            if (r.Y > RandUnten - 150) {
                r.Y += 30;
                PrnLinieH(links, r.Y, rechts, 2);
                r.NeueSeite();
            }
            for (int i = 0; i < spalten.size(); ++i) {
                if (spalten[i] == 2) {
                    // The cell text is converted to the picture number. Text that is not a number
                    // converts to 0, which draws the transparent picture.
                    const QImage img = KonBildImage(sg.Cells(2, row).toInt());
                    PP().drawImage(QRect(start[i] + weite[i] / 2 - 15, r.Y, 30, 30), img);
                } else {
                    PrnFeldText(start[i], r.Y, groesse, weite[i] - 10, fsNone, sg.Cells(spalten[i], row), alLinks);
                }
            }
            r.Y += 45;
        }
        r.Y += 30;
        PrnLinieH(links, r.Y, rechts, 2);
    });
}

void KonKontaktListe(const QString& titel)
{
    const TPrnGrid& sg = PrnLbDlg->SgDat;
    PrnBericht b(PrnHochformat, "Kontaktinformationen drucken");
    int links = 180, rechts = 0, mitte = 0;
    b.SeitenKopf = [&](int) {
        PrnFirmenTitel();
        PrnText(180, 460, 10, fsBold | fsUnderline, titel, alLinks);
        return 570;
    };
    b.Drucken([&](PrnBericht& r) {
        const QRect a = PP().printableArea();
        links = qMax(180, a.left());
        rechts = qMin(PapierBreite - 100, a.right());
        mitte = PapierBreite / 2;
        // Remembers the company of the last printed row, so its block appears once above its
        // persons. This relies on the grid keeping the rows of a company together: one that
        // returns later is printed again.
        int letzteFirma = 0;
        for (int row = 1; row < sg.RowCount(); ++row) {
            // Keeps room for a company block and what follows it. The advance is 60 + 220 for the
            // company and 260 for a person, 540 in all, so the person part has its own test
            // further down.
            if (r.Y + 500 > PapierHoehe) r.NeueSeite();
            const KonDaten d = lese(sg.Cells(0, row).toInt(), sg.Cells(1, row).toInt());
            // An entry whose record can't be found is left out, and the list goes on with the next
            // row.
            if (!d.da) continue;
            if (d.konId != letzteFirma) {
                letzteFirma = d.konId;
                r.Y += 60;
                const int w = mitte - 70 - links;
                PrnTextGekuerzt(links, r.Y, 10, w, fsBold, d.firma, alLinks);
                PrnTextGekuerzt(links, r.Y + 55, 10, w, fsNone, d.zusatz, alLinks);
                PrnTextGekuerzt(links, r.Y + 105, 10, w, fsNone, d.strasse, alLinks);
                PrnTextGekuerzt(links, r.Y + 155, 10, w, fsNone, d.plz + " " + d.ort, alLinks);
                const QString cap[] = {"Kunden-Nr. :", "Tel. direkt :", "Fax. direkt :", "E-Mail :", "Url :"};
                const QString val[] = {d.knr, d.tel, d.fax, d.email, d.url};
                for (int i = 0; i < 5; ++i) {
                    PrnText(mitte, r.Y + 40 * i, 8, fsNone, cap[i], alLinks);
                    // The caption takes the first 300. The first three values end 200 before the
                    // right edge, while e-mail and URL may use the full width up to it.
                    PrnFeldText(mitte + 300, r.Y + 40 * i, 8, rechts - mitte - (i < 3 ? 500 : 300), fsNone, val[i], alLinks);
                }
                r.Y += 220;
            }
            if (d.person) {
                // The company block may have used up the page. At a page height of 2970, a company
                // starting from Y 2400 passes its test with 2900 and ends at 2680. Now 3080
                // exceeds the height, so the person moves to a new page without the company block
                // being repeated.
                if (r.Y + 400 > PapierHoehe) r.NeueSeite();
                const QString cap[] = {"Sachbearbeiter :", "Abteilung :", "Tel. :", "Fax. :", "Handy :", "E-Mail :"};
                const QString val[] = {d.name, d.abteilung, d.kopTel, d.kopFax, d.natel, d.kopEmail};
                for (int i = 0; i < 6; ++i) {
                    PrnText(mitte, r.Y + 40 * i, 8, fsNone, cap[i], alLinks);
                    PrnFeldText(mitte + 300, r.Y + 40 * i, 8, rechts - mitte - (i < 4 ? 500 : 300), fsNone, val[i], alLinks);
                }
                r.Y += 260;
            }
        }
    });
}

void KonKleber(int zeilen, int spalten, int kopien)
{
    // The limits protect the divisions by zeilen and spalten below and bound the indexes used on
    // KleberBelegt, which count from 1.
    zeilen = qBound(1, zeilen, 10);
    spalten = qBound(1, spalten, 3);
    kopien = qMax(1, kopien);
    const TPrnGrid& sg = PrnLbDlg->SgDat;
    PrintPreview& pp = PP();
    // The copies are labels per address: the document itself goes out once.
    PrinterSystem::printer().setCopyCount(1);
    PrnSeiteEinrichten(PrnHochformat, "Kontaktinformationen drucken");
    // The sheet is divided evenly, without gaps between the labels. A height of 2970 with 8 rows
    // gives 371, and a width of 2100 with 3 columns gives 700.
    const int H = int(std::lround(double(PapierHoehe) / zeilen));
    const int W = int(std::lround(double(PapierBreite) / spalten));
    const int groesse = zeilen <= 8 ? 10 : 9;
    const int abstand = zeilen <= 5 ? 45 : zeilen <= 8 ? 40 : 35;
    const QRect a = pp.printableArea();
    pp.beginDoc();
    try {
        int zeile = 1, spalte = 1;
        int leereZellen = 0;   // cells in a row that no label fitted into
        for (int row = 1; row < sg.RowCount(); ++row) {
            const int konId = sg.Cells(0, row).toInt();
            if (konId <= 0) continue;
            const KonDaten d = lese(konId, sg.Cells(1, row).toInt());
            if (!d.da) continue;
            QStringList zl{d.firma};
            if (!d.zusatz.isEmpty()) zl << d.zusatz;
            // A company without a person keeps an empty line here, so the street stands at the
            // same distance from the name on both kinds of label. Supplement and department are
            // added only when filled.
            zl << (d.person ? d.name : QString());
            if (d.person && !d.abteilung.isEmpty()) zl << d.abteilung;
            zl << d.strasse;
            const QString ortZeile = d.plz + " " + d.ort;
            // The block is as wide as its widest line. The town line is measured in bold because
            // it is printed in bold. All lines then start at the same x, and the block as a whole
            // is centred.
            int block = breite(ortZeile, groesse, true);
            for (const QString& s : zl) block = qMax(block, breite(s, groesse, false));
            const int optional = (d.zusatz.isEmpty() ? 0 : 1) + (d.person && !d.abteilung.isEmpty() ? 1 : 0);
            // With a spacing of 40 and one optional line this gives 40 * 6 - 10 = 230. The four
            // upper lines start at 0, 40, 80 and 120 and the town line at 170, which leaves 60 for
            // its own height.
            const int hoehe = abstand * (5 + optional) - 10;
            int gedruckt = 0;
            while (gedruckt < kopien) {
                // The page is changed only when a further label needs a cell, so a sheet filled
                // exactly to its end is not followed by an empty one.
                if (zeile > zeilen) {
                    pp.newPage();
                    zeile = 1;
                    spalte = 1;
                }
                bool belegt = false;
                // A cell marked as used is passed over once and its mark cleared, so the same
                // position is available again on the next sheet. Passing it does not count as a
                // printed copy.
                if (KleberBelegt[spalte][zeile]) {
                    KleberBelegt[spalte][zeile] = false;
                    belegt = true;
                }
                if (!belegt) {
                    // For a cell 700 wide, a block of 400 in column 2 starts at 350 - 200 + 700 =
                    // 850. The height works the same way: with H 371, row 2 and a height of 230, y
                    // is 185.5 + 371 - 115, cut to 441.
                    const int x = int(std::lround(W / 2.0 - block / 2.0)) + (spalte - 1) * W;
                    const int y = int(H / 2.0 + (zeile - 1) * H - hoehe / 2.0);
                    // A cell whose text would leave the printable area stays empty and the label
                    // tries the next one. On a sheet of 8 by 3 the 25th such cell in a row ends
                    // the job, and without that limit the loop would never finish.
                    if (y + hoehe > a.bottom() || y < a.top()) {
                        // A whole empty sheet without room for this label: it never fits.
                        if (++leereZellen > zeilen * spalten)
                            throw std::runtime_error(
                                "Die Adresskleber haben auf dem Blatt keinen Platz (zu viele Zeilen für den "
                                "bedruckbaren Bereich). Der Druck wurde abgebrochen.");
                    } else {
                        leereZellen = 0;
                        int yy = y;
                        for (const QString& s : zl) {
                            PrnText(x, yy, groesse, fsNone, s, alLinks);
                            yy += abstand;
                        }
                        PrnText(x, yy + 10, groesse, fsBold, ortZeile, alLinks);
                        ++gedruckt;
                    }
                }
                // Moves on after every cell, whether printed, marked or too small, across the row
                // first and then down. The copies of an address therefore lie side by side.
                if (spalte < spalten) ++spalte;
                else {
                    spalte = 1;
                    ++zeile;
                }
            }
        }
    } catch (...) {
        // The document was already begun, so it is discarded before the error goes on to the
        // caller.
        pp.abortDoc();
        PrinterSystem::printer().setCopyCount(1);
        throw;
    }
    pp.endDoc();
    DruckSeitenAnz = pp.directPrint() ? pp.finishedPages() : pp.totalPages();
    PrinterSystem::printer().setCopyCount(1);
}

// art chooses the source and must be 0, 1 or 2: the companies in the grid, those with a status
// above 0, or those whose next assessment date lies before today. The rows are collected
// completely before the report starts.
void KonStatusListe(int art)
{
    const QString ueberschrift = art == 0 ? "Status der Lieferanten (Bildschirmfilter):"
                                 : art == 1 ? "Status der Lieferanten:" : "Verfallene Lieferantenbeurteilungen:";
    struct Z { QString firma; int status; bool lfb; QString datum, ndatum; };
    QList<Z> zeilen;
    auto zeile = [](zdb::Query& q) {
        Z z;
        z.firma = t(q.field("KON_FIRMA"));
        // Tells a missing assessment from an existing one with status 0, as a left join returns
        // NULL for LFB_ID when there is no row.
        z.lfb = !q.field("LFB_ID").isNull();
        z.status = q.field("LFB_STATUS").isNull() ? 0 : int(q.field("LFB_STATUS").toInt());
        z.datum = datum(q.field("LFB_DATUM"));
        z.ndatum = datum(q.field("LFB_NDATUM"));
        return z;
    };
    const QString sel = "SELECT K.KON_FIRMA, B.LFB_ID, B.LFB_STATUS, B.LFB_DATUM, B.LFB_NDATUM FROM KONDATEN K ";
    if (art == 0) {
        const TPrnGrid& sg = PrnLbDlg->SgDat;
        int vorher = 0;
        // The left join keeps companies without an assessment, which the screen filter may
        // contain. The query is built once and only bound anew for each company.
        zdb::Query q(DM1->IB1, sel + "LEFT JOIN LFBDATEN B ON B.LFB_KONID = K.KON_ID WHERE K.KON_ID = ?");
        for (int row = 1; row < sg.RowCount(); ++row) {
            const int k = sg.Cells(0, row).toInt();
            // In the person view a company fills several neighbouring rows. Comparing with the row
            // before is enough to list it once, as long as these rows stay together.
            if (k <= 0 || k == vorher) continue;
            vorher = k;
            q.close();
            q.bind(0, k);
            q.open();
            if (!q.eof()) zeilen << zeile(q);
        }
        q.close();
    } else {
        zdb::Query q(DM1->IB1, sel + "JOIN LFBDATEN B ON B.LFB_KONID = K.KON_ID WHERE " +
                                   (art == 1 ? QString("B.LFB_STATUS > 0") : QString("B.LFB_NDATUM < ?")) +
                                   " ORDER BY K.KON_FIRMA, K.KON_ID");
        if (art == 2) q.bind(0, QDate::currentDate());
        for (q.open(); !q.eof(); q.next()) zeilen << zeile(q);
        q.close();
    }
    PrnBericht b(PrnHochformat, "Lieferantenbeurteilung drucken");
    b.SeitenKopf = [&](int) {
        PrnFirmenTitel();
        PrnText(180, 425, 9, fsBold | fsUnderline, ueberschrift, alLinks);
        PrnLinieH(180, 520, PapierBreite - 60, 1);
        PrnLinieH(180, 610, PapierBreite - 60, 1);
        PrnText(180, 545, 8, fsBold, "Firma", alLinks);
        const struct { int x; const char* o; const char* u; } k[] = {
            {725, "nicht", "beurteilt"}, {950, nullptr, "freigegeben"}, {1175, "bedingt", "freigegeben"},
            {1400, "nicht", "freigegeben"}, {1625, "Beurteilungs-", "datum"}, {1850, "Neue Beur-", "teilung"}};
        // A heading of two words is set on two lines, at 540 and 565. The one without an upper
        // word is placed between them at 550.
        for (const auto& c : k) {
            if (c.o) {
                PrnText(c.x, 540, 7, fsBold, c.o, alMitte);
                PrnText(c.x, 565, 7, fsBold, c.u, alMitte);
            } else PrnText(c.x, 550, 7, fsBold, c.u, alMitte);
        }
        return 650;
    };
    b.Drucken([&](PrnBericht& r) {
        int n = 0;
        for (const Z& z : zeilen) {
            // Breaks before row 51, 101 and so on. Testing at the start of a row means that
            // exactly 50 rows do not open an empty second page.
            if (n > 0 && n % 50 == 0) {
                PrnLinieH(180, r.Y + 25, PapierBreite - 60, 1);
                r.NeueSeite();
            }
            ++n;
            PrnFeldText(180, r.Y, 8, 450, fsNone, z.firma, alLinks);
            // The columns do not stand in the order of the status numbers, so the status picks the
            // position: 3 puts the X at 950 under "freigegeben", 1 at 1400 under "nicht
            // freigegeben".
            const int xs[] = {725, 1400, 1175, 950};   // status 0, 1, 2, 3
            for (int s = 0; s < 4; ++s) {
                // A company without an assessment gets its X under "nicht beurteilt". A status
                // outside 0 to 3 gets no X at all.
                const bool x = z.lfb ? z.status == s : s == 0;
                PrnFeldText(xs[s], r.Y, 8, 100, fsNone, x ? "X" : "", alMitte);
            }
            // A date is drawn whole: the 13 mm field cuts the year off at 8 pt.
            for (const auto& [x, d] : {std::pair{1625, z.datum}, std::pair{1850, z.ndatum}}) {
                if (d.isEmpty()) PrnFeldText(x, r.Y, 8, 130, fsNone, QString(), alMitte);
                else PrnText(x, r.Y, 8, fsNone, d, alMitte);
            }
            r.Y += 40;
        }
        PrnLinieH(180, r.Y + 25, PapierBreite - 60, 1);
    });
}

void KonDetailBeurteilung(int konId)
{
    const KonDaten d = konId > 0 ? lese(konId, 0) : KonDaten{};
    PrnBericht b(PrnHochformat, "Lieferantenbeurteilung drucken");
    b.SeitenKopf = [&](int) {
        // Without a company record the head draws nothing, and the body returns at once as well.
        if (!d.da) return RandOben;
        PrnFirmenTitel();
        PrnText(180, 500, 10, fsBold | fsUnderline, "Lieferantenbeurteilung von " + d.firma, alLinks);
        return 625;
    };
    b.Drucken([&](PrnBericht& r) {
        if (!d.da) return;
        // Holds the assessment by upper-case column name, so that krit can fetch a criterion by
        // the name it is given, after the query has been closed.
        QHash<QString, zdb::Value> lfb;
        bool hatLfb = false;
        {
            zdb::Query q(DM1->IB1, "SELECT * FROM LFBDATEN WHERE LFB_ID = ?");
            q.bind(0, konId);
            q.open();
            if (!q.eof()) {
                hatLfb = true;
                for (int i = 0; i < q.fieldCount(); ++i) lfb.insert(q.fieldName(i).toUpper(), q.field(i));
            }
            q.close();
        }
        r.Y += 50;
        const int mitte = PapierBreite / 2;
        PrnTextGekuerzt(180, r.Y, 10, mitte - 250, fsBold, d.firma, alLinks);
        PrnTextGekuerzt(180, r.Y + 55, 10, mitte - 250, fsNone, d.zusatz, alLinks);
        PrnTextGekuerzt(180, r.Y + 105, 10, mitte - 250, fsNone, d.strasse, alLinks);
        PrnTextGekuerzt(180, r.Y + 155, 10, mitte - 250, fsNone, d.plz + " " + d.ort, alLinks);
        const QString cap[] = {"Kunden-Nr. :", "Tel. direkt :", "Fax. direkt :", "E-Mail :", "Url :"};
        const QString val[] = {d.knr, d.tel, d.fax, d.email, d.url};
        for (int i = 0; i < 5; ++i) {
            PrnText(mitte, r.Y + 40 * i, 8, fsNone, cap[i], alLinks);
            PrnFeldText(mitte + 300, r.Y + 40 * i, 8, PapierBreite - mitte - 180 - (i < 3 ? 500 : 800), fsNone, val[i], alLinks);
        }
        r.Y += 340;
        // Reads a list of possible answers. The code forms the table and column names, so "LFT"
        // selects LFT_ID and LFT_TEXT from LFTDATEN. Names can't be bound, so the code must be a
        // fixed text such as those passed below.
        auto liste = [](const QString& code) {
            QList<QPair<int, QString>> l;
            zdb::Query q(DM1->IB1, QString("SELECT %1_ID, %1_TEXT FROM %1DATEN ORDER BY %1_ID").arg(code));
            for (q.open(); !q.eof(); q.next()) l << qMakePair(int(q.field(0).toInt()), t(q.field(1)));
            q.close();
            return l;
        };
        // The three drawing helpers move r.Y down by vor before they draw and leave it on their
        // own line, so each distance below counts from the line before.
        auto kopf = [&](int vor, const QString& s) {
            r.Y += vor;
            PrnText(180, r.Y, 10, fsUnderline, s, alLinks);
        };
        // Draws a criterion with its chosen answer and, in brackets on the right, the answers to
        // choose from. The "--" stays when there is no assessment, the value is NULL or its id is
        // not in the list. The list is read from the database at each call.
        auto krit = [&](int vor, const QString& capt, const QString& spalte, const QString& code, int weite = 380, int gr = 9) {
            r.Y += vor;
            PrnText(180, r.Y, 9, fsNone, capt, alLinks);
            const auto l = liste(code);
            QString wert = "--";
            const zdb::Value v = lfb.value(spalte);
            if (hatLfb && !v.isNull())
                for (const auto& [id, text] : l)
                    if (id == v.toInt()) wert = text;
            PrnFeldText(700, r.Y, gr, weite, fsNone, wert, alLinks);
            QStringList texte;
            for (const auto& e : l) texte << e.second;
            PrnText(1200, r.Y, 7, fsNone, "[" + texte.join("; ") + "]", alLinks);
        };
        auto feld = [&](int vor, const QString& capt, const QString& wert, int weite = 380) {
            r.Y += vor;
            PrnText(180, r.Y, 9, fsNone, capt, alLinks);
            PrnFeldText(700, r.Y, 9, weite, fsNone, wert, alLinks);
        };
        kopf(0, "Status der Beurteilung :");
        krit(80, "Status", "LFB_STATUS", "LFS");
        // Without an assessment the field is drawn with empty text, so the form keeps its layout
        // and can still be printed for a supplier not yet assessed.
        feld(65, "Datum der Beurteilung :", hatLfb ? datum(lfb.value("LFB_DATUM")) : QString());
        feld(65, "Datum nächste Beurteilung :", hatLfb ? datum(lfb.value("LFB_NDATUM")) : QString());
        kopf(130, "Allgemeine Liefergewohnheiten");
        krit(80, "Termineinhaltung :", "LFB_B11", "LFT");
        krit(65, "Lieferfristen :", "LFB_B12", "LFT");
        krit(65, "Einhaltung Kostenrahmen :", "LFB_B13", "LFK");
        kopf(130, "Qualität");
        krit(70, "Arbeitsausführung :", "LFB_B21", "LFQ");
        krit(65, "Arbeitsorganisation :", "LFB_B22", "LFQ");
        krit(65, "Funktionstüchtigkeit :", "LFB_B23", "LFQ");
        krit(65, "Dokumentation :", "LFB_B24", "LFQ");
        krit(65, "Zertifikat ISO 9001 :", "LFB_B25", "LFI");
        kopf(130, "Umweltgedanke");
        krit(70, "Umweltverträglichkeit :", "LFB_B31", "LFU", 330);
        krit(65, "Zertifikat ISO 14001 :", "LFB_B32", "LFI");
        krit(65, "Energie (Herstellung/Betrieb) :", "LFB_B33", "LFE");
        // Set one size smaller than the other answers, at the same field width.
        krit(65, "Rohstoffe :", "LFB_B34", "LFR", 380, 8);
        kopf(130, "Bemerkungen");
        feld(70, "Bemerkungstext :", hatLfb ? t(lfb.value("LFB_BEMERKUNG")) : QString(), 1210);
    });
}
