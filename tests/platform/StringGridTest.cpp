/*
 * Checks the grid against lists like those the program's windows show. Rows above the fixed-row
 * limit are real, readable cells, though the horizontal header paints them, so data rows start
 * behind them. The grid's own calls take column before row, while those inherited from Qt, such as
 * item, columnSpan and cellChanged, take row before column. Many cases build their list through
 * one helper, then change it and read back texts, hidden state, sizes or signals. The cases on
 * painting, widths and tool tips also need a shown or grabbed widget.
 */
#include "platform/StringGrid.h"
#include "shared/VarGlobal.h"
#include <QtCore/QCoreApplication>
#include <QtCore/QThread>
#include <QtGui/QClipboard>
#include <QtGui/QGuiApplication>
#include <QtWidgets/QHeaderView>
#include <QtGui/QHelpEvent>
#include <QtWidgets/QScrollBar>
#include <QtWidgets/QToolTip>
#include <QtTest/QTest>
#include <gtest/gtest.h>
#include <vector>

namespace {
// A list as the windows fill it: header row 0, a hidden key column 2.
void fill(StringGrid& g, const QList<QStringList>& rows)
{
    g.setColCount(3);
    g.setFixedRows(1);
    g.setRowTexts(0, {"Name", "Ort", "ID"});
    g.setColWidth(2, 0);
    // Without data the grid is not cut down to its header: it keeps one blank, hidden row, so its
    // row count is 2.
    if (rows.isEmpty()) {
        g.setEmptyHiddenRow();
        return;
    }
    // One more than the data, for the header: rows[0] lands in grid row 1.
    g.setRowCount(rows.size() + 1);
    for (int i = 0; i < rows.size(); ++i) g.setRowTexts(i + 1, rows[i]);
}
}

TEST(StringGrid, FixedRowIsCellsAndCountsAreInclusive)
{
    StringGrid g;
    fill(g, {{"Meier", "Bern", "7"}, {"Huber", "Chur", "9"}});
    EXPECT_EQ(g.rowCount(), 3);
    EXPECT_EQ(g.colCount(), 3);
    EXPECT_EQ(g.cell(0, 0), "Name");
    EXPECT_EQ(g.cell(1, 2), "Chur");
    EXPECT_EQ(g.cellInt(2, 2), 9);
    // "Huber" is no number and reads as 0, so a 0 alone does not tell text from a real zero.
    EXPECT_EQ(g.cellInt(0, 2), 0);
    EXPECT_TRUE(g.isRowHidden(0));   // painted by the header, not as a data row
    EXPECT_TRUE(g.isFixedCell(1, 0));
    EXPECT_FALSE(g.isFixedCell(1, 1));
    EXPECT_EQ(g.cell(5, 9), "");     // outside: empty, no crash
}

TEST(StringGrid, HiddenKeyColumnHasWidthZeroAndComesBack)
{
    StringGrid g;
    fill(g, {{"Meier", "Bern", "7"}});
    EXPECT_EQ(g.colWidth(2), 0);
    EXPECT_TRUE(g.isColumnHidden(2));
    // Hiding works by width only. The key stays readable, which is how a window can find the
    // record behind a row.
    EXPECT_EQ(g.cell(2, 1), "7");
    g.setColWidth(2, 40);
    EXPECT_FALSE(g.isColumnHidden(2));
    EXPECT_EQ(g.colWidth(2), 40);
}

TEST(StringGrid, EmptyListIsOneHiddenRowUntilDataComes)
{
    StringGrid g;
    fill(g, {});
    EXPECT_EQ(g.rowCount(), 2);
    EXPECT_TRUE(g.isEmptyHiddenRow());
    EXPECT_TRUE(g.isRowHidden(1));
    // The second argument decides whether the header row is included. With false "Name" and "Ort"
    // are left out, and the hidden row adds not even a line break.
    EXPECT_EQ(g.toTabText(false, false), "");

    // filling again: the row shows as soon as it gets text
    g.setCell(0, 1, "Meier");
    EXPECT_FALSE(g.isEmptyHiddenRow());
    EXPECT_FALSE(g.isRowHidden(1));

    // and when rows are added behind it
    g.setEmptyHiddenRow();
    // Going back to the empty state also wipes the text left in the row, here "Meier".
    EXPECT_EQ(g.cell(0, 1), "");
    g.setRowCount(4);
    EXPECT_FALSE(g.isRowHidden(1));
    EXPECT_FALSE(g.isEmptyHiddenRow());

    // a plain empty row is not the hidden one
    g.setRowCount(2);
    // Two rows with a blank second one look just like the state after setEmptyHiddenRow, so that
    // state cannot be worked out from count and text.
    EXPECT_FALSE(g.isEmptyHiddenRow());
}

