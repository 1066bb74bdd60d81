#pragma once
// The string grid of the list windows. A QTableWidget whose rows and columns are addressed as the
// list code addresses them: cell(col, row), with the fixed (header) rows and columns counted in.
//
// Fixed rows are real rows of the table (row 0 .. fixedRows()-1); the view hides them and the
// horizontal header paints them, so they stay on top while the data scrolls, and the table's own
// row numbers (currentRow(), item(row, col), selectRow()) are the grid's row numbers.
// Fixed columns are drawn in the fixed colour and cannot be edited; they scroll with the data.
//
// Hidden key columns have width 0 (setColWidth(c, 0)). An empty list is one hidden data row
// (setEmptyHiddenRow()); writing text into that row or adding rows shows it again.
#include <QtCore/QList>
#include <QtCore/QString>
#include <QtGui/QColor>
#include <QtGui/QFont>
#include <QtWidgets/QTableWidget>
#include <functional>
#include <vector>

class StringGridHeader;
class StringGridDelegate;

class StringGrid : public QTableWidget {
    Q_OBJECT
public:
    explicit StringGrid(QWidget* parent = nullptr);
    StringGrid(int cols, int rows, QWidget* parent = nullptr);
    ~StringGrid() override;

    // ---- size (counts include the fixed rows and columns)
    int colCount() const { return columnCount(); }
    void setColCount(int n) { setColumnCount(n); }
    // rowCount() / setRowCount() of the table; new rows inside the fixed range are hidden at once.
    int fixedRows() const { return m_fixedRows; }
    void setFixedRows(int n);
    int fixedCols() const { return m_fixedCols; }
    void setFixedCols(int n);
    bool isFixedCell(int col, int row) const { return row < m_fixedRows || col < m_fixedCols; }
    void insertRows(int row, int count = 1);
    void removeRows(int row, int count = 1);
    // Appends one row and returns its index.
    int addRow();

    // ---- cells
    QString cell(int col, int row) const;
    void setCell(int col, int row, const QString& text);
    // The cell as a whole number (0 when empty or not a number).
    int cellInt(int col, int row) const;
    void setCellInt(int col, int row, int value) { setCell(col, row, QString::number(value)); }
    // All cells of a row / of a column, in order.
    QStringList rowTexts(int row) const;
    void setRowTexts(int row, const QStringList& texts, int firstCol = 0);
    QStringList colTexts(int col) const;
    // Clears every cell (fixed ones too), their styles, check boxes and merges; counts stay.
    void clearCells();
    // Clears the data cells (below the fixed rows), their styles and check boxes; counts stay.
    void clearNormalCells();
    void clearRows(int row, int count = 1);
    void clearCell(int col, int row);

    // ---- filling many cells at once
    // While a Fill lives, cell writes send no change signal per cell (so no itemChanged or
    // cellChanged either); when the last one ends, the views repaint the grid once. Rows and columns
    // are added before, not while it lives. For lists of thousands of rows.
    class Fill {
    public:
        explicit Fill(StringGrid& grid);
        ~Fill();
        Fill(const Fill&) = delete;
        Fill& operator=(const Fill&) = delete;
    private:
        StringGrid& m_grid;
    };

    // ---- data rows shown from the window's own rows
    // For lists of tens of thousands of rows: a data cell without text of its own shows what `fn`
    // gives for it, asked only when the cell is painted or read, so that the grid holds no item
    // per cell. Sorting does not see these texts. An empty function ends it.
    using TextSourceFn = std::function<QString(int col, int row)>;
    void setTextSource(TextSourceFn fn);

    // ---- the empty list: one hidden data row
    void setEmptyHiddenRow();
    // True when the grid holds exactly one data row and it is the hidden empty row.
    bool isEmptyHiddenRow() const;

