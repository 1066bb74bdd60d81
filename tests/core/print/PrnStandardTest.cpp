// The standard print routines, checked through the recorded pages.
#include "PrintFixture.h"
#include "core/print/PrnLbDialog.h"
#include "core/print/PrnStandard.h"
#include <QtGui/QImage>
#include <QtPdf/QPdfDocument>
#include <QtPdf/QPdfSelection>

namespace {

// A report of `items` lines of 100 units under a letterhead.
void listReport(int items)
{
    PrnBericht b(PrnHochformat, "Testliste");
    b.SeitenKopf = [](int) {
        // PrnBriefkopf writes the end of the letterhead, RandOben + 440, into y; the list starts
        // 40 below it.
        int y = 0;
        PrnBriefkopf("Testliste", y);
        return y + 40;
    };
    b.Drucken([&](PrnBericht& r) {
        for (int i = 1; i <= items; ++i) {
            // Asks for 250 units of room before the line is drawn. It has to come first, because a
            // page break moves r.Y to the top of the next page.
            r.Platz(250);
            PrnText(RandLinks, r.Y, 9, fsNone, QString("Zeile %1").arg(i), alLinks);
            r.Y += 100;
        }
    });
}

// Gives the smallest number of lines that fills the wanted number of pages: all pages but the last
// full, and one line on the last. It reads the global margins, so a report or a page setup must
// have run before.
int pagesFor(int wanted)
{
    // lines per page: from RandOben + 440 + 40 while RandUnten >= y + 250
    const int first = RandOben + 480;
    // The division counts the steps of 100 below the first line, and + 1 adds that line itself.
    // With RandOben 100 and RandUnten 2900 it is 2070 / 100 = 20, so 21 lines a page, and five
    // pages need 4 * 21 + 1 = 85 lines.
    const int perPage = (RandUnten - 250 - first) / 100 + 1;
    return (wanted - 1) * perPage + 1;
}

} // namespace

// Pairs a printable area with the margins that the page setup must derive from it.
struct MarginCase {
    PrnAusrichtung o;
    QRect area;     // printable area: left/top/right/bottom edges
    int links, rechts, oben, unten;
};

TEST_F(PrintTest, PageSetupMargins)
{
    // The areas are built from two corner points, so right() and bottom() return just these
    // numbers. In the first row the area is wide enough and the fixed margins 180 and 2000 hold.
    // In the second it is narrower: the left margin moves out to 200, and the right one stays 10
    // inside the edge, 1990 - 10 = 1980.
    const MarginCase cases[] = {
        {PrnHochformat, QRect(QPoint(50, 40), QPoint(2050, 2900)), 180, 2000, 100, 2900},
        {PrnHochformat, QRect(QPoint(200, 120), QPoint(1990, 2900)), 200, 1980, 120, 2900},
        {PrnQuerformat, QRect(QPoint(50, 40), QPoint(2900, 2050)), 120, 2870, 100, 2050},
        {PrnQuerformat, QRect(QPoint(150, 40), QPoint(2700, 2050)), 150, 2690, 100, 2050},
    };
    for (const MarginCase& c : cases) {
        SCOPED_TRACE(QString("left %1 right %2").arg(c.area.left()).arg(c.area.right()).toStdString());
        // Must be set before the page setup, which reads the area to compute the margins.
        pp().setPrintableAreaOverride(c.area);
        PrnSeiteEinrichten(c.o, "Job");
        EXPECT_EQ(RandLinks, c.links);
        EXPECT_EQ(RandRechts, c.rechts);
        EXPECT_EQ(RandOben, c.oben);
        EXPECT_EQ(RandUnten, c.unten);
        // One unit is a tenth of a millimetre, so A4 measures 2100 by 2970, with the sides
        // exchanged in landscape.
        EXPECT_EQ(PapierBreite, c.o == PrnHochformat ? 2100 : 2970);
        EXPECT_EQ(PapierHoehe, c.o == PrnHochformat ? 2970 : 2100);
        EXPECT_EQ(pp().zoom(), 50);
        EXPECT_EQ(pp().title(), "Job");
    }
}

struct LogoCase {
    QSize pixels;
    QString position;   // setting 91; "<none>" for a missing row
    QRect expected;
};