TEST(StringGrid, ClipboardCopyIsTabSeparatedWithoutHiddenColumnsAndRows)
{
    StringGrid g;
    fill(g, {{"Meier", "Bern", "7"}, {"Huber", "Chur\rGR", "9"}, {"Zoller", "Thun", "3"}});
    g.hideRow(3);
    g.copyToClipboard();
    // The carriage return inside "Chur\rGR" becomes a blank, since it would otherwise split the
    // row when pasted. Each row, the last included, ends in a line feed.
    EXPECT_EQ(QGuiApplication::clipboard()->text(), "Name\tOrt\nMeier\tBern\nHuber\tChur GR\n");

    g.setMultiSelect(true);
    g.selectRows({2});
    EXPECT_EQ(g.selectedRows(), QList<int>({2}));
    // With true as first argument only selected rows are copied, here grid row 2.
    EXPECT_EQ(g.toTabText(true, false), "Huber\tChur GR\n");
}

TEST(StringGrid, SortsDataRowsByTypeAndKeepsHeaderAndHiddenState)
{
    // Compared as plain text, "10" would come before "9" and 01.02.2024 before 15.01.2023. The
    // first two sets pass only if numbers, with their grouping apostrophe, and dates are compared
    // by value.
    const struct { QStringList values; QStringList ascending; } cases[] = {
        {{"10", "9", "1'200.50", "-3"}, {"-3", "9", "10", "1'200.50"}},
        {{"01.02.2024", "15.01.2023", "31.12.2023"}, {"15.01.2023", "31.12.2023", "01.02.2024"}},
        {{"zeta", "Alpha", "beta"}, {"Alpha", "beta", "zeta"}},
    };
    for (const auto& c : cases) {
        StringGrid g;
        g.setColCount(2);
        g.setRowCount(c.values.size() + 1);
        g.setCell(0, 0, "Wert");
        for (int i = 0; i < c.values.size(); ++i) {
            g.setCell(0, i + 1, c.values[i]);
            // The original index goes along in column 1, so that after sorting each row can be
            // traced back to the value it started with.
            g.setCell(1, i + 1, QString::number(i));
        }
        g.sortRows(0, true);
        EXPECT_EQ(g.cell(0, 0), "Wert");
        EXPECT_EQ(g.colTexts(0).mid(1), c.ascending);
        // the other cells travel with their row
        for (int r = 1; r < g.rowCount(); ++r)
            EXPECT_EQ(c.values[g.cellInt(1, r)], g.cell(0, r));
        g.sortRows(0, false);
        // Descending is the exact reverse only because no set holds equal values.
        QStringList desc = c.ascending;
        std::reverse(desc.begin(), desc.end());
        EXPECT_EQ(g.colTexts(0).mid(1), desc);
    }
}

TEST(StringGrid, HeaderClickSortsAndReverses)
{
    StringGrid g;
    fill(g, {{"b", "", "1"}, {"a", "", "2"}, {"c", "", "3"}});
    g.setSortOnHeaderClick(true);
    // The signal is emitted directly, so no mouse or visible header is needed. The first click on
    // a column sorts ascending, the next on the same one turns the order round.
    emit g.horizontalHeader()->sectionClicked(0);
    EXPECT_EQ(g.colTexts(0), QStringList({"Name", "a", "b", "c"}));
    emit g.horizontalHeader()->sectionClicked(0);
    EXPECT_EQ(g.colTexts(0), QStringList({"Name", "c", "b", "a"}));
}

