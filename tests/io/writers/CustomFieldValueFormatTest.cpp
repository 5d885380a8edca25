// One custom value as the cruise formats and the report write it.
#include <gtest/gtest.h>

#include <bit>
#include <cstdint>

#include "reports/CustomFieldValueFormat.h"
#include "tests/support/AccentedIds.h"

TEST(CustomFieldValueFormat, EntryByStoredType) {
    struct Case {
        int type;
        int decimals;
        double number;
        std::string text;
        int list;
        const char* entry;  // mode 0, field index 7
    };
    const double packed = std::bit_cast<double>(std::int64_t{1686744000123});
    const Case cases[] = {
        {0, 2, 1250.5, "", 0, "7 0 1250.50"},
        {0, 0, -3.6, "", 0, "7 0 -4"},
        {8, 1, 2.26, "", 0, "7 8 2.3"},
        {1, 0, 0, "crook at 16 ft", 0, "7 1 crook^at^16^ft"},
        {1, 0, 0, "", 0, "7 1 *"},
        {2, 0, 0, "South East", 3, "7 4 003SouthEast"},
        {2, 0, 0, "", 255, "7 4 -01*"},
        {3, 0, 0, " for k ", 0, "7 3 fork"},
        {3, 0, 0, "", 0, "7 3 *"},
        {4, 0, 0, "31.4, -92.1", 0, "7 5 31.4|-92.1"},
        {4, 0, 0, "", 0, "7 5 99"},
        {5, 3, 42.0, "x", 0, "7 6 -1"},
        {6, 0, packed, "1", 0, "7 7 1686744000123"},
        {6, 0, packed, "0", 0, "7 7 0"},
        {7, 0, 0, "A,B", 0, "7 8 A|B"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(FormatCustomFieldValue(c.type, 7, c.decimals, c.number, c.text, c.list, 1, "", 0), c.entry)
            << "type " << c.type << " text '" << c.text << "'";
}

TEST(CustomFieldValueFormat, ValueAloneAndLabelledForms) {
    EXPECT_EQ(FormatCustomFieldValue(2, 1, 0, 0, "North", 3, 1, "", -1), "North");
    EXPECT_EQ(FormatCustomFieldValue(2, 1, 0, 0, "North", 3, 0, "", 0), "1 2 3");
    // No item chosen: -1 by position, with or without the item text.
    EXPECT_EQ(FormatCustomFieldValue(2, 1, 0, 0, "", 255, 0, "", 0), "1 2 -1");
    EXPECT_EQ(FormatCustomFieldValue(2, 1, 0, 0, "", 255, 0, "", -1), "-1");
    // A drop-down value keeps its blanks outside the line form.
    EXPECT_EQ(FormatCustomFieldValue(3, 1, 0, 0, "North ridge", 0, 1, "", -1), "North ridge");
    EXPECT_EQ(FormatCustomFieldValue(3, 1, 0, 0, "North ridge", 0, 1, "Stand", 1),
              "Stand..................: North ridge\n");
    EXPECT_EQ(FormatCustomFieldValue(0, 1, 1, 12.5, "", 0, 1, "  Slope ", 1), "Slope..................: 12.5\n");
    EXPECT_EQ(FormatCustomFieldValue(0, 1, 0, 3, "", 0, 1, "", 1), "Unknown................: 3\n");
    EXPECT_EQ(FormatCustomFieldValue(3, 1, 0, 0, "x", 0, 1, "A label much longer than the field", 1),
              "A label much longer tha: x\n");
}

// A text value and a label keep accented letters at their ends.
TEST(CustomFieldValueFormat, AccentedIdsKeepTheirLetters) {
    for (const auto& [what, id] : qvtest::AccentedIds()) {
        EXPECT_EQ(FormatCustomFieldValue(1, 2, 0, 0, " " + id + " ", 0, 1, "", -1), id) << what;
        std::string label = id;
        label.resize(23, '.');
        EXPECT_EQ(FormatCustomFieldValue(0, 2, 0, 4, "", 0, 1, "\t" + id + " ", 1), label + ": 4\n") << what;
    }
}
