// Reading custom values back, custom report destinations and line kinds.
#include <gtest/gtest.h>

#include <array>
#include <bit>
#include <cstdint>
#include <string>

#include "reports/CustomFieldValueFormat.h"

namespace {

// A level of 75 fields of the listed internal types (others "Numeric");
// every default text "def", number 9.5 and code 7.
struct Level {
    std::array<std::string, 75> texts, items, defaults;
    std::array<double, 75> numbers{}, defaultNumbers{};
    std::array<std::uint8_t, 75> codes{}, defaultCodes{};
    std::array<std::int16_t, 75> types{};
    CustomFieldLevel level;
    Level() {
        defaults.fill("def");
        defaultNumbers.fill(9.5);
        defaultCodes.fill(7);
        types[3] = 1;  // Character
        types[4] = 6;  // Date/Time
        types[5] = 2;  // Drop list
        items[5] = "Pine\tOak\tGum";
        level = {texts.data(), numbers.data(), codes.data(), types.data(), items.data(), defaults.data(),
                 defaultNumbers.data(), defaultCodes.data(), 75};
    }
};

}  // namespace

TEST(ParseCustomFieldValue, LineAndBareForms) {
    struct Case {
        std::string text;
        int fieldBefore;
        int result;
        int fieldAfter;
        int index;  // field whose value is checked
        std::string storedText;
        int storedCode;
    };
    const Case cases[] = {
        {"3 1 Oak^flat", 1, 1, 4, 3, "Oak flat", 7},  // the blanks the line form wrote come back
        {"3 1 *", 1, 1, 4, 3, "", 7},
        {"2 5 99", 1, 1, 3, 2, "", 7},
        {"2 5 33.5|-88.7", 1, 1, 3, 2, "33.5,-88.7", 7},  // the writers' bars for commas
        {"2 9 x", 1, 0, -1, 2, "", 0},
        {"80 0 1.5", 1, 0, -1, 0, "", 0},
        {"7 4 012Pine", 1, 1, 8, 7, "Pine", 12},
        {"7 4 012*", 1, 1, 8, 7, "", 12},
        {"7 4 01", 1, 0, -1, 7, "", 0},
        {"5 2 1", 1, 1, 6, 5, "Oak", 1},  // drop list item by position
        {"5 2 8", 1, 1, 6, 5, "", 8},
        {"1 2", 1, 0, -1, 1, "", 0},       // two fields: neither form
        {"North ridge", 4, 0, -1, 3, "", 0},
        {"4.25", 76, 0, -1, 0, "", 0},     // field number beyond the level
    };
    for (const Case& c : cases) {
        Level l;
        int field = c.fieldBefore;
        EXPECT_EQ(ParseCustomFieldValue(c.text, l.level, field), c.result) << c.text;
        EXPECT_EQ(field, c.fieldAfter) << c.text;
        if (c.result == 1) {
            EXPECT_EQ(l.texts[static_cast<std::size_t>(c.index)], c.storedText) << c.text;
            EXPECT_EQ(l.codes[static_cast<std::size_t>(c.index)], c.storedCode) << c.text;
        } else {
            EXPECT_EQ(l.texts[static_cast<std::size_t>(c.index)], "") << c.text;  // nothing stored
        }
    }
}

TEST(ParseCustomFieldValue, BareValuesFollowTheFieldsType) {
    Level l;
    int field = 5;  // Date/Time
    ASSERT_EQ(ParseCustomFieldValue("-5", l.level, field), 1);
    EXPECT_EQ(std::bit_cast<std::int64_t>(l.numbers[4]), 0);
    EXPECT_EQ(l.texts[4], "");
    ASSERT_EQ(ParseCustomFieldValue("500", l.level, field), 1);
    EXPECT_EQ(std::bit_cast<std::int64_t>(l.numbers[4]), 500);
    EXPECT_EQ(l.texts[4], "1");
    field = 1;  // Numeric: the number, the default text
    ASSERT_EQ(ParseCustomFieldValue("12.75", l.level, field), 1);
    EXPECT_EQ(l.numbers[0], 12.75);
    EXPECT_EQ(l.texts[0], "def");
    field = 4;  // a bare Character value gets its blanks back, as the line form does
    ASSERT_EQ(ParseCustomFieldValue("a^b", l.level, field), 1);
    EXPECT_EQ(l.texts[3], "a b");
    // A bare Drop list value is an item's position, or an item's text
    // (without its blanks); a text of no item is kept with no item chosen.
    struct Case {
        const char* value;
        const char* text;
        int code;
    };
    const Case cases[] = {{"2", "Gum", 2}, {"Oak", "Oak", 1}, {"Elm", "Elm", 255}, {"-1", "", 255}};
    for (const Case& c : cases) {
        field = 6;
        ASSERT_EQ(ParseCustomFieldValue(c.value, l.level, field), 1) << c.value;
        EXPECT_EQ(l.texts[5], c.text) << c.value;
        EXPECT_EQ(l.codes[5], c.code) << c.value;
    }
}

