/*
 * Draws an invoice, and on request its internal copy, onto a print preview surface in tenths of a
 * millimetre. ZeichneRechnung marks a drawing as running and hands over to a Zeichner, which makes
 * one pass for the invoice and a second for the copy. Each page starts with the template head,
 * which supplies font and margins; column positions, the break limit and the first text line are
 * derived from these. Positions then move Y down the page and add to the net sum, which appears as
 * subtotal at a break and as total at the end. The DruckeRechnung functions set up the page and
 * draw on the shared preview dialog.
 */
#include "accounting/layout/RecDrucken.h"
#include "accounting/layout/InvoiceTemplate.h"
#include "accounting/layout/RecDruckStore.h"
#include "core/data/DM1.h"
#include "core/print/PrintForms.h"
#include "core/print/PrnLbDialog.h"
#include "core/print/PrnPrevDialog.h"
#include "core/print/PrnStandard.h"
#include "platform/ValueKind.h"
#include "platform/print/PrintPreview.h"
#include "shared/VarGlobal.h"

namespace {

// Read through RecZeichnungLaeuft(), so that a caller can postpone its own drawing.
bool s_laeuft = false;

// Clears the flag in the destructor, so a drawing that ends with an exception does not leave it
// set. It is a plain flag and not a counter: a nested drawing would clear it while the outer one
// still runs.
struct Sperre {
    Sperre() { s_laeuft = true; }
    ~Sperre() { s_laeuft = false; }
};

constexpr int kPH = 2960;   // page height and width of the layout, 0.1 mm
constexpr int kPW = 2090;
constexpr int kZeile = 50;  // line distance of the position texts

QString geld(const Decimal& d) { return ValueKind::currencyText(d, 2, MFormat); }
QString zahl(const Decimal& d, int stellen) { return ValueKind::amountText(d, stellen, MFormat); }

// Left edge and width of a table column; a width of 0 means the column is not shown.
struct Spalte {
    int X = 0;
    int W = 0;
};

// One drawing: the layout state lives from one template pass to the next.
class Zeichner {
public:
    Zeichner(PrintPreview& pp, const RecDaten& d, const InvoiceTemplate& v, const RecDruckOptionen& o)
        : pp(pp), d(d), k(d.Kopf), v(v), o(o)
    {
    }

    // An exception from a pass discards the begun document and goes on to the caller. The page
    // count in the result includes the pages of the copy.
    RecZeichnung Zeichne()
    {
        pp.beginDoc();
        try {
            Lauf(false);
            if (o.Kopie) {
                pp.newPage();
                Lauf(true);
            }
        } catch (...) {
            pp.abortDoc();
            throw;
        }
        pp.endDoc();
        erg.Fehler = v.errors;
        erg.Seiten = pp.directPrint() ? pp.finishedPages() : pp.totalPages();
        return erg;
    }

private:
    // Step 7 of a drawing: template, positions, totals and closing elements of the invoice or
    // of its internal copy.
    void Lauf(bool kopie)
    {
        // The copy starts again with a sum of zero and page number 1; without this it would
        // continue the totals of the invoice.
        kopieLauf = kopie;
        netto = Decimal(0, 2);
        seite = 1;
        // The document is already open here, so returning leaves one empty page and Zeichne still
        // closes it properly.
        if (k.Vorlage.trimmed().isEmpty() || d.Positionen.empty()) return;
        KopfPass();
        for (const RecPosition& p : d.Positionen) {
            Position(p);
            // Zeilen has already moved Y below the last text line; this adds one blank line
            // between positions.
            Y += kZeile;
        }
        Summen();
        Vorlage(false);
        // Without the table frame the grand total gets a double underline, 0.4 mm apart.
        if (!k.AnzRahmen) {
            LinieH(total.X, B - 4, total.X + total.W, 1);
            LinieH(total.X, B, total.X + total.W, 1);
        }
    }

    // ---- primitives

