// Value stores of the custom tree fields: lookups, ownership and clearing.
#include <gtest/gtest.h>

#include <string>

#include "document/model/CustomValueStores.h"

namespace {

TEST(CustomValueStoresTest, LookupEdgeCases) {
    struct Case {
        const char* what;
        std::uint16_t rows;   // 0: AddColumn before the row count
        std::uint16_t column; // column asked for (7 was added)
        int row;
        bool found;
    };
    const Case cases[] = {
        {"inside", 4, 7, 1, true},     {"last row", 4, 7, 4, true},
        {"row 0", 4, 7, 0, false},     {"past the rows", 4, 7, 5, false},
        {"unknown column", 4, 8, 1, false}, {"column added before the row count", 0, 7, 1, false},
    };
    for (const Case& c : cases) {
        CustomStringValueStore strings;
        CustomDateTimeValueStore dates;
        CustomDialogValueStore dialogs;
        if (c.rows == 0) {
            strings.AddColumn(7);
            dates.AddColumn(7);
            dialogs.AddColumn(7);
            strings.SetRowCountOnce(4);
            dates.SetRowCountOnce(4);
            dialogs.SetRowCountOnce(4);
        } else {
            strings.SetRowCountOnce(c.rows);
            dates.SetRowCountOnce(c.rows);
            dialogs.SetRowCountOnce(c.rows);
            strings.AddColumn(7);
            dates.AddColumn(7);
            dialogs.AddColumn(7);
        }
        std::string text = "ab";
        const std::uint64_t when = 42;
        const std::uint8_t bytes[] = {1, 2, 3};
        strings.SetValue(c.column, c.row, &text);
        const std::string flag = "1";
        dates.SetValue(c.column, c.row, &flag, &when);
        dialogs.SetValue(c.column, c.row, 3, 99, 0, bytes);

        EXPECT_EQ(strings.GetValue(7, c.row) != nullptr, c.found) << c.what;
        const std::string* t = nullptr;
        const std::uint64_t* v = nullptr;
        dates.GetValue(7, c.row, t, v);
        EXPECT_EQ(v != nullptr && *v == 42, c.found) << c.what;
        std::uint16_t length = 9;
        std::int32_t value = 9;
        std::uint8_t cleared = 9;
        const std::uint8_t* data = bytes;
        dialogs.GetValue(7, c.row, length, value, cleared, data);
        EXPECT_EQ(value == 99 && length == 3 && data && data[2] == 3, c.found) << c.what;
        if (!c.found) {
            EXPECT_EQ(length, 0) << c.what;
        }
    }
}

TEST(CustomValueStoresTest, StringsLoseBlanksAndGoUpperCaseInTheCallersText) {
    CustomStringValueStore store;
    store.SetRowCountOnce(2);
    store.SetRowCountOnce(9);
    EXPECT_EQ(store.RowCount(), 2);
    store.AddColumn(3);
    std::string text = " 45.1 : -122.5 ab ";
    store.SetValue(3, 2, &text);
    EXPECT_EQ(text, "45.1:-122.5AB");
    ASSERT_NE(store.GetValue(3, 2), nullptr);
    EXPECT_EQ(*store.GetValue(3, 2), "45.1:-122.5AB");
    std::string blanks = "   ";
    store.SetValue(3, 2, &blanks);
    EXPECT_EQ(store.GetValue(3, 2), nullptr);
    store.Clear();
    EXPECT_EQ(store.RowCount(), 0);
    EXPECT_EQ(store.ColumnCount(), 0u);
}

TEST(CustomValueStoresTest, DuplicateKeysGoToTheFirstColumnAndSelfCopiesAreSafe) {
    CustomDateTimeValueStore dates;
    dates.SetRowCountOnce(1);
    dates.AddColumn(5);
    dates.AddColumn(5);
    const std::string set = "1";
    const std::uint64_t when = 7;
    dates.SetValue(5, 1, &set, &when);
    const std::string* t = nullptr;
    const std::uint64_t* v = nullptr;
    dates.GetValue(5, 1, t, v);
    const std::string deleted = "2";
    dates.SetValue(5, 1, &deleted, v);  // the stored number passed back in
    dates.GetValue(5, 1, t, v);
    ASSERT_NE(v, nullptr);
    EXPECT_EQ(*v, 7u);
    EXPECT_EQ(*t, "2");

    CustomDialogValueStore dialogs;
    dialogs.SetRowCountOnce(1);
    dialogs.AddColumn(2);
    const std::uint8_t bytes[] = {5, 6};
    dialogs.SetValue(2, 1, 2, 0, 0, bytes);
    std::uint16_t length = 0;
    std::int32_t value = 0;
    std::uint8_t cleared = 0;
    const std::uint8_t* data = nullptr;
    dialogs.GetValue(2, 1, length, value, cleared, data);
    dialogs.SetValue(2, 1, length, 0, 0, data);
    dialogs.GetValue(2, 1, length, value, cleared, data);
    ASSERT_NE(data, nullptr);
    EXPECT_EQ(data[1], 6);
    dialogs.SetValue(2, 1, 8, 0, 1, nullptr);  // a length without data keeps no buffer
    dialogs.GetValue(2, 1, length, value, cleared, data);
    EXPECT_EQ(length, 8);
    EXPECT_EQ(cleared, 1);
    EXPECT_EQ(data, nullptr);
}

}  // namespace
