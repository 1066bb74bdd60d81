// Drawing invoices: the position table over several pages with carried subtotals, the totals with
// VAT, the columns by the display flags, titles, deductions, the internal copy, reminders, and the
// cases without template or positions. The pages are checked through the preview's log.
#include "TemplateSupport.h"
#include "accounting/layout/InvoiceTemplate.h"
#include "accounting/layout/RecDrucken.h"
#include "platform/ValueKind.h"
#include "platform/print/PrintPreview.h"
#include "shared/VarGlobal.h"

using vorlagen::Ordner;

namespace {

Decimal d2(const char* t) { return Decimal::parse(t).rescaled(2); }

class RecDruckenTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        ResetVarGlobal();
        MFormat = QLocale(QLocale::German, QLocale::Switzerland);
        o.testVorlage(50);
        daten.Kopf.ZapId = 7;
        daten.Kopf.Vorhanden = true;
        daten.Kopf.Vorlage = "Test.vrl";
        daten.Kopf.MwStSatz = d2("8.1");
        daten.Kopf.AnzPos = true;
        daten.Kopf.AnzRahmen = true;
        daten.Kopf.RecBezeichnung = "Rechnung 24001-03";
        daten.Kopf.IDatum = QDate(2025, 3, 31);
        daten.Kopf.MDatum[1] = QDate(2025, 6, 2);
        daten.Kopf.Zahlungsziel = "30";
        daten.Kopf.Felder["*Kunde Firma"] = "Gemeinde Muri";
    }
    RecZeichnung zeichne(const RecDruckOptionen& opt = {})
    {
        return ZeichneRechnung(pp, daten, InvoiceTemplate::load(daten.Kopf.Vorlage, o.tmp.path()), opt);
    }
    void position(int id, int typ, const QString& text, const char* anzahl, const QString& einheit, const char* preis,
                  const char* betrag)
    {
        RecPosition p;
        p.RecId = id;
        p.Pos = QString::number(id);
        p.PosTyp = typ;
        p.Text = text;
        p.Anzahl = Decimal::parse(anzahl).rescaled(4);
        p.Einheit = einheit;
        p.EPreis = d2(preis);
        p.Betrag = d2(betrag);
        daten.Positionen.push_back(p);
    }
    QString geld(const char* t) const { return ValueKind::currencyText(d2(t), 2, MFormat); }
    const PrintPreview::DrawnText* finde(const QString& text, int seite = 0) const
    {
        for (const auto& d : pp.textLog())
            if (d.text == text && (seite == 0 || d.page == seite)) return &d;
        return nullptr;
    }
    int rechts(const PrintPreview::DrawnText* d) const { return d ? d->rect.left() + d->rect.width() : -1; }
    bool linie(int x1, int y, int x2, int seite = 1) const
    {
        for (const auto& l : pp.lineLog())
            if (l.page == seite && l.line == QLine(x1, y, x2, y)) return true;
        return false;
    }

    Ordner o;
    PrintPreview pp;
    RecDaten daten;
};