    void Text(int X, int y, int size, int style, const QString& t, int align)
    {
        pp.setCanvasFont(schrift, size, style);
        if (t.isEmpty()) return;
        const int w = pp.textWidth(t);
        pp.drawText(align == 0 ? X : align == 1 ? X - w : X - w / 2, y, t);
    }
    void LinieH(int x1, int y, int x2, int dicke)
    {
        for (int i = 0; i < dicke; ++i) pp.drawLine(x1, y + i, x2, y + i);
    }
    void LinieV(int x, int y1, int y2, int dicke)
    {
        for (int i = 0; i < dicke; ++i) pp.drawLine(x + i, y1, x + i, y2);
    }

    // ---- the template

    QString Titel() const
    {
        QString t = k.RecBezeichnung;
        if (o.Mahnstufe >= 1 && o.Mahnstufe <= 3) t = QString::number(o.Mahnstufe) + ". Mahnung zu " + t;
        if (kopieLauf) t += " (KOPIE)";
        return t;
    }

    // The value of one field for the page being drawn.
    QString VorlageFeldWert(const QString& name) const
    {
        if (name == "*Rechnung Titel") return Titel();
        if (name == "*Rechnung Datum")
            return RecDruckStore::Datum(o.Mahnstufe >= 1 && o.Mahnstufe <= 3 ? k.MDatum[o.Mahnstufe - 1] : k.IDatum);
        if (name == "*Projekt Zahlungsziel") return o.Mahnstufe >= 1 ? QStringLiteral("10") : k.Zahlungsziel;
        if (name == "*Seite") return QString::number(seite);
        const auto it = k.Felder.constFind(name);
        if (it != k.Felder.constEnd()) return *it;
        return InvoiceTemplate::fieldNames().contains(name) ? QString() : ">" + name + "<";
    }

    void Elemente(const std::vector<TemplateElement>& elemente)
    {
        for (const TemplateElement& e : elemente) {
            QString t;
            if (e.kind == TemplateElement::Field) {
                t = VorlageFeldWert(e.field);
            } else if (e.kind == TemplateElement::FieldInText) {
                // The value replaces the first "%": "Seite %" on page 3 gives "Seite 3". A pattern
                // without "%" follows the value, so " Tage" with 30 gives "30 Tage".
                const int p = int(e.pattern.indexOf('%'));
                t = p < 0 ? VorlageFeldWert(e.field) + e.pattern
                          : e.pattern.left(p) + VorlageFeldWert(e.field) + e.pattern.mid(p + 1);
            } else {
                t = e.field;
            }
            pp.setTextColor(e.color);
            Text(e.x, e.y, e.size, e.style, t, e.align);
        }
        // The table texts set no colour of their own and would otherwise take that of the last
        // element.
        pp.setTextColor(Qt::black);
    }

    // Kind 1 (head = true): elements, pictures and page parameters; kind 0: closing elements.
    void Vorlage(bool head)
    {
        // Font and margins are taken over before the elements are drawn, because Text uses schrift
        // and KopfPass computes the page from the rest.
        if (head) {
            const TemplatePageParams& p = v.params;
            schrift = p.font;
            posSize = p.posSize;
            T = p.top;
            Bm = p.bottomMargin;
            L = p.left;
            Rm = p.rightMargin;
            Elemente(v.head);
            for (const TemplatePicture& b : v.pictures) {
                // Painted into its box keeping its proportions, centred.
                QSize s = b.image.size();
                // A 200 x 100 picture in a 100 x 100 box becomes 100 x 50 and is moved down by 25.
                // A box without area draws nothing.
                s.scale(b.box.size(), Qt::KeepAspectRatio);
                const QRect r(b.box.x() + (b.box.width() - s.width()) / 2, b.box.y() + (b.box.height() - s.height()) / 2,
                              s.width(), s.height());
                if (!r.isEmpty()) pp.drawImage(r, b.image);
            }
        } else {
            Elemente(v.closing);
        }
    }

