#include "document/model/DefaultDefectTable.h"

#include <gtest/gtest.h>

#include <numeric>

TEST(DefaultDefectTable, HeaderWordsWithoutDistribution) {
    std::vector<std::uint16_t> table(300, 7);  // emptied whatever it held
    FillDefaultDefectTable(4, 7, table, 0);
    ASSERT_EQ(table.size(), 125u);
    EXPECT_EQ(table[0], 4);
    EXPECT_EQ(table[45], 10000);
    table[0] = table[45] = 0;
    EXPECT_EQ(std::accumulate(table.begin(), table.end(), 0), 0);
}

TEST(DefaultDefectTable, RowsSpreadTheDefectDownTheLogs) {
    std::vector<std::uint16_t> table;
    FillDefaultDefectTable(0, 7, table, 1);
    ASSERT_EQ(table.size(), 125u);
    // Worked by hand: n = 2 starts at 100 / 1.78 = 56.18; n = 4 at
    // 100 / 2.86295 = 34.93, then 27.24 and 21.25.
    const std::vector<std::uint16_t> two{5600, 4400};
    const std::vector<std::uint16_t> three{4200, 3300, 2500};
    const std::vector<std::uint16_t> four{3500, 2700, 2100, 1700};
    EXPECT_EQ(std::vector<std::uint16_t>(table.begin() + 46, table.begin() + 48), two);
    EXPECT_EQ(std::vector<std::uint16_t>(table.begin() + 48, table.begin() + 51), three);
    EXPECT_EQ(std::vector<std::uint16_t>(table.begin() + 51, table.begin() + 55), four);
    int word = 46;
    for (int n = 2; n <= 7; ++n) {
        SCOPED_TRACE(n);
        EXPECT_EQ(std::accumulate(table.begin() + word, table.begin() + word + n, 0), 10000);
        word += n;
    }
    // Nothing after the row of seven logs.
    EXPECT_EQ(std::accumulate(table.begin() + word, table.end(), 0), 0);
}

TEST(DefaultDefectTable, RowsThatDoNotFitAreLeftOut) {
    std::vector<std::uint16_t> table;
    FillDefaultDefectTable(1, 40, table, 1);
    ASSERT_EQ(table.size(), 125u);
    // Rows 2..12 fill words 46..122; the row of 13 logs would need 13 more.
    EXPECT_EQ(std::accumulate(table.begin() + 46, table.begin() + 123, 0), 11 * 10000);
    EXPECT_EQ(table[123], 0);
    EXPECT_EQ(table[124], 0);
}

TEST(DefaultDefectTable, SevenLogRowAndTableId) {
    std::vector<std::uint16_t> table;
    FillDefaultDefectTable(5, 7, table, 1);
    EXPECT_EQ(table[0], 5);
    EXPECT_EQ(table[1], 0);
    // The last log takes what rounding left: 5 % rather than 6 %.
    const std::vector<std::uint16_t> seven{2700, 2100, 1600, 1300, 1000, 800, 500};
    EXPECT_EQ(std::vector<std::uint16_t>(table.begin() + 66, table.begin() + 73), seven);
    // One log: only the row of one.
    FillDefaultDefectTable(0, 1, table, 1);
    EXPECT_EQ(table[45], 10000);
    EXPECT_EQ(std::accumulate(table.begin() + 46, table.end(), 0), 0);
}
