/*
 * Provides working storage for prints: grids that grow on writing and can be sorted by column, and
 * a memo that breaks text into lines by measuring it. A list print adds rows, sorts the part below
 * the fixed rows and reads the cells back. For wrapped text the caller sets font, size and width
 * along with the text, then asks for the lines, which are computed anew on each call. Columns and
 * rows count from 0, and each row holds at least as many cells as the grid has columns.
 */
#include "core/print/PrnLbDialog.h"
#include "platform/ValueKind.h"
#include <QtCore/QDate>
#include <QtCore/QRegularExpression>
#include <QtGui/QFont>
#include <QtGui/QFontMetricsF>
#include <algorithm>

namespace {

// A date cell as the lists write it, read by the date kind. Invalid: no date.
QDate cellDate(const QString& s) { return ValueKind::parseDate(s).value_or(QDate()); }

} // namespace

TPrnGrid::TPrnGrid(int colCount, int rowCount, int fixedRows)
    : m_cols(qMax(1, colCount)), m_fixed(qMax(0, fixedRows))
{
    SetRowCount(rowCount);
    for (int c = 0; c < m_cols; ++c) m_kinds << (c == 0 ? SortKind::Date : SortKind::Text);
}

void TPrnGrid::SetColCount(int n)
{
    m_cols = qMax(1, n);
    while (m_kinds.size() < m_cols) m_kinds << SortKind::Text;
    // Only lengthens rows. After a smaller count the surplus cells of existing rows remain and can
    // still be read.
    for (QStringList& r : m_rows) while (r.size() < m_cols) r << QString();
}

void TPrnGrid::SetRowCount(int n)
{
    n = qMax(0, n);
    while (m_rows.size() > n) m_rows.removeLast();
    while (m_rows.size() < n) {
        QStringList r;
        for (int c = 0; c < m_cols; ++c) r << QString();
        m_rows << r;
    }
}

QString TPrnGrid::Cells(int col, int row) const
{
    if (row < 0 || row >= m_rows.size() || col < 0 || col >= m_rows[row].size()) return {};
    return m_rows[row][col];
}

void TPrnGrid::SetCell(int col, int row, const QString& text)
{
    if (col < 0 || row < 0) return;
    // Widening before adding rows gives the new rows their full width, so the write below stays in
    // range.
    if (col >= m_cols) SetColCount(col + 1);
    if (row >= m_rows.size()) SetRowCount(row + 1);
    m_rows[row][col] = text;
}

QStringList TPrnGrid::Row(int row) const { return (row >= 0 && row < m_rows.size()) ? m_rows[row] : QStringList(); }

void TPrnGrid::SetRow(int row, const QStringList& cells)
{
    for (int c = 0; c < cells.size(); ++c) SetCell(c, row, cells[c]);
}

int TPrnGrid::AddRow(const QStringList& cells)
{
    const int r = RowCount();
    SetRowCount(r + 1);
    SetRow(r, cells);
    return r;
}

// Fixed rows are emptied too, so headings have to be written again; column count and sort kinds
// remain.
void TPrnGrid::Clear() { m_rows.clear(); SetRowCount(m_fixed + 1); }

void TPrnGrid::SetSortKind(int col, SortKind k)
{
    if (col < 0) return;
    while (m_kinds.size() <= col) m_kinds << SortKind::Text;
    m_kinds[col] = k;
}

TPrnGrid::SortKind TPrnGrid::SortKindOf(int col) const
{
    return (col >= 0 && col < m_kinds.size()) ? m_kinds[col] : SortKind::Text;
}

void TPrnGrid::SortByColumn(int col, bool ascending)
{
    // At most one data row needs no sorting, and the check also keeps the start iterator below
    // within the list.
    if (m_rows.size() <= m_fixed + 1) return;
    const SortKind kind = SortKindOf(col);
    // Has to stay a strict ordering for stable_sort: two equal cells give false both ways round.
    // Two cells without a date are compared as text.
    auto less = [&](const QStringList& a, const QStringList& b) {
        const QString x = col < a.size() ? a[col] : QString();
        const QString y = col < b.size() ? b[col] : QString();
        if (kind == SortKind::Date) {
            const QDate dx = cellDate(x), dy = cellDate(y);
            // cells without a date sort before all dates
            if (dx.isValid() != dy.isValid()) return !dx.isValid();
            if (dx.isValid()) return dx < dy;
        }
        return QString::compare(x, y, Qt::CaseInsensitive) < 0;
    };
    auto first = m_rows.begin() + m_fixed;
    // Descending swaps the arguments instead of reversing the result, so equal rows keep their
    // order; cells without a date then come last.
    if (ascending)
        std::stable_sort(first, m_rows.end(), less);
    else
        std::stable_sort(first, m_rows.end(), [&](const QStringList& a, const QStringList& b) { return less(b, a); });
}

void TPrnMemo::SetText(const QString& text)
{
    Lines.clear();
    if (text.isEmpty()) return;
    QString t = text;
    // The pair has to be replaced first, or each "\r\n" would turn into two line breaks.
    t.replace("\r\n", "\n").replace('\r', '\n');
    Lines = t.split('\n');
}

QStringList TPrnMemo::WrappedLines() const
{
    QFont f(FontName);
    // Points to pixels at 96 per inch: 8 points give 10.67, rounded to 11.
    f.setPixelSize(qMax(1, qRound(FontSize * 96.0 / 72.0)));
    f.setHintingPreference(QFont::PreferNoHinting);
    const QFontMetricsF fm(f);
    const qreal width = qMax(1, Width);
    // Trailing blanks do not count, so a word that just fits is not pushed down by the space
    // behind it.
    auto fits = [&](const QString& s) {
        QString r = s;
        while (!r.isEmpty() && r.back().isSpace()) r.chop(1);
        return fm.horizontalAdvance(r) <= width;
    };
    auto rtrim = [](QString s) { while (!s.isEmpty() && s.back().isSpace()) s.chop(1); return s; };
    // A token is a word together with the blanks around it, so joining tokens restores the
    // spacing: "ab cd" gives "ab " and "cd".
    static const QRegularExpression token("\\s*\\S+\\s*|\\s+");

    QStringList out;
    for (const QString& para : Lines) {
        // A blank line is kept as one empty line, which preserves the gaps between paragraphs.
        if (para.trimmed().isEmpty()) { out << QString(); continue; }
        QString line;
        auto it = token.globalMatch(para);
        while (it.hasNext()) {
            QString tok = it.next().captured();
            if (fits(line + tok)) { line += tok; continue; }
            if (!line.isEmpty()) { out << rtrim(line); line.clear(); }
            // a word wider than the line is broken anywhere, at least one character per line
            while (!fits(tok)) {
                int n = 1;
                while (n < tok.size() && fits(tok.left(n + 1))) ++n;
                // Keeps a surrogate pair together, even if the line becomes slightly too wide.
                if (n < tok.size() && tok.at(n - 1).isHighSurrogate()) ++n;
                out << tok.left(n);
                tok = tok.mid(n);
                if (rtrim(tok).isEmpty()) { tok.clear(); break; }
            }
            // The rest of a broken word opens the next line, and following words may join it.
            line = tok;
        }
        if (!rtrim(line).isEmpty()) out << rtrim(line);
    }
    return out;
}

TPrnLbDlg::TPrnLbDlg() {}
