/*
 * Checks that the image lists deliver a drawable picture for the numbers in use as well as for
 * indexes outside them, and that the icon names lead to files of the theme. Only the last test
 * needs the installed theme and skips itself without it.
 */
#include "core/forms/ImageLists.h"
#include <QtCore/QDir>
#include <gtest/gtest.h>

TEST(ImageLists, EveryNavigationNumberHasItsImages)
{
    for (int nr = 0; nr <= 60; ++nr) {
        EXPECT_FALSE(ILZeltoKlein(nr).pixmap(16, 16).isNull()) << nr;
        EXPECT_FALSE(ILZelto(nr).pixmap(32, 32).isNull()) << nr;
        const QPixmap gr = ILZeltiGrPixmap(nr);
        // The large picture must have exactly this size; for the others it is enough not to be
        // null.
        EXPECT_EQ(gr.size(), QSize(60, 46)) << nr;
        EXPECT_FALSE(ILZeltiGr(nr).pixmap(60, 46).isNull()) << nr;
    }
    for (int g = 0; g < 5; ++g) EXPECT_FALSE(ILGroup(g).pixmap(32, 32).isNull()) << g;
    for (int m = 0; m < MiCount; ++m) EXPECT_FALSE(ILMenus(m).pixmap(16, 16).isNull()) << m;
}

TEST(ImageLists, UnknownIndexesStillDrawSomething)
{
    EXPECT_FALSE(ILZeltoKlein(99).pixmap(16, 16).isNull());
    EXPECT_FALSE(ILGroup(7).pixmap(32, 32).isNull());
    EXPECT_FALSE(ILMenus(-1).pixmap(16, 16).isNull());
}

TEST(ImageLists, NamedPicturesExistInTheTheme)
{
    if (!QDir("/usr/share/icons/breeze").exists()) GTEST_SKIP() << "icon theme not installed";
    for (int nr = 0; nr <= 60; ++nr)
        EXPECT_FALSE(ThemeIconFile(NavIconName(nr), 16).isEmpty()) << nr << " " << NavIconName(nr).toStdString();
    // The counter-check: an unknown name gives an empty path, so the loop above really proves that
    // the files were found.
    EXPECT_TRUE(ThemeIconFile("no-such-icon-here", 16).isEmpty());
}