// The test template: table top 500, bottom margin 220, left 200, right margin 150; so B = 2740,
// R = 1940, a line may not start below 2340, and the framed table starts at 650.
TEST_F(RecDruckenTest, FortyPositionsOnThreePagesWithSubtotalsCarriedAndTheTotals)
{
    for (int i = 1; i <= 40; ++i) {
        const QString text = i == 17 ? "Zeile eins\nZeile zwei\nZeile drei" : QString("Leistung %1").arg(i);
        const QByteArray n = QByteArray::number(i);
        const QByteArray b = (Decimal::fromInt(i, 2) * d2("120.50")).rescaled(2).toString().toLatin1();
        position(i, 3, text, n.constData(), "h", "120.50", b.constData());
    }
    const RecZeichnung z = zeichne();
    EXPECT_TRUE(z.Fehler.isEmpty()) << z.Fehler.join('\n').toStdString();
    ASSERT_EQ(pp.totalPages(), 3);
    EXPECT_EQ(z.Seiten, 3);

    // Position 17 starts at 2250 on page 1; its third line goes to page 2, and the subtotal of
    // page 1 holds it: 120.50 * (1 + ... + 17).
    ASSERT_EQ(z.Orte.size(), 40u);
    EXPECT_EQ(z.Orte[16].Seite, 1);
    EXPECT_EQ(z.Orte[16].Top, 2250);
    EXPECT_EQ(finde("Zeile drei")->page, 2);
    EXPECT_EQ(finde("Zeile drei")->rect.top(), 650);
    EXPECT_EQ(z.Orte[17].Seite, 2);
    EXPECT_EQ(z.Orte[17].Top, 750);
    EXPECT_EQ(z.Orte[33].Seite, 3);

    const auto* zt1 = finde("Zwischentotal:", 1);
    ASSERT_NE(zt1, nullptr);
    EXPECT_EQ(zt1->rect.top(), 2740 - 220);
    const auto* s1 = finde(geld("18436.50"), 1);            // 120.50 * 153
    ASSERT_NE(s1, nullptr);
    EXPECT_EQ(s1->rect.top(), 2520);
    EXPECT_EQ(rechts(s1), 1940 - 20);                       // total column's end less Pad
    EXPECT_NE(finde(geld("67600.50"), 2), nullptr);          // 120.50 * 561
    EXPECT_EQ(finde("Zwischentotal:", 3), nullptr);

    // Totals: 120.50 * 820 = 98'810.00; VAT 8.1 %: 8003.61 -> 8003.60; total 106'813.60.
    EXPECT_NE(finde("Total netto exkl. MwSt.", 3), nullptr);
    EXPECT_NE(finde(geld("98810.00"), 3), nullptr);
    EXPECT_NE(finde("MwSt. 8.10 %", 3), nullptr);
    EXPECT_NE(finde(geld("8003.60"), 3), nullptr);
    const auto* total = finde(geld("106813.60"), 3);
    ASSERT_NE(total, nullptr);
    EXPECT_EQ(total->style & PrintPreview::Bold, int(PrintPreview::Bold));
    EXPECT_EQ(total->rect.top(), 2740 - 80);

    // The template on every page: the page number and the title; the closing text once.
    for (int s = 1; s <= 3; ++s) {
        SCOPED_TRACE(s);
        EXPECT_NE(finde(QString("Seite %1").arg(s), s), nullptr);
        EXPECT_NE(finde("Rechnung 24001-03", s), nullptr);
        EXPECT_NE(finde("Bezeichnung", s), nullptr);
    }
    EXPECT_EQ(finde("Zahlbar innert 30 Tagen.", 1), nullptr);
    EXPECT_NE(finde("Zahlbar innert 30 Tagen.", 3), nullptr);
    // The title element is red; the texts after it black again.
    EXPECT_EQ(finde("Rechnung 24001-03", 1)->color, QColor(255, 0, 0));
    EXPECT_EQ(finde("Gemeinde Muri", 1)->color, QColor(Qt::black));
}

TEST(RecMwSt, RoundsToTenthsWithHalvesToTheEvenOne)
{
    struct Fall { const char* netto; const char* satz; const char* mwst; const char* warum; };
    const Fall faelle[] = {
        {"1234.55", "7.7", "95.10", "950.6.. goes up"},
        {"1901.00", "5", "95.00", "exactly 950.5: to the even 950"},
        {"1903.00", "5", "95.20", "exactly 951.5: to the even 952"},
        {"-1901.00", "5", "-95.00", "a credit rounds the same way"},
        {"0.00", "8.1", "0.00", "nothing"},
        {"99999999.99", "8.1", "8100000.00", "large sums stay exact"},
    };
    for (const Fall& f : faelle) {
        SCOPED_TRACE(f.warum);
        EXPECT_EQ(RecMwSt(d2(f.netto), d2(f.satz)).toString(2), QString(f.mwst));
    }
}

