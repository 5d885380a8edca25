// The growable stores of the module state.
#include "QuorvelExport/ModuleState.h"

#include <gtest/gtest.h>

namespace {

using namespace qx;

TEST(TreeRowStore, RowsStayPutAndComeBackZero) {
    TreeRowStore rows;
    rows.assign(5000);
    StandDetail* first = &rows[0];
    rows[4999].TreeNumber = 7;
    rows.resize(3 * TreeRowStore::kBlockRows + 1);
    EXPECT_EQ(&rows[0], first);  // growing moves no row
    EXPECT_EQ(rows[4999].TreeNumber, 7);
    EXPECT_EQ(rows[3 * TreeRowStore::kBlockRows].TreeNumber, 0);
    rows.resize(4000);           // the dropped rows of a kept block...
    rows.resize(6000);
    EXPECT_EQ(rows[4999].TreeNumber, 0);  // ...are zero when they come back
    EXPECT_EQ(rows.size(), 6000u);
    // Inside one block: rows handed out, dropped and handed out again.
    rows.resize(100);
    rows[50].TreeNumber = 9;
    rows.resize(10);
    rows.resize(100);
    EXPECT_EQ(rows[50].TreeNumber, 0);
}

}  // namespace