// What the line form writes reads back to the same value.
TEST(ParseCustomFieldValue, FormatThenParseRoundTrips) {
    struct Case {
        int type;
        int index;
        double number;
        std::string text;
        int code;
    };
    const double date = std::bit_cast<double>(std::int64_t{1686744000123});
    const Case cases[] = {
        {0, 0, 1250.5, "", 0},        {1, 3, 0, "crook at 16 ft", 0}, {1, 3, 0, "", 0},
        {2, 5, 0, "Gum", 2},          {6, 4, date, "1", 0},           {7, 9, 0, "A17-B", 0},
        // A typed "^" stays one, beside blanks and backslashes.
        {1, 3, 0, "fork^2 at 8^", 0}, {1, 3, 0, "^ ^^", 0},           {1, 3, 0, "C:\\tally\\ a\\^b\\", 0},
    };
    for (const Case& c : cases) {
        Level l;
        l.types[static_cast<std::size_t>(c.index)] = static_cast<std::int16_t>(c.type);
        const std::string line = FormatCustomFieldValue(c.type, c.index, 2, c.number, c.text, c.code, 1, "", 0);
        int field = 1;
        ASSERT_EQ(ParseCustomFieldValue(line, l.level, field), 1) << line;
        EXPECT_EQ(field, c.index + 1);
        const std::size_t at = static_cast<std::size_t>(c.index);
        EXPECT_EQ(l.texts[at], c.type == 0 ? "def" : c.text) << line;
        if (c.type == 0 || c.type == 6) {
            EXPECT_EQ(std::bit_cast<std::int64_t>(l.numbers[at]), std::bit_cast<std::int64_t>(c.number)) << line;
        }
        if (c.type == 2) {
            EXPECT_EQ(l.codes[at], c.code);
        }
    }
}

// The line form keeps the blank as "^" that its readers know; a typed "^"
// and the backslashes before it are escaped, a Windows path left alone.
TEST(LineFormText, BlanksAndCarets) {
    struct Case {
        const char* text;
        const char* written;
    };
    const Case cases[] = {
        {"North ridge", "North^ridge"}, {"a^b", "a\\^b"},          {"C:\\dir\\x", "C:\\dir\\x"},
        {"x\\ y", "x\\\\^y"},          {"x\\^y", "x\\\\\\^y"},   {"end\\", "end\\"},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(EncodeLineFormText(c.text), c.written) << c.text;
        EXPECT_EQ(DecodeLineFormText(c.written), c.text) << c.written;
    }
    // Files written before the escape read as they always did.
    EXPECT_EQ(DecodeLineFormText("Oak^flat"), "Oak flat");
    EXPECT_EQ(FormatCustomFieldValue(1, 4, 0, 0, "a^b c", 0, 0, "", 0), "4 1 a\\^b^c");
}

TEST(SplitCustomReportLine, DestinationAndFields) {
    struct Case {
        const char* destination;
        const char* database;
        const char* table;
    };
    const Case cases[] = {{"Reports.mdb|Volumes", "Reports.mdb", "Volumes"},
                          {":Volumes", "", "Volumes"},
                          {"|Volumes", "", "Volumes"},
                          {"Volumes", "", "Volumes"},
                          {"Reports.mdb|", "Reports.mdb", ""},
                          {"", "", ""}};
    for (const Case& c : cases) {
        CustomReportDestination out;
        out.Fields[11] = "stale";
        SplitCustomReportLine(c.destination, "", out);
        EXPECT_EQ(out.Database, c.database) << c.destination;
        EXPECT_EQ(out.Table, c.table) << c.destination;
        EXPECT_EQ(out.Fields[11], "");
    }
    CustomReportDestination out;
    SplitCustomReportLine("t", "a| b ||d", out);
    const std::string four[12] = {"a", "b", "", "d"};
    for (int k = 0; k < 12; ++k) EXPECT_EQ(out.Fields[k], four[k]) << k;
    SplitCustomReportLine("t", "1|2|3|4|5|6|7|8|9|10|11|12|13|14|15", out);
    EXPECT_EQ(out.Fields[0], "1");
    EXPECT_EQ(out.Fields[11], "12");
}

TEST(CustomReportLineKind, ExactTitles) {
    const std::pair<const char*, int> cases[] = {{"", 1},          {"Non-print line", 1}, {"Blank line", 2},
                                                 {"Dashed line", 3}, {"blank line", 0},     {" Blank line", 0},
                                                 {"Volume", 0}};
    for (const auto& [title, kind] : cases) EXPECT_EQ(CustomReportLineKind(title), kind) << title;
}
