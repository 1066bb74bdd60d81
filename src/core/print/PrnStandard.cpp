/*
 * Draws the building blocks of a printed page and runs whole reports from them. PrnSeiteEinrichten
 * turns paper size and printable area into the shared margins, from which letterhead, footer and
 * list grid take their positions. Font and pen colour are state of the canvas: the text routines
 * set the font before they measure, and a pen colour stays until it is changed.
 * PrnBericht::Drucken joins the steps: setup, document start, head, items, document end and, in a
 * preview, a second pass for the footers once the page total is known.
 */
#include "core/print/PrnStandard.h"
#include "core/data/Settings.h"
#include "core/print/LogoImg.h"
#include "core/print/PrintForms.h"
#include "core/print/PrnLbDialog.h"
#include "core/print/PrnPrevDialog.h"
#include "platform/ValueKind.h"
#include "platform/print/PrintPreview.h"
#include "platform/print/PrinterSystem.h"
#include "shared/VarGlobal.h"
#include <QtCore/QDate>
#include <QtGui/QPainter>
#include <QtCore/QLocale>
#include <QtPrintSupport/QPrinter>

namespace {

const QString kFaceBold = "Univers";
const QString kFaceLight = "Univers 45 Light";
const QString kFaceField = "Arial";

// Dereferences the global preview window, which must therefore exist before any routine here is
// called, even for direct printing.
PrintPreview& PP() { return *PrnPrevDlg->PP1; }

// Turns the anchor X into the left edge of the text. For X = 1000 and width 300, alLinks gives
// 1000, alRechts 700 and centring 850.
int placeX(int X, int width, int Align)
{
    if (Align == alLinks) return X;
    if (Align == alRechts) return X - width;
    return X - width / 2;
}

// Removes the last character (a surrogate pair counts as one).
void chopOne(QString& t)
{
    if (t.size() >= 2 && t.back().isLowSurrogate() && t.at(t.size() - 2).isHighSurrogate()) t.chop(2);
    else t.chop(1);
}

// Measures in the font now set on the canvas, so the final font must be set first. The text is cut
// without an ellipsis and comes back empty when not even one character fits.
QString shortened(QString t, int maxWidth)
{
    while (!t.isEmpty() && PP().textWidth(t) > maxWidth) chopOne(t);
    return t;
}

} // namespace

void PrnSeiteEinrichten(PrnAusrichtung orientation, const QString& Titel)
{
    PrintPreview& pp = PP();
    pp.setZoom(50);
    const auto o = orientation == PrnQuerformat ? QPageLayout::Landscape : QPageLayout::Portrait;
    // Printer and preview both get the orientation before paper size and printable area are read,
    // as width and height swap in landscape.
    PrinterSystem::printer().setPageOrientation(o);
    pp.setOrientation(o);
    PapierHoehe = pp.paperHeight();
    PapierBreite = pp.paperWidth();
    pp.setTitle(Titel);
    const QRect a = pp.printableArea();   // right() and bottom() are the edges
    // The left margin is at least 18 mm in portrait and 12 mm in landscape. On the right 10 mm
    // stay free, or more if the printer needs it: on paper 2100 wide a printable edge at 2050
    // gives 2000, one at 1980 gives 1970.
    RandLinks = qMax(a.left(), orientation == PrnQuerformat ? 120 : 180);
    RandRechts = a.right() < PapierBreite - 100 ? a.right() - 10 : PapierBreite - 100;
    RandOben = qMax(a.top(), 100);
    RandUnten = a.bottom();
}

void PrnLogo(int Position)
{
    const QString path = Settings::text(90);
    if (path.isEmpty()) return;
    TLogoImage& im = LogoDlg->Im1;
    im.Clear();
    if (!im.LoadFromFile(path)) return;   // passed over without a message
    const int w = im.Width(), h = im.Height();
    if (w <= 0 || h <= 0) return;
    int lw, lh;
    // Fits the logo into 500 x 250 and keeps its proportions: 400 x 400 pixels become 250 x 250,
    // 1000 x 200 become 500 x 100. The 64-bit product keeps large images from overflowing, and the
    // check above rules out a division by zero.
    if (w <= 2 * h) {
        lh = 250;
        lw = int(qint64(w) * 250 / h);
    } else {
        lw = 500;
        lh = int(qint64(h) * 500 / w);
    }
    int left;
    // Left and right logos stand 15 mm from the paper's edge, the middle one is centred between
    // the margins.
    if (Position == 0) left = 150;
    else if (Position == 1) left = RandLinks + (RandRechts - RandLinks) / 2 - lw / 2;
    else left = PapierBreite - 150 - lw;
    PP().drawImage(QRect(left, RandOben, lw, lh), im.Picture);
}

void PrnStiftGrau() { PP().setPenColor(QColor(0x80, 0x80, 0x80)); }
void PrnStiftSchwarz() { PP().setPenColor(Qt::black); }

