/*
 * Checks how widgets take over the font held in WpFontName and WpFontSize, that the utility form
 * exists only once, and how TRecMem breaks text into lines. The font tests run without the utility
 * form, and the first one asserts that its pointer is null. The instance test therefore has to
 * delete the form and clear the pointer when it is done. The wrapping test measures with the very
 * font it gives to TRecMem, so its widths fit whatever font is installed.
 */
#include "core/forms/FmBldDialog.h"
#include "platform/StringGrid.h"
#include "shared/VarGlobal.h"
#include <QtGui/QFontMetrics>
#include <QtWidgets/QDialog>
#include <QtWidgets/QHeaderView>
#include <QtWidgets/QLabel>
#include <QtWidgets/QLineEdit>
#include <QtWidgets/QPushButton>
#include <QtWidgets/QTreeWidget>
#include <gtest/gtest.h>

namespace {
struct FontTest : ::testing::Test {
    // Differs from the design font below in family and size, so a changed widget can be told from
    // an untouched one.
    void SetUp() override { WpFontName = "Calibri"; WpFontSize = 11; }
    void TearDown() override { ResetVarGlobal(); }
};
}

TEST_F(FontTest, WorksBeforeTheUtilityFormExistsAndKeepsTheStyle)
{
    ASSERT_EQ(FmBldDlg, nullptr);
    QDialog w;
    QFont design("DejaVu Serif", 7);
    auto* label = new QLabel("Name", &w);
    auto* bold = new QLabel("Titel", &w);
    QFont bf = design;
    bf.setBold(true);
    bold->setFont(bf);
    auto* edit = new QLineEdit(&w);
    auto* button = new QPushButton("Ok", &w);
    auto* grid = new StringGrid(&w);
    auto* image = new QLabel(&w);
    QPixmap pm(8, 8);
    pm.fill(Qt::red);
    image->setPixmap(pm);
    // The bold label is left out, because setFont(design) would take away the bold that must
    // survive.
    for (QWidget* x : QList<QWidget*>{label, edit, button, grid, image}) x->setFont(design);

    TFmBldDlg::InitFormFonts(&w);
    for (QWidget* x : QList<QWidget*>{label, bold, edit, button}) {
        EXPECT_EQ(x->font().family(), "Calibri") << x->metaObject()->className();
        EXPECT_EQ(x->font().pointSize(), 11);
    }
    EXPECT_TRUE(bold->font().bold());
    // The grid and the label with a picture are exceptions: both keep the design font.
    EXPECT_EQ(grid->font().family(), "DejaVu Serif");
    EXPECT_EQ(grid->font().pointSize(), 7);
    EXPECT_EQ(image->font().family(), "DejaVu Serif");
}

TEST_F(FontTest, TreeGetsTheFontOnListAndColumns)
{
    QTreeWidget t;
    t.setColumnCount(3);
    TFmBldDlg::InitFormFont(&t);
    EXPECT_EQ(t.font().family(), "Calibri");
    // The header is a widget of its own, so its font is checked separately.
    EXPECT_EQ(t.header()->font().family(), "Calibri");
}

TEST(FmBldDlg, OneInstanceWithEmptyScratchLists)
{
    TFmBldDlg* a = CreateFmBldDlg();
    EXPECT_EQ(CreateFmBldDlg(), a);
    EXPECT_EQ(FmBldDlg, a);
    EXPECT_TRUE(a->LB0.isEmpty() && a->LBPro.isEmpty() && a->LBKon.isEmpty() && a->LBKop.isEmpty());
    EXPECT_FALSE(a->isVisible());
    delete FmBldDlg;
    FmBldDlg = nullptr;
}

TEST(RecMem, WrapsAtWordsWithinTheWidthAndKeepsLineBreaks)
{
    TRecMem m;
    QFont f("DejaVu Sans");
    f.setPixelSize(12);
    m.setFont(f);
    const QFontMetrics fm(f);
    // Room for the first three words and 2 pixels more: "Planung" moves to a second line, and
    // "\r\n" counts as one break, which makes three lines and not four.
    m.setWidth(fm.horizontalAdvance("Honorar für die") + 2);
    m.setText("Honorar für die Planung\r\nZweite Zeile");
    const QStringList l = m.lines();
    ASSERT_EQ(l.size(), 3);
    EXPECT_EQ(l[0], "Honorar für die");
    EXPECT_EQ(l[1], "Planung");
    EXPECT_EQ(l[2], "Zweite Zeile");
    for (const QString& s : l) EXPECT_LE(fm.horizontalAdvance(s), m.width());

    m.setText("");
    EXPECT_TRUE(m.lines().isEmpty());
    // Three letters wide, so the twelve-letter word has to be split inside. Joining the lines must
    // give back the text, with no letter lost and no hyphen added.
    m.setWidth(fm.horizontalAdvance("Mmm"));
    m.setText("Mmmmmmmmmmmm");  // one long word is broken
    EXPECT_GT(m.lines().size(), 1);
    EXPECT_EQ(m.lines().join(""), "Mmmmmmmmmmmm");
}