TEST(StringGrid, CellLookCheckBoxesAndMerges)
{
    StringGrid g(6, 5);
    g.setFixedRows(2);
    g.setCell(0, 0, "Rechnungsstellung");
    // Arguments are column, row, columns wide, rows high: this covers columns 0 to 3 of row 0, the
    // next one columns 4 and 5 of rows 0 and 1. mergeAt finds a merge from any cell it covers.
    g.mergeCells(0, 0, 4, 1);
    g.mergeCells(4, 0, 2, 2);
    ASSERT_NE(g.mergeAt(3, 0), nullptr);
    EXPECT_EQ(g.mergeAt(3, 0)->col, 0);
    EXPECT_EQ(g.mergeAt(5, 1)->col, 4);
    EXPECT_EQ(g.mergeAt(0, 1), nullptr);
    g.mergeCells(0, 3, 3, 1);  // a data row
    EXPECT_EQ(g.columnSpan(3, 0), 3);
    g.splitAllCells();
    EXPECT_TRUE(g.merges().isEmpty());
    EXPECT_EQ(g.columnSpan(3, 0), 1);

    g.setCellColor(1, 2, Qt::red);
    g.setCellFontColor(1, 2, Qt::blue);
    g.setCellBold(1, 2, true);
    g.setCellAlignment(1, 2, Qt::AlignRight);
    EXPECT_EQ(g.cellColor(1, 2), QColor(Qt::red));
    EXPECT_EQ(g.cellFontColor(1, 2), QColor(Qt::blue));
    EXPECT_TRUE(g.cellBold(1, 2));
    // Only a horizontal alignment was given; the vertical centring is added to it.
    EXPECT_EQ(g.cellAlignment(1, 2), Qt::AlignRight | Qt::AlignVCenter);
    g.setColAlignment(2, Qt::AlignHCenter);
    // This cell has no alignment of its own and takes the column's.
    EXPECT_EQ(g.cellAlignment(2, 3), Qt::AlignHCenter | Qt::AlignVCenter);

    g.addCheckBox(3, 2, true);
    EXPECT_TRUE(g.hasCheckBox(3, 2));
    EXPECT_TRUE(g.isChecked(3, 2));
    g.setChecked(3, 2, false);
    EXPECT_FALSE(g.isChecked(3, 2));
    g.removeCheckBox(3, 2);
    EXPECT_FALSE(g.hasCheckBox(3, 2));

    // Clearing takes the look of the data cells along with their text, but leaves the fixed rows
    // alone.
    g.clearNormalCells();
    EXPECT_EQ(g.cellColor(1, 2), QColor());
    EXPECT_EQ(g.cell(0, 0), "Rechnungsstellung");
}

TEST(StringGrid, FixedRowsArePaintedByTheHeaderAtTheirHeight)
{
    StringGrid g(3, 4);
    g.setFixedRows(2);
    g.setFixedRowHeight(27);
    g.resize(300, 200);
    g.show();
    // Two fixed rows of 27 each.
    EXPECT_EQ(g.horizontalHeader()->sizeHint().height(), 54);
    EXPECT_TRUE(g.isRowHidden(0));
    EXPECT_TRUE(g.isRowHidden(1));
    EXPECT_FALSE(g.isRowHidden(2));
    // Row 1 is hidden in the view, where Qt itself would report a height of 0; the grid answers
    // with the height the header paints.
    EXPECT_EQ(g.rowHeight(1), 27);
    g.setFixedRows(0);
    EXPECT_FALSE(g.isRowHidden(0));
    EXPECT_TRUE(g.horizontalHeader()->isHidden());
}

TEST(StringGrid, StandardLook)
{
    WpFontName = "Calibri";
    WpFontSize = 11;
    StringGrid g(2, 3);
    // Bold is set beforehand so that the check below shows the standard look replacing the fixed
    // font, not just its family.
    QFont bold = g.font();
    bold.setBold(true);
    g.setFixedFont(bold);
    ApplyStandardGridLook(g);
    EXPECT_EQ(g.defaultRowHeight(), 27);
    EXPECT_EQ(g.fixedRowHeight(0), 27);
    EXPECT_EQ(g.rowHeight(1), 27);
    EXPECT_EQ(g.font().family(), "Calibri");
    EXPECT_EQ(g.font().pointSize(), 11);
    EXPECT_EQ(g.fixedFont().family(), "Calibri");
    EXPECT_FALSE(g.fixedFont().bold());
    EXPECT_EQ(g.gridBackground(), QColor(0xFF, 0xFB, 0xF0));
    EXPECT_EQ(g.selectionTextColor(), QColor(Qt::black));
    EXPECT_EQ(g.gridLineColor(), QColor(0xBB, 0xBB, 0xBB));
    // The font settings are global and would otherwise carry over into later tests.
    ResetVarGlobal();
}

TEST(StringGrid, EditingFollowsTheRules)
{
    StringGrid g(3, 3);
    g.setFixedCols(1);
    EXPECT_FALSE(g.canEdit(1, 1));
    g.setEditable(true);
    EXPECT_TRUE(g.canEdit(1, 1));
    EXPECT_FALSE(g.canEdit(0, 1));  // fixed column
    EXPECT_FALSE(g.canEdit(1, 0));  // fixed row
    g.setCanEditHook([](int col, int) { return col != 2; });
    EXPECT_FALSE(g.canEdit(2, 1));
}