void PrnBriefkopf(const QString& Titel, int& Y)
{
    PrnLogo(Settings::toInt(91, 0));
    // The logo is at most 250 high from RandOben, so the upper rule at 320 stays clear of it.
    Y = RandOben + 320;
    PrnStiftGrau();
    PrnLinieH(RandLinks, Y, RandRechts, 2);
    PrnLinieH(RandLinks, Y + 90, RandRechts, 2);
    PrnText(RandLinks, Y + 20, 12, fsBold, Titel, alLinks);
    // Sender line from right to left: town, street, firm; grey separators between the parts.
    int x = RandRechts;
    for (int nr : {12, 11, 10}) {
        const QString t = Settings::text(nr);
        if (t.isEmpty()) continue;
        // x still equals RandRechts until a part has been drawn, so a separator appears only
        // between two parts. If a town 200 wide ends at 2000, x becomes 1800, the separator stands
        // at 1785 and the street ends at 1770.
        if (x != RandRechts) {
            PrnStiftGrau();
            PrnLinieV(x - 15, Y + 20, Y + 70, 1);
            x -= 30;
        }
        int w = 0;
        PrnTextBreite(x, Y + 30, 8, nr == 10, t, alRechts, w);
        x -= w;
    }
    PrnStiftSchwarz();
    // The caller continues 30 below the second rule, which lies at Y + 90.
    Y += 120;
}

void PrnFirmenTitel()
{
    const QString t80 = Settings::text(80), t81 = Settings::text(81), t82 = Settings::text(82);
    const bool quer = PP().orientation() == QPageLayout::Landscape;
    const int y = (!quer && !t80.isEmpty()) || (quer && !t81.isEmpty()) ? RandOben + 35 : RandOben + 70;
    // The three lines keep fixed places 50 apart; an empty one leaves its gap, because PrnText
    // draws nothing for it.
    PrnText(RandLinks, y, 12, fsBold, t80, alLinks);
    PrnText(RandLinks, y + 50, 11, fsNone, t81, alLinks);
    PrnText(RandLinks, y + 100, 11, fsNone, t82, alLinks);
}

void PrnFusszeile(int SeiteNr)
{
    PrintPreview& pp = PP();
    const int y = RandUnten - 50;
    PrnText(RandLinks, y, 7, fsNone, ProgName + " " + VerNr, alLinks);
    // In direct printing the total is not known yet, so only the running number appears, taken
    // from the finished pages and not from SeiteNr.
    const QString seite = pp.directPrint()
        ? QString("Seite %1").arg(pp.finishedPages() + 1)
        : QString("Seite %1/%2").arg(SeiteNr).arg(pp.totalPages());
    PrnText(RandLinks + (RandRechts - RandLinks) / 2, y, 7, fsNone, seite, alMitte);
    PrnText(RandRechts, y, 7, fsNone,
            "Druckdatum:" + ValueKind::dateText(QDate::currentDate(), MFormat), alRechts);
}

void PrnText(int X, int Y, int Size, int Style, const QString& Text, int Align)
{
    PrintPreview& pp = PP();
    // Set even for an empty text, since PrnTextGekuerzt takes over the face left by the call
    // before it.
    pp.setCanvasFont((Style & fsBold) ? kFaceBold : kFaceLight, Size, Style);
    if (Text.isEmpty()) return;
    pp.drawText(placeX(X, pp.textWidth(Text), Align), Y, Text);
}

void PrnTextBreite(int X, int Y, int Size, bool Bold, const QString& Text, int Align, int& Width)
{
    PrintPreview& pp = PP();
    pp.setCanvasFont(Bold ? kFaceBold : kFaceLight, Size, fsNone);
    // Width is also returned for an empty text, so the caller can move on by it without a check.
    Width = pp.textWidth(Text);
    if (!Text.isEmpty()) pp.drawText(placeX(X, Width, Align), Y, Text);
}

void PrnTextGekuerzt(int X, int Y, int Size, int MaxWidth, int Style, const QString& Text, int Align)
{
    PrintPreview& pp = PP();
    MaxWidth = qMax(MaxWidth, 5);
    pp.setCanvasFont(pp.fontFamily(), Size, Style);   // the face of the previous text stays
    const QString t = shortened(Text, MaxWidth);
    if (!t.isEmpty()) pp.drawText(placeX(X, pp.textWidth(t), Align), Y, t);
}

void PrnFeldText(int X, int Y, int Size, int Width, int Style, const QString& Text, int Align)
{
    PrintPreview& pp = PP();
    Width = qMax(Width, 5);
    // The field's left edge follows the same alignment as the text, so dots and text share the
    // anchor X.
    const int L = Align == alLinks ? X : Align == alRechts ? X - Width : X - Width / 2;
    // the dotted leader: exactly Width long under the text
    pp.setCanvasFont(kFaceField, 6, fsNone);
    // The small dots are moved down to sit under larger type: Size 10 at Y = 500 puts them at 512,
    // and the clip rectangle runs from 520 to 537.
    const int dotsY = Y + 3 * (Size - 6);
    pp.drawTextClipped(L, dotsY, QString(254, QChar('.')), QRect(L, Y + 20, Width, dotsY + 25 - (Y + 20)));
    pp.setCanvasFont(kFaceField, Size, Style);
    const QString t = shortened(Text, Width);
    if (!t.isEmpty()) pp.drawText(placeX(X, pp.textWidth(t), Align), Y, t);
}

