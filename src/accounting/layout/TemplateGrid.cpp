/*
 * Turns the bytes of a comma-separated grid file into a sparse table of cell texts that callers
 * query by column and row. Loading checks the file and hands its bytes to parsing, which decodes
 * them, takes the size from the first line and then sorts the rest into widths, cells and broken
 * lines. Errors are appended to the caller's list, which is never cleared here.
 */
#include "accounting/layout/TemplateGrid.h"
#include <QtCore/QFile>
#include <QtCore/QFileInfo>

namespace {

// Windows-1252 in the range where it differs from Latin-1; 0 marks the five unassigned codes,
// which are read as their Latin-1 control characters.
constexpr char16_t kCp1252[32] = {
    0x20AC, 0, 0x201A, 0x0192, 0x201E, 0x2026, 0x2020, 0x2021, 0x02C6, 0x2030, 0x0160, 0x2039, 0x0152, 0, 0x017D, 0,
    0, 0x2018, 0x2019, 0x201C, 0x201D, 0x2022, 0x2013, 0x2014, 0x02DC, 0x2122, 0x0161, 0x203A, 0x0153, 0, 0x017E, 0x0178};

constexpr int kMaxErrors = 20;

// Row above bit 20, column below: column 3, row 2 gives 2 * 1048576 + 3 = 2097155. Keys stay
// distinct only while columns are below 2^20, which kMaxCols ensures.
qint64 key(int col, int row) { return (qint64(row) << 20) | col; }

// A whole number of digits only (no sign, no blanks inside), as the files write indexes.
bool index(const QString& t, int& out)
{
    const QString s = t.trimmed();
    // Nine digits at most, so toInt cannot overflow: 999999999 still fits an int.
    if (s.isEmpty() || s.size() > 9) return false;
    for (QChar c : s)
        if (c < '0' || c > '9') return false;
    out = s.toInt();
    return true;
}

QString shown(const QString& line)
{
    return line.size() > 60 ? line.left(60) + " …" : line;
}

} // namespace

QString TemplateGrid::cell(int col, int row) const
{
    if (col < 0 || row < 0 || col >= m_cols || row >= m_rows) return {};
    return m_cells.value(key(col, row));
}

QString TemplateGrid::decode(const QByteArray& bytes)
{
    if (bytes.startsWith("\xEF\xBB\xBF")) return QString::fromUtf8(bytes.mid(3));
    QString s;
    s.reserve(bytes.size());
    for (char ch : bytes) {
        // A plain char may be signed; without the cast, bytes from 0x80 up could turn negative and
        // miss the table range.
        const auto b = static_cast<unsigned char>(ch);
        if (b >= 0x80 && b < 0xA0 && kCp1252[b - 0x80]) s += QChar(kCp1252[b - 0x80]);
        else s += QChar(b);
    }
    return s;
}

bool TemplateGrid::load(const QString& path, QStringList& errors)
{
    const QString name = QFileInfo(path).fileName();
    // Emptied before the checks, so a failed load leaves an empty grid, not the previous file's
    // cells.
    m_cols = m_rows = 0;
    m_cells.clear();
    QFile f(path);
    if (!f.exists()) {
        errors << QString("Die Datei \"%1\" fehlt.").arg(path);
        return false;
    }
    if (f.size() > kMaxBytes) {
        errors << QString("Die Datei \"%1\" ist zu gross für eine Druckvorlage.").arg(path);
        return false;
    }
    if (!f.open(QIODevice::ReadOnly)) {
        errors << QString("Die Datei \"%1\" kann nicht gelesen werden.").arg(path);
        return false;
    }
    return parse(f.readAll(), name, errors);
}

bool TemplateGrid::parse(const QByteArray& bytes, const QString& name, QStringList& errors)
{
    m_cols = m_rows = 0;
    m_cells.clear();
    QString text = decode(bytes);
    // The pair goes first; otherwise each CRLF would become two line ends and the reported line
    // numbers would be wrong.
    text.replace("\r\n", "\n").replace('\r', '\n');
    const QStringList lines = text.split('\n');

    // First line: columns and rows.
    const QStringList size = lines.value(0).split(',');
    int cols = 0, rows = 0;
    if (size.size() != 2 || !index(size[0], cols) || !index(size[1], rows) || cols == 0 || rows == 0) {
        errors << "File contains no data or corrupt file " + name;
        return false;
    }
    if (cols > kMaxCols || rows > kMaxRows) {
        errors << QString("%1: die Grösse %2 x %3 in der ersten Zeile ist unmöglich (höchstens %4 Spalten und %5 Zeilen).")
                      .arg(name).arg(cols).arg(rows).arg(kMaxCols).arg(kMaxRows);
        return false;
    }
    m_cols = cols;
    m_rows = rows;

    int broken = 0;
    for (int i = 1; i < lines.size(); ++i) {
        const QString& line = lines[i];
        if (line.trimmed().isEmpty()) continue;
        if (line.startsWith("cw")) {
            // "cw", one separator, column, comma, width: widths do not matter here.
            const QStringList p = line.mid(3).split(',');
            int c = 0, w = 0;
            if (line.size() > 3 && p.size() == 2 && index(p[0], c) && index(p[1], w)) continue;
        } else {
            const int a = int(line.indexOf(','));
            // Only the first two commas separate, so "2,5,a,b" is column 2, row 5 with the text
            // "a,b". A later line for the same cell replaces the earlier one.
            const int b = a < 0 ? -1 : int(line.indexOf(',', a + 1));
            int c = 0, r = 0;
            if (b > 0 && index(line.left(a), c) && index(line.mid(a + 1, b - a - 1), r)) {
                // A cell outside the declared size is passed over, as the grid has no room for it.
                if (c < m_cols && r < m_rows) m_cells.insert(key(c, r), line.mid(b + 1));
                continue;
            }
        }
        // Counting goes on past the limit: 23 broken lines give 20 messages and a final one for
        // the other 3.
        if (++broken <= kMaxErrors)
            errors << QString("%1, Zeile %2: unlesbar (\"%3\").").arg(name).arg(i + 1).arg(shown(line));
    }
    if (broken > kMaxErrors)
        errors << QString("%1: %2 weitere unlesbare Zeilen.").arg(name).arg(broken - kMaxErrors);
    // True even with broken lines, so the caller must look at errors too.
    return true;
}
