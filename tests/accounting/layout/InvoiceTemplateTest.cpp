// Reading invoice layout templates: the sample set of the demo data, damaged sets with the errors
// they give, the names and paths of a set, the text encoding and the units.
#include "TemplateSupport.h"
#include "accounting/layout/InvoiceTemplate.h"
#include "accounting/layout/TemplateGrid.h"
#include "platform/print/PrintPreview.h"
#include <QtCore/QFileInfo>

using vorlagen::Ordner;
using vorlagen::schreibe;

namespace {

// Root handed to load; the three files of a set are sought in its Vorlagen folder when the name is
// relative.
const QString kBeispiel = QString(ZELTO_SOURCE_DIR) + "/db/demo";

// Gives the first element whose field is exactly this text, or nullptr. The pointer goes into the
// vector, so it holds only while the template it came from lives; the tests therefore keep the
// template in a local variable.
const TemplateElement* element(const std::vector<TemplateElement>& l, const QString& feld)
{
    for (const TemplateElement& e : l)
        if (e.field == feld) return &e;
    return nullptr;
}

TEST(InvoiceTemplate, TheSampleSetReadsWholeWithoutErrors)
{
    const InvoiceTemplate t = InvoiceTemplate::load("Rechnung.vrl", kBeispiel);
    EXPECT_TRUE(t.errors.isEmpty()) << t.errors.join('\n').toStdString();
    ASSERT_TRUE(t.isTemplate);
    EXPECT_TRUE(t.params.fromTemplate);
    EXPECT_EQ(t.params.font, "Arial");
    EXPECT_EQ(t.params.posSize, 9);
    // Lengths are in tenths of a millimetre, 254 to the inch, so 1050 is 105 mm down the page.
    EXPECT_EQ(t.params.top, 1050);
    EXPECT_EQ(t.params.bottomMargin, 220);
    EXPECT_EQ(t.params.left, 200);
    EXPECT_EQ(t.params.rightMargin, 150);
    EXPECT_EQ(t.head.size(), 27u);
    EXPECT_EQ(t.closing.size(), 4u);
    // Asserted rather than expected because the box of the first picture is read next. Its height
    // is reckoned like its width: 100 / 96 * 254 / 2 = 132.29, cut to 132.
    ASSERT_EQ(t.pictures.size(), 1u);
    // 300 x 100 pixels at 50 %: 300 / 96 * 254 / 2 = 396.875 -> 396.
    EXPECT_EQ(t.pictures[0].box, QRect(1500, 100, 396, 132));
    // Texts of the set in Windows-1252: the umlaut is read as such.
    ASSERT_NE(element(t.closing, "Freundliche Grüsse"), nullptr);
    const TemplateElement* firma = element(t.head, "*Verrechner Firma");
    ASSERT_NE(firma, nullptr);
    EXPECT_EQ(firma->kind, TemplateElement::Field);
    EXPECT_EQ(firma->style, int(PrintPreview::Bold));
    EXPECT_EQ(firma->color, QColor(0, 70, 127));
    const TemplateElement* tel = element(t.head, "*Verrechner Tel");
    ASSERT_NE(tel, nullptr);
    // A field inside a text is split in two: field keeps the bare name, so the lookup above still
    // finds it, and pattern keeps the text with "%" where the value goes.
    EXPECT_EQ(tel->kind, TemplateElement::FieldInText);
    EXPECT_EQ(tel->pattern, "Telefon %");
    EXPECT_EQ(tel->align, 1);
    EXPECT_EQ(tel->x, 1900);
    EXPECT_EQ(tel->y, 270);
}

TEST(InvoiceTemplate, ElementRowsAndTheirUnits)
{
    // Each test builds its set in its own temporary folder, so it may rename or damage files
    // without touching another test.
    Ordner o;
    o.testVorlage();
    const InvoiceTemplate t = InvoiceTemplate::load("Test.vrl", o.tmp.path());
    EXPECT_TRUE(t.errors.isEmpty()) << t.errors.join('\n').toStdString();
    // Rows with kind 0 or no kind are not drawn, whatever their text.
    ASSERT_EQ(t.head.size(), 5u);
    EXPECT_EQ(element(t.head, "nicht gedruckt"), nullptr);
    EXPECT_EQ(element(t.head, "auch nicht"), nullptr);
    const TemplateElement* seite = element(t.head, "*Seite");
    ASSERT_NE(seite, nullptr);
    EXPECT_EQ(seite->align, 2);   // "Mitte": neither "Links" nor "Rechts" centres
    EXPECT_EQ(seite->y, 2850);
    // Red sits in the lowest byte of the stored number; read as RRGGBB, 255 would be blue.
    EXPECT_EQ(element(t.head, "*Rechnung Titel")->color, QColor(255, 0, 0));   // 255 is red
    EXPECT_EQ(t.params.top, 500);
    ASSERT_EQ(t.closing.size(), 1u);
    // Loading leaves the "%" in place; the value is put in only when the invoice is drawn.
    EXPECT_EQ(t.closing[0].pattern, "Zahlbar innert % Tagen.");
}

TEST(InvoiceTemplate, NamesAndPathsOfASet)
{
    Ordner o;
    const QString d = o.tmp.path();
    struct Fall { QString name; QString basis; const char* warum; };
    // The expected base is the full path without its ending, to which the endings of the three
    // files are added. An empty base means the name is no template.
    const Fall faelle[] = {
        {"Rechnung.vrl", d + "/Vorlagen/Rechnung", "a plain name lies in Vorlagen"},
        {"Rechnung.VRL", d + "/Vorlagen/Rechnung", "the ending in any case"},
        {"/srv/vorlagen/R.vrl", "/srv/vorlagen/R", "a path is used as it stands"},
        {"Kunden\\Muri\\R.vrl", d + "/Vorlagen/Kunden/Muri/R", "backslashes are folders; relative below Vorlagen"},
        {"a.vrl.b.vrl", d + "/Vorlagen/a", "cut at the first .vrl"},
        {"Rechnung.txt", "", "no .vrl: no template"},
    };
    for (const Fall& f : faelle) {
        SCOPED_TRACE(f.warum);
        EXPECT_EQ(InvoiceTemplate::basePath(f.name, d), f.basis);
    }
    // The first ".vrl" names the three files: "a.vrl", "a.vr2", "a.vr5".
    o.testVorlage();
    for (const char* n : {"Test.vrl", "Test.vr2", "Test.vr5"})
        QFile::copy(o.datei(n), o.datei(QString(n).replace("Test", "a")));
    EXPECT_TRUE(InvoiceTemplate::load("a.vrl.b.vrl", d).errors.isEmpty());

    // A name without ".vrl" is no template: nothing of it is read, and that is said.
    const InvoiceTemplate keine = InvoiceTemplate::load("Test.txt", d);
    EXPECT_FALSE(keine.isTemplate);
    EXPECT_TRUE(keine.head.empty());
    EXPECT_EQ(keine.errors.size(), 1);
    // An empty name is no error: such an invoice is an empty page.
    EXPECT_TRUE(InvoiceTemplate::load("", d).errors.isEmpty());
}

TEST(InvoiceTemplate, FilesAreFoundWhateverTheirCaseAndAWindowsPathFallsBackToVorlagen)
{
    Ordner o;
    o.testVorlage(50, true);
    // The set now mixes cases: Test.vrl is asked for as test.vrl and its closing file is TEST.VR5.
    // On a file system that tells cases apart, opening the names as given would fail.
    QFile::rename(o.datei("Test.vr5"), o.datei("TEST.VR5"));
    const InvoiceTemplate t = InvoiceTemplate::load("S:\\Zelto\\Daten\\Vorlagen\\test.vrl", o.tmp.path());
    EXPECT_TRUE(t.errors.isEmpty()) << t.errors.join('\n').toStdString();
    EXPECT_EQ(t.head.size(), 5u);
    EXPECT_EQ(t.closing.size(), 1u);
    ASSERT_EQ(t.pictures.size(), 1u);
    // A picture 300 pixels wide at scale 100: 793 units.
    EXPECT_EQ(t.pictures[0].box, QRect(1500, 100, 793, 264));
}

TEST(InvoiceTemplate, DamagedSetsGiveTheirErrorsAndKeepTheRest)
{
    struct Fall {
        const char* warum;
        // Runs on a complete, valid set, so the one change it makes is the sole cause of the
        // error.
        std::function<void(Ordner&)> beschaedige;
        size_t kopf;          // elements of the main file read
        size_t bilder;
        QString fehler;       // a part of the one expected error
    };
    const Fall faelle[] = {
        {"a grid size beyond the limit", [](Ordner& o) { schreibe(o.datei("Test.vrl"), {"14,99999999", "0,1,1"}); },
         0, 0, "unmöglich"},
        {"a grid of no rows", [](Ordner& o) { schreibe(o.datei("Test.vrl"), {"14,0"}); }, 0, 0,
         "File contains no data or corrupt file Test.vrl"},
        {"no size line at all", [](Ordner& o) { schreibe(o.datei("Test.vrl"), {"Vorlage", "0,1,2"}); }, 0, 0,
         "File contains no data or corrupt file Test.vrl"},
        {"a missing picture", [](Ordner& o) { schreibe(o.datei("Test.vr2"), {"4,2", "0,1,Fehlt.bmp", "1,1,10", "2,1,10", "3,1,100"}); },
         5, 0, "das Bild \"Fehlt.bmp\" fehlt"},
        {"a picture that is no picture", [](Ordner& o) {
             schreibe(o.datei("Kaputt.bmp"), {"kein Bild"});
             // Lines are column, row, text, and row 0 holds no picture. The position in columns 1
             // and 2 is left out here, yet the unreadable picture must remain the only error.
             schreibe(o.datei("Test.vr2"), {"4,2", "0,1,Kaputt.bmp", "3,1,100"});
         }, 5, 0, "kein lesbares Bild"},
        {"an unknown field", [](Ordner& o) {
             // The QFile closes when the lambda ends, so the appended lines are on disk before the
             // set is loaded.
             QFile f(o.datei("Test.vrl"));
             f.open(QIODevice::Append);
             f.write("0,7,2\r\n2,7,*Kunde Fimra\r\n");
         }, 5, 0, "das Feld \"*Kunde Fimra\" gibt es nicht"},
        {"a coordinate that is no number", [](Ordner& o) {
             QFile f(o.datei("Test.vrl"));
             f.open(QIODevice::Append);
             // Column 10 of row 3 is that element's height on the page. Without a usable number
             // the element is dropped, so four of the five remain.
             f.write("10,3,dreissig\r\n");
         }, 4, 0, "keine gültige Höhe"},
        {"a broken line", [](Ordner& o) {
             QFile f(o.datei("Test.vrl"));
             f.open(QIODevice::Append);
             f.write("hier stand etwas\r\n");
         }, 5, 0, "unlesbar (\"hier stand etwas\")"},
        {"a page parameter that is no whole number", [](Ordner& o) {
             QFile f(o.datei("Test.vrl"));
             f.open(QIODevice::Append);
             // Column 13, the last of the 14, holds the page parameters beside the element rows. A
             // bad value there costs no element, so all five stay.
             f.write("13,3,fünfzig\r\n");
         }, 5, 0, "Tabellenanfang"},
        {"the closing file missing", [](Ordner& o) { QFile::remove(o.datei("Test.vr5")); }, 5, 0, "Test.vr5\" der Druckvorlage fehlt"},
    };
    for (const Fall& f : faelle) {
        SCOPED_TRACE(f.warum);
        Ordner o;
        o.testVorlage();
        f.beschaedige(o);
        const InvoiceTemplate t = InvoiceTemplate::load("Test.vrl", o.tmp.path());
        // Exactly one error also shows that the damage sets off no further messages. A failure
        // here ends the whole test, so the later cases do not run.
        ASSERT_EQ(t.errors.size(), 1) << t.errors.join('\n').toStdString();
        EXPECT_TRUE(t.errors[0].contains(f.fehler)) << t.errors[0].toStdString();
        EXPECT_EQ(t.head.size(), f.kopf);
        EXPECT_EQ(t.pictures.size(), f.bilder);
    }
}

TEST(TemplateGrid, CellsOutsideTheDeclaredSizeAreIgnoredAndTextsMayHoldCommas)
{
    TemplateGrid g;
    QStringList fehler;
    // Size 3,2 allows columns 0 to 2 and rows 0 to 1, so "0,2" is a row too low and "3,0" a column
    // too far. Only the first two commas separate, which keeps the one after Bern. The "cw" line
    // is passed over without an error.
    ASSERT_TRUE(g.parse("3,2\r\ncw\t1,64\r\n2,1,Bern, den 1. Mai\r\n0,2,zu tief\r\n3,0,zu weit\r\n", "x.vrl", fehler));
    EXPECT_TRUE(fehler.isEmpty());
    EXPECT_EQ(g.cell(2, 1), "Bern, den 1. Mai");
    // Asking for a cell outside the grid gives an empty text too.
    EXPECT_EQ(g.cell(0, 2), "");
    EXPECT_EQ(g.cell(3, 0), "");
}

TEST(TemplateGrid, WindowsCodePageUnlessAUtf8Signature)
{
    // 0xFC is "ü" in Windows-1252, 0x80 the euro sign.
    EXPECT_EQ(TemplateGrid::decode("Gr\xFCsse \x80"), QString("Grüsse €"));
    // Without the three signature bytes, C3 BC would be read as two Windows-1252 characters, "Ã¼".
    // In these literals a hex escape runs on while hex digits follow; it ends here because G and s
    // are none.
    EXPECT_EQ(TemplateGrid::decode("\xEF\xBB\xBFGr\xC3\xBCsse"), QString("Grüsse"));
    Ordner o;
    schreibe(o.datei("U.vrl"), {"3,2", "2,1,Grüsse"}, true);
    TemplateGrid g;
    QStringList fehler;
    // Goes through a file to show that load decodes the bytes before it splits them into cells.
    ASSERT_TRUE(g.load(o.datei("U.vrl"), fehler));
    EXPECT_EQ(g.cell(2, 1), "Grüsse");
}

} // namespace