    // Columns are laid out from the right edge inwards and the description takes what is left.
    // With L 200, R 1990, a "Pos." column and no frame, the total starts at 1730, the price at
    // 1470, the quantity at 1230, and the description runs from 320 with width 910.
    void Spalten()
    {
        N = k.AnzPos ? 5 : 4;
        Pad = k.AnzRahmen ? 20 : 0;
        const int wBetrag = N == 5 && !k.AnzRahmen ? 260 : 300;
        total = {R - wBetrag, wBetrag};
        preis = {total.X - wBetrag, wBetrag};
        menge = {preis.X - 240, 240};
        pos = {L, N == 5 ? 120 : 0};
        bez = {L + pos.W, menge.X - (L + pos.W)};
        erg.Spalten = N;
        erg.Links = L;
        erg.PosBreite = pos.W;
    }

    // Runs for every page. Vorlage(true) has to come first since it sets T, Bm, L and Rm, from
    // which the edges and columns follow; at the end Y is on the first position line.
    void KopfPass()
    {
        Vorlage(true);
        PH = kPH;
        PW = kPW;
        B = PH - Bm;
        R = PW - Rm;
        // A line may start at B - 400 at the latest and is 50 high, so it ends above the foot
        // block, whose top rule is at B - 320.
        BreakY = PH - Bm - 400;
        Spalten();
        if (k.AnzRahmen) {
            const int hy = T + 50;
            const QString w = MFormat.currencySymbol();
            auto mitte = [](const Spalte& s) { return s.X + s.W / 2; };
            if (N == 5) Text(mitte(pos), hy, 10, 0, "Pos.", 2);
            Text(bez.X + Pad, hy, 10, 0, "Bezeichnung", 0);
            if (k.Typ == 1) {
                Text(mitte(menge), hy, 10, 0, "Fertigstellung", 2);
                Text(mitte(preis), hy, 10, 0, "100% in " + w, 2);
            } else {
                Text(mitte(menge), hy, 10, 0, "Menge", 2);
                Text(mitte(preis), hy, 10, 0, w + "/Einheit", 2);
            }
            Text(mitte(total), hy, 10, 0, "Total " + w, 2);
            LinieH(L, T + 120, R, 2);
            for (const Spalte* s : {&pos, &bez, &menge, &preis, &total})
                if (s->W > 0 || s == &bez) LinieV(s->X, T + 40, B - 320, 1);
            LinieV(R, T + 40, B - 320, 1);
            LinieH(L, B - 320, R, 1);
            LinieH(L, B - 250, R, 1);
            LinieH(menge.X, B, R, 2);
            LinieV(R, B - 250, B, 1);
            Y = T + 150;
        } else {
            LinieH(total.X, B - 250, total.X + total.W, 1);
            Y = T + 10;
        }
    }

    // The subtotal stands at the height where Summen puts the net total on the last page. The page
    // number is raised before KopfPass because the template head may print it.
    void Umbruch()
    {
        Text(menge.X, B - 220, posSize, 0, "Zwischentotal:", 0);
        Text(total.X + total.W - Pad, B - 220, posSize, 0, geld(netto), 1);
        pp.newPage();
        ++seite;
        KopfPass();
    }

    // The text lines of a position from Y on, 50 apart, with a page break before a line that
    // would start below BreakY.
    template <class F>
    void Zeilen(const QStringList& zeilen, F zeichne)
    {
        for (int i = 0; i < zeilen.size(); ++i) {
            zeichne(zeilen[i]);
            Y += kZeile;
            // Breaks only if another line follows. A position that ends exactly at the limit
            // leaves the break to the next Position, so no page is started just for the totals.
            if (Y > BreakY && i + 1 < zeilen.size()) Umbruch();
        }
    }

