/*
 * Turns a table widget into a grid whose top rows act as headings: they stay in the model but are
 * hidden in the body, and the horizontal header paints them from the same items. Body cells go
 * through a delegate that combines item data, column alignment, an optional text source and a
 * style hook into one look, shared by painting and tool tips. Cells are addressed here as (col,
 * row), while Qt's own functions take (row, column). Sorting reads the cell texts, computes an
 * order of row numbers and then moves the items in one blocked step.
 */
#include "platform/StringGrid.h"
#include "platform/GridSort.h"
#include "shared/VarGlobal.h"
#include <QtCore/QCollator>
#include <QtCore/QSet>
#include <QtGui/QClipboard>
#include <QtGui/QGuiApplication>
#include <QtGui/QHelpEvent>
#include <QtGui/QKeyEvent>
#include <QtGui/QMouseEvent>
#include <QtGui/QResizeEvent>
#include <QtWidgets/QApplication>
#include <QtWidgets/QHeaderView>
#include <QtWidgets/QScrollBar>
#include <QtWidgets/QStyledItemDelegate>
#include <QtWidgets/QToolTip>
#include <algorithm>
#include <cmath>
#include <numeric>
#include <optional>
#include <vector>

namespace {
// A cell that holds only a look of its own (a colour, a picture) still shows the text source's text.
bool ohneText(const QTableWidgetItem* it) { return !it || !it->data(Qt::DisplayRole).isValid(); }

QString unifiedBreaks(QString s)
{
    // The pairs go first: "a\r\nb" then becomes one break, while replacing the single \r first
    // would turn it into two.
    s.replace(QLatin1String("\r\n"), QLatin1String("\n"));
    s.replace(QLatin1Char('\r'), QLatin1Char('\n'));
    return s;
}

// Pixels left free on both sides of a text in the fixed rows; in the body the style sets the
// margin.
constexpr int TextPad = 3;
}

// ---------------------------------------------------------------------------------------------
// The horizontal header paints the fixed rows of the grid, merges included.
class StringGridHeader : public QHeaderView {
public:
    explicit StringGridHeader(StringGrid* grid) : QHeaderView(Qt::Horizontal, grid), m_grid(grid)
    {
        // Without clickable sections Qt emits no sectionClicked, and neither fixedCellClicked nor
        // sorting by a click would work.
        setSectionsClickable(true);
        setHighlightSections(false);
        setSectionResizeMode(QHeaderView::Interactive);
        // Lets columns become narrower than the style's usual minimum.
        setMinimumSectionSize(0);
        setDefaultAlignment(Qt::AlignLeft | Qt::AlignVCenter);
        // The signal names just the column, so the fixed row is worked out from the height at
        // which the mouse was pressed.
        connect(this, &QHeaderView::sectionClicked, this, [this](int col) {
            m_grid->onHeaderClicked(col, rowAtY(m_pressY));
        });
    }

    int totalHeight() const
    {
        int h = 0;
        for (int r = 0; r < m_grid->m_fixedRows; ++r) h += m_grid->fixedRowHeight(r);
        return h;
    }
    int rowAtY(int y) const
    {
        // With two fixed rows of 27 pixels, y = 26 gives row 0 and y = 27 gives row 1. A position
        // below the last fixed row counts as that row, and without fixed rows the result is 0.
        int top = 0;
        for (int r = 0; r < m_grid->m_fixedRows; ++r) {
            top += m_grid->fixedRowHeight(r);
            if (y < top) return r;
        }
        return qMax(0, m_grid->m_fixedRows - 1);
    }
    QSize sizeHint() const override
    {
        // The view takes the header's height from this hint, so a change of the fixed rows or
        // their heights must be followed by updateHeader().
        return QSize(QHeaderView::sizeHint().width(), totalHeight());
    }

protected:
    void mousePressEvent(QMouseEvent* e) override
    {
        // Kept for the click signal, which comes later, on release, and carries no position.
        m_pressY = int(e->position().y());
        QHeaderView::mousePressEvent(e);
    }

    void paintSection(QPainter* p, const QRect& rect, int logical) const override
    {
        // Qt calls this per visible column. A merged cell is laid out at its full size on each of
        // these calls and clipped to the current column, so that the pieces join into one
        // continuous text.
        StringGrid* g = m_grid;
        for (int r = 0; r < g->m_fixedRows; ++r) {
            int ac = logical, ar = r, nc = 1, nr = 1;
            if (const StringGrid::Merge* m = g->mergeAt(logical, r)) {
                if (r != m->row) continue;  // painted with the anchor row
                ac = m->col; ar = m->row; nc = m->cols; nr = m->rows;
            }
            // The column is the one being painted, the row is the anchor's: this gives the top
            // edge of the merged cell and a first guess at its sides, which the loop below widens.
            QRect cr = g->fixedCellRect(logical, ar);
            // Horizontal extent of the merged cell: from its first to its last visible column.
            int left = cr.left(), right = cr.right();
            for (int c = ac; c < ac + nc && c < count(); ++c) {
                if (isSectionHidden(c)) continue;
                left = qMin(left, sectionViewportPosition(c));
                right = qMax(right, sectionViewportPosition(c) + sectionSize(c) - 1);
            }
            // QRect counts its bottom pixel as inside, hence the 1 taken off: a row 27 high that
            // starts at y = 27 ends at 26 + 27 = 53.
            int bottom = cr.top() - 1;
            for (int rr = ar; rr < ar + nr && rr < g->m_fixedRows; ++rr) bottom += g->fixedRowHeight(rr);
            QRect cell(QPoint(left, cr.top()), QPoint(right, bottom));

            StringGrid::CellStyle st;
            const QTableWidgetItem* it = g->item(ar, ac);
            // Later sources win: first the grid's fixed colour, then the item's own colours, and
            // last the style hook, which sees the result of both and may change it.
            st.background = g->m_fixedColor;
            if (it) {
                QVariant bg = it->data(Qt::BackgroundRole);
                if (bg.isValid()) st.background = bg.value<QBrush>().color();
                QVariant fg = it->data(Qt::ForegroundRole);
                if (fg.isValid()) st.text = fg.value<QBrush>().color();
            }
            st.font = (it && it->data(Qt::FontRole).isValid()) ? it->font() : g->m_fixedFont;
            st.alignment = (it && it->data(Qt::TextAlignmentRole).isValid())
                               ? Qt::Alignment(it->data(Qt::TextAlignmentRole).toInt())
                               : Qt::Alignment(Qt::AlignLeft | Qt::AlignVCenter);
            if (g->m_styleHook) g->m_styleHook(ac, ar, false, st);

            p->save();
            // The clip keeps the full-size cell from painting over neighbouring columns, which get
            // their own call.
            p->setClipRect(QRect(rect.left(), cell.top(), rect.width(), cell.height()).intersected(rect));
            p->fillRect(cell, st.background.isValid() ? st.background : g->m_fixedColor);
            if (it && !it->text().isEmpty()) {
                p->setFont(st.font);
                p->setPen(st.text.isValid() ? st.text : g->palette().color(QPalette::ButtonText));
                p->drawText(cell.adjusted(TextPad, 0, -TextPad, 0), int(st.alignment), unifiedBreaks(it->text()));
            }
            // Just the right and bottom edges are drawn; the left and top lines come from the
            // neighbours. In a merged cell the clip hides the right line in the columns before the
            // last.
            p->setPen(g->m_gridLineColor);
            p->drawLine(cell.topRight(), cell.bottomRight());
            p->drawLine(cell.bottomLeft(), cell.bottomRight());
            p->restore();
        }
    }

private:
    StringGrid* m_grid;
    int m_pressY = 0;
};

