// Column order and visibility of the entry grids: the stable order, the
// product partner, short order texts, and the masks on a real grid.
#include <gtest/gtest.h>

#include <array>
#include <string>

#include "core/gui/SpreadWrapper.h"
#include "tests/platform/grid/GridTestSupport.h"
#include "ui/grids/GridColumnModel.h"

namespace {

constexpr int kIds = 42;

std::array<int, 43> OrderIds(const std::string& order) {
    std::array<ColumnOrderEntry, 65> entries{};
    EXPECT_EQ(BuildColumnOrder(order, kIds, 8, entries.data()), 43);
    std::array<int, 43> ids{};
    for (int p = 0; p < 43; ++p) ids[static_cast<std::size_t>(p)] = entries[static_cast<std::size_t>(p)].id;
    return ids;
}

TEST(GridColumnOrder, EqualValuesKeepLayoutOrderAndThePartnerFollowsPN) {
    const auto ids = OrderIds(std::string(79, '5'));
    for (int p = 0; p < 43; ++p) {
        const int expected = p <= 8 ? p : p == 9 ? 135 : p - 1;
        EXPECT_EQ(ids[static_cast<std::size_t>(p)], expected) << "position " << p;
    }
}

TEST(GridColumnOrder, LowerValueMovesPNAndTreeProductFirst) {
    std::string order(79, '5');
    order[8] = '3';
    const auto ids = OrderIds(order);
    EXPECT_EQ(ids[0], 8);
    EXPECT_EQ(ids[1], 135);
    EXPECT_EQ(ids[2], 0);
    EXPECT_EQ(ids[3], 1);
    EXPECT_EQ(ids[10], 9) << "the rest keep their layout order";
}

TEST(GridColumnOrder, ShortOrderTextTakesIdentityPlacesBeyondItsEnd) {
    // "10" swaps the first two; ids past the text's end keep their own place
    // instead of reading past it.
    EXPECT_EQ(ColumnOrderValue("10", 0), 1);
    EXPECT_EQ(ColumnOrderValue("10", 1), 0);
    EXPECT_EQ(ColumnOrderValue("10", 30), 30);
    EXPECT_EQ(ColumnOrderValue("/", 0), 255) << "a character below '0' sorts last";
    const auto ids = OrderIds("10");
    EXPECT_EQ(ids[0], 1);
    EXPECT_EQ(ids[1], 0);
    EXPECT_EQ(ids[42], 41);
}

TEST(GridColumnOrder, PositionPairFindsIdAndPartner) {
    const int order[5] = {3, 8, 135, 0, 1};
    EXPECT_EQ(FindColumnPositionPair(order, 5, 8), std::make_pair(1, 2));
    EXPECT_EQ(FindColumnPositionPair(order, 5, 0), std::make_pair(3, -1));
    EXPECT_EQ(FindColumnPositionPair(order, 2, 1), std::make_pair(-1, -1)) << "only the first count entries";
}

struct ColumnVisibility : ::testing::Test {
    std::unique_ptr<CSpreadGrid> grid = qvtest::MakeGrid(43, 3);
    SpreadOCX_To_DLL w;
    std::array<int, 65> order{};
    std::array<std::uint8_t, 65> values{}, hidden{};
    std::array<std::uint8_t, 22> used{};
    void SetUp() override {
        w.AttachControl(grid.get());
        std::array<ColumnOrderEntry, 65> entries{};
        BuildColumnOrder("", kIds, 8, entries.data());
        for (std::size_t p = 0; p < 43; ++p) order[p] = entries[p].id;
    }
    bool Hidden(int col) { return SSIsColHidden(grid.get(), col) != 0; }
};

TEST_F(ColumnVisibility, MasksHideColumnsButNeverTheSpeciesCode) {
    used[0] = 1;
    // Everything clear but Dbh (bit 2) and custom field 1 (id 20).
    ApplyColumnVisibility(w, 1u << 2 | 1u << 20, 0, kIds, 8, order.data(), values.data(), hidden.data(), used.data(),
                          20, 1);
    EXPECT_FALSE(Hidden(1)) << "SpC stays";
    EXPECT_TRUE(Hidden(2));
    EXPECT_FALSE(Hidden(3));
    EXPECT_TRUE(Hidden(9)) << "PN";
    EXPECT_TRUE(Hidden(10)) << "its partner Tree Product goes with it";
    EXPECT_EQ(hidden[9], 1);
    EXPECT_FALSE(Hidden(22)) << "U1 is used and shown";
    EXPECT_TRUE(Hidden(23)) << "U2 unused";
}

TEST_F(ColumnVisibility, CustomColumnsHiddenWithoutDefinedFieldsAndHighMaskTakesIdsFrom32) {
    used.fill(1);
    ApplyColumnVisibility(w, 0xFFFFFFFFu, 0xFFFFFFFFu, kIds, 8, order.data(), values.data(), hidden.data(),
                          used.data(), 20, 0);
    for (int col = 22; col <= 43; ++col) EXPECT_TRUE(Hidden(col)) << col;
    ApplyColumnVisibility(w, 0xFFFFFFFFu, 1u << 1, kIds, 8, order.data(), values.data(), hidden.data(), used.data(),
                          20, 1);
    // Ids after PN sit one column further right, behind Tree Product.
    EXPECT_TRUE(Hidden(34)) << "id 32 is bit 0 of the high mask";
    EXPECT_FALSE(Hidden(35)) << "id 33";
}

TEST_F(ColumnVisibility, FirstVisibleColumnSkipsHiddenOnes) {
    SSShowCol(grid.get(), 4, 0);
    SSShowCol(grid.get(), 5, 0);
    EXPECT_EQ(FirstVisibleColFrom(w, 4), 6);
    EXPECT_EQ(FirstVisibleColFrom(w, 3), 3);
    SSShowCol(grid.get(), 43, 0);
    EXPECT_EQ(FirstVisibleColFrom(w, 43), 44) << "none: the column count + 1";
}

}  // namespace