TEST_F(PrintTest, LogoSizeAndPlace)
{
    // portrait, RandLinks 180, RandRechts 2000, RandOben 100, paper 2100 wide
    const LogoCase cases[] = {
        {{1000, 300}, "0", QRect(150, 100, 500, 150)},
        {{400, 300}, "0", QRect(150, 100, 333, 250)},
        {{400, 200}, "<none>", QRect(150, 100, 500, 250)},   // ratio exactly 2: 250 high
        {{400, 300}, "", QRect(150, 100, 333, 250)},
        {{400, 300}, "1", QRect(1090 - 166, 100, 333, 250)},
        {{400, 300}, "2", QRect(2100 - 150 - 333, 100, 333, 250)},
        {{400, 300}, "5", QRect(2100 - 150 - 333, 100, 333, 250)},
    };
    for (const LogoCase& c : cases) {
        SCOPED_TRACE(QString("%1x%2 pos '%3'").arg(c.pixels.width()).arg(c.pixels.height()).arg(c.position).toStdString());
        QImage img(c.pixels, QImage::Format_RGB32);
        img.fill(Qt::red);
        // Each case writes over the same file, so the picture has to be read anew each time; a
        // kept copy would give the size of the case before.
        const QString file = path("logo.png");
        ASSERT_TRUE(img.save(file));
        settings.set(90, file);
        // A missing row and an empty value are two different states of the settings, and both must
        // lead to the left position.
        if (c.position == "<none>") settings.remove(91); else settings.set(91, c.position);
        PrnSeiteEinrichten(PrnHochformat, "Logo");
        pp().beginDoc();
        int y = 0;
        PrnBriefkopf("Logo", y);
        EXPECT_EQ(y, RandOben + 440);
        pp().endDoc();
        ASSERT_EQ(pp().imageLog().size(), 1);
        EXPECT_EQ(pp().imageLog()[0].rect, c.expected);
    }
}

TEST_F(PrintTest, LogoMissingOrUnreadableDrawsNothing)
{
    PrnSeiteEinrichten(PrnHochformat, "Logo");
    // An empty setting and a path without a file both leave the page without a logo, and neither
    // brings up a message.
    for (const QString& v : {QString(), path("fehlt.png")}) {
        settings.set(90, v);
        pp().beginDoc();
        PrnLogo(0);
        pp().endDoc();
        EXPECT_TRUE(pp().imageLog().isEmpty());
        EXPECT_TRUE(MsgBox::shown().isEmpty());
    }
}

TEST_F(PrintTest, SenderLineParts)
{
    struct Case { QStringList parts; int separators; };   // settings 10, 11, 12
    // Empty parts take no room, and separators stand between the parts that are left: three parts
    // need two, a single part none.
    const Case cases[] = {
        {{"", "", "8000 Zürich"}, 0},
        {{"", "Hauptstrasse 1", "8000 Zürich"}, 1},
        {{"Muster AG", "Hauptstrasse 1", "8000 Zürich"}, 2},
        {{"Muster AG", "", ""}, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.parts.join("|").toStdString());
        for (int i = 0; i < 3; ++i) settings.set(10 + i, c.parts[i]);
        PrnSeiteEinrichten(PrnHochformat, "Brief");
        pp().beginDoc();
        int y = 0;
        PrnBriefkopf("Brief", y);
        pp().endDoc();
        const int base = RandOben + 320;
        // the parts stand right to left, each ending 30 left of the previous one's start
        int x = RandRechts;
        int placed = 0;
        // Goes through the settings from right to left, as the parts are placed, so each part can
        // be measured from the start of the one before.
        for (int nr : {12, 11, 10}) {
            const QString t = c.parts[nr - 10];
            if (t.isEmpty()) continue;
            // The gap belongs between two parts; the first one placed ends directly at the right
            // margin.
            if (placed) x -= 30;
            const auto* d = find(t);
            ASSERT_NE(d, nullptr);
            // Left plus width is used because QRect::right() lies one unit less.
            EXPECT_EQ(d->rect.left() + d->rect.width(), x);
            EXPECT_EQ(d->rect.top(), base + 30);
            EXPECT_EQ(d->family, nr == 10 ? "Univers" : "Univers 45 Light");
            EXPECT_EQ(d->pointSize, 8);
            x = d->rect.left();
            ++placed;
        }
        int vertical = 0;
        // Of the recorded lines just the vertical ones count here, since these are the separators.
        for (const auto& l : pp().lineLog())
            if (l.line.x1() == l.line.x2()) {
                ++vertical;
                EXPECT_EQ(l.line.y1(), base + 20);
                EXPECT_EQ(l.line.y2(), base + 70);
                EXPECT_EQ(l.color, QColor(0x80, 0x80, 0x80));
            }
        EXPECT_EQ(vertical, c.separators);
        // The separators are drawn in grey, and the pen must be black again for whatever is drawn
        // next.
        EXPECT_EQ(pp().penColor(), QColor(Qt::black));
        const auto* title = find("Brief");
        ASSERT_NE(title, nullptr);
        EXPECT_EQ(title->rect.topLeft(), QPoint(RandLinks, base + 20));
        EXPECT_EQ(title->family, "Univers");
    }
}