// ---------------------------------------------------------------------------------------------
// Cell painting with the grid's colours and lines, editing by the grid's rules.
class StringGridDelegate : public QStyledItemDelegate {
public:
    explicit StringGridDelegate(StringGrid* grid) : QStyledItemDelegate(grid), m_grid(grid) {}

    void paint(QPainter* p, const QStyleOptionViewItem& option, const QModelIndex& index) const override
    {
        StringGrid* g = m_grid;
        bool selected = false;
        // The style paints background, check box and text from this option. The lines follow
        // afterwards, because the background would cover them, and they use the untouched option's
        // rectangle.
        const QStyleOptionViewItem opt = styled(option, index, selected);
        const QWidget* w = option.widget;
        QStyle* style = w ? w->style() : QApplication::style();
        style->drawControl(QStyle::CE_ItemViewItem, &opt, p, w);

        p->save();
        p->setPen(g->m_gridLineColor);
        p->drawLine(option.rect.topRight(), option.rect.bottomRight());
        p->drawLine(option.rect.bottomLeft(), option.rect.bottomRight());
        p->restore();
    }

    // A cell too narrow for its text shows it cut ("…", the view's elide mode); its tool tip
    // then holds the whole text, unless the cell has a tool tip of its own.
    bool helpEvent(QHelpEvent* e, QAbstractItemView* view, const QStyleOptionViewItem& option,
                   const QModelIndex& index) override
    {
        if (e->type() == QEvent::ToolTip && index.isValid() && !index.data(Qt::ToolTipRole).isValid()) {
            bool selected = false;
            const QStyleOptionViewItem opt = styled(option, index, selected);
            // Texts with line breaks go to the base class, since cut() measures the text as a
            // single line and would call nearly all of them too wide.
            if (!opt.text.isEmpty() && !opt.text.contains(QLatin1Char('\n')) && cut(opt)) {
                QToolTip::showText(e->globalPos(), opt.text, view->viewport(), option.rect);
                return true;
            }
        }
        return QStyledItemDelegate::helpEvent(e, view, option, index);
    }

    // Whether the cell's text is wider than the room the style gives it.
    static bool cut(const QStyleOptionViewItem& opt)
    {
        const QWidget* w = opt.widget;
        QStyle* style = w ? w->style() : QApplication::style();
        const QRect text = style->subElementRect(QStyle::SE_ItemViewItemText, &opt, w);
        // Qt's common style leaves this margin left and right of an item's text. With a focus
        // margin of 2 it is 3, so a text rectangle 60 pixels wide has room for 54.
        const int rand = style->pixelMetric(QStyle::PM_FocusFrameHMargin, nullptr, w) + 1;
        return opt.fontMetrics.horizontalAdvance(opt.text) > text.width() - 2 * rand;
    }

    // The cell's look as painted: the text source's text, the grid's colours, font and alignment.
    QStyleOptionViewItem styled(const QStyleOptionViewItem& option, const QModelIndex& index, bool& selected) const
    {
        StringGrid* g = m_grid;
        QStyleOptionViewItem opt = option;
        // Fills the option from the model, which knows nothing of the text source; the source's
        // text has to be put in afterwards.
        initStyleOption(&opt, index);
        const int col = index.column(), row = index.row();
        // The source is asked for data rows whose item is missing or has no display text. An item
        // set to an empty string does have one, so such a cell stays blank. cell() applies the
        // same rule, which keeps the screen, sorting and the clipboard in agreement.
        if (g->m_textSource && row >= g->m_fixedRows && ohneText(g->item(row, col))) {
            opt.text = g->m_textSource(col, row);
            // The style reserves room for a text just where this flag is set, and
            // initStyleOption() leaves it off when the model has no text.
            if (!opt.text.isEmpty()) opt.features |= QStyleOptionViewItem::HasDisplay;
        }
        const bool fixedCol = col < g->m_fixedCols;
        selected = opt.state & QStyle::State_Selected;
        // Cells of fixed columns keep their heading look even in a selected row, and the style
        // hook is told that they are not selected.
        if (fixedCol) {
            opt.state &= ~QStyle::State_Selected;
            selected = false;
        }
        // Takes away the dotted frame or similar mark that the style would draw around the current
        // cell.
        opt.state &= ~QStyle::State_HasFocus;

        // The cell's own settings come first, then those of its column or the fixed columns. The
        // hook runs last and can override them all.
        StringGrid::CellStyle st;
        QVariant bg = index.data(Qt::BackgroundRole);
        if (bg.isValid()) st.background = bg.value<QBrush>().color();
        else if (fixedCol) st.background = g->m_fixedColor;
        QVariant fg = index.data(Qt::ForegroundRole);
        if (fg.isValid()) st.text = fg.value<QBrush>().color();
        st.font = opt.font;
        QVariant al = index.data(Qt::TextAlignmentRole);
        if (al.isValid()) st.alignment = Qt::Alignment(al.toInt());
        else st.alignment = g->m_colAlign.contains(col) ? Qt::Alignment(g->m_colAlign.value(col))
                                                        : Qt::Alignment(Qt::AlignLeft | Qt::AlignVCenter);
        if (g->m_styleHook) g->m_styleHook(col, row, selected, st);

        opt.font = st.font;
        // Must follow the font: the style and cut() measure with these metrics, and with the old
        // ones a text made bold by the hook could be cut without a tool tip.
        opt.fontMetrics = QFontMetrics(st.font);
        opt.displayAlignment = st.alignment;
        opt.text = unifiedBreaks(opt.text);
        if (!g->wordWrap()) opt.features &= ~QStyleOptionViewItem::WrapText;
        // A selected cell does not take this background, so the selection colour stays visible
        // across the row.
        if (st.background.isValid() && !selected) opt.backgroundBrush = st.background;
        if (st.text.isValid()) {
            opt.palette.setColor(QPalette::Text, st.text);
            // In a selected cell the palette's own highlighted text colour stays in force,
            // whatever the item or the hook chose.
            if (!selected) opt.palette.setColor(QPalette::HighlightedText, st.text);
        }
        return opt;
    }

    // Fitting a column to its contents measures the source's texts too.
    QSize sizeHint(const QStyleOptionViewItem& option, const QModelIndex& index) const override
    {
        const int col = index.column(), row = index.row();
        // The base class measures what the model holds, which is right for headings and for items
        // with a text. For a cell fed by the source it would measure an empty cell.
        if (!m_grid->m_textSource || row < m_grid->m_fixedRows || !ohneText(m_grid->item(row, col)))
            return QStyledItemDelegate::sizeHint(option, index);
        QStyleOptionViewItem opt = option;
        initStyleOption(&opt, index);
        opt.text = m_grid->m_textSource(col, row);
        if (!opt.text.isEmpty()) opt.features |= QStyleOptionViewItem::HasDisplay;
        const QWidget* w = option.widget;
        QStyle* style = w ? w->style() : QApplication::style();
        return style->sizeFromContents(QStyle::CT_ItemViewItem, &opt, QSize(), w);
    }