    // ---- geometry
    // Width 0 hides the column; a positive width shows it again.
    void setColWidth(int col, int width);
    int colWidth(int col) const;
    void setDefaultRowHeight(int h);
    int defaultRowHeight() const;
    // Height of all fixed rows / of one fixed row.
    void setFixedRowHeight(int h);
    void setFixedRowHeight(int row, int h);
    int fixedRowHeight(int row) const;
    // Height of any row (fixed rows included); for fixed rows this is the painted header height.
    void setRowHeight(int row, int h);
    int rowHeight(int row) const;
    // The number of data rows the viewport can show at the default row height.
    int visibleRowCount() const;

    // ---- look of single cells (travel with the row when sorting)
    void setCellColor(int col, int row, const QColor& background);
    QColor cellColor(int col, int row) const;
    void setCellFontColor(int col, int row, const QColor& text);
    QColor cellFontColor(int col, int row) const;
    void setCellFont(int col, int row, const QFont& font);
    void setCellBold(int col, int row, bool bold);
    bool cellBold(int col, int row) const;
    void setCellAlignment(int col, int row, Qt::Alignment a);
    Qt::Alignment cellAlignment(int col, int row) const;
    // Default alignment of a column (cells without their own).
    void setColAlignment(int col, Qt::Alignment a);
    void setRowColor(int row, const QColor& background);
    void setRowFontColor(int row, const QColor& text);

    // Paint-time look, asked for every cell (the GetCellColor / GetAlignment handlers of a list):
    // the style comes filled with what the cell has; the hook may change any part.
    struct CellStyle {
        QColor background;   // invalid: the grid's (or the fixed) colour
        QColor text;         // invalid: the grid's text colour
        QFont font;
        Qt::Alignment alignment;
    };
    using CellStyleFn = std::function<void(int col, int row, bool selected, CellStyle& style)>;
    void setCellStyleHook(CellStyleFn fn);

    // ---- grid look
    void setGridBackground(const QColor& c);
    QColor gridBackground() const;
    void setFixedColor(const QColor& c);
    QColor fixedColor() const { return m_fixedColor; }
    void setGridLineColor(const QColor& c);
    QColor gridLineColor() const { return m_gridLineColor; }
    void setSelectionColor(const QColor& c);
    void setSelectionTextColor(const QColor& c);
    QColor selectionTextColor() const;
    void setFixedFont(const QFont& f);
    QFont fixedFont() const { return m_fixedFont; }

    // ---- check boxes
    void addCheckBox(int col, int row, bool checked = false);
    void removeCheckBox(int col, int row);
    bool hasCheckBox(int col, int row) const;
    bool isChecked(int col, int row) const;
    void setChecked(int col, int row, bool checked);

    // ---- merged cells (fixed rows and data rows)
    struct Merge { int col, row, cols, rows; };
    void mergeCells(int col, int row, int cols, int rows);
    void splitAllCells();
    const QList<Merge>& merges() const { return m_merges; }
    // The merge a cell belongs to, or nullptr.
    const Merge* mergeAt(int col, int row) const;

    // ---- editing and selection
    void setEditable(bool on);
    bool isEditable() const { return m_editable; }
    // Asked before a cell is edited (the CanEditCell handler of a list); fixed cells never are.
    using CanEditFn = std::function<bool(int col, int row)>;
    void setCanEditHook(CanEditFn fn) { m_canEdit = std::move(fn); }
    bool canEdit(int col, int row) const;
    // Called with each cell editor when it is made: a list sets its length limit or validator there.
    using EditorFn = std::function<void(int col, int row, QWidget* editor)>;
    void setEditorHook(EditorFn fn) { m_editorHook = std::move(fn); }
    // Makes the editor of a cell (a date field with its calendar); nullptr: the plain line edit.
    // The editor is a QLineEdit or shows its value through its user property.
    using EditorFactory = std::function<QWidget*(int col, int row, QWidget* parent)>;
    void setEditorFactory(EditorFactory fn) { m_editorFactory = std::move(fn); }
    // Takes the open editor's text into its cell and closes it, as Enter does (a pick in a
    // cell's calendar).
    void commitEditor(QWidget* editor);
    // Whole-row selection (default) or single cells.
    void setRowSelect(bool on);
    void setMultiSelect(bool on);
    // No cell can be selected.
    void setSelectionEnabled(bool on);
    // The current row (-1 when none) and making a row current (scrolls it into view).
    int selectedRow() const;
    void setSelectedRow(int row);
    int selectedCol() const { return currentColumn(); }
    void setSelectedCell(int col, int row);
    // Selected data rows, ascending (with multi-select all of them, else the current row).
    QList<int> selectedRows() const;
    bool isRowSelected(int row) const;
    void selectRows(const QList<int>& rows);