void PrnLinieH(int X1, int Y, int X2, int Dicke)
{
    // Thickness comes from parallel lines one unit apart, growing downwards here and to the right
    // in PrnLinieV; a Dicke of 0 draws nothing.
    for (int i = 0; i < Dicke; ++i) PP().drawLine(X1, Y + i, X2, Y + i);
}

void PrnLinieV(int X, int Y1, int Y2, int Dicke)
{
    for (int i = 0; i < Dicke; ++i) PP().drawLine(X + i, Y1, X + i, Y2);
}

void PrnRechteck(int X1, int Y1, int X2, int Y2, const QColor& Fuellung, const QColor& Rand)
{
    QPainter* p = PP().canvas();
    if (!p) return;
    // Saving the painter keeps the pen colour the caller had chosen.
    p->save();
    p->setPen(Rand);
    p->setBrush(Fuellung);
    p->drawRect(QRect(QPoint(X1, Y1), QPoint(X2, Y2)));
    p->restore();
}

QColor PrnKopfFarbe() { return QColor(0xFD, 0xEF, 0xD5); }

int PrnListenRaster(int Y, int Kopf, int Zeile, int Grenze, std::initializer_list<int> Spalten)
{
    PrnStiftGrau();
    PrnLinieH(RandLinks, Y, RandRechts, 1);
    int unten = Y + Kopf;
    // Zeile must be positive, as it is the step of the loop. With Y = 500, Kopf = 60, Zeile = 50
    // and Grenze = 700 the rules fall at 610 and 660, and 660 is returned; with no room for a row
    // it is the head's lower edge, 560.
    for (int l = Y + Kopf + Zeile; l < Grenze; l += Zeile) {
        PrnLinieH(RandLinks, l, RandRechts, 1);
        unten = l;
    }
    // The fill covers the rule drawn at Y, so the head's rules are drawn after it, and the column
    // rules last so that they run through the head.
    PP().fillRect(QRect(QPoint(RandLinks, Y), QPoint(RandRechts + 2, Y + Kopf)), PrnKopfFarbe());
    PrnLinieH(RandLinks, Y, RandRechts + 2, 1);
    PrnLinieH(RandLinks, Y + Kopf, RandRechts + 2, 1);
    for (int x : Spalten) PrnLinieV(x, Y, unten, 1);
    return unten;
}

void PrnMemoText(int X, int& Y, int Width, int Zeilenabstand, int Size, bool AlsFeld, int Align)
{
    TPrnMemo& memo = PrnLbDlg->Memo1;
    // The memo is shared, so its width and size are lent for the wrapping and put back at the end.
    // A print width of 1700 is 170 mm, less 25 mm leaves 145 mm, which makes 548 pixels.
    const int oldWidth = memo.Width, oldSize = memo.FontSize;
    // print width less 25 mm, at 96 pixels per inch
    memo.Width = int((Width / 10.0 - 25.0) / 25.4 * 96.0);
    memo.FontSize = Size;
    const QStringList lines = memo.WrappedLines();
    for (int i = 0; i < lines.size(); ++i) {
        if (i > 0) Y += Zeilenabstand;
        if (AlsFeld) PrnFeldText(X, Y, Size, Width, fsNone, lines[i], Align);
        else PrnText(X, Y, Size, fsNone, lines[i], Align);
    }
    memo.Width = oldWidth;
    memo.FontSize = oldSize;
}

// ---------------------------------------------------------------- report skeleton

void PrnBericht::Kopf()
{
    PrintPreview& pp = PP();
    DruckSeiteNr = Seite;
    // A directly printed page cannot be reopened later, so its footer is drawn while the page is
    // current.
    if (pp.directPrint() && MitFusszeile) PrnFusszeile(Seite);
    Y = SeitenKopf ? SeitenKopf(Seite) : RandOben;
}

void PrnBericht::NeueSeite()
{
    PP().newPage();
    ++Seite;
    Kopf();
}

void PrnBericht::Platz(int reserve)
{
    // An exact fit stays on the page. The footer begins 50 above RandUnten, so the reserve should
    // cover that strip as well as the item.
    if (RandUnten < Y + reserve) NeueSeite();
}

void PrnBericht::Drucken(const std::function<void(PrnBericht&)>& positionen)
{
    PrintPreview& pp = PP();
    PrnSeiteEinrichten(Ausrichtung, Titel);
    pp.beginDoc();
    try {
        // Starting again at 1 lets the same object run more than once.
        Seite = 1;
        Kopf();
        if (positionen) positionen(*this);
    } catch (...) {
        pp.abortDoc();
        throw;
    }
    pp.endDoc();
    DruckSeitenAnz = pp.directPrint() ? pp.finishedPages() : pp.totalPages();
    if (!pp.directPrint() && MitFusszeile) {
        // Only now is the total final, so each page is opened again for its "Seite n/total"; a
        // page that cannot be opened is passed over.
        for (int p = 1; p <= pp.totalPages(); ++p) {
            if (pp.beginEdit(p)) {
                PrnFusszeile(p);
                pp.endEdit();
            }
        }
    }
}