TEST(StringGrid, SelectedRowFollowsTheDataWhenSorting)
{
    StringGrid g;
    fill(g, {{"b", "", "1"}, {"a", "", "2"}});
    g.setSelectedRow(1);
    EXPECT_EQ(g.selectedRow(), 1);
    g.sortRows(0, true);
    // "b" starts in row 1 and ends in row 2, so the selected index has to move with it.
    EXPECT_EQ(g.cell(0, g.selectedRow()), "b");
}

TEST(StringGrid, ARowHiddenWhileSortingHasItsHeightWhenShownAgain)
{
    StringGrid g;
    fill(g, {{"c", "", "1"}, {"a", "", "2"}, {"b", "", "3"}});
    g.setDefaultRowHeight(27);
    g.setRowHidden(1, true);   // "c" filtered out
    g.sortRows(0, true);
    ASSERT_EQ(g.colTexts(0), QStringList({"Name", "a", "b", "c"}));
    EXPECT_TRUE(g.isRowHidden(3));
    for (int r = 1; r < g.rowCount(); ++r) g.setRowHidden(r, false);   // filter off
    // Qt gives a hidden row the height 0. If sorting passed that on as a real height, "c" would
    // stay invisible after the filter is off.
    for (int r = 1; r < g.rowCount(); ++r) EXPECT_EQ(g.rowHeight(r), 27) << r;
}

TEST(StringGrid, CellsWrittenDuringAFillAreThereAndSortable)
{
    StringGrid g;
    fill(g, {{"x", "", "1"}, {"y", "", "2"}});
    {
        // The guard needs a name: an unnamed one would end in the same statement. Guards nest, and
        // the end of the inner one leaves the outer fill running.
        const StringGrid::Fill outer(g);
        g.setCell(0, 1, "Zeta");
        {
            const StringGrid::Fill inner(g);
            g.setCell(0, 2, "Alpha");
            g.setCell(1, 2, "Bern");
        }
        // Sorting happens while the outer fill is still open and must already see "Zeta" and
        // "Alpha", not the old "x" and "y".
        g.sortRows(0, true);
    }
    EXPECT_EQ(g.rowTexts(1), QStringList({"Alpha", "Bern", "2"}));
    EXPECT_EQ(g.rowTexts(2), QStringList({"Zeta", "", "1"}));
    // After the fill a change is signalled again as before.
    bool gemeldet = false;
    QObject::connect(&g, &QTableWidget::cellChanged, [&](int row, int col) { gemeldet = row == 1 && col == 1; });
    g.setCell(1, 1, "Chur");
    EXPECT_TRUE(gemeldet);
}

TEST(StringGrid, WidthChangedComesWithEveryNewWidthOfTheCellArea)
{
    StringGrid g(3, 2);
    g.setVerticalScrollBarPolicy(Qt::ScrollBarAsNeeded);
    std::vector<int> breiten;   // the viewport's width at each signal
    // Layout and scroll bars follow through posted events and timers of the view.
    const auto warte = [] {
        // Twenty rounds of 5 ms give the view at least 100 ms to settle.
        for (int i = 0; i < 20; ++i) {
            QCoreApplication::processEvents();
            QThread::msleep(5);
        }
    };
    QObject::connect(&g, &StringGrid::widthChanged, [&] { breiten.push_back(g.viewport()->width()); });
    g.resize(400, 300);
    g.show();
    warte();
    ASSERT_FALSE(breiten.empty());
    // Showing the grid may signal more than once, so only the last width has to match.
    EXPECT_EQ(breiten.back(), g.viewport()->width());

    // Only higher: the columns keep their widths, nothing to lay out.
    breiten.clear();
    g.resize(400, 350);
    warte();
    EXPECT_TRUE(breiten.empty());

    // Wider: once, with the new width already in place.
    g.resize(600, 350);
    warte();
    ASSERT_EQ(breiten.size(), 1u);
    EXPECT_EQ(breiten[0], g.viewport()->width());

    // Rows enough for the vertical scroll bar: the cell area becomes narrower though the grid does not.
    breiten.clear();
    const int vorher = g.viewport()->width();
    g.setRowCount(100);
    warte();
    ASSERT_TRUE(g.verticalScrollBar()->isVisible());
    // The last step proves something only if the scroll bar really took room from the cells.
    ASSERT_LT(g.viewport()->width(), vorher);
    ASSERT_FALSE(breiten.empty());
    EXPECT_EQ(breiten.back(), g.viewport()->width());
}