TEST_F(PrintTest, CompanyTitleStartInLandscape)
{
    struct Case { PrnAusrichtung o; QString s80, s81; int offset; };
    // When one of the two upper lines is empty, the title starts lower. How much lower depends on
    // which line is missing, and landscape and portrait swap the two values.
    const Case cases[] = {
        {PrnQuerformat, "", "Bereich", 35},
        {PrnQuerformat, "Firma", "", 70},
        {PrnHochformat, "Firma", "", 35},
        {PrnHochformat, "", "Bereich", 70},
    };
    for (const Case& c : cases) {
        settings.set(80, c.s80);
        settings.set(81, c.s81);
        settings.set(82, "Abteilung");
        PrnSeiteEinrichten(c.o, "Titel");
        pp().beginDoc();
        PrnFirmenTitel();
        pp().endDoc();
        const auto* d = find("Abteilung");
        ASSERT_NE(d, nullptr);
        // The text of setting 82 stands 100 below the start of the title, so its top reveals the
        // offset. With RandOben 100 and offset 35 it is 235.
        EXPECT_EQ(d->rect.top(), RandOben + c.offset + 100);
    }
}

TEST_F(PrintTest, PreviewFootersCarryNumberAndTotal)
{
    listReport(0);   // sets the margins
    const int items = pagesFor(5);
    listReport(items);
    ASSERT_EQ(pp().totalPages(), 5);
    for (int p = 1; p <= 5; ++p) {
        const QString seite = QString("Seite %1/5").arg(p);
        const auto* d = find(seite, p);
        ASSERT_NE(d, nullptr) << seite.toStdString();
        EXPECT_EQ(d->rect.top(), RandUnten - 50);
        // Compares the middle of the text with the middle between the margins, so the check does
        // not depend on how wide the font runs.
        EXPECT_EQ(d->rect.left() + d->rect.width() / 2, RandLinks + (RandRechts - RandLinks) / 2);
        EXPECT_TRUE(texts(p).contains("ZeltoMain 10.3"));
    }
    // pagesFor fills four pages and adds one line, so the last line must stand on page 5. A wrong
    // count of lines per page would show here.
    EXPECT_EQ(find("Zeile " + QString::number(items), 5)->page, 5);
}

TEST_F(PrintTest, DirectPrintingNumbersPagesWithoutTotal)
{
    listReport(0);
    const QString pdf = path("direkt.pdf");
    PrinterSystem::printer().setOutputFileName(pdf);
    // Has to be set before the report starts and taken back after it, because later reports use
    // the same preview object.
    pp().setDirectPrint(true);
    listReport(pagesFor(4));
    pp().setDirectPrint(false);
    EXPECT_EQ(pp().totalPages(), 0);   // nothing kept
    EXPECT_TRUE(texts(3).contains("Seite 3"));
    // The total is not known while the pages go out, so no footer may contain the form "Seite
    // n/total".
    for (int p = 1; p <= 4; ++p)
        for (const QString& t : texts(p)) EXPECT_FALSE(t.startsWith("Seite") && t.contains('/'));
    QPdfDocument doc;
    ASSERT_EQ(doc.load(pdf), QPdfDocument::Error::None);
    EXPECT_EQ(doc.pageCount(), 4);
    // QPdfDocument counts pages from 0, so index 2 is the third page.
    EXPECT_TRUE(doc.getAllText(2).text().contains("Seite 3"));
}