    QWidget* createEditor(QWidget* parent, const QStyleOptionViewItem& option, const QModelIndex& index) const override
    {
        // Without an editor the view does not start editing, so this is where the rules of
        // canEdit() take effect, whatever triggered the edit.
        if (!m_grid->canEdit(index.column(), index.row())) return nullptr;
        // The factory may return null for cells it does not care about; these get Qt's standard
        // editor. The hook then sees either kind and can set limits or fill lists before the
        // editor is shown.
        QWidget* ed = m_grid->m_editorFactory ? m_grid->m_editorFactory(index.column(), index.row(), parent) : nullptr;
        if (!ed) ed = QStyledItemDelegate::createEditor(parent, option, index);
        if (ed && m_grid->m_editorHook) m_grid->m_editorHook(index.column(), index.row(), ed);
        return ed;
    }

    void setModelData(QWidget* editor, QAbstractItemModel* model, const QModelIndex& index) const override
    {
        QStyledItemDelegate::setModelData(editor, model, index);
        // Emitted after the model has the value, so that a receiver reads the new text through
        // cell(). It also comes when the user confirmed without changing anything.
        emit m_grid->cellEdited(index.column(), index.row());
    }

    bool editorEvent(QEvent* e, QAbstractItemModel* model, const QStyleOptionViewItem& option,
                     const QModelIndex& index) override
    {
        // The base class toggles the box itself and does not say so; comparing the state before
        // and after finds the toggle. Boxes set by code do not pass through here and so raise no
        // checkBoxClicked.
        const QVariant before = index.data(Qt::CheckStateRole);
        const bool handled = QStyledItemDelegate::editorEvent(e, model, option, index);
        if (handled && before.isValid()) {
            const QVariant after = index.data(Qt::CheckStateRole);
            if (after != before) emit m_grid->checkBoxClicked(index.column(), index.row(), after.toInt() == Qt::Checked);
        }
        return handled;
    }

private:
    StringGrid* m_grid;
};

// ---------------------------------------------------------------------------------------------
StringGrid::StringGrid(QWidget* parent) : QTableWidget(parent) { init(); }

// The arguments swap places: this class takes columns first, QTableWidget takes rows first.
StringGrid::StringGrid(int cols, int rows, QWidget* parent) : QTableWidget(rows, cols, parent)
{
    init();
}

StringGrid::~StringGrid() = default;

void StringGrid::commitEditor(QWidget* editor)
{
    // The order counts. commitData makes the view write the editor's value through setModelData(),
    // and closeEditor then lets the view dispose of the editor; the other way round the entry
    // would be lost.
    emit m_delegate->commitData(editor);
    emit m_delegate->closeEditor(editor, QAbstractItemDelegate::NoHint);
}

void StringGrid::init()
{
    m_fixedColor = QColor(0xE3, 0xEB, 0xF5);
    m_gridLineColor = QColor(0xBB, 0xBB, 0xBB);
    m_fixedFont = font();
    // Header and delegate must be in place before the fixed rows are hidden at the end of this
    // method, because updateHeader() uses m_header.
    m_header = new StringGridHeader(this);
    setHorizontalHeader(m_header);
    m_delegate = new StringGridDelegate(this);
    setItemDelegate(m_delegate);
    verticalHeader()->hide();
    verticalHeader()->setMinimumSectionSize(0);
    verticalHeader()->setSectionResizeMode(QHeaderView::Fixed);
    verticalHeader()->setDefaultSectionSize(24);
    // Qt's grid lines are off because the delegate and the header draw their own in
    // m_gridLineColor.
    setShowGrid(false);
    setWordWrap(false);
    setCornerButtonEnabled(false);
    setSelectionBehavior(QAbstractItemView::SelectRows);
    setSelectionMode(QAbstractItemView::SingleSelection);
    setEditTriggers(QAbstractItemView::NoEditTriggers);
    setVerticalScrollMode(QAbstractItemView::ScrollPerItem);
    setHorizontalScrollMode(QAbstractItemView::ScrollPerPixel);
    QPalette pal = palette();
    pal.setColor(QPalette::Highlight, QColor(0xC4, 0xDB, 0xF5));
    pal.setColor(QPalette::HighlightedText, Qt::black);
    setPalette(pal);

    // Holds one height per fixed row; setFixedRows() keeps the list at that length.
    m_fixedHeights = QList<int>(m_fixedRows, m_defaultFixedHeight);
    connect(model(), &QAbstractItemModel::rowsInserted, this,
            [this](const QModelIndex&, int first, int last) { onRowsInserted(first, last); });
    // Once no data row is left there is no hidden blank row to remember. A merge whose anchor row
    // lies past the new end is dropped.
    connect(model(), &QAbstractItemModel::rowsRemoved, this, [this](const QModelIndex&, int, int) {
        if (rowCount() <= m_fixedRows) m_emptyHidden = false;
        m_merges.erase(std::remove_if(m_merges.begin(), m_merges.end(),
                                      [this](const Merge& m) { return m.row >= rowCount(); }),
                       m_merges.end());
    });
    // The fixed rows are painted by the header, which does not follow cell changes, so it is
    // repainted from here. The single change reported by a Fill starts at row 0 and therefore
    // reaches it too.
    connect(model(), &QAbstractItemModel::dataChanged, this, [this](const QModelIndex& tl, const QModelIndex&) {
        if (tl.row() < m_fixedRows) m_header->viewport()->update();
    });
    applyFixedRowsHidden();
    updateHeader();
}

// ---- size ------------------------------------------------------------------------------------
void StringGrid::setFixedRows(int n)
{
    // Rows do not move: raising the number turns the topmost data rows into headings, lowering it
    // gives them back to the body.
    n = qMax(0, n);
    const int old = m_fixedRows;
    m_fixedRows = n;
    while (m_fixedHeights.size() < n) m_fixedHeights << m_defaultFixedHeight;
    // Cuts the list when the number went down. When it went up the loop above has filled it, and
    // the heights already set are kept.
    m_fixedHeights.resize(n);
    // Former headings are hidden in the body and must be shown again: going from 3 to 1 shows rows
    // 1 and 2. The table may have fewer rows than that, hence the qMin.
    for (int r = n; r < qMin(old, rowCount()); ++r) setRowHidden(r, false);
    applyFixedRowsHidden();
    updateHeader();
}

void StringGrid::setFixedCols(int n)
{
    // Fixed columns remain ordinary columns that scroll with the others. The delegate reads the
    // number while painting, so a repaint is enough.
    m_fixedCols = qMax(0, n);
    viewport()->update();
}

void StringGrid::applyFixedRowsHidden()
{
    // Body hiding is what keeps the headings from appearing twice, once in the header and once as
    // rows.
    for (int r = 0; r < qMin(m_fixedRows, rowCount()); ++r) setRowHidden(r, true);
}

void StringGrid::updateHeader()
{
    m_header->setVisible(m_fixedRows > 0);
    // Qt cannot know that the height behind sizeHint() changed. The view is made to lay itself out
    // again at once, so that header and body do not overlap or leave a gap.
    m_header->updateGeometry();
    updateGeometries();
    m_header->viewport()->update();
}

