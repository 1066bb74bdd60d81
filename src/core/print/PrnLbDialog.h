#pragma once
// Scratch space of the prints: grids in which list prints collect and sort their rows, the memo
// through which texts are word-wrapped, and plain line lists. Never shown.
#include <QtCore/QList>
#include <QtCore/QString>
#include <QtCore/QStringList>

// A scratch grid: Cells(col, row) with fixed rows on top that sorting leaves in place.
class TPrnGrid {
public:
    enum class SortKind { Text, Date };

    explicit TPrnGrid(int colCount = 5, int rowCount = 2, int fixedRows = 1);
    int ColCount() const { return m_cols; }
    int RowCount() const { return int(m_rows.size()); }
    int FixedRows() const { return m_fixed; }
    void SetColCount(int n);
    void SetRowCount(int n);
    void SetFixedRows(int n) { m_fixed = qMax(0, n); }
    // Cell text; reading outside the grid gives an empty text, writing outside grows the grid.
    QString Cells(int col, int row) const;
    void SetCell(int col, int row, const QString& text);
    QStringList Row(int row) const;
    void SetRow(int row, const QStringList& cells);
    int AddRow(const QStringList& cells);   // appends; returns its row index
    // Empties the grid to its fixed rows plus one empty data row.
    void Clear();
    // How a column sorts: the print grids sort column 0 as dates (dd.mm.yyyy), others as text.
    void SetSortKind(int col, SortKind k);
    SortKind SortKindOf(int col) const;
    // Sorts the data rows (below the fixed rows) by a column; stable.
    void SortByColumn(int col, bool ascending = true);

private:
    int m_cols;
    int m_fixed;
    QList<QStringList> m_rows;
    QList<SortKind> m_kinds;
};

// The word-wrapping memo: lines of text, a width in screen pixels (96 per inch) and a font size.
class TPrnMemo {
public:
    QStringList Lines;
    QString FontName = "MS Sans Serif";
    int FontSize = 8;      // points
    int Width = 185;       // pixels
    void Clear() { Lines.clear(); }
    void SetText(const QString& text);
    // The lines as a word-wrapping edit field of this width and typeface shows them: broken at
    // word boundaries, a word longer than a line broken anywhere; every line holds at least one
    // character, so a width too small for one character still makes progress.
    QStringList WrappedLines() const;
};

class TPrnLbDlg {
public:
    TPrnLbDlg();
    TPrnGrid SgDat{7};     // rows of list prints: copied here, sorted, printed
    TPrnGrid SgSort{5};
    TPrnGrid Sg1{5};
    TPrnGrid Sg2{5};
    TPrnMemo Memo1;
    QStringList PrnLB;
    QStringList LB0, LB1, LB2;
    QStringList AM1;
};
