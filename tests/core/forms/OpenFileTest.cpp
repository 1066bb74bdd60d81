/*
 * Checks whether OpenFile() hands a target on to be opened or shows a message instead. The fixture
 * puts in a handler that records the URLs and starts no program, and scripted message boxes can be
 * read from MsgBox::shown(). Comparing the two lists shows which way a target went.
 * ShellErrorText() is tested on its own, by error code.
 */
#include "core/forms/OpenFile.h"
#include "platform/MsgBox.h"
#include <QtCore/QFile>
#include <QtCore/QTemporaryDir>
#include <QtCore/QUrl>
#include <gtest/gtest.h>

namespace {
struct OpenFileTest : ::testing::Test {
    QList<QUrl> opened;
    // The handler's answer. The lambda reads it through `this` at the time of the call, so a test
    // can still change it after SetUp.
    bool openResult = true;
    void SetUp() override
    {
        MsgBox::setScripted(true);
        SetOpenUrlHandler([this](const QUrl& u) { opened << u; return openResult; });
    }
    // The handler holds a pointer to this fixture and must be gone before the fixture is
    // destroyed.
    void TearDown() override { SetOpenUrlHandler(nullptr); }
};
}

TEST_F(OpenFileTest, EmptyNameShowsNothingAndStartsNothing)
{
    OpenFile("");
    EXPECT_TRUE(opened.isEmpty());
    EXPECT_TRUE(MsgBox::shown().isEmpty());
}

TEST_F(OpenFileTest, OtherKindsAreNotOpenedAndShowTheUnknownError)
{
    // The last two have a scheme that is otherwise opened, but nothing behind it. A file: address
    // is refused too, although plain paths to files are opened further down.
    for (const char* t : {"ftp://example.org/a", "javascript:alert(1)", "file:///etc/passwd", "smb://server/share",
                          "http://", "mailto:"}) {
        // Cleared in each round, so that exactly one message belongs to this target.
        MsgBox::clearShown();
        OpenFile(QString::fromLatin1(t));
        EXPECT_TRUE(opened.isEmpty()) << t;
        ASSERT_EQ(MsgBox::shown().size(), 1) << t;
        EXPECT_EQ(MsgBox::shown().first().text, "Ein Unbekannter Fehler ist aufgetreten. (31)") << t;
        EXPECT_EQ(MsgBox::shown().first().kind, MsgBox::Kind::Plain);
        EXPECT_EQ(MsgBox::shown().first().buttons, MsgBox::Ok);
    }
}

TEST_F(OpenFileTest, MailAndWebAddressesAreOpenedWithTheirScheme)
{
    // The scheme may be written in mixed case and arrives in lower case. The next address also
    // contains a blank, which does not stop it from being opened.
    OpenFile("MailTo:info@kastrel.ch");
    OpenFile("Http://www.kastrel.ch/a b?x=1");
    OpenFile("https://www.kastrel.ch");
    ASSERT_EQ(opened.size(), 3);
    EXPECT_EQ(opened[0].scheme(), "mailto");
    EXPECT_EQ(opened[0].path(), "info@kastrel.ch");
    EXPECT_EQ(opened[1].scheme(), "http");
    EXPECT_EQ(opened[1].host(), "www.kastrel.ch");
    EXPECT_EQ(opened[2].scheme(), "https");
    EXPECT_TRUE(MsgBox::shown().isEmpty());
}

TEST_F(OpenFileTest, FilesAndFoldersOpenMissingOnesShowTheirText)
{
    QTemporaryDir dir;
    const QString file = dir.filePath("Offerte.pdf");
    QFile f(file);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    // The file stays empty: for OpenFile() it is enough that it exists.
    f.close();

    OpenFile(file);
    OpenFile(dir.path());
    ASSERT_EQ(opened.size(), 2);
    EXPECT_EQ(opened[0], QUrl::fromLocalFile(file));
    EXPECT_TRUE(opened[1].isLocalFile());
    EXPECT_TRUE(MsgBox::shown().isEmpty());

    opened.clear();
    // The text depends on what is missing: the file in an existing folder, the folder above it, or
    // a target whose trailing slash marks it as a folder.
    const struct { QString target; QString text; } cases[] = {
        {dir.filePath("fehlt.pdf"), "Datei wurde nicht gefunden."},
        {dir.filePath("fehlt/Offerte.pdf"), "Verzeichnis wurde nicht gefunden."},
        {dir.filePath("fehlt") + "/", "Verzeichnis wurde nicht gefunden."},
    };
    for (const auto& c : cases) {
        MsgBox::clearShown();
        OpenFile(c.target);
        ASSERT_EQ(MsgBox::shown().size(), 1) << c.target.toStdString();
        EXPECT_EQ(MsgBox::shown().first().text, c.text);
    }
    EXPECT_TRUE(opened.isEmpty());
}

TEST_F(OpenFileTest, NoApplicationToOpenIsTheUnknownError)
{
    // The address itself is acceptable; the handler's false alone leads to the same text as an
    // unknown kind.
    openResult = false;
    OpenFile("https://www.kastrel.ch");
    ASSERT_EQ(MsgBox::shown().size(), 1);
    EXPECT_EQ(MsgBox::shown().first().text, "Ein Unbekannter Fehler ist aufgetreten. (31)");
}

TEST(ShellErrorText, TableTexts)
{
    EXPECT_EQ(ShellErrorText(2), "Datei wurde nicht gefunden.");
    EXPECT_EQ(ShellErrorText(3), "Verzeichnis wurde nicht gefunden.");
    EXPECT_EQ(ShellErrorText(19), "Versuch, eine komprimierte ausführbare Datei zu laden.\r"
                                  "Die Datei muß dekomprimiert werden, bevor sie geladen werden kann.");
    // Codes without a text of their own share the general message, which carries the number.
    for (int n : {1, 4, 7, 9, 17, 18, 21, 31, 32})
        EXPECT_EQ(ShellErrorText(n), QString("Ein Unbekannter Fehler ist aufgetreten. (%1)").arg(n));
}
