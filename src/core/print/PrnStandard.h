#pragma once
// The drawing routines on which every print of the program is built, and the report skeleton.
//
// Units: every position, length and width is a whole number in 0.1 mm from the paper's top-left
// corner; a text is placed by the top-left corner of its cell; font sizes are in points.
// The routines draw on PrnPrevDlg->PP1 between its beginning and end of document (or inside a
// page edit); PrnSeiteEinrichten comes first and sets the page globals of VarGlobal
// (PapierHoehe, PapierBreite, RandLinks, RandRechts, RandOben, RandUnten).
//
// A report is drawn through PrnBericht, which does page setup, page breaks, the page heads and
// the footers:
//
//     PrnBericht b(PrnHochformat, "Benutzergruppen");
//     b.SeitenKopf = [&](int seite) { int y; PrnBriefkopf("Benutzergruppen", y); return y + 40; };
//     b.Drucken([&](PrnBericht& r) {
//         for (const Row& row : rows) {
//             r.Platz(250);                        // new page (with head) when needed
//             PrnText(RandLinks, r.Y, 9, fsNone, row.name, alLinks);
//             r.Y += 45;
//         }
//     });
#include <QtCore/QString>
#include <functional>
#include <initializer_list>

class QColor;

enum PrnAusrichtung { PrnHochformat = 0, PrnQuerformat = 1 };

// Font styles, combined with |.
enum PrnStil : int { fsNone = 0, fsBold = 1, fsItalic = 2, fsUnderline = 4, fsStrikeOut = 8 };
inline PrnStil operator|(PrnStil a, PrnStil b) { return PrnStil(int(a) | int(b)); }

// Alignment of a text to its X: 0 starts at X, 1 ends at X, any other value centres on X.
enum PrnAlign : int { alLinks = 0, alRechts = 1, alMitte = 2 };

// The grey of rules and separators (hexadecimal 808080).
constexpr unsigned PrnGrau = 0x808080;

void PrnSeiteEinrichten(PrnAusrichtung orientation, const QString& Titel);
void PrnLogo(int Position);
void PrnBriefkopf(const QString& Titel, int& Y);
void PrnFirmenTitel();
void PrnFusszeile(int SeiteNr);
void PrnText(int X, int Y, int Size, int Style, const QString& Text, int Align);
void PrnTextBreite(int X, int Y, int Size, bool Bold, const QString& Text, int Align, int& Width);
void PrnTextGekuerzt(int X, int Y, int Size, int MaxWidth, int Style, const QString& Text, int Align);
void PrnFeldText(int X, int Y, int Size, int Width, int Style, const QString& Text, int Align);
void PrnLinieH(int X1, int Y, int X2, int Dicke);
void PrnLinieV(int X, int Y1, int Y2, int Dicke);
// Draws the text of PrnLbDlg->Memo1 word-wrapped to Width; Y returns the y of the last line drawn.
void PrnMemoText(int X, int& Y, int Width, int Zeilenabstand, int Size, bool AlsFeld, int Align);
// Pen colour of the canvas for rules: PrnStiftGrau() before grey rules, PrnStiftSchwarz() after.
void PrnStiftGrau();
void PrnStiftSchwarz();
// A rectangle from (X1, Y1) to (X2, Y2) filled with Fuellung inside a one-unit frame of Rand.
void PrnRechteck(int X1, int Y1, int X2, int Y2, const QColor& Fuellung, const QColor& Rand);
// The head colour of list tables (hexadecimal D5EFFD as the system writes it: blue first).
QColor PrnKopfFarbe();
// The ruled table of a list print, drawn with the grey pen (left on): the head band of height
// Kopf from Y in the head colour between two rules, then a rule every Zeile below it while above
// Grenze, and the column rules at Spalten from Y down to the last rule. Returns that rule's y.
int PrnListenRaster(int Y, int Kopf, int Zeile, int Grenze, std::initializer_list<int> Spalten);

// The report skeleton.
class PrnBericht {
public:
    PrnBericht(PrnAusrichtung orientation, const QString& titel) : Ausrichtung(orientation), Titel(titel) {}

    PrnAusrichtung Ausrichtung;
    QString Titel;               // the job's name in the printer queue
    // Draws the page head of page `seite` and returns the y of the first item line.
    // (In direct printing the skeleton adds the footer to each page itself.)
    std::function<int(int seite)> SeitenKopf;
    // Reports that carry no page footer (payslips) turn it off.
    bool MitFusszeile = true;

    // Runs the whole report: page setup, begin of document, first page head, the items
    // (drawn by `positionen`), end of document and, in a preview, "Seite n/total" on every page.
    // When `positionen` throws, the document is dropped and the exception passed on.
    void Drucken(const std::function<void(PrnBericht&)>& positionen);

    // Before an item: begins a new page (with its head) when RandUnten < Y + reserve.
    void Platz(int reserve);
    void NeueSeite();

    int Y = 0;                   // the running y of the next item
    int Seite = 0;               // the page being drawn

private:
    void Kopf();
};
