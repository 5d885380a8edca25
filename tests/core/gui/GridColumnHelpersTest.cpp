// Dropping hidden columns and bringing a row to the top on the real grid.
#include "core/gui/GridColumnHelpers.h"
#include "core/gui/SpreadWrapper.h"
#include "tests/platform/grid/GridTestSupport.h"

#include <gtest/gtest.h>

#include <string>

namespace {

std::string Text(SpreadOCX_To_DLL& w, int col, int row) {
    w.SetCol(col);
    w.SetRow(row);
    return w.GetText();
}

TEST(GridColumnHelpers, HiddenColumnsGoAndTheOthersCloseUp) {
    auto grid = qvtest::MakeGrid(6, 3);
    SpreadOCX_To_DLL w;
    w.AttachControl(grid.get());
    for (int col = 1; col <= 6; ++col) {
        w.SetCol(col);
        w.SetRow(1);
        w.SetText("c" + std::to_string(col));
    }
    for (int col : {2, 3, 6}) SSShowCol(grid.get(), col, 0);
    EXPECT_EQ(RemoveHiddenGridColumns(w), 3);
    EXPECT_EQ(Text(w, 1, 1), "c1");
    EXPECT_EQ(Text(w, 2, 1), "c4");
    EXPECT_EQ(Text(w, 3, 1), "c5");
    for (int col = 1; col <= 3; ++col) EXPECT_FALSE(SSIsColHidden(grid.get(), col)) << col;
    EXPECT_EQ(RemoveHiddenGridColumns(w), 0);
    SpreadOCX_To_DLL detached;
    EXPECT_EQ(RemoveHiddenGridColumns(detached), 0);
}

TEST(GridColumnHelpers, RowComesToTheTopAndTheLeftColumnStays) {
    auto grid = qvtest::MakeGrid(40, 200, true);
    SpreadOCX_To_DLL w;
    w.AttachControl(grid.get());
    SSShowCell(grid.get(), 12, 1, 1);
    int leftBefore = 0, topBefore = 0;
    SSGetTopLeftCell(grid.get(), &leftBefore, &topBefore);
    ShowGridRowAtTop(w, 120);
    int left = 0, top = 0;
    SSGetTopLeftCell(grid.get(), &left, &top);
    EXPECT_EQ(top, 120);
    EXPECT_EQ(left, leftBefore);
}

}  // namespace
