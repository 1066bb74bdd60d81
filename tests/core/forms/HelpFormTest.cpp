/*
 * Checks the message box in two ways: through MessageDlgPro(), whose computed layout is read back
 * from LastHelpFormLayout(), and through THelpForm itself where buttons are clicked or a position
 * is wanted. In scripted mode MessageDlgPro() returns without a user, with the queued answer if
 * there is one, and the result also lands in the global DlgErgebnis. The layout is that of the
 * last box, so it has to be read before another box is shown.
 */
#include "core/forms/HelpForm.h"
#include "platform/MsgBox.h"
#include "shared/VarGlobal.h"
#include <QtWidgets/QLabel>
#include <QtWidgets/QPushButton>
#include <gtest/gtest.h>

namespace {
struct HelpFormTest : ::testing::Test {
    void SetUp() override
    {
        MsgBox::setScripted(true);
        // Keeps a result left by an earlier test from satisfying the checks on DlgErgebnis.
        DlgErgebnis = -1;
    }
};

int leftMargin(const HelpFormLayout& l) { return l.buttons.first().rect.left(); }
// QRect::right() is left + width - 1, hence the + 1. A button at 100 with width 75 has right()
// 174, so in a box of 280 the margin is 280 - 175 = 105.
int rightMargin(const HelpFormLayout& l) { return l.geometry.width() - (l.buttons.last().rect.right() + 1); }
}

TEST_F(HelpFormTest, YesNoShowsJaNeinOfEqualWidthCentredAndJaIsSix)
{
    // No answer is queued here, and the result is Yes.
    const int r = MessageDlgPro("Sollen die Daten gespeichert werden?", 0, MsgBox::Yes | MsgBox::No, nullptr);
    EXPECT_EQ(r, MsgBox::mrYes);
    EXPECT_EQ(DlgErgebnis, 6);
    const HelpFormLayout& l = LastHelpFormLayout();
    ASSERT_EQ(l.buttons.size(), 2);
    EXPECT_EQ(l.buttons[0].caption, "Ja");
    EXPECT_EQ(l.buttons[0].name, "Ja");
    EXPECT_EQ(l.buttons[0].result, 6);
    EXPECT_EQ(l.buttons[1].caption, "Nein");
    EXPECT_EQ(l.buttons[1].result, 7);
    EXPECT_EQ(l.buttons[0].rect.width(), l.buttons[1].rect.width());
    EXPECT_GE(l.buttons[0].rect.width(), 75);
    // One pixel of tolerance, since an odd remainder cannot be split evenly.
    EXPECT_LE(qAbs(leftMargin(l) - rightMargin(l)), 1);
    EXPECT_EQ(l.buttons[0].rect.top(), 70);
    // two buttons: at least 280; wider when the text needs it (left + width + 20)
    EXPECT_EQ(l.geometry.width(), qMax(280, l.textRect.right() + 1 + 20));
    EXPECT_EQ(l.geometry.height(), 135);
    EXPECT_EQ(l.caption, " Warnung");
    EXPECT_EQ(l.iconIndex, 3);
    ASSERT_EQ(MsgBox::shown().size(), 1);
    EXPECT_EQ(MsgBox::shown().first().text, "Sollen die Daten gespeichert werden?");
    EXPECT_EQ(MsgBox::shown().first().kind, MsgBox::Kind::Warning);
}

TEST_F(HelpFormTest, QueuedAnswerIsReturnedAndKept)
{
    // Has to be queued before the call, because the box is answered inside it.
    MsgBox::queueAnswer(MsgBox::mrNo);
    EXPECT_EQ(MessageDlgPro("x", 0, MsgBox::Yes | MsgBox::No, nullptr), MsgBox::mrNo);
    EXPECT_EQ(DlgErgebnis, 7);
}

TEST_F(HelpFormTest, ButtonsCloseWithTheirResultHelpDoesNotClose)
{
    core::THelpForm f;
    f.Msg = "Text";
    f.DlgType = 3;
    f.Buttons = MsgBox::Yes | MsgBox::No | MsgBox::Help;
    // Builds the buttons from the fields set above, so the fields come first and findChild() after
    // it.
    f.InitForm();
    auto* ja = f.findChild<QPushButton*>("Ja");
    auto* help = f.findChild<QPushButton*>("Help");
    ASSERT_TRUE(ja && help);
    EXPECT_EQ(help->text(), "Hilfe");
    help->click();
    // Still the initial result of a QDialog: the help button has not ended the dialog, while "Ja"
    // below does.
    EXPECT_EQ(f.result(), 0);
    ja->click();
    EXPECT_EQ(f.result(), MsgBox::mrYes);
    // Rejecting replaces the earlier Yes by mrCancel, so the old result does not stay behind.
    f.reject();
    EXPECT_EQ(f.result(), MsgBox::mrCancel);
}

