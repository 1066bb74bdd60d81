// The scratch grids of the prints: column 0 sorts as dates, the others as text.
#include "core/print/PrnLbDialog.h"
#include <gtest/gtest.h>

// Rows go into a scratch grid and are read back after each sort, which also shows that row 0 stays
// on top as the heading. The second test follows the forms of the prints through their life: made
// under a main window, deleted with it, their global pointers null again.
TEST(PrnLbDialog, SortsFirstColumnAsDatesOthersAsText)
{
    TPrnLbDlg lb;
    TPrnGrid& g = lb.SgDat;
    g.SetRowCount(1);
    g.SetRow(0, {"Datum", "Name"});
    g.AddRow({"03.02.2024", "b"});
    g.AddRow({"1.12.2023", "a10"});
    g.AddRow({"", "C"});
    g.AddRow({"15.01.24", "a9"});
    // As text "03.02.2024" would come before "1.12.2023"; as dates December 2023 comes first, and
    // the year 24 counts as 2024. The blank cell goes ahead of the dates.
    g.SortByColumn(0);
    QStringList order;
    for (int r = 0; r < g.RowCount(); ++r) order << g.Cells(0, r);
    EXPECT_EQ(order, QStringList({"Datum", "", "1.12.2023", "15.01.24", "03.02.2024"}));
    // Descending, "C" lands ahead of "b", so case does not count: by character codes the small b
    // would be the greater.
    g.SortByColumn(1, false);
    EXPECT_EQ(g.Cells(1, 0), "Name");
    EXPECT_EQ(g.Cells(1, 1), "C");
    EXPECT_EQ(lb.SgSort.SortKindOf(0), TPrnGrid::SortKind::Date);
    EXPECT_EQ(lb.SgSort.SortKindOf(3), TPrnGrid::SortKind::Text);
    EXPECT_EQ(g.Cells(9, 9), "");
}

#include "core/print/PrintForms.h"
#include "core/print/PrnPrevDialog.h"
#include <QtWidgets/QWidget>

TEST(PrintForms, FreedWithTheMainWindow)
{
    FreePrintForms();
    auto* main = new QWidget;
    CreatePrintForms(main);
    ASSERT_NE(PrnPrevDlg, nullptr);
    ASSERT_NE(PrnLbDlg, nullptr);
    ASSERT_NE(LogoDlg, nullptr);
    delete main;
    EXPECT_EQ(PrnPrevDlg, nullptr);
    // The forms are already gone with their owner here, so freeing again must cope with null
    // pointers.
    FreePrintForms();
    EXPECT_EQ(PrnLbDlg, nullptr);
}
