#include "platform/LineFile.h"
#include <QtCore/QFile>
#include <QtCore/QTemporaryDir>
#include <gtest/gtest.h>

namespace {

QString fileWith(const QTemporaryDir& dir, const QByteArray& content)
{
    const QString path = dir.filePath("zeilen.txt");
    QFile f(path);
    f.open(QIODevice::WriteOnly | QIODevice::Truncate);
    f.write(content);
    return path;
}

} // namespace

// The first lines of a file whose lines may come from anywhere: a line of more than the limit keeps
// its start and its end, cut between whole UTF-8 characters.
TEST(LineFile, ReadFirstGivesTheFirstLinesWithLongOnesCut)
{
    QTemporaryDir dir;
    struct Case { const char* why; QByteArray content; int maxLines; QStringList lines; };
    const Case cases[] = {
        {"only the first lines", "a\nb\nc\n", 2, {"a", "b"}},
        {"windows line ends", "a\r\nb\r\n", 5, {"a", "b"}},
        {"no line end at the close", "kurz", 2, {"kurz"}},
        {"an empty file", "", 2, {}},
        {"an empty first line", "\nx\n", 2, {"", "x"}},
        {"as long as the limit", "0123456789abcdef\n", 2, {"0123456789abcdef"}},
        {"longer than the limit", "0123456789abcdefXYZ\nzwei\n", 2, {"01234567 … bcdefXYZ", "zwei"}},
        {"longer, windows line end", "0123456789abcdefXYZ\r\n", 2, {"01234567 … bcdefXYZ"}},
        {"the start would split a character", "a" + QString(12, QChar(0xE4)).toUtf8(), 1,
         {"a" + QString(3, QChar(0xE4)) + " … " + QString(4, QChar(0xE4))}},
        {"the end would split a character", QString(12, QChar(0xE4)).toUtf8() + "a", 1,
         {QString(4, QChar(0xE4)) + " … " + QString(3, QChar(0xE4)) + "a"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.why);
        bool ok = false;
        EXPECT_EQ(LineFile::readFirst(fileWith(dir, c.content), c.maxLines, 16, &ok), c.lines);
        EXPECT_TRUE(ok);
    }
    bool ok = true;
    EXPECT_TRUE(LineFile::readFirst(dir.filePath("fehlt.txt"), 2, 16, &ok).isEmpty());
    EXPECT_FALSE(ok);
}

// A line of many megabytes, read in pieces: its start and end are kept and the next line is read
// whole.
TEST(LineFile, ReadFirstKeepsStartAndEndOfAHugeLine)
{
    QTemporaryDir dir;
    const QByteArray huge = "/nirgends/" + QByteArray(10 * 1024 * 1024 + 7, 'x') + "/ende.fdb";
    const QStringList lines = LineFile::readFirst(fileWith(dir, huge + "\n/srv/daten\nrest\n"), 2, 64);
    ASSERT_EQ(lines.size(), 2);
    EXPECT_EQ(lines[0], "/nirgends/" + QString(22, 'x') + " … " + QString(23, 'x') + "/ende.fdb");
    EXPECT_EQ(lines[1], "/srv/daten");
}