TEST_F(PrintTest, ReportToPdfHasFooterOnEveryPage)
{
    listReport(0);
    // The first, empty report sets the margins that pagesFor needs; this one then replaces it with
    // three pages.
    listReport(pagesFor(3));
    ASSERT_EQ(pp().totalPages(), 3);
    const QString pdf = path("bericht.pdf");
    ASSERT_TRUE(pp().saveAsPdf(pdf));
    QPdfDocument doc;
    ASSERT_EQ(doc.load(pdf), QPdfDocument::Error::None);
    ASSERT_EQ(doc.pageCount(), 3);
    for (int p = 0; p < 3; ++p) {
        const QString all = doc.getAllText(p).text();
        EXPECT_TRUE(all.contains(QString("Seite %1/3").arg(p + 1))) << all.toStdString();
        EXPECT_TRUE(all.contains("Druckdatum:"));
        // the page's units map onto the paper: everything lies within the page, footer at the bottom
        const QRectF bounds = doc.getAllText(p).boundingRectangle();
        const QSizeF paper = doc.pagePointSize(p);
        EXPECT_NEAR(paper.width(), 595, 1);
        EXPECT_GT(bounds.top(), 0);
        EXPECT_LT(bounds.bottom(), paper.height());
        // Converts units to points, 254 units being 72 points. With RandUnten 2900 the footer
        // starts at 2850 * 72 / 254, about 808 points, and the 10 added allow for the height of
        // its text.
        EXPECT_NEAR(bounds.bottom(), (RandUnten - 50) * 72.0 / 254 + 10, 12);
    }
}

TEST_F(PrintTest, AFooterDrawnLaterStaysWithItsPageWhenThePageIsSavedAndLoaded)
{
    listReport(0);
    listReport(pagesFor(2));
    ASSERT_EQ(pp().totalPages(), 2);
    // Page 1 with its footer into a file and back as page 2: one page with both.
    const QString datei = path("seite1.pic");
    ASSERT_TRUE(pp().savePage(1, datei));
    // Replaces the second page, including the footer it had, by the saved first one. Both PDF
    // pages must then read "Seite 1/2", and "Seite 2/2" must be gone.
    ASSERT_TRUE(pp().loadPage(2, datei));
    const QString pdf = path("geladen.pdf");
    ASSERT_TRUE(pp().saveAsPdf(pdf));
    QPdfDocument doc;
    ASSERT_EQ(doc.load(pdf), QPdfDocument::Error::None);
    ASSERT_EQ(doc.pageCount(), 2);
    for (int p = 0; p < 2; ++p) {
        SCOPED_TRACE(p);
        const QString all = doc.getAllText(p).text();
        EXPECT_TRUE(all.contains("Zeile 1")) << all.toStdString();
        EXPECT_TRUE(all.contains("Seite 1/2")) << all.toStdString();
        EXPECT_FALSE(all.contains("Seite 2/2"));
    }
}

TEST_F(PrintTest, FontSizeIsTheSameOnScreenPrinterAndPdf)
{
    // 72 pt are one inch = 254 units: the text height of the font follows the points, not the device.
    PrnSeiteEinrichten(PrnHochformat, "Font");
    pp().beginDoc();
    PrnText(500, 500, 72, fsNone, "Hg", alLinks);
    pp().endDoc();
    const auto* d = find("Hg");
    ASSERT_NE(d, nullptr);
    // One inch times 1.16 gives about 295 units, with 51 either way left for the differences
    // between fonts.
    EXPECT_NEAR(d->rect.height(), 254 * 1.16, 254 * 0.2);   // line height of a sans face ~1.16 em
    pp().setCanvasFont("Univers 45 Light", 12, 0);
    const int w12 = pp().textWidth("Rechnung");
    pp().setCanvasFont("Univers 45 Light", 24, 0);
    // Twice the size must give twice the width; the 2 units cover rounding.
    EXPECT_NEAR(pp().textWidth("Rechnung"), 2 * w12, 2);
}