void StringGrid::onRowsInserted(int first, int last)
{
    const int n = last - first + 1;
    // With 2 fixed rows and one row inserted at 0, the old heading row 1 is now row 2 and still
    // hidden: it is shown, and rows 0 and 1 are hidden.
    if (first < m_fixedRows) {
        // Rows pushed out of the fixed range become data rows.
        for (int r = m_fixedRows; r < qMin(m_fixedRows + n, rowCount()); ++r) setRowHidden(r, false);
        applyFixedRowsHidden();
    }
    // Once real rows arrive, the blank row kept by setEmptyHiddenRow() ends its special role and
    // becomes visible with them.
    if (m_emptyHidden) {
        m_emptyHidden = false;
        for (int r = m_fixedRows; r < rowCount(); ++r) setRowHidden(r, false);
    }
    // Qt moves its own spans when rows are inserted; this list has to follow. A merge anchored at
    // row 5 moves to row 8 when three rows are inserted at row 4.
    for (Merge& m : m_merges)
        if (m.row >= first && first >= m_fixedRows) m.row += n;
}

void StringGrid::insertRows(int row, int count)
{
    // Inserting at the same place pushes the rows inserted before further down, so the block ends
    // up starting at this row.
    for (int i = 0; i < count; ++i) insertRow(row);
}

void StringGrid::removeRows(int row, int count)
{
    // The index stays the same because the rows below move up after each removal. A count that
    // reaches past the end just stops there.
    for (int i = 0; i < count && row < rowCount(); ++i) removeRow(row);
}

int StringGrid::addRow()
{
    setRowCount(rowCount() + 1);
    return rowCount() - 1;
}

// ---- filling many cells at once ------------------------------------------------------------
// Each item change makes the model tell every view about one cell, and a view then builds and drops
// a persistent index for it: on a list of 100,000 cells that costs far more than the cells.
StringGrid::Fill::Fill(StringGrid& grid) : m_grid(grid)
{
    // Fills may nest; just the outermost one blocks the model and remembers whether it was blocked
    // before. Row and column counts must not change while one is alive: those signals are blocked
    // too, so the views and onRowsInserted() would miss them.
    if (m_grid.m_fills++ == 0) m_grid.m_fillBlocked = m_grid.model()->blockSignals(true);
}

StringGrid::Fill::~Fill()
{
    if (--m_grid.m_fills > 0) return;
    QAbstractItemModel* m = m_grid.model();
    m->blockSignals(m_grid.m_fillBlocked);
    // An empty table has no first and last cell to report. Otherwise one change covering the whole
    // table replaces those held back.
    if (m->rowCount() > 0 && m->columnCount() > 0) {
        // The views repaint; the grid reports no cell as changed by the user.
        const QSignalBlocker quiet(&m_grid);
        emit m->dataChanged(m->index(0, 0), m->index(m->rowCount() - 1, m->columnCount() - 1));
    }
}

// ---- cells -----------------------------------------------------------------------------------
QTableWidgetItem* StringGrid::ensureItem(int col, int row)
{
    // Null is returned for negative positions alone, and callers have to check for it. Positions
    // past the end enlarge the table: cell (5, 9) makes at least 6 columns and 10 rows.
    if (col < 0 || row < 0) return nullptr;
    if (col >= columnCount()) setColumnCount(col + 1);
    if (row >= rowCount()) setRowCount(row + 1);
    QTableWidgetItem* it = item(row, col);
    if (!it) {
        // The new item has no text yet, so a cell given just a colour still shows what the text
        // source says. The table owns it from setItem() on.
        it = new QTableWidgetItem();
        setItem(row, col, it);
    }
    return it;
}

QString StringGrid::cell(int col, int row) const
{
    const QTableWidgetItem* it = item(row, col);
    // The range check matters here: the source is not asked about cells outside the table, which
    // read as empty.
    if (m_textSource && row >= m_fixedRows && row < rowCount() && col >= 0 && col < columnCount() && ohneText(it))
        return m_textSource(col, row);
    return it ? it->text() : QString();
}

void StringGrid::setTextSource(TextSourceFn fn)
{
    // The texts are not stored: the source is asked again whenever a cell is painted, read or
    // measured, so it should answer quickly. When its data change, the grid needs a repaint.
    m_textSource = std::move(fn);
    viewport()->update();
}

void StringGrid::setCell(int col, int row, const QString& text)
{
    // Clearing a cell that has no item creates none, which keeps large sparse tables small.
    // Outside the table the call goes on and enlarges it, even for an empty text.
    if (text.isEmpty() && !item(row, col)) {
        if (col >= 0 && row >= 0 && col < columnCount() && row < rowCount()) return;
    }
    if (col >= 0 && row >= 0 && col < columnCount() && row < rowCount() && !item(row, col)) {
        // A new cell gets its text before it joins the table: one change instead of two.
        setItem(row, col, new QTableWidgetItem(text));
    } else if (QTableWidgetItem* it = ensureItem(col, row)) {
        it->setText(text);
    }
    // The first text written into the hidden blank row makes it a real row. Empty texts leave it
    // hidden.
    if (m_emptyHidden && row == m_fixedRows && !text.isEmpty()) {
        m_emptyHidden = false;
        setRowHidden(row, false);
    }
}

int StringGrid::cellInt(int col, int row) const
{
    bool ok = false;
    // Blank cells and texts such as "12.5" or "3 kg" give 0, so the result does not tell a real
    // zero from an unreadable cell.
    const int v = cell(col, row).trimmed().toInt(&ok);
    return ok ? v : 0;
}

QStringList StringGrid::rowTexts(int row) const
{
    QStringList l;
    for (int c = 0; c < columnCount(); ++c) l << cell(c, row);
    return l;
}

void StringGrid::setRowTexts(int row, const QStringList& texts, int firstCol)
{
    // A list longer than the row enlarges the table; after a shorter one the remaining cells keep
    // their old texts.
    for (int i = 0; i < texts.size(); ++i) setCell(firstCol + i, row, texts.at(i));
}

QStringList StringGrid::colTexts(int col) const
{
    QStringList l;
    // Starts at row 0, so the heading texts come first in the list.
    for (int r = 0; r < rowCount(); ++r) l << cell(col, r);
    return l;
}

void StringGrid::clearCells()
{
    // Spans survive clearContents(), so they are taken off separately. Headings are emptied as
    // well, while the numbers of rows and columns stay.
    splitAllCells();
    clearContents();
    m_header->viewport()->update();
}

void StringGrid::clearNormalCells()
{
    clearRows(m_fixedRows, rowCount() - m_fixedRows);
}

void StringGrid::clearRows(int row, int count)
{
    // One change for the views at the end, not one per cell taken.
    const Fill fill(*this);
    // The range is clamped to the table. takeItem() passes ownership to the caller, hence the
    // delete; it returns null for an empty cell, which delete accepts.
    for (int r = qMax(0, row); r < qMin(rowCount(), row + count); ++r)
        for (int c = 0; c < columnCount(); ++c) delete takeItem(r, c);
}

void StringGrid::clearCell(int col, int row)
{
    // Colours, font and check box belong to the item and go with the text.
    delete takeItem(row, col);
}

void StringGrid::setEmptyHiddenRow()
{
    // The flag is down while the row count changes, since onRowsInserted() would otherwise take
    // the new row for real data. It goes up as the last step, when the row is blank and hidden.
    m_emptyHidden = false;
    setRowCount(m_fixedRows + 1);
    clearRows(m_fixedRows, 1);
    setRowHidden(m_fixedRows, true);
    m_emptyHidden = true;
}

