#include "core/Parsing.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <ctime>
#include <limits>
#include <string>
#include <vector>

namespace {

struct ScanCase {
    std::string line;
    int length;
    int fields;
    std::vector<int> table;
};

std::vector<int> TableOf(const int* table, int fields) { return std::vector<int>(table, table + fields + 1); }

TEST(LineScanners, DelimitedFieldEnds) {
    const ScanCase cases[] = {
        {"a,b,c", 5, 3, {0, 2, 4, 6}},
        {"a,,c", 4, 3, {0, 2, 3, 5}},
        {"a,b,", 4, 3, {0, 2, 4, 5}},         // a final delimiter leaves an empty last field
        {"", 0, 1, {0, 1}},
        {"ab\xE9,c", 5, 2, {0, 4, 6}},        // an accented letter is text
        {"ab\r\n", 4, 1, {0, 3}},
        {"a,b", 1, 1, {0, 2}},                // a delimiter at position length
        {"12345,x", 3, 1, {0, 4}},            // length cuts the line short
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.line);
        int table[16];
        std::memset(table, -1, sizeof table);
        int fields = FindDelimitedFieldStarts(table, c.line.c_str(), c.length, ',');
        EXPECT_EQ(fields, c.fields);
        EXPECT_EQ(TableOf(table, fields), c.table);
    }
}

TEST(LineScanners, BlankSeparatedFieldEnds) {
    const ScanCase cases[] = {
        {"ab  cd", 6, 2, {0, 3, 7}},
        {"    ", 4, 0, {0}},
        {"  ab", 4, 1, {0, 5}},
        {"ab \xE9z", 5, 2, {0, 3, 6}},  // a field may begin with an accented letter
        {"ab\tcd ef", 8, 2, {0, 6, 9}},  // only blanks separate
        {"ab cd", 2, 1, {0, 3}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.line);
        int table[16];
        int fields = FindBlankSeparatedFieldStarts(table, c.line.c_str(), c.length);
        EXPECT_EQ(fields, c.fields);
        EXPECT_EQ(TableOf(table, fields), c.table);
    }
}

TEST(LineScanners, DetectFieldDelimiter) {
    struct Case {
        const char* line;
        int length;
        int result;
        char delimiter;
    };
    const Case cases[] = {
        {"a,b|c", 5, 1, '|'},  // a bar wins over an earlier comma
        {"a,b c", 5, 1, ','},
        {"a b c", 5, 0, ' '},
        {"a b,c", 3, 0, ' '},  // only the first length characters count
    };
    for (const auto& c : cases) {
        char delimiter = 'x';
        EXPECT_EQ(DetectFieldDelimiter(c.line, c.length, &delimiter), c.result) << c.line;
        EXPECT_EQ(delimiter, c.delimiter) << c.line;
    }
    EXPECT_EQ(DetectFieldDelimiter("ab,", 3, nullptr), 1);
    EXPECT_EQ(DetectFieldDelimiter("ab ", 3, nullptr), 0);
}

TEST(LineScanners, FieldCopies) {
    char buffer[32];
    const char* line = "12 A B  ,x";
    EXPECT_STREQ(CopyFieldWithoutBlanks(buffer, line, 0, 7), "12AB");
    EXPECT_STREQ(CopySubstringToBuffer(buffer, line, 2, 5), " A B");
    std::strcpy(buffer, "old");
    EXPECT_STREQ(CopyFieldWithoutBlanks(buffer, line, 5, 4), "");
}

TEST(Dates, ParseDateText) {
    struct Case {
        const char* text;
        int result, year, month, day;
    };
    const Case cases[] = {
        {"12/25/2020", 1, 2020, 12, 25},
        {"2020-03-04", 1, 2020, 3, 4},
        {"25/12/2020", 1, 2020, 12, 25},  // cannot be month first
        {"3/4/05", 1, 2005, 3, 4},
        {"1/2/99", 1, 1999, 1, 2},
        {"Feb 29, 2024", 1, 2024, 2, 29},
        {"5 December 1999", 1, 1999, 12, 5},
        {"12/25/2020 10:30:00", 1, 2020, 12, 25},
        {"29 February 2023", 0, 1, 1, 1},
        {"13/13/2020", 0, 1, 1, 1},
        {"not a date", 0, 1, 1, 1},
        {"", 0, 1, 1, 1},
        {"12/25/2020x", 0, 1, 1, 1},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.text);
        int y = -9, m = -9, d = -9;
        EXPECT_EQ(ParseDateText(c.text, &y, &m, &d), c.result);
        EXPECT_EQ(y, c.year);
        EXPECT_EQ(m, c.month);
        EXPECT_EQ(d, c.day);
    }
}

double TimeAsDoubleBits(std::int64_t t) {
    double value;
    std::memcpy(&value, &t, sizeof value);
    return value;
}

class PackedDateTime : public ::testing::Test {
protected:
    void SetUp() override {
        const char* tz = std::getenv("TZ");
        hadTz = tz != nullptr;
        if (tz) savedTz = tz;
        setenv("TZ", "UTC", 1);
        tzset();
    }
    void TearDown() override {
        if (hadTz)
            setenv("TZ", savedTz.c_str(), 1);
        else
            unsetenv("TZ");
        tzset();
    }
    bool hadTz = false;
    std::string savedTz;
};

TEST_F(PackedDateTime, PrintsLocalTimeAndRawValueWhenFlagged) {
    // 1600000000 s after 1970 is 2020-09-13 12:26:40 UTC.
    const double value = TimeAsDoubleBits(1600000000);
    EXPECT_EQ(FormatPackedDateTime(" 1 ", value, 0), "09/13/2020,12:26:40");
    EXPECT_EQ(FormatPackedDateTime("1", value, 1), "09/13/2020,12:26:40,0000001600000000");
    for (const char* flag : {"2", "", "0", " 0 ", "11", "yes"}) EXPECT_EQ(FormatPackedDateTime(flag, value, 1), "") << flag;
}

TEST_F(PackedDateTime, UnconvertibleTimePrintsPlaceholders) {
    const auto t = std::numeric_limits<std::int64_t>::max();
    EXPECT_EQ(FormatPackedDateTime("1", TimeAsDoubleBits(t), 0), "00/00/0000,-1:-1:-1");
}

TEST(SampleClasses, CountSampleClasses) {
    struct Case {
        float width, value;
        int count, mode, expected;
    };
    const float nan = std::numeric_limits<float>::quiet_NaN();
    const Case cases[] = {
        {2, 5, 16, -1, 2}, {2, 5, 16, 1, 4},  {2, 5, 16, 0, 5},   {2, 0, 16, 0, -1},
        {2, -3, 16, 1, -1}, {2, nan, 16, 0, -1}, {2, 100, 16, 0, 15}, {2, 0.4f, 16, -1, 0},
        {0, 5, 16, 0, 15},  // a zero width puts everything in the last class
        {2, 5, 0, 0, 0},
    };
    for (const auto& c : cases)
        EXPECT_EQ(CountSampleClasses(c.width, c.value, c.count, c.mode), c.expected)
            << c.width << " " << c.value << " " << c.mode;
}

}  // namespace
