// The frozen columns lie over the grid's left edge: what a person sees at a
// point must be the cell of the row beside it, whether the columns were
// frozen before the grid was first shown (a dialog's layout file) or after.
#include "tests/platform/grid/GridTestSupport.h"

#include <gtest/gtest.h>

#include <QTableView>

#include "tests/platform/grid/CellUnderPoint.h"

namespace {

using qvtest::CellMiddle;
using qvtest::CellUnder;

struct FreezeCase {
    const char* name;
    bool beforeShow;
    bool colHeaders;
    bool rowHeaders;
};

class SpreadFrozenColumns : public ::testing::TestWithParam<FreezeCase> {};

TEST_P(SpreadFrozenColumns, EachRowLinesUpWithItsFrozenCells) {
    const FreezeCase& c = GetParam();
    auto grid = qvtest::MakeGrid(8, 12, false);
    HSPREAD h = grid.get();
    SSSetBool(h, SSB_SHOWCOLHEADERS, c.colHeaders);
    SSSetBool(h, SSB_SHOWROWHEADERS, c.rowHeaders);
    if (c.beforeShow) SSSetFreeze(h, 2, 0);
    grid->show();
    QApplication::processEvents();
    if (!c.beforeShow) SSSetFreeze(h, 2, 0);
    QApplication::processEvents();

    for (int row : {1, 2, 5}) {
        // The middle of a scrolling cell of the row, and the same height over the frozen column.
        const QPoint inScrolling = CellMiddle(grid.get(), 5, row);
        ASSERT_EQ(CellUnder(grid.get(), inScrolling), std::make_pair(5, row));
        const int frozenX = grid->viewport()->mapTo(grid.get(), QPoint(grid->columnWidth(0) / 2, 0)).x();
        EXPECT_EQ(CellUnder(grid.get(), QPoint(frozenX, inScrolling.y())), std::make_pair(1, row)) << "row " << row;
    }
    // The frozen columns start where the sheet's first column does, right of the row headers.
    const int firstColumnX = grid->viewport()->mapTo(grid.get(), QPoint(0, 0)).x();
    auto* frozen = grid->findChild<QTableView*>();
    ASSERT_NE(frozen, nullptr);
    EXPECT_EQ(frozen->viewport()->mapTo(grid.get(), QPoint(0, 0)).x(), firstColumnX);
}

INSTANTIATE_TEST_SUITE_P(Freeze, SpreadFrozenColumns,
                         ::testing::Values(FreezeCase{"BeforeShow", true, true, true},
                                           FreezeCase{"AfterShow", false, true, true},
                                           FreezeCase{"BeforeShowNoRowHeaders", true, true, false},
                                           FreezeCase{"BeforeShowNoHeaders", true, false, false}),
                         [](const auto& info) { return std::string(info.param.name); });

}  // namespace