bool StringGrid::isEmptyHiddenRow() const
{
    // Looks at the table and not at the flag: a single data row hidden by other means counts as
    // well.
    return rowCount() == m_fixedRows + 1 && isRowHidden(m_fixedRows);
}

// ---- geometry --------------------------------------------------------------------------------
void StringGrid::setColWidth(int col, int width)
{
    if (col < 0) return;
    if (col >= columnCount()) setColumnCount(col + 1);
    // A width of 0 or less hides the column, and colWidth() reports hidden columns as 0, so a
    // width read there can be set again.
    if (width <= 0) {
        setColumnHidden(col, true);
    } else {
        setColumnHidden(col, false);
        setColumnWidth(col, width);
    }
}

int StringGrid::colWidth(int col) const
{
    return isColumnHidden(col) ? 0 : columnWidth(col);
}

void StringGrid::setDefaultRowHeight(int h)
{
    verticalHeader()->setDefaultSectionSize(h);
    // Data rows that had a height of their own lose it. Headings are left out, as their heights
    // are kept in m_fixedHeights.
    for (int r = m_fixedRows; r < rowCount(); ++r) QTableView::setRowHeight(r, h);
}

int StringGrid::defaultRowHeight() const { return verticalHeader()->defaultSectionSize(); }

void StringGrid::setFixedRowHeight(int h)
{
    // Applies to the present headings and to those that a later setFixedRows() adds.
    m_defaultFixedHeight = h;
    for (int& v : m_fixedHeights) v = h;
    updateHeader();
}

void StringGrid::setFixedRowHeight(int row, int h)
{
    if (row < 0 || row >= m_fixedRows) return;
    m_fixedHeights[row] = h;
    updateHeader();
}

int StringGrid::fixedRowHeight(int row) const
{
    // Rows outside the fixed range count as 0 high, so the sums over heights need no check of
    // their own.
    return (row >= 0 && row < m_fixedHeights.size()) ? m_fixedHeights.at(row) : 0;
}

void StringGrid::setRowHeight(int row, int h)
{
    // A heading is a hidden row in the body, where a height would have no effect; the header's
    // list holds the real one.
    if (row < m_fixedRows) setFixedRowHeight(row, h);
    else QTableView::setRowHeight(row, h);
}

int StringGrid::rowHeight(int row) const
{
    return row < m_fixedRows ? fixedRowHeight(row) : QTableView::rowHeight(row);
}

int StringGrid::visibleRowCount() const
{
    const int h = defaultRowHeight();
    // Tells how many rows of the default height fit, not how many are shown: 300 pixels with a
    // height of 27 give 11. Rows with other heights are not considered.
    return h > 0 ? viewport()->height() / h : 0;
}

QRect StringGrid::fixedCellRect(int col, int row) const
{
    // The rectangle is in the header's viewport and moves with horizontal scrolling. Merges are
    // not considered; paintSection() adds them.
    int y = 0;
    for (int r = 0; r < row; ++r) y += fixedRowHeight(r);
    return QRect(m_header->sectionViewportPosition(col), y, m_header->sectionSize(col), fixedRowHeight(row));
}

// ---- look of single cells --------------------------------------------------------------------
void StringGrid::setCellColor(int col, int row, const QColor& c)
{
    // An invalid colour takes the cell's own colour away again, so that the default or the hook
    // decides. The cell gets an item if it had none.
    if (auto* it = ensureItem(col, row)) it->setBackground(c.isValid() ? QBrush(c) : QBrush());
}

QColor StringGrid::cellColor(int col, int row) const
{
    const QTableWidgetItem* it = item(row, col);
    return it && it->data(Qt::BackgroundRole).isValid() ? it->background().color() : QColor();
}

void StringGrid::setCellFontColor(int col, int row, const QColor& c)
{
    if (auto* it = ensureItem(col, row)) it->setForeground(c.isValid() ? QBrush(c) : QBrush());
}

QColor StringGrid::cellFontColor(int col, int row) const
{
    const QTableWidgetItem* it = item(row, col);
    return it && it->data(Qt::ForegroundRole).isValid() ? it->foreground().color() : QColor();
}

void StringGrid::setCellFont(int col, int row, const QFont& f)
{
    if (auto* it = ensureItem(col, row)) it->setFont(f);
}

void StringGrid::setCellBold(int col, int row, bool bold)
{
    auto* it = ensureItem(col, row);
    if (!it) return;
    // Starts from the font the cell is shown with, so that just the weight changes. From then on
    // the cell has a font of its own and no longer follows setFont() or setFixedFont().
    QFont f = it->data(Qt::FontRole).isValid() ? it->font() : (row < m_fixedRows ? m_fixedFont : font());
    f.setBold(bold);
    it->setFont(f);
}

bool StringGrid::cellBold(int col, int row) const
{
    const QTableWidgetItem* it = item(row, col);
    if (it && it->data(Qt::FontRole).isValid()) return it->font().bold();
    return row < m_fixedRows ? m_fixedFont.bold() : font().bold();
}

void StringGrid::setCellAlignment(int col, int row, Qt::Alignment a)
{
    // AlignRight alone would put the text at the top of the cell; without a vertical part it
    // becomes right and vertically centred.
    if (!(a & Qt::AlignVertical_Mask)) a |= Qt::AlignVCenter;
    if (auto* it = ensureItem(col, row)) it->setTextAlignment(a);
}

Qt::Alignment StringGrid::cellAlignment(int col, int row) const
{
    const QTableWidgetItem* it = item(row, col);
    // Same order as when painting: the cell's own alignment, then the column's for data rows, then
    // left and centred. What the style hook does is not reflected.
    if (it && it->data(Qt::TextAlignmentRole).isValid()) return Qt::Alignment(it->textAlignment());
    if (row >= m_fixedRows && m_colAlign.contains(col)) return Qt::Alignment(m_colAlign.value(col));
    return Qt::AlignLeft | Qt::AlignVCenter;
}

void StringGrid::setColAlignment(int col, Qt::Alignment a)
{
    if (!(a & Qt::AlignVertical_Mask)) a |= Qt::AlignVCenter;
    m_colAlign.insert(col, int(a));
    viewport()->update();
}

void StringGrid::setRowColor(int row, const QColor& c)
{
    // Gives each cell of the row an item. Columns added later are not coloured.
    for (int col = 0; col < columnCount(); ++col) setCellColor(col, row, c);
}

void StringGrid::setRowFontColor(int row, const QColor& c)
{
    for (int col = 0; col < columnCount(); ++col) setCellFontColor(col, row, c);
}

void StringGrid::setCellStyleHook(CellStyleFn fn)
{
    // The hook serves both body and headings, so both are repainted. It runs during painting and
    // has to be quick.
    m_styleHook = std::move(fn);
    viewport()->update();
    m_header->viewport()->update();
}

// ---- grid look -------------------------------------------------------------------------------
void StringGrid::setGridBackground(const QColor& c)
{
    QPalette pal = palette();
    pal.setColor(QPalette::Base, c);
    setPalette(pal);
}

QColor StringGrid::gridBackground() const { return palette().color(QPalette::Base); }

void StringGrid::setFixedColor(const QColor& c)
{
    m_fixedColor = c;
    viewport()->update();
    m_header->viewport()->update();
}

void StringGrid::setGridLineColor(const QColor& c)
{
    m_gridLineColor = c;
    viewport()->update();
    m_header->viewport()->update();
}