TEST_F(HelpFormTest, LongTextWrapsIntoTwoLinesAndTheBoxIs600Wide)
{
    const QString msg = QString("Die Daten wurden zwischenzeitlich von einem andern Benutzer geändert ! ").repeated(3);
    MessageDlgPro(msg, 1, MsgBox::Ok, nullptr);
    const HelpFormLayout& l = LastHelpFormLayout();
    EXPECT_TRUE(l.textWrapped);
    // The text starts at 72 and is 508 wide, so it ends at 580 and leaves 20 pixels in the box of
    // 600. A single line starts lower, at 16 instead of 8, as the next test shows.
    EXPECT_EQ(l.textRect, QRect(72, 8, 508, 40));
    EXPECT_EQ(l.geometry.width(), 600);
    EXPECT_EQ(l.caption, " Fehler");
    EXPECT_EQ(l.iconIndex, 0);
    ASSERT_EQ(l.buttons.size(), 1);
    EXPECT_EQ(l.buttons[0].caption, "Ok");
    EXPECT_LE(qAbs(leftMargin(l) - rightMargin(l)), 1);
}

TEST_F(HelpFormTest, ShortTextKeepsItsSizeAndTheMinimumWidth)
{
    MessageDlgPro("Kurz", 2, MsgBox::Ok, nullptr);
    const HelpFormLayout& l = LastHelpFormLayout();
    EXPECT_FALSE(l.textWrapped);
    EXPECT_EQ(l.textRect.topLeft(), QPoint(72, 16));
    EXPECT_EQ(l.geometry.width(), 280);
}

TEST_F(HelpFormTest, CaptionAndIconByKind)
{
    // The icon index does not follow the type: type 0 has icon 3, type 1 has icon 0, and types 3
    // and 4 share icon 2.
    const struct { int type; const char* caption; int icon; } cases[] = {
        {0, " Warnung", 3}, {1, " Fehler", 0}, {2, " Information", 1}, {3, " Bestätigen....", 2}, {4, " Kundenspezifisch", 2}};
    for (const auto& c : cases) {
        MessageDlgPro("x", c.type, MsgBox::Ok, nullptr);
        EXPECT_EQ(LastHelpFormLayout().caption, QString::fromUtf8(c.caption)) << c.type;
        EXPECT_EQ(LastHelpFormLayout().iconIndex, c.icon) << c.type;
    }
}

TEST_F(HelpFormTest, ButtonsFollowSlotOrderAndAllFitInTheBox)
{
    // The flags form a bit mask, so the order written here has no influence on the order of the
    // buttons. Nine flags give 9 x 100 + 50 = 950 as the least width.
    const int all = MsgBox::Ok | MsgBox::Yes | MsgBox::No | MsgBox::Cancel | MsgBox::Abort | MsgBox::Retry |
                    MsgBox::Ignore | MsgBox::Help | MsgBox::All;
    MessageDlgPro("x", 3, all, nullptr);
    const HelpFormLayout& l = LastHelpFormLayout();
    QStringList names;
    for (const auto& b : l.buttons) names << b.name;
    EXPECT_EQ(names, QStringList({"Ok", "Ja", "Nein", "Cancel", "Abort", "Retry", "Ignore", "Help", "Alle"}));
    for (const auto& b : l.buttons) {
        EXPECT_EQ(b.rect.width(), l.buttons[0].rect.width());
        EXPECT_GE(b.rect.left(), 0);
        EXPECT_LE(b.rect.right(), l.geometry.width());
    }
    // n x 100 + 50
    EXPECT_GE(l.geometry.width(), 950);
}

TEST_F(HelpFormTest, PlacedOnTheParentFormOrTheFreeClientArea)
{
    QWidget parent;
    parent.setGeometry(100, 120, 800, 600);
    parent.show();
    MessageDlgPro("x", 0, MsgBox::Yes | MsgBox::No, &parent);
    // Taken from the shown window through mapToGlobal(), so it is the place of the client area on
    // the screen.
    const QRect pr(parent.mapToGlobal(QPoint(0, 0)), parent.size());
    const QRect g = LastHelpFormLayout().geometry;
    EXPECT_EQ(g.left(), pr.left() + (800 - g.width()) / 2);
    EXPECT_EQ(g.top(), pr.top() + (600 - 135) / 2);

    core::THelpForm f;
    f.Msg = "x";
    f.Buttons = MsgBox::Ok;
    f.XY = true;
    // Without a parent and with XY set, the box is centred in this area, so the four values must
    // be there before InitForm(). Across: 1301 - 300 = 1001, (1001 - 280) / 2 = 360, x = 660.
    // Down: 756 - 55 = 701, (701 - 135) / 2 = 283, y = 338.
    ClientLinks = 300; ClientRechts = 1301; ClientOben = 55; ClientUnten = 756;
    f.InitForm();
    EXPECT_EQ(f.pos(), QPoint(300 + (1001 - 280) / 2, 55 + (701 - 135) / 2));
}