TEST_F(RecDruckenTest, ColumnsFollowTheDisplayFlags)
{
    position(1, 3, "Projektierung", "10", "h", "150", "1500");
    // No "Pos." column and no frame: four columns, no headings, the total's rules only.
    daten.Kopf.AnzPos = false;
    daten.Kopf.AnzRahmen = false;
    RecZeichnung z = zeichne();
    EXPECT_EQ(z.Spalten, 4);
    EXPECT_EQ(finde("Bezeichnung"), nullptr);
    EXPECT_EQ(finde("1"), nullptr);
    EXPECT_TRUE(linie(1640, 2740 - 250, 1940));
    EXPECT_TRUE(linie(1640, 2740 - 4, 1940));
    EXPECT_TRUE(linie(1640, 2740, 1940));
    EXPECT_EQ(rechts(finde(geld("1500"))), 1940);
    EXPECT_EQ(finde("Projektierung")->rect.left(), 200);       // Pad 0
    EXPECT_EQ(finde("Projektierung")->rect.top(), 510);        // T + 10 without frame
    EXPECT_EQ(rechts(finde(geld("150"))), 1640 - 40);          // unit price 40 before its end
    EXPECT_EQ(finde("/h")->rect.left(), 1640 - 40);

    // "Pos." without frame: unit price and total 260 wide.
    daten.Kopf.AnzPos = true;
    z = zeichne();
    EXPECT_EQ(z.Spalten, 5);
    EXPECT_EQ(z.PosBreite, 120);
    EXPECT_EQ(rechts(finde(geld("150"))), 1940 - 260 - 40);
    EXPECT_TRUE(linie(1680, 2740 - 250, 1940));
    EXPECT_EQ(finde("Projektierung")->rect.left(), 320);

    // With the frame: 300 wide again, headings, Pad 20.
    daten.Kopf.AnzRahmen = true;
    z = zeichne();
    EXPECT_NE(finde("Pos."), nullptr);
    EXPECT_NE(finde("Menge"), nullptr);
    EXPECT_NE(finde(MFormat.currencySymbol() + "/Einheit"), nullptr);
    EXPECT_EQ(rechts(finde(geld("1500"))), 1940 - 20);
    EXPECT_EQ(rechts(finde(geld("150"))), 1640 - 20);
    EXPECT_EQ(finde("Projektierung")->rect.left(), 340);
    EXPECT_EQ(finde("Projektierung")->rect.top(), 650);
    EXPECT_TRUE(linie(200, 500 + 120, 1940));
    EXPECT_TRUE(linie(1100, 2740, 1940));   // the quantity column's X: 1940 - 300 - 300 - 240
}

TEST_F(RecDruckenTest, TitlesDeductionsAndPositionsWithoutAmount)
{
    position(1, 1, "Leistungen|Phasen 31 bis 33\nohne Trennstrich", "0", "", "0", "0");
    position(2, 3, "Vorprojekt", "12.5", "h", "140", "1750");
    position(3, 2, "Nur ein Text", "4", "h", "100", "0");
    position(4, 5, "Akontozahlung", "1", "h", "500", "-500");
    position(5, 4, "Nebenkosten", "3", "%", "1750", "52.50");
    daten.Kopf.AnzRahmen = false;
    zeichne();
    // The title: the part before "|" in bold at X0, the rest and the line without "|" at X0 + M + 20.
    const auto* teil1 = finde("Leistungen");
    const auto* teil2 = finde("Phasen 31 bis 33");
    ASSERT_TRUE(teil1 && teil2);
    EXPECT_EQ(teil1->style, int(PrintPreview::Bold));
    EXPECT_EQ(teil1->rect.left(), 320);
    EXPECT_EQ(teil2->rect.left(), 320 + teil1->rect.width() + 20);
    EXPECT_EQ(finde("ohne Trennstrich")->rect.left(), teil2->rect.left());
    EXPECT_EQ(finde("1"), nullptr);   // a title has no number
    // Quantity with two decimals and its unit 10 units right of it.
    const auto* menge = finde("12.50");
    ASSERT_NE(menge, nullptr);
    EXPECT_EQ(finde("h", 0)->rect.left(), rechts(menge) + 10);
    // A position of amount 0 shows only its text.
    EXPECT_NE(finde("Nur ein Text"), nullptr);
    EXPECT_EQ(finde("3"), nullptr);
    EXPECT_EQ(finde("4.00"), nullptr);
    // The deduction: "ANZ", no quantity or price, its amount in italics; it reduces the net sum.
    EXPECT_NE(finde("ANZ"), nullptr);
    EXPECT_EQ(finde("1.00"), nullptr);
    const auto* abzug = finde(geld("-500"));
    ASSERT_NE(abzug, nullptr);
    EXPECT_EQ(abzug->style, int(PrintPreview::Italic));
    // Incidental costs: the "%" 1 unit from the quantity, no "/unit" after the price.
    EXPECT_EQ(finde("%")->rect.left(), rechts(finde("3.00")) + 1);
    EXPECT_EQ(finde("/%"), nullptr);
    // 1750 - 500 + 52.50 = 1302.50; VAT 8.1 %: 105.5025 -> 105.50.
    EXPECT_NE(finde(geld("1302.50")), nullptr);
    EXPECT_NE(finde(geld("105.50")), nullptr);
    EXPECT_NE(finde(geld("1408.00")), nullptr);
}