    void Position(const RecPosition& p)
    {
        // The break comes before the place is recorded, so page and Y are those of the first line
        // as drawn. The copy records nothing, and marks therefore refer to the invoice.
        if (Y > BreakY) Umbruch();
        if (!kopieLauf) erg.Orte.push_back({p.RecId, seite, Y});
        TPrnMemo memo;
        memo.FontName = schrift;
        memo.FontSize = posSize;
        // Converts 0.1 mm to pixels at 96 per inch, after taking off 3 mm: a width of 910 gives
        // 880 / 254 * 96, cut to 332.
        memo.Width = int((bez.W - 30) / 254.0 * 96.0);
        memo.SetText(p.Text);
        const QStringList zeilen = memo.WrappedLines();
        const int X0 = bez.X + Pad;
        if (p.PosTyp == 1) {
            // The widest bold part before a "|" sets a common start for the texts after it; lines
            // without a bar are indented to the same place. The bold font must be set first, or
            // the widths would be measured with another one.
            int M = 0;
            pp.setCanvasFont(schrift, posSize, PrintPreview::Bold);
            for (const QString& z : zeilen)
                if (z.contains('|')) M = qMax(M, pp.textWidth(z.left(int(z.indexOf('|')))));
            Zeilen(zeilen, [&](const QString& z) {
                const int bar = int(z.indexOf('|'));
                if (bar < 0) {
                    Text(X0 + M + 20, Y, posSize, 0, z, 0);
                } else {
                    Text(X0, Y, posSize, PrintPreview::Bold, z.left(bar), 0);
                    Text(X0 + M + 20, Y, posSize, 0, z.mid(bar + 1), 0);
                }
            });
            // Titles leave here, so an amount stored with one does not enter the net sum.
            return;
        }
        // A zero amount prints only the text. A deduction shows "ANZ" in place of its number, an
        // italic amount, and neither quantity nor price.
        if (!p.Betrag.isZero()) {
            if (N == 5) Text(pos.X + pos.W / 2, Y, posSize, 0, p.PosTyp == 5 ? QStringLiteral("ANZ") : p.Pos, 2);
            if (p.PosTyp != 5) {
                Menge(p);
                Preis(p);
            }
            Text(total.X + total.W - Pad, Y, posSize, p.PosTyp == 5 ? PrintPreview::Italic : 0, geld(p.Betrag), 1);
        }
        // Added before the text lines, since a break among them prints the subtotal and the amount
        // already stands on the page being closed. The stored sign is kept.
        netto += p.Betrag;
        Zeilen(zeilen, [&](const QString& z) { Text(X0, Y, posSize, 0, z, 0); });
    }

    // Number and unit meet at a fixed point of the column: the number ends there and the unit
    // starts just behind it, closer for "%". In an invoice by progress a number with a unit has no
    // decimals and, without the frame, is followed by "von" to read on to the price.
    void Menge(const RecPosition& p)
    {
        const int X = menge.X, W = menge.W;
        const int einheitAbstand = p.Einheit == "%" ? 1 : 10;
        if (p.Einheit.isEmpty()) {
            Text(X + 3 * W / 4, Y, posSize, 0, zahl(p.Anzahl, 2), 1);
        } else if (k.Typ != 1) {
            Text(X + 7 * W / 12, Y, posSize, 0, zahl(p.Anzahl, 2), 1);
            Text(X + 7 * W / 12 + einheitAbstand, Y, posSize, 0, p.Einheit, 0);
        } else {
            if (!k.AnzRahmen) Text(preis.X - 10, Y, posSize, 0, "von", 1);
            Text(X + 6 * W / 12, Y, posSize, 0, zahl(p.Anzahl, 0), 1);
            Text(X + 6 * W / 12 + einheitAbstand, Y, posSize, 0, p.Einheit, 0);
        }
    }

    // With the frame the price stands alone. Without it, the price ends 4 mm before the column
    // edge so that "/" and the unit fit behind; that suffix is left out for progress invoices and
    // incidental costs.
    void Preis(const RecPosition& p)
    {
        if (k.AnzRahmen) {
            Text(preis.X + preis.W - Pad, Y, posSize, 0, geld(p.EPreis), 1);
            return;
        }
        const int x = preis.X + preis.W - 40;
        Text(x, Y, posSize, 0, geld(p.EPreis), 1);
        if (!p.Einheit.isEmpty() && k.Typ != 1 && p.PosTyp != 4) Text(x, Y, posSize, 0, "/" + p.Einheit, 0);
    }