void StringGrid::setSelectionColor(const QColor& c)
{
    QPalette pal = palette();
    pal.setColor(QPalette::Highlight, c);
    setPalette(pal);
}

void StringGrid::setSelectionTextColor(const QColor& c)
{
    QPalette pal = palette();
    pal.setColor(QPalette::HighlightedText, c);
    setPalette(pal);
}

QColor StringGrid::selectionTextColor() const { return palette().color(QPalette::HighlightedText); }

void StringGrid::setFixedFont(const QFont& f)
{
    m_fixedFont = f;
    m_header->setFont(f);
    m_header->viewport()->update();
}

// ---- check boxes -----------------------------------------------------------------------------
void StringGrid::addCheckBox(int col, int row, bool checked)
{
    auto* it = ensureItem(col, row);
    if (!it) return;
    // The flag lets the user tick the box, the state below makes it appear. Ticking does not
    // depend on setEditable(), since Qt offers mouse events to the delegate before it looks at the
    // edit triggers.
    it->setFlags(it->flags() | Qt::ItemIsUserCheckable);
    it->setCheckState(checked ? Qt::Checked : Qt::Unchecked);
}

void StringGrid::removeCheckBox(int col, int row)
{
    QTableWidgetItem* it = item(row, col);
    if (!it) return;
    it->setFlags(it->flags() & ~Qt::ItemIsUserCheckable);
    // An invalid value removes the box; with just the flag taken off it would still be drawn.
    it->setData(Qt::CheckStateRole, QVariant());
}

bool StringGrid::hasCheckBox(int col, int row) const
{
    const QTableWidgetItem* it = item(row, col);
    return it && it->data(Qt::CheckStateRole).isValid();
}

bool StringGrid::isChecked(int col, int row) const
{
    const QTableWidgetItem* it = item(row, col);
    return it && it->data(Qt::CheckStateRole).isValid() && it->checkState() == Qt::Checked;
}

void StringGrid::setChecked(int col, int row, bool checked)
{
    if (!hasCheckBox(col, row)) addCheckBox(col, row, checked);
    else item(row, col)->setCheckState(checked ? Qt::Checked : Qt::Unchecked);
}

// ---- merged cells ----------------------------------------------------------------------------
void StringGrid::mergeCells(int col, int row, int cols, int rows)
{
    // A merge of a single cell is ignored and does not undo an existing one; splitAllCells() does
    // that.
    if (cols < 1 || rows < 1 || (cols == 1 && rows == 1)) return;
    // A new merge replaces any it overlaps.
    m_merges.erase(std::remove_if(m_merges.begin(), m_merges.end(),
                                  [&](const Merge& m) {
                                      // The end of a range is not part of it: a merge over columns
                                      // 1 and 2 ends at 3, so a new one starting at column 3 does
                                      // not overlap it.
                                      const bool overlap = m.col < col + cols && col < m.col + m.cols &&
                                                           m.row < row + rows && row < m.row + m.rows;
                                      // A span of one by one is Qt's way to undo a merge. Headings
                                      // have no span to undo.
                                      if (overlap && m.row >= m_fixedRows) setSpan(m.row, m.col, 1, 1);
                                      return overlap;
                                  }),
                   m_merges.end());
    m_merges << Merge{col, row, cols, rows};
    // Qt's spans serve the body. For headings the entry in m_merges is enough, since the header
    // draws them from it. Note the order, rows before columns.
    if (row >= m_fixedRows) setSpan(row, col, rows, cols);
    m_header->viewport()->update();
}

void StringGrid::splitAllCells()
{
    m_merges.clear();
    clearSpans();
    m_header->viewport()->update();
}

const StringGrid::Merge* StringGrid::mergeAt(int col, int row) const
{
    // The pointer leads into m_merges and is valid until that list changes. mergeCells() removes
    // overlapping entries, so the first match will do.
    for (const Merge& m : m_merges)
        if (col >= m.col && col < m.col + m.cols && row >= m.row && row < m.row + m.rows) return &m;
    return nullptr;
}

// ---- editing and selection -------------------------------------------------------------------
void StringGrid::setEditable(bool on)
{
    m_editable = on;
    // Triggers apply to the whole view; which cells really open an editor is decided by canEdit().
    setEditTriggers(on ? (QAbstractItemView::DoubleClicked | QAbstractItemView::EditKeyPressed |
                          QAbstractItemView::AnyKeyPressed | QAbstractItemView::SelectedClicked)
                       : QAbstractItemView::NoEditTriggers);
}

bool StringGrid::canEdit(int col, int row) const
{
    // The grid-wide switch and the fixed cells come first, so the callback can narrow the choice
    // but cannot open a heading for editing.
    if (!m_editable || isFixedCell(col, row)) return false;
    return m_canEdit ? m_canEdit(col, row) : true;
}

void StringGrid::setRowSelect(bool on)
{
    setSelectionBehavior(on ? QAbstractItemView::SelectRows : QAbstractItemView::SelectItems);
}

void StringGrid::setMultiSelect(bool on)
{
    setSelectionMode(on ? QAbstractItemView::ExtendedSelection : QAbstractItemView::SingleSelection);
}

void StringGrid::setSelectionEnabled(bool on)
{
    // Switching on gives single selection, so setMultiSelect(true) has to be called after this,
    // not before.
    setSelectionMode(on ? QAbstractItemView::SingleSelection : QAbstractItemView::NoSelection);
}

int StringGrid::selectedRow() const { return currentRow(); }

void StringGrid::setSelectedRow(int row)
{
    int col = currentColumn();
    // Keeps the user's column if it can be seen. Otherwise the first visible column after the
    // fixed ones is taken, and column 0 if there is none.
    if (col < 0 || isColumnHidden(col)) {
        col = -1;
        for (int c = m_fixedCols; c < columnCount(); ++c)
            if (!isColumnHidden(c)) { col = c; break; }
        if (col < 0) col = 0;
    }
    setSelectedCell(col, row);
}

void StringGrid::setSelectedCell(int col, int row)
{
    // A position outside the table leaves the selection as it is.
    if (row < 0 || row >= rowCount() || col < 0 || col >= columnCount()) return;
    setCurrentCell(row, col);
    if (QTableWidgetItem* it = item(row, col)) scrollToItem(it);
    else scrollTo(model()->index(row, col));
}

QList<int> StringGrid::selectedRows() const
{
    // A selected row yields an index for each of its columns; the set reduces them to one entry.
    // The list is sorted afterwards because a set has no order.
    QSet<int> rows;
    const QModelIndexList idx = selectionModel() ? selectionModel()->selectedIndexes() : QModelIndexList();
    for (const QModelIndex& i : idx)
        if (i.row() >= m_fixedRows) rows.insert(i.row());
    // With nothing marked, the current row counts as selected, so commands for the selection still
    // have a row to work on. This does not apply while selection is switched off.
    if (rows.isEmpty() && currentRow() >= m_fixedRows && selectionMode() != QAbstractItemView::NoSelection)
        rows.insert(currentRow());
    QList<int> l(rows.begin(), rows.end());
    std::sort(l.begin(), l.end());
    return l;
}

bool StringGrid::isRowSelected(int row) const { return selectedRows().contains(row); }