TEST_F(RecDruckenTest, TheInternalCopyFollowsWithItsOwnPageNumbersAndTitle)
{
    for (int i = 1; i <= 20; ++i) position(i, 3, QString("L%1").arg(i), "1", "", "10", "10");
    const RecZeichnung z = zeichne({true, 0});
    ASSERT_EQ(pp.totalPages(), 4);
    EXPECT_NE(finde("Rechnung 24001-03", 2), nullptr);
    EXPECT_NE(finde("Rechnung 24001-03 (KOPIE)", 3), nullptr);
    EXPECT_NE(finde("Rechnung 24001-03 (KOPIE)", 4), nullptr);
    EXPECT_NE(finde("Seite 1", 3), nullptr);
    EXPECT_NE(finde("Seite 2", 4), nullptr);
    // Each document sums for itself.
    EXPECT_NE(finde(geld("200.00"), 2), nullptr);
    EXPECT_NE(finde(geld("200.00"), 4), nullptr);
    EXPECT_NE(finde("Zahlbar innert 30 Tagen.", 4), nullptr);
    EXPECT_EQ(z.Orte.size(), 20u);   // where the invoice's positions are, not the copy's
}

TEST_F(RecDruckenTest, AReminderShowsItsLevelDateAndTenDays)
{
    position(1, 3, "Vorprojekt", "1", "", "100", "100");
    zeichne({false, 2});
    EXPECT_NE(finde("2. Mahnung zu Rechnung 24001-03"), nullptr);
    EXPECT_NE(finde("02.06.2025"), nullptr);
    EXPECT_EQ(finde("31.03.2025"), nullptr);
    EXPECT_NE(finde("Zahlbar innert 10 Tagen."), nullptr);
    zeichne();
    EXPECT_NE(finde("31.03.2025"), nullptr);
    EXPECT_NE(finde("Zahlbar innert 30 Tagen."), nullptr);
}

TEST_F(RecDruckenTest, NoTemplateOrNoPositionsAndANameThatIsNoTemplate)
{
    // No positions: one empty page.
    RecZeichnung z = zeichne();
    EXPECT_EQ(pp.totalPages(), 1);
    EXPECT_TRUE(pp.textLog().isEmpty());
    // No template name: one empty page, no error.
    position(1, 3, "Vorprojekt", "1", "", "100", "100");
    daten.Kopf.Vorlage.clear();
    z = zeichne();
    EXPECT_EQ(pp.totalPages(), 1);
    EXPECT_TRUE(pp.textLog().isEmpty());
    EXPECT_TRUE(z.Fehler.isEmpty());
    // A name without ".vrl": no template elements, but the table and the totals on the default
    // geometry (table from 100 mm, left edge 25 mm), and the error.
    daten.Kopf.Vorlage = "Test.txt";
    z = zeichne();
    EXPECT_EQ(z.Fehler.size(), 1);
    EXPECT_EQ(finde("Gemeinde Muri"), nullptr);
    const auto* text = finde("Vorprojekt");
    ASSERT_NE(text, nullptr);
    EXPECT_EQ(text->rect.left(), 250 + 120 + 20);
    EXPECT_EQ(text->rect.top(), 1000 + 150);
    EXPECT_NE(finde("Total inkl. MwSt."), nullptr);
    // A misspelt field shows between ">" and "<".
    vorlagen::schreibe(o.datei("Test.vr5"), {"13,2", "0,1,2", "2,1,*Projekt Zahlungsfrist", "4,1,9", "10,1,250", "11,1,20"});
    daten.Kopf.Vorlage = "Test.vrl";
    z = zeichne();
    EXPECT_NE(finde(">*Projekt Zahlungsfrist<"), nullptr);
    EXPECT_EQ(z.Fehler.size(), 1);
}

TEST_F(RecDruckenTest, PicturesArePaintedIntoTheirBoxOnEveryPage)
{
    o.testVorlage(50, true);
    for (int i = 1; i <= 20; ++i) position(i, 3, QString("L%1").arg(i), "1", "", "10", "10");
    zeichne();
    ASSERT_EQ(pp.imageLog().size(), 2);
    EXPECT_EQ(pp.imageLog()[0].rect, QRect(1500, 100, 792, 264));   // 3:1 inside 793 x 264
    EXPECT_EQ(pp.imageLog()[1].page, 2);
}

} // namespace