    void Summen()
    {
        const int lx = menge.X, rx = total.X + total.W - Pad;
        // The VAT is rounded first and then added, so the three printed amounts add up exactly.
        const Decimal mwst = RecMwSt(netto, k.MwStSatz);
        Text(lx, B - 220, posSize, 0, "Total netto exkl. MwSt.", 0);
        Text(rx, B - 220, posSize, 0, geld(netto), 1);
        Text(lx, B - 150, posSize, 0, "MwSt. " + zahl(k.MwStSatz, 2) + " %", 0);
        Text(rx, B - 150, posSize, 0, geld(mwst), 1);
        Text(lx, B - 80, posSize, PrintPreview::Bold, "Total inkl. MwSt.", 0);
        Text(rx, B - 80, posSize, PrintPreview::Bold, geld(netto + mwst), 1);
    }

    PrintPreview& pp;
    const RecDaten& d;
    const RecKopf& k;
    const InvoiceTemplate& v;
    RecDruckOptionen o;
    RecZeichnung erg;

    QString schrift = "Arial";
    int posSize = 10;
    int T = 0, Bm = 0, L = 0, Rm = 0;
    int PH = kPH, PW = kPW, B = 0, R = 0, BreakY = 0, N = 4, Pad = 0;
    Spalte pos, bez, menge, preis, total;
    int Y = 0;
    Decimal netto{0, 2};
    int seite = 1;
    bool kopieLauf = false;
};

} // namespace

bool RecZeichnungLaeuft() { return s_laeuft; }

Decimal RecMwSt(const Decimal& netto, const Decimal& satz)
{
    // VAT * 10 = netto * satz / 10: the product's units at scale a + b, divided by 10^(a+b+1),
    // to the nearest whole number, halves to the even one.
    using Wide = __int128;
    // 25.00 at 9.00 gives 2500 * 900 = 2250000 and a divisor of 100000: quotient 22 and exactly
    // half left, so the even 22 stays and the VAT is 2.20. 23.50 at 10.00 gives 23 and a half,
    // which goes to 24, or 2.40. The 128-bit product keeps large sums from overflowing.
    const Wide produkt = Wide(netto.units()) * satz.units();
    Wide teiler = 10;
    for (int i = 0; i < netto.scale() + satz.scale(); ++i) teiler *= 10;
    Wide q = produkt / teiler;
    const Wide r = produkt % teiler;
    const Wide doppelt = 2 * (r < 0 ? -r : r);
    // Integer division cuts towards zero, so a negative product has to be rounded by stepping
    // down, not up.
    if (doppelt > teiler || (doppelt == teiler && q % 2 != 0)) q += produkt < 0 ? -1 : 1;
    return Decimal(qint64(q * 10), 2);
}

RecZeichnung ZeichneRechnung(PrintPreview& surface, const RecDaten& daten, const InvoiceTemplate& vorlage,
                             const RecDruckOptionen& optionen)
{
    // Has to live until Zeichne has returned, so it is a named variable and not a temporary.
    Sperre sperre;
    return Zeichner(surface, daten, vorlage, optionen).Zeichne();
}

RecZeichnung DruckeRechnung(const RecDaten& daten, const InvoiceTemplate& vorlage, bool Kopie, int Mahnstufe)
{
    // The page setup comes before the drawing, which begins its document on the same preview.
    PrnSeiteEinrichten(PrnHochformat, "Rechnung drucken");
    RecDruckOptionen o;
    o.Kopie = Kopie;
    o.Mahnstufe = Mahnstufe;
    return ZeichneRechnung(*PrnPrevDlg->PP1, daten, vorlage, o);
}

RecZeichnung DruckeRechnung(int ZapId, bool Kopie, int Mahnstufe)
{
    const RecDaten d = RecDruckStore(DM1->IB1).Laden(ZapId);
    return DruckeRechnung(d, InvoiceTemplate::load(d.Kopf.Vorlage), Kopie, Mahnstufe);
}