void StringGrid::selectRows(const QList<int>& rows)
{
    clearSelection();
    if (!selectionModel() || columnCount() == 0) return;
    // The rows are gathered first and handed over in one step, which spares listeners a change per
    // row. The current cell is not moved.
    QItemSelection sel;
    for (int r : rows)
        if (r >= 0 && r < rowCount()) sel.select(model()->index(r, 0), model()->index(r, columnCount() - 1));
    selectionModel()->select(sel, QItemSelectionModel::Select | QItemSelectionModel::Rows);
}

// ---- sorting ---------------------------------------------------------------------------------
void StringGrid::setColSortType(int col, SortType t) { m_sortTypes.insert(col, t); }

namespace {
bool parseNumber(QString s, double* out)
{
    s = s.trimmed();
    // Grouping marks and spaces go first, then the text around the number: "CHF 1'234.50" becomes
    // "CHF1234.50" and then "1234.50". It follows that "A12" also reads as 12.
    s.remove(QLatin1Char('\'')).remove(QChar(0x2019)).remove(QLatin1Char(' ')).remove(QChar(0xA0));
    // currency or unit text around the number
    while (!s.isEmpty() && !s.front().isDigit() && s.front() != '-' && s.front() != '+' && s.front() != '.' && s.front() != ',')
        s.remove(0, 1);
    while (!s.isEmpty() && !s.back().isDigit()) s.chop(1);
    if (s.isEmpty()) return false;
    const int dot = s.lastIndexOf('.'), comma = s.lastIndexOf(',');
    // When both signs occur, the later one is the decimal sign: "1.234,50" loses its point and
    // becomes "1234.50". A sign that occurs alone is read as decimal, so "1.234" is a little over
    // one.
    if (dot >= 0 && comma >= 0) {
        const QChar dec = dot > comma ? '.' : ',';
        const QChar grp = dot > comma ? ',' : '.';
        s.remove(grp);
        s.replace(dec, '.');
    } else if (comma >= 0) {
        s.replace(',', '.');
    }
    bool ok = false;
    const double v = s.toDouble(&ok);
    if (ok && out) *out = v;
    return ok;
}

bool parseDate(const QString& t, double* out)
{
    const QStringList p = t.trimmed().split(QLatin1Char('.'));
    if (p.size() != 3) return false;
    bool a = false, b = false, c = false;
    const int d = p[0].toInt(&a), m = p[1].toInt(&b);
    // Four characters are enough for the year, so a time after it is ignored: "5.3.2024 14:30"
    // counts as 5 March 2024.
    int y = p[2].left(4).toInt(&c);
    if (!a || !b || !c) return false;
    // Two-digit years belong to this century: "5.3.24" is 2024 and "5.3.99" is 2099.
    if (p[2].trimmed().size() <= 2) y += 2000;
    const QDate date(y, m, d);
    if (!date.isValid()) return false;
    // The day number makes dates comparable as plain numbers, like the values of parseNumber().
    if (out) *out = double(date.toJulianDay());
    return true;
}
}

StringGrid::SortType StringGrid::effectiveSortType(int col, int first, int last) const
{
    SortType t = m_sortTypes.value(col, SortType::Auto);
    if (t != SortType::Auto) return t;
    // Both guesses hold until a cell contradicts them. Blank cells are skipped, while a single
    // cell that fits neither makes the whole column text.
    bool allDates = true, allNumbers = true, any = false;
    for (int r = first; r <= last; ++r) {
        const QString s = cell(col, r).trimmed();
        if (s.isEmpty()) continue;
        any = true;
        if (allDates && !parseDate(s, nullptr)) allDates = false;
        if (allNumbers && !parseNumber(s, nullptr)) allNumbers = false;
        if (!allDates && !allNumbers) break;
    }
    if (!any) return SortType::Text;
    if (allDates) return SortType::Date;
    if (allNumbers) return SortType::Number;
    return SortType::Text;
}

std::vector<int> GridSortOrder(int rows, const QList<QPair<StringGrid::SortType, bool>>& keys,
                               const std::function<QString(int row, int key)>& text)
{
    using SortType = StringGrid::SortType;
    // Number and date columns use num, text columns use text. The keys lie row after row: key i of
    // row r is at r * nk + i.
    struct Key { bool empty; double num; std::optional<QCollatorSortKey> text; };
    // Text is compared through collation keys made once per cell: comparing strings with the
    // collator in the sort itself costs a full collation per comparison, which on tens of
    // thousands of rows is most of the sort. The rows are sorted as numbers into the keys.
    QCollator coll;
    coll.setCaseSensitivity(Qt::CaseInsensitive);
    // Digits inside a text compare by value, so "Pos 9" comes before "Pos 10".
    coll.setNumericMode(true);
    const int n = qMax(0, rows);
    const int nk = int(keys.size());
    std::vector<Key> schluessel;
    schluessel.reserve(size_t(n) * size_t(nk));
    for (int r = 0; r < n; ++r) {
        for (int i = 0; i < nk; ++i) {
            const QString s = text(r, i).trimmed();
            const SortType t = keys[i].first;
            Key k{s.isEmpty(), 0.0, std::nullopt};
            if (!k.empty) {
                // A cell that cannot be read as the column's type is treated as blank and sorts
                // with the blanks.
                if (t == SortType::Number && !parseNumber(s, &k.num)) k.empty = true;
                if (t == SortType::Date && !parseDate(s, &k.num)) k.empty = true;
                // Folded first: the collator's keys under a C locale would keep the case.
                if (t == SortType::Text || t == SortType::Auto) k.text = coll.sortKey(s.toCaseFolded());
            }
            schluessel.push_back(std::move(k));
        }
    }
    std::vector<int> order(static_cast<size_t>(n));
    std::iota(order.begin(), order.end(), 0);
    // Rows equal in all keys keep their present order, so sorting by one column and then by
    // another leaves the first order within equal values.
    std::stable_sort(order.begin(), order.end(), [&](int a, int b) {
        for (int i = 0; i < nk; ++i) {
            const Key& x = schluessel[size_t(a) * nk + i];
            const Key& y = schluessel[size_t(b) * nk + i];
            int c = 0;
            // With x blank and y filled this is 0 - 1 = -1, so blanks lead when ascending and come
            // last when descending. Two blanks are equal. If x has a text key, y has one too,
            // because both belong to the same column.
            if (x.empty || y.empty) c = int(y.empty) - int(x.empty);  // empty values sort first
            else if (x.text) c = x.text->compare(*y.text);
            else c = x.num < y.num ? -1 : (x.num > y.num ? 1 : 0);
            if (c != 0) return keys[i].second ? c < 0 : c > 0;
        }
        // Equal rows must give false in both directions, as std::stable_sort requires.
        return false;
    });
    // Entry i names the old row that belongs at place i, which is what permuteRows() expects.
    return order;
}

void StringGrid::sortRows(int col, bool ascending, int firstRow, int lastRow)
{
    sortRows(QList<QPair<int, bool>>{qMakePair(col, ascending)}, firstRow, lastRow);
}