TEST_F(PrintTest, AlignmentAndShortening)
{
    PrnSeiteEinrichten(PrnHochformat, "Text");
    pp().beginDoc();
    // The position is the right edge, the middle or the left edge of the text, depending on the
    // alignment.
    PrnText(1000, 200, 10, fsNone, "rechts", alRechts);
    PrnText(1000, 300, 10, fsBold, "mitte", 7);   // any other value centres
    PrnText(1000, 400, 10, fsNone, "Anfang der Spalte", alLinks);
    PrnTextGekuerzt(1000, 500, 10, 150, fsNone, "Ein ziemlich langer Text für eine Spalte", alLinks);
    // A width of 0 is raised to 5 units, which is still too narrow for a single W.
    PrnTextGekuerzt(1000, 600, 10, 0, fsNone, "WWW", alLinks);
    pp().endDoc();
    const auto* r = find("rechts");
    EXPECT_EQ(r->rect.left() + r->rect.width(), 1000);
    const auto* m = find("mitte");
    EXPECT_EQ(m->rect.left(), 1000 - m->rect.width() / 2);
    EXPECT_EQ(m->family, "Univers");
    const auto& log = pp().textLog();
    const auto& cut = log[3];
    // Shortening cuts characters off the end and adds no mark, so what is left is a beginning of
    // the full text.
    EXPECT_TRUE(QString("Ein ziemlich langer Text für eine Spalte").startsWith(cut.text));
    EXPECT_LE(cut.rect.width(), 150);
    EXPECT_EQ(cut.family, "Univers 45 Light");   // the face of the previous text stays
    // The full text has 40 characters; fewer prove that it really was cut.
    EXPECT_LT(cut.text.size(), 40);
    EXPECT_EQ(log.size(), 4);                     // "WWW" does not fit in 5 units: nothing drawn
}

TEST_F(PrintTest, FormFieldLeaderAndText)
{
    PrnSeiteEinrichten(PrnHochformat, "Feld");
    pp().beginDoc();
    // An empty text still draws the leader, and the width of 3 is raised to 5, as the clip below
    // shows.
    PrnFeldText(500, 1000, 10, 3, fsNone, "", alLinks);
    const QString forty = QString("Ein Text mit genau vierzig Zeichen Länge").left(40);
    // The field draws in Arial 10, so the width is measured in the same font. The field is then
    // exactly wide enough for 30 characters, and the 31st must fall away.
    pp().setCanvasFont("Arial", 10, 0);
    const int fits30 = pp().textWidth(forty.left(30));
    PrnFeldText(1500, 1200, 10, fits30, fsNone, forty, alRechts);
    pp().endDoc();
    const auto& log = pp().textLog();
    // One leader for the empty field, then a leader and a text for the second.
    ASSERT_EQ(log.size(), 3);
    // The clip runs from 20 below the field's position down to 1000 + 12 + 25 = 1037, which makes
    // it 17 high.
    EXPECT_EQ(log[0].clip, QRect(500, 1020, 5, 12 + 25 - 20));
    EXPECT_EQ(log[0].rect.top(), 1000 + 12);
    // With right alignment the position is the right edge, so the field begins its own width to
    // the left of it.
    EXPECT_EQ(log[1].clip.left(), 1500 - fits30);
    EXPECT_EQ(log[1].clip.width(), fits30);
    EXPECT_EQ(log[2].text, forty.left(30));
    EXPECT_EQ(log[2].family, "Arial");
    EXPECT_EQ(log[2].rect.left() + log[2].rect.width(), 1500);
}

TEST_F(PrintTest, LinesOfThickness)
{
    PrnSeiteEinrichten(PrnHochformat, "Linien");
    pp().beginDoc();
    // Thickness is made of single lines side by side: 2 gives the heights 500 and 501, 3 gives the
    // columns 300 to 302. Zero and negative values draw nothing, so five lines are recorded in
    // all.
    PrnLinieH(200, 500, 1800, 2);
    PrnLinieV(300, 600, 900, 3);
    PrnLinieH(200, 700, 1800, 0);
    PrnLinieV(200, 700, 1800, -1);
    pp().endDoc();
    const auto& l = pp().lineLog();
    ASSERT_EQ(l.size(), 5);
    EXPECT_EQ(l[0].line, QLine(200, 500, 1800, 500));
    EXPECT_EQ(l[1].line, QLine(200, 501, 1800, 501));
    EXPECT_EQ(l[4].line, QLine(302, 600, 302, 900));
}