    // ---- sorting of the data rows (fixed rows stay where they are)
    enum class SortType { Auto, Text, Number, Date };
    void setColSortType(int col, SortType t);
    // Sorts rows firstRow..lastRow (defaults: all data rows) by one or several columns.
    void sortRows(int col, bool ascending = true, int firstRow = -1, int lastRow = -1);
    void sortRows(const QList<QPair<int, bool>>& keys, int firstRow = -1, int lastRow = -1);
    // Puts rows firstRow.. in a new order: row firstRow + i gets what was row firstRow + order[i],
    // with its items, hidden state and height; the current cell moves with its row. A window that
    // feeds the grid from a text source puts its own rows in the same order.
    void permuteRows(int firstRow, const std::vector<int>& order);
    // Clicking a header cell sorts by its column, clicking again reverses.
    void setSortOnHeaderClick(bool on) { m_sortOnClick = on; }
    int sortColumn() const { return m_sortCol; }
    bool sortAscending() const { return m_sortAsc; }

    // ---- clipboard
    // The grid as tab-separated text, one line per row; hidden rows and columns are left out.
    QString toTabText(bool selectedRowsOnly = false, bool withFixedRows = true) const;
    void copyToClipboard(bool selectedRowsOnly = false, bool withFixedRows = true) const;

signals:
    // A fixed (header) cell was clicked.
    void fixedCellClicked(int col, int row);
    // The user toggled a check box.
    void checkBoxClicked(int col, int row, bool checked);
    // The user finished editing a cell.
    void cellEdited(int col, int row);
    // The width of the cell area changed (the grid was laid out anew, or its vertical scroll bar
    // came or went): the one moment a window lays out its columns for the width now.
    void widthChanged();

protected:
    void keyPressEvent(QKeyEvent* e) override;
    void resizeEvent(QResizeEvent* e) override;

private:
    friend class StringGridHeader;
    friend class StringGridDelegate;
    void init();
    QTableWidgetItem* ensureItem(int col, int row);
    void applyFixedRowsHidden();
    void updateHeader();
    void onRowsInserted(int first, int last);
    void onHeaderClicked(int col, int row);
    QRect fixedCellRect(int col, int row) const;  // in header viewport coordinates
    QVariant sortKey(int col, const QString& text, SortType t) const;
    SortType effectiveSortType(int col, int first, int last) const;

    StringGridHeader* m_header = nullptr;
    StringGridDelegate* m_delegate = nullptr;
    int m_fixedRows = 1;
    int m_fixedCols = 0;
    QList<int> m_fixedHeights;
    int m_defaultFixedHeight = 24;
    QColor m_fixedColor;
    QColor m_gridLineColor;
    QFont m_fixedFont;
    QHash<int, int> m_colAlign;
    QHash<int, SortType> m_sortTypes;
    QList<Merge> m_merges;
    CellStyleFn m_styleHook;
    TextSourceFn m_textSource;
    CanEditFn m_canEdit;
    EditorFn m_editorHook;
    EditorFactory m_editorFactory;
    bool m_editable = false;
    bool m_emptyHidden = false;
    int m_fills = 0;
    bool m_fillBlocked = false;
    bool m_sortOnClick = false;
    int m_sortCol = -1;
    bool m_sortAsc = true;
};

// The standard look of every list grid: rows 27 high (fixed rows too), the program font for the
// cells and the plain fixed cells, background $F0FBFF, black selected text, grid lines $BBBBBB.
void ApplyStandardGridLook(StringGrid& grid);
