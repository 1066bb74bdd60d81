/*
 * Converts between UTF-8 text files and lists of lines. The whole-file reader and the writer hold
 * all the content in memory, while the bounded reader takes 64 KiB chunks and passes the pieces of
 * each line to a LongLine. That collects pieces until the line break, hands out the text,
 * shortened if too long, and starts again empty for the next line.
 */
#include "platform/LineFile.h"
#include <QtCore/QFile>
#include <QtCore/QSaveFile>
#include <algorithm>
#include <cstring>

namespace LineFile {

QStringList read(const QString& path, bool* ok)
{
    QFile f(path);
    const bool opened = f.open(QIODevice::ReadOnly);
    if (ok) *ok = opened;
    if (!opened) return {};
    QStringList lines = QString::fromUtf8(f.readAll()).split('\n');
    for (QString& l : lines)
        if (l.endsWith('\r')) l.chop(1);
    // Text ending in "\n" splits into one empty string too many, and so does an empty file, which
    // thus gives no lines. Only one is removed: "a\n\n" keeps its blank second line.
    if (!lines.isEmpty() && lines.last().isEmpty()) lines.removeLast();
    return lines;
}

namespace {

// The start of the UTF-8 character that holds byte i: a cut there splits no character.
qsizetype charStart(const QByteArray& b, qsizetype i)
{
    while (i > 0 && i < b.size() && (uchar(b[i]) & 0xC0) == 0x80) --i;
    return i;
}

// One line being read: its first bytes up to the limit, and beside them a window over its last bytes.
class LongLine {
public:
    explicit LongLine(qsizetype limit) : m_limit(std::max<qsizetype>(limit, 16)) {}
    void add(const char* p, qsizetype n)
    {
        m_total += n;
        if (m_head.size() < m_limit) m_head.append(p, std::min(n, m_limit - m_head.size()));
        m_tail.append(p, n);
        // Cutting back to half the limit plus one byte leaves a full half even after take() drops
        // a final "\r".
        if (m_tail.size() > m_limit) m_tail.remove(0, m_tail.size() - m_limit / 2 - 1);
    }
    QString take()
    {
        // The tail always holds the last byte: a "\r" before the "\n" is no part of the line.
        if (m_tail.endsWith('\r')) {
            m_tail.chop(1);
            // The head loses the "\r" only if it holds the whole line. With limit 16, 16
            // characters and "\r" make a total of 17: the head never got the "\r" and must stay
            // uncut.
            if (m_head.size() >= m_total) m_head.chop(1);
            --m_total;
        }
        QByteArray line;
        if (m_total <= m_limit) {
            line = m_head;
        } else {
            const qsizetype half = m_limit / 2;
            QByteArray tail = m_tail.right(half);
            qsizetype skip = 0;
            while (skip < tail.size() && (uchar(tail[skip]) & 0xC0) == 0x80) ++skip;
            line = m_head.left(charStart(m_head, half)) + " … " + tail.mid(skip);
        }
        m_head.clear();
        m_tail.clear();
        m_total = 0;
        return QString::fromUtf8(line);
    }
    bool empty() const { return m_total == 0; }

private:
    qsizetype m_limit;
    QByteArray m_head, m_tail;
    qsizetype m_total = 0;
};

} // namespace

QStringList readFirst(const QString& path, int maxLines, qsizetype maxLineBytes, bool* ok)
{
    QFile f(path);
    const bool opened = f.open(QIODevice::ReadOnly);
    if (ok) *ok = opened;
    QStringList lines;
    if (!opened || maxLines <= 0) return lines;
    LongLine cur(maxLineBytes);
    QByteArray chunk(1 << 16, Qt::Uninitialized);
    for (;;) {
        const qint64 n = f.read(chunk.data(), chunk.size());
        if (n <= 0) break;
        const char* p = chunk.constData();
        const char* end = p + n;
        while (p < end) {
            const char* nl = static_cast<const char*>(memchr(p, '\n', size_t(end - p)));
            if (!nl) {
                cur.add(p, end - p);
                break;
            }
            cur.add(p, nl - p);
            lines << cur.take();
            if (lines.size() >= maxLines) return lines;
            p = nl + 1;
        }
    }
    if (!cur.empty()) lines << cur.take();
    return lines;
}

bool write(const QString& path, const QStringList& lines)
{
    QSaveFile f(path);
    if (!f.open(QIODevice::WriteOnly)) return false;
    QByteArray data;
    for (const QString& l : lines) data += l.toUtf8() + '\n';
    // A failed write is not tested here because commit() then returns false and leaves the old
    // file in place.
    f.write(data);
    return f.commit();
}

}