TEST_F(PrintTest, MemoTextWrapsAndAdvances)
{
    PrnSeiteEinrichten(PrnHochformat, "Memo");
    pp().beginDoc();
    // PrnMemoText takes its text from this shared memo and not from a parameter, so the memo is
    // filled or cleared before each call.
    PrnLbDlg->Memo1.Clear();
    int y = 1000;
    PrnMemoText(RandLinks, y, 1000, 40, 10, false, alLinks);
    EXPECT_EQ(y, 1000);
    EXPECT_TRUE(pp().textLog().isEmpty());

    PrnLbDlg->Memo1.SetText("eins\nzwei\ndrei");
    PrnMemoText(RandLinks, y, 1500, 40, 10, false, alLinks);
    EXPECT_EQ(y, 1080);
    EXPECT_EQ(pp().textsOnPage(1), QStringList({"eins", "zwei", "drei"}));

    // a long paragraph wraps at words; the memo's own width and size come back
    PrnLbDlg->Memo1.Width = 185;
    PrnLbDlg->Memo1.FontSize = 8;
    PrnLbDlg->Memo1.SetText(QString("Wort ").repeated(60).trimmed());
    y = 1200;
    // Clears the record so that the loop below counts the lines of this call alone.
    pp().clearTextLog();
    PrnMemoText(RandLinks, y, 800, 40, 10, true, alLinks);
    int lines = 0;
    for (const auto& d : pp().textLog()) {
        // Entries that begin with a dot are not words of the memo and must not count as lines.
        if (d.text.startsWith('.')) continue;
        ++lines;
        // The blank at which a line breaks is dropped and does not open the next line.
        EXPECT_FALSE(d.text.startsWith(' '));
        EXPECT_TRUE(d.text.startsWith("Wort"));
        EXPECT_LE(d.rect.width(), 800);
    }
    EXPECT_GT(lines, 2);
    EXPECT_EQ(y, 1200 + 40 * (lines - 1));
    // The wrapping uses the memo with a width and font size for the print; both must be restored,
    // since the memo is shared.
    EXPECT_EQ(PrnLbDlg->Memo1.Width, 185);
    EXPECT_EQ(PrnLbDlg->Memo1.FontSize, 8);

    // a width too small for one character: one character a line, and it ends
    PrnLbDlg->Memo1.SetText("abc def");
    y = 0;
    pp().clearTextLog();
    PrnMemoText(RandLinks, y, 100, 10, 10, false, alLinks);
    EXPECT_EQ(pp().textsOnPage(1), QStringList({"a", "b", "c", "d", "e", "f"}));
    EXPECT_EQ(y, 50);
    pp().endDoc();
}

TEST_F(PrintTest, FailingReportLeavesNoDocumentOpen)
{
    PrnBericht b(PrnHochformat, "Fehler");
    // The exception reaches the caller unchanged, but Drucken closes the document first and drops
    // its pages. Otherwise the preview would stay busy and block the next report.
    EXPECT_THROW(b.Drucken([](PrnBericht&) { throw std::runtime_error("kaputt"); }), std::runtime_error);
    EXPECT_FALSE(pp().busy());
    EXPECT_EQ(pp().totalPages(), 0);
}

TEST_F(PrintTest, MarginsFromThePrinter)
{
    // a printer without unprintable margins (PDF output): the whole paper is printable
    PrinterSystem::printer().setOutputFileName(path("x.pdf"));
    // Without a value the override is off, and the margins come from the printer's own layout.
    pp().setPrintableAreaOverride(std::nullopt);
    PrnSeiteEinrichten(PrnQuerformat, "Quer");
    EXPECT_EQ(PrinterSystem::printer().pageLayout().orientation(), QPageLayout::Landscape);
    EXPECT_EQ(RandLinks, 120);
    EXPECT_EQ(RandRechts, 2870);
    EXPECT_EQ(RandOben, 100);
    // The bottom margin is the edge of the printable area, here the full paper height of 2100,
    // while the other three keep their fixed values.
    EXPECT_EQ(RandUnten, 2100);
}