TEST(StringGrid, RowsFromATextSourceReadPaintAndCopyAsCells)
{
    // The same list twice: once written cell by cell, once given by a text source.
    const QList<QStringList> zeilen{{"Meier", "Bern", "7"}, {"Huber", "Chur", "9"}, {"Zoller", "Thun", "3"}};
    StringGrid geschrieben, quelle;
    fill(geschrieben, zeilen);
    // Filling with no rows sets up header and columns without writing any data cell.
    fill(quelle, {});
    quelle.setRowCount(zeilen.size() + 1);
    int gefragt = 0;
    quelle.setTextSource([&](int col, int row) {
        ++gefragt;
        // Grid row 1 is zeilen[0]. Rows outside the list give an empty text, and value(col) does
        // the same for a missing column.
        return row >= 1 && row <= zeilen.size() ? zeilen[row - 1].value(col) : QString();
    });
    for (StringGrid* g : {&geschrieben, &quelle}) {
        g->resize(400, 200);
        g->setColWidth(0, 120);
        g->setColWidth(1, 120);
    }
    EXPECT_EQ(quelle.item(1, 0), nullptr);   // no item per cell
    EXPECT_EQ(quelle.cell(1, 2), "Chur");
    EXPECT_EQ(quelle.cell(0, 0), "Name");   // the header row is the grid's own
    EXPECT_EQ(quelle.rowTexts(3), zeilen[2]);
    EXPECT_EQ(quelle.toTabText(), geschrieben.toTabText());
    // Compares pixel by pixel, which is why both grids got the same size and column widths.
    EXPECT_EQ(quelle.grab().toImage(), geschrieben.grab().toImage());
    EXPECT_GT(gefragt, 0);
    // A cell written into keeps its own text.
    quelle.setCell(0, 2, "Keller");
    EXPECT_EQ(quelle.cell(0, 2), "Keller");
    EXPECT_EQ(quelle.cell(1, 2), "Chur");
    // Without a source the cells are empty again.
    quelle.setTextSource({});
    EXPECT_EQ(quelle.cell(1, 2), QString());
}

// A number wider than its cell is shown cut, with "…", never as its right end alone; resting the
// mouse on it shows the whole value. A cell that fits, or has a tool tip of its own, keeps that.
TEST(StringGrid, ANumberTooWideForItsCellShowsItIsCutAndItsToolTipHoldsTheWholeValue)
{
    StringGrid g(2, 4);
    g.setFixedRows(1);
    g.setRowTexts(0, {"Betrag", "Text"});
    g.setColWidth(0, 40);
    g.setColWidth(1, 200);
    g.setColAlignment(0, Qt::AlignRight | Qt::AlignVCenter);
    g.setCell(0, 1, "-103'224.80");
    g.setCell(0, 2, "5.00");
    g.setCell(0, 3, "-9'999.00");
    g.item(3, 0)->setToolTip("In Gebrauch");
    g.resize(400, 200);
    g.show();
    QCoreApplication::processEvents();
    EXPECT_NE(g.textElideMode(), Qt::ElideNone);

    const struct {
        const char* warum;
        int row;
        QString tip;
    } faelle[] = {
        {"cut: the whole value", 1, "-103'224.80"},
        {"whole in its cell: no tool tip", 2, ""},
        {"a tool tip of its own stays", 3, "In Gebrauch"},
    };
    for (const auto& f : faelle) {
        SCOPED_TRACE(f.warum);
        QToolTip::hideText();
        // Hiding a tool tip takes effect with a delay. Without the wait, the tip of one case could
        // still be up and be taken for that of the next.
        ASSERT_TRUE(QTest::qWaitFor([] { return !QToolTip::isVisible(); }, 2000));
        const QRect r = g.visualRect(g.model()->index(f.row, 0));
        // Item views handle tool tips in their viewport, so the event goes there, with the
        // position in viewport and in screen coordinates.
        QHelpEvent e(QEvent::ToolTip, r.center(), g.viewport()->mapToGlobal(r.center()));
        QCoreApplication::sendEvent(g.viewport(), &e);
        EXPECT_EQ(QToolTip::isVisible() ? QToolTip::text() : QString(), f.tip);
    }
    QToolTip::hideText();
}
