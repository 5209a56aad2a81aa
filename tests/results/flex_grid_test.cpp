/*
 * Tests a grid wrapper that numbers its cells from a fixed header row and column, on top of a Qt
 * table whose item (0,0) is grid cell (1,1). Each test fills a 3 x 3 grid, then checks cell text,
 * row removal, the current-cell selection and its text, the handling of out-of-range indexes and
 * column widths.
 */
#include "flex_grid.h"

#include <gtest/gtest.h>

#include <QHeaderView>
#include <QItemSelectionModel>

namespace kvr {
namespace {

// A grid of 3 x 3 ordinary cells "r,c" below the fixed row and column.
void Fill(FlexGrid& grid) {
    // One fixed row plus three added rows gives Rows() of 4, and the fixed column plus three cells
    // gives Cols() of 4.
    grid.SetRows(1);
    grid.SetCols(4);
    for (int r = 1; r <= 3; ++r)
        grid.AddItem(QString("\t%1,1\t%1,2\t%1,3").arg(r));
}

TEST(FlexGrid, NumbersCellsFromTheFixedRowAndColumn) {
    FlexGrid grid;
    Fill(grid);
    EXPECT_EQ(grid.Rows(), 4);
    EXPECT_EQ(grid.Cols(), 4);
    // The table holds no row for the fixed row, so its count is one less than Rows().
    EXPECT_EQ(grid.rowCount(), 3);
    EXPECT_EQ(grid.TextMatrix(1, 1), "1,1");
    EXPECT_EQ(grid.item(0, 0)->text(), "1,1");
    EXPECT_EQ(grid.TextMatrix(3, 3), "3,3");
    EXPECT_EQ(grid.TextMatrix(0, 2), "");
    EXPECT_EQ(grid.TextMatrix(2, 0), "");
    EXPECT_EQ(grid.horizontalHeaderItem(0)->text(), "") << "the fixed row shows no numbers";

    // Removing grid row 2 moves row 3's cells up into row 2 but leaves the row count at 3.
    grid.RemoveItem(2);
    EXPECT_EQ(grid.Rows(), 3);
    EXPECT_EQ(grid.TextMatrix(2, 1), "3,1");
    grid.ClearCells();
    EXPECT_EQ(grid.TextMatrix(2, 1), "");
    EXPECT_EQ(grid.Rows(), 3);
}

TEST(FlexGrid, ClipRunsFromTheCurrentCellToTheFarCorner) {
    FlexGrid grid;
    Fill(grid);
    grid.SetRow(1);
    grid.SetCol(1);
    grid.SetColSel(3);
    grid.SetRowSel(3);
    // Cells are joined by tabs and rows by carriage returns.
    EXPECT_EQ(grid.Clip(), "1,1\t1,2\t1,3\r2,1\t2,2\t2,3\r3,1\t3,2\t3,3");
    EXPECT_EQ(grid.selectedItems().size(), 9) << "the selection is shown";

    // A selection drawn backwards gives the same block.
    grid.SetRow(3);
    grid.SetCol(3);
    grid.SetRowSel(2);
    grid.SetColSel(2);
    EXPECT_EQ(grid.Clip(), "2,2\t2,3\r3,2\t3,3");

    // Setting the current cell collapses the selection.
    grid.SetRow(2);
    // Only the row collapses here; ColSel keeps the current column 3.
    EXPECT_EQ(grid.RowSel(), 2);
    EXPECT_EQ(grid.ColSel(), 3);
    EXPECT_EQ(grid.Clip(), "2,3");
    EXPECT_EQ(grid.Text(), "2,3");
    EXPECT_EQ(grid.selectedItems().size(), 1);
}

TEST(FlexGrid, ReadsBackASelectionMadeByTheUser) {
    FlexGrid grid;
    Fill(grid);
    // Table column 1 is grid column 2; only the span is checked, not which end is current.
    grid.selectColumn(1);  // a click on the header of column 2
    EXPECT_EQ(std::min(grid.Col(), grid.ColSel()), 2);
    EXPECT_EQ(std::max(grid.Col(), grid.ColSel()), 2);
    EXPECT_EQ(grid.Clip(), "1,2\r2,2\r3,2");

    grid.setCurrentCell(0, 0);
    grid.setCurrentCell(1, 2, QItemSelectionModel::SelectCurrent);
    grid.selectionModel()->select(
        QItemSelection(grid.model()->index(0, 0), grid.model()->index(1, 2)),
        QItemSelectionModel::ClearAndSelect);
    EXPECT_EQ(grid.Clip(), "1,1\t1,2\t1,3\r2,1\t2,2\t2,3");
    // The current cell at table (1,2) is grid cell (2,3).
    EXPECT_EQ(grid.RowSel(), 2) << "the cell moved to is the far corner";
    EXPECT_EQ(grid.ColSel(), 3);
}

TEST(FlexGrid, IgnoresCellsOutsideTheGrid) {
    FlexGrid grid;
    Fill(grid);
    grid.SetRow(2);
    grid.SetCol(2);
    // Row 9, column -1 and RowSel 4 all fall outside the valid rows 1 to 3 and columns 0 to 3.
    grid.SetRow(9);
    grid.SetCol(-1);
    grid.SetRowSel(4);
    EXPECT_EQ(grid.Row(), 2);
    EXPECT_EQ(grid.Col(), 2);
    EXPECT_EQ(grid.RowSel(), 2);
    EXPECT_EQ(grid.TextMatrix(7, 1), "");
    grid.SetTextMatrix(7, 1, "x");  // nothing to write to
    EXPECT_EQ(grid.Rows(), 4);
}

TEST(FlexGrid, ColumnWidthsInTwips) {
    FlexGrid grid;
    Fill(grid);
    grid.SetColWidth(2, 700);
    grid.SetColWidth(0, 300);
    // At 15 twips per pixel, 700 twips rounds to 47 pixels, and 47 pixels reads back as 705 twips.
    EXPECT_EQ(grid.columnWidth(1), 47);
    EXPECT_EQ(grid.ColWidth(2), 705);
    // The fixed column's 300 twips become the vertical header's 20 pixels.
    EXPECT_EQ(grid.verticalHeader()->width(), 20);
}

}  // namespace
}  // namespace kvr
