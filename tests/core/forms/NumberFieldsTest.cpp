// Number fields and labels from the shared builder show their widest value whole, in a row that
// is far too narrow for them: the text field beside them gives way, the number does not.
#include "core/forms/WindowParts.h"
#include "support/FigureSupport.h"
#include <QtTest/QTest>
#include <QtWidgets/QApplication>
#include <QtWidgets/QGridLayout>
#include <QtWidgets/QLabel>
#include <QtWidgets/QLineEdit>
#include <QtWidgets/QScrollArea>
#include <gtest/gtest.h>

namespace {

using WindowParts::NumberFormat;

// One case for both the field and the label test: the format goes to the builder, the text is then
// shown in it, and `warum` names the case when a check fails.
struct Fall {
    const char* warum;
    NumberFormat format;
    const char* text;
};

// A row on a page of 200 pixels: a caption, the number, and a free text that takes the rest.
struct Zeile {
    // Declared first because the grid and the line edit take it as their parent in their
    // initialisers; as its children they are also deleted with it.
    QWidget page;
    QGridLayout* grid = new QGridLayout(&page);
    QLineEdit* frei = WindowParts::lineEdit(&page, "EdFrei");
    Zeile()
    {
        grid->addWidget(WindowParts::fieldLabel("Bestelleingang [BE]:", &page), 0, 0);
        // Column 1 stays free for the number that each test adds. Only column 2 has a stretch, so
        // spare width goes to the free text.
        grid->addWidget(frei, 0, 2);
        grid->setColumnStretch(2, 1);
    }
    void zeigen()
    {
        page.resize(200, 40);
        page.show();
        QApplication::processEvents();
        // Asks for the 200 pixels once more, since showing the page and laying it out may have
        // changed its size.
        page.resize(200, 40);
        QApplication::processEvents();
    }
};

// The last case goes beyond its format: count(3) allows for three digits, the text has ten, so a
// width taken from the format alone would cut it.
const Fall faelle[] = {
    {"the largest amount of a NUMERIC(12,2) column, negative", NumberFormat::amount(), "-9'999'999'999.99"},
    {"with the currency behind it", NumberFormat::amount(" CHF"), "-8'888'888'888.88 CHF"},
    {"hours with their unit", NumberFormat::hours(" Std."), "-8'888.88 Std."},
    {"a rate in percent", NumberFormat::percent(3, " %"), "100.000 %"},
    {"a value longer than its format allows still shows whole", NumberFormat::count(3), "1'234'567'890"},
};

}  // namespace

TEST(NumberFields, AReadOnlyFieldShowsTheWidestValueOfItsFormatWhole)
{
    for (const Fall& f : faelle) {
        SCOPED_TRACE(f.warum);
        Zeile z;
        QLineEdit* e = WindowParts::numberField(&z.page, "EdZahl", f.format);
        z.grid->addWidget(e, 0, 1);
        e->setText(f.text);
        z.zeigen();
        EXPECT_TRUE(e->isReadOnly());
        // The mask drops the vertical part of the alignment, so only the horizontal part is
        // compared.
        EXPECT_EQ(e->alignment() & Qt::AlignHorizontal_Mask, Qt::AlignRight);
        EXPECT_EQ(figures::missingPixels(e), 0) << e->width();
    }
}

TEST(NumberFields, ANumberLabelShowsItsValueWholeAlsoInBold)
{
    for (const Fall& f : faelle) {
        SCOPED_TRACE(f.warum);
        Zeile z;
        QLabel* l = WindowParts::numberLabel(&z.page, "LblZahl", f.format);
        z.grid->addWidget(l, 0, 1);
        // Shown once while still empty. The text and a bold font 2 points larger come afterwards,
        // so the label has to follow later changes and not just its state when built.
        z.zeigen();
        l->setText(f.text);
        QFont fett = l->font();
        fett.setBold(true);
        fett.setPointSize(fett.pointSize() + 2);
        l->setFont(fett);
        z.zeigen();
        EXPECT_EQ(figures::missingPixels(l), 0) << l->width();
    }
}

TEST(NumberFields, ATypedNumberIsSeenWholeWhileTyped)
{
    Zeile z;
    // Seven digits before the point and two after it: "8888888.88" fills the field completely.
    QLineEdit* e = WindowParts::numberEdit(&z.page, "EdBetrag", 7, 2);
    z.grid->addWidget(e, 0, 1);
    z.zeigen();
    e->setFocus();
    QTest::keyClicks(e, "8888888.88");
    QApplication::processEvents();
    // Shows that no key was refused; otherwise the check for missing pixels could pass on a
    // shorter number.
    EXPECT_EQ(e->text(), "8888888.88");
    EXPECT_EQ(figures::missingPixels(e), 0) << e->width();
}

TEST(NumberFields, AFieldMadeElsewhereAndTooNarrowIsWidenedByTheRule)
{
    Zeile z;
    auto* e = new QLineEdit(&z.page);
    e->setAlignment(Qt::AlignRight);
    e->setMaximumWidth(60);
    z.grid->addWidget(e, 0, 1);
    e->setText("-103'224.80");
    z.zeigen();
    // Without this the last check would prove nothing: the maximum of 60 pixels must really cut
    // the text before fitNumber() is called.
    ASSERT_GT(figures::missingPixels(e), 0);   // the fault: only the right end is seen
    WindowParts::fitNumber(e, NumberFormat::amount());
    z.zeigen();
    EXPECT_EQ(figures::missingPixels(e), 0);
}

TEST(NumberFields, APageTooNarrowScrollsAndKeepsItsNumbersWhole)
{
    auto* inner = new QWidget;
    auto* grid = new QGridLayout(inner);
    QLineEdit* felder[4];
    for (int i = 0; i < 4; ++i) {
        // Caption and number alternate: pair i takes columns 2i and 2i + 1, so the last pair
        // stands in 6 and 7.
        grid->addWidget(WindowParts::fieldLabel("Verrechnet [VE]:", inner), 0, 2 * i);
        felder[i] = WindowParts::numberField(inner, QString("Ed%1").arg(i));
        felder[i]->setText("-9'999'999'999.99");
        grid->addWidget(felder[i], 0, 2 * i + 1);
    }
    QScrollArea* s = WindowParts::scrolling(inner, "SbSummen");
    s->resize(300, 80);
    s->show();
    QApplication::processEvents();
    // The page stays wider than the 300 pixels around it, so the fields were not squeezed to fit.
    EXPECT_GT(inner->width(), s->viewport()->width());   // the page scrolls
    for (QLineEdit* e : felder) EXPECT_EQ(figures::missingPixels(e), 0) << e->objectName().toStdString();
    delete s;
}

TEST(NumberFields, TheWidestTextOfAFormat)
{
    // The widest text has an 8 in every digit place, with the separators, the sign where the
    // format has one, and the unit behind it.
    EXPECT_EQ(WindowParts::widestText(NumberFormat::amount(" CHF")), "-8'888'888'888.88 CHF");
    EXPECT_EQ(WindowParts::widestText(NumberFormat::percent(3, " %")), "888.888 %");
    EXPECT_EQ(WindowParts::widestText(NumberFormat::count(4)), "8'888");
    // The format written out by hand: two digits, no decimals, giving "-88" and then the unit.
    EXPECT_EQ(WindowParts::widestText(NumberFormat{2, 0, true, false, " Tage"}), "-88 Tage");
}
