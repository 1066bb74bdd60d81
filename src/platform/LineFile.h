#pragma once
// The small line-list files of the program (path file, "Config.Ini", "Login.Sav", print-job
// files): plain lines, UTF-8, "\n" or "\r\n" line ends.
#include <QtCore/QStringList>

namespace LineFile {
// The lines without their line ends and without a last empty line; ok=false (and no lines)
// when the file cannot be read.
QStringList read(const QString& path, bool* ok = nullptr);
// The first maxLines lines only, for files whose lines may come from anywhere: the file is read in
// pieces and a line of more than maxLineBytes bytes is given as its start and its end joined by
// " … " (maxLineBytes bytes of it in all), so no line costs more than that however long it is.
QStringList readFirst(const QString& path, int maxLines, qsizetype maxLineBytes, bool* ok = nullptr);
// Replaces the file's content as a whole (the old content stays when writing fails).
bool write(const QString& path, const QStringList& lines);
}