void StringGrid::sortRows(const QList<QPair<int, bool>>& keys, int firstRow, int lastRow)
{
    if (keys.isEmpty()) return;
    // A negative bound means the first or last data row. Headings are kept out even if the
    // caller's range includes them.
    const int first = firstRow < 0 ? m_fixedRows : qMax(firstRow, m_fixedRows);
    const int last = lastRow < 0 ? rowCount() - 1 : qMin(lastRow, rowCount() - 1);
    if (last - first < 1 || isEmptyHiddenRow()) return;

    QList<QPair<SortType, bool>> arten;
    // The type is settled once over the whole range; deciding per pair of cells could give
    // contradictory comparisons.
    for (const auto& k : keys) arten << qMakePair(effectiveSortType(k.first, first, last), k.second);
    const int n = last - first + 1;
    const std::vector<int> order =
        GridSortOrder(n, arten, [&](int row, int key) { return cell(keys[key].first, first + row); });

    permuteRows(first, order);
    // Remembered even when the rows were already in order, so that the next click on the same
    // heading reverses them. With several keys just the first counts.
    m_sortCol = keys.first().first;
    m_sortAsc = keys.first().second;
    viewport()->update();
}

void StringGrid::permuteRows(int firstRow, const std::vector<int>& order)
{
    const int n = int(order.size());
    bool schonSortiert = true;
    // Rows already in order are left alone, which spares moving items and repainting.
    for (int i = 0; i < n && schonSortiert; ++i) schonSortiert = order[size_t(i)] == i;
    if (schonSortiert || firstRow < 0 || firstRow + n > rowCount()) return;
    setUpdatesEnabled(false);
    int newCur = -1;
    const int cur = currentRow(), curCol = currentColumn();
    {
        const QSignalBlocker block(this);
        const Fill fill(*this);
        const int cols = columnCount();
        // All items are taken out before any is put back, because setItem() deletes whatever still
        // lies in its target cell. Until then this array is what holds them.
        std::vector<QTableWidgetItem*> items(static_cast<size_t>(n) * static_cast<size_t>(cols));
        std::vector<int> hoehe(static_cast<size_t>(n));
        std::vector<char> versteckt(static_cast<size_t>(n));
        for (int i = 0; i < n; ++i) {
            const int r = firstRow + i;
            versteckt[size_t(i)] = isRowHidden(r);
            hoehe[size_t(i)] = versteckt[size_t(i)] ? -1 : QTableView::rowHeight(r);   // a hidden row keeps no height of its own
            for (int c = 0; c < cols; ++c) items[size_t(i) * cols + c] = takeItem(r, c);
        }
        for (int i = 0; i < n; ++i) {
            const int r = firstRow + i;
            // The place i receives the row that stood at this offset: order {2, 0, 1} puts the
            // third row first.
            const int von = order[size_t(i)];
            for (int c = 0; c < cols; ++c)
                if (QTableWidgetItem* it = items[size_t(von) * cols + c]) setItem(r, c, it);
            // Showing comes before the height, since a hidden row reports 0. Both are changed just
            // where they differ, as each change makes the view lay out its rows again.
            if (isRowHidden(r) != bool(versteckt[size_t(von)])) setRowHidden(r, versteckt[size_t(von)]);
            if (hoehe[size_t(von)] >= 0 && QTableView::rowHeight(r) != hoehe[size_t(von)])
                QTableView::setRowHeight(r, hoehe[size_t(von)]);
            // The current cell follows its row to the new place, so the user stays on the same
            // record.
            if (firstRow + von == cur) newCur = r;
        }
    }
    // Comes after the block above has ended, so listeners hear of the new current row when the
    // items are already in place.
    if (newCur >= 0) setCurrentCell(newCur, qMax(0, curCol));
    setUpdatesEnabled(true);
    viewport()->update();
}

void StringGrid::onHeaderClicked(int col, int row)
{
    // Sent before the sort and also when sorting by click is off, so a window can react to its
    // headings in its own way.
    emit fixedCellClicked(col, row);
    if (!m_sortOnClick) return;
    // A second click on the column sorted last reverses the order; another column starts
    // ascending.
    const bool asc = (m_sortCol == col) ? !m_sortAsc : true;
    sortRows(col, asc);
}

// ---- clipboard -------------------------------------------------------------------------------
QString StringGrid::toTabText(bool selectedRowsOnly, bool withFixedRows) const
{
    // Headings are added without a look at their hidden state, because they are hidden in the body
    // by design. Other hidden rows are left out of a full copy.
    QList<int> rows;
    if (withFixedRows)
        for (int r = 0; r < qMin(m_fixedRows, rowCount()); ++r) rows << r;
    if (selectedRowsOnly) {
        rows << selectedRows();
    } else {
        for (int r = m_fixedRows; r < rowCount(); ++r)
            if (!isRowHidden(r)) rows << r;
    }
    QStringList lines;
    for (int r : rows) {
        QStringList cells;
        for (int c = 0; c < columnCount(); ++c) {
            if (isColumnHidden(c)) continue;
            QString s = cell(c, r);
            // Breaks and tabs separate rows and cells in the result, so inside a cell they become
            // spaces. The pair is replaced first to give one space and not two.
            s.replace(QLatin1String("\r\n"), QLatin1String(" "));
            s.replace(QLatin1Char('\r'), QLatin1Char(' ')).replace(QLatin1Char('\n'), QLatin1Char(' '));
            s.replace(QLatin1Char('\t'), QLatin1Char(' '));
            cells << s;
        }
        lines << cells.join(QLatin1Char('\t'));
    }
    return lines.isEmpty() ? QString() : lines.join(QLatin1Char('\n')) + QLatin1Char('\n');
}

void StringGrid::copyToClipboard(bool selectedRowsOnly, bool withFixedRows) const
{
    if (QClipboard* cb = QGuiApplication::clipboard()) cb->setText(toTabText(selectedRowsOnly, withFixedRows));
}

void StringGrid::keyPressEvent(QKeyEvent* e)
{
    // While an editor is open, copying is meant for the text in it, not for the rows.
    if (e->matches(QKeySequence::Copy) && state() != QAbstractItemView::EditingState) {
        copyToClipboard(true, true);
        e->accept();
        return;
    }
    QTableWidget::keyPressEvent(e);
}

// A scroll area's resize event is its viewport's: the width here is the width the columns share.
void StringGrid::resizeEvent(QResizeEvent* e)
{
    QTableWidget::resizeEvent(e);
    // Sent after the table has laid itself out, and not for a change of height alone. A scroll bar
    // that appears narrows the viewport and so leads here too.
    if (e->size().width() != e->oldSize().width()) emit widthChanged();
}

// ---------------------------------------------------------------------------------------------
void ApplyStandardGridLook(StringGrid& grid)
{
    grid.setDefaultRowHeight(27);
    grid.setFixedRowHeight(27);
    QFont f = grid.font();
    // An empty name or a size of 0 or less leaves that part of the grid's font unchanged.
    if (!WpFontName.isEmpty()) f.setFamily(WpFontName);
    if (WpFontSize > 0) f.setPointSize(WpFontSize);
    grid.setFont(f);
    // Headings share family and size with the cells but drop bold, italic, underline and
    // strikeout, even where the grid's font has them.
    QFont ff = f;
    ff.setBold(false);
    ff.setItalic(false);
    ff.setUnderline(false);
    ff.setStrikeOut(false);
    grid.setFixedFont(ff);
    // Delphi colour $F0FBFF is blue F0, green FB, red FF.
    grid.setGridBackground(QColor(0xFF, 0xFB, 0xF0));
    grid.setSelectionTextColor(Qt::black);
    grid.setGridLineColor(QColor(0xBB, 0xBB, 0xBB));
}
