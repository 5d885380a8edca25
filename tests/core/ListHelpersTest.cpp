#include "core/ListHelpers.h"

#include <gtest/gtest.h>

#include <cstring>
#include <string>

namespace {

// Runs CleanCsvLine on a copy of line in a buffer of the given size.
std::pair<int, std::string> Clean(const std::string& line, int bufferSize) {
    std::vector<char> buf(static_cast<std::size_t>(bufferSize) + 8, 'Z');  // 'Z' guards the tail
    std::memcpy(buf.data(), line.c_str(), std::min<std::size_t>(line.size() + 1, bufferSize));
    const int r = CleanCsvLine(buf.data(), bufferSize);
    for (std::size_t i = bufferSize; i < buf.size(); ++i)
        EXPECT_EQ(buf[i], 'Z') << "written past the buffer at " << i;
    return {r, std::string(buf.data(), strnlen(buf.data(), bufferSize))};
}

TEST(ListHelpersTest, CleanCsvLineTable) {
    struct Case {
        std::string in;
        std::string out;
    };
    const Case cases[] = {
        {"a\tb", "a    b"},
        {"1,\"Smith, John, Jr\",3", "1,Smith^ John^ Jr,3"},
        {"\"a,b\",\"c,d\",e", "a^b,c^d,e"},
        {"x,\"open, never closed", "x,open, never closed"},  // an unpaired quote protects nothing
        {"caf\xE9,2\r\n", "caf,2"},                          // bytes of 128 and up and controls go
        {"del\x7F,x", "del,x"},
        {"\"\"", ""},
        {"", ""},
    };
    for (const Case& c : cases) {
        auto [r, s] = Clean(c.in, 100);
        EXPECT_EQ(s, c.out) << c.in;
        EXPECT_EQ(r, static_cast<int>(c.out.size())) << c.in;
    }
}

TEST(ListHelpersTest, CleanCsvLineNeedsRoomToSpare) {
    // The cleaned line must be shorter than bufferSize - 1.
    EXPECT_EQ(Clean("abcd", 6), (std::pair<int, std::string>{4, "abcd"}));
    EXPECT_EQ(Clean("abcde", 6), (std::pair<int, std::string>{-1, ""}));
    // A tab that grows the line past the buffer is refused too.
    EXPECT_EQ(Clean("a\tb", 6), (std::pair<int, std::string>{-1, ""}));
    // A line that fills the buffer without a terminating zero is read only up to the buffer's end.
    char full[4] = {'a', 'b', 'c', 'd'};
    EXPECT_EQ(CleanCsvLine(full, 4), -1);
    EXPECT_EQ(full[0], '\0');
}

TEST(ListHelpersTest, StringListLookups) {
    const char* list[] = {"Pine", "Oak", "Fir"};
    // IsNotInStringList: case flag 1 compares with case.
    EXPECT_EQ(IsNotInStringList(3, list, "Oak", 1), 0);
    EXPECT_EQ(IsNotInStringList(3, list, "OAK", 1), 1);
    EXPECT_EQ(IsNotInStringList(3, list, "OAK", 0), 0);
    EXPECT_EQ(IsNotInStringList(2, list, "Fir", 0), 1) << "only the first count entries";
    EXPECT_EQ(IsNotInStringList(0, list, "Pine", 1), 1);

    // FindStringInList: the flag runs the other way (1 ignores case).
    EXPECT_EQ(FindStringInList(3, list, "fir", 1), 2);
    EXPECT_EQ(FindStringInList(3, list, "fir", 0), 0) << "not found maps to the first entry";
    EXPECT_EQ(FindStringInList(3, list, "Fir", 0), 2);
    EXPECT_EQ(FindStringInList(3, list, "Elm", 1), 0);
    EXPECT_EQ(FindStringInList(-3, list, "Elm", 1), -1);
    EXPECT_EQ(FindStringInList(-3, list, "Fir", 0), 2);
    EXPECT_EQ(FindStringInList(3, list, "Pines", 1), 0);
    EXPECT_EQ(FindStringInList(-3, list, "Pin", 1), -1) << "a prefix is not equal";
}

TEST(ListHelpersTest, ControlTexts) {
    const char* list[] = {"A", nullptr, "C"};
    EXPECT_EQ(ComboBoxItemsFromList(list, 3), (std::vector<std::string>{"A", "", "C"}));
    EXPECT_TRUE(ComboBoxItemsFromList(list, 0).empty());

    const std::string heads[] = {"Plot", "Tree", "Dbh", "Ht"};
    EXPECT_EQ(GridColumnHeaderTexts(heads, 4, 2), (std::vector<std::string>{"Plot", "Tree"}));
    EXPECT_EQ(GridColumnHeaderTexts(heads, 3, 10).size(), 3u);
}

TEST(ListHelpersTest, ConvertLogsToFeetTable) {
    struct Case {
        double value;
        double feet;
    };
    // 16-foot logs, at most 8 logs, switch on.
    const Case on[] = {{0, 0}, {0.1, 8}, {0.3, 12}, {1, 16}, {1.2, 24}, {1.4, 24}, {1.1, 20},
                       {2.5, 40}, {7.9, 120}, {8, 8}, {45.6, 46}};
    for (const Case& c : on) EXPECT_EQ(ConvertLogsToFeet(c.value, 8, 16.0, 1), c.feet) << c.value;

    EXPECT_EQ(ConvertLogsToFeet(2.5, 8, 16.0, 0), 3) << "switch off: feet, rounded";
    EXPECT_EQ(ConvertLogsToFeet(2.5, 8, 0.0, 1), 3) << "no log length: the switch counts as off";
    EXPECT_EQ(ConvertLogsToFeet(0.1, 8, 33.0, 1), 17) << "half of a 33-foot log rounds up to 17";
}

}  // namespace
