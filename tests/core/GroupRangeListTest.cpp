#include "core/GroupRangeList.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

struct RangeCase {
    std::string text;
    int result;
    std::vector<std::uint16_t> starts, ends;  // the lists after the call
};

std::string Repeat(const std::string& piece, int count, const std::string& separator) {
    std::string text;
    for (int i = 0; i < count; ++i) text += (i ? separator : "") + piece;
    return text;
}

std::string SingleGroups(int count) {
    std::string text;
    for (int i = 1; i <= count; ++i) text += (i > 1 ? "," : "") + std::to_string((i - 1) % 200 + 1);
    return text;
}

TEST(GroupRangeListTest, ParsesAndRefusesTable) {
    const std::vector<std::uint16_t> none;
    const RangeCase cases[] = {
        {"1-5,7,10-*", 0, {1, 7, 10}, {5, 7, 200}},
        {"*", 0, {1}, {200}},
        {"*-3", 0, {1}, {3}},
        {"3 4 9", 0, {3, 4, 9}, {3, 4, 9}},
        {"  3   4 ", 0, {3, 4}, {3, 4}},
        {" 1 - 5 , 7 ", 0, {1, 7}, {5, 7}},
        {"1|2,3", 0, {1, 2}, {1, 2}},
        {"1-10,5", 0, {1, 5}, {10, 5}},
        {"1-10,3-5", 0, {1, 3}, {10, 5}},
        {"200", 0, {200}, {200}},
        {"5-3", 3, none, none},
        {"0", 2, none, none},
        {"201", 2, none, none},
        {"1-201", 2, none, none},
        {"abc", 2, none, none},
        {"99999999999999999999", 2, none, none},
        {"-5", 1, none, none},
        {"5-", 1, none, none},
        {"1,,2", 5, {1}, {1}},
        {"1,", 5, {1}, {1}},
        {"   ", 5, none, none},
        {"5,1-10", 4, {5}, {5}},
        {"3-8,1-3", 4, {3}, {8}},
        {"", 99, none, none},
        {std::string(159, ' '), 5, none, none},
        {std::string(158, ' ') + "7,9", 0, {7, 9}, {7, 9}},
        {std::string(159, ' ') + "7,9", 1, none, none},
        {Repeat("1", 214, "|"), 1, none, none},
    };
    for (const RangeCase& c : cases) {
        std::vector<std::uint16_t> starts{9, 9}, ends{9};
        EXPECT_EQ(ParseGroupRangeList(c.text, starts, ends), c.result) << c.text.substr(0, 40);
        EXPECT_EQ(starts, c.starts) << c.text.substr(0, 40);
        EXPECT_EQ(ends, c.ends) << c.text.substr(0, 40);
    }
}

TEST(GroupRangeListTest, LongListsAndTheItemLimit) {
    std::vector<std::uint16_t> starts, ends;
    EXPECT_EQ(ParseGroupRangeList(SingleGroups(200), starts, ends), 0);
    EXPECT_EQ(starts.size(), 200u);
    EXPECT_EQ(ends.back(), 200);
    EXPECT_EQ(ParseGroupRangeList(SingleGroups(200) + ",10-5", starts, ends), 3);
    EXPECT_EQ(starts.size(), 200u) << "the items before the refused one stay";
    // 213 items are read (the repeated group then overlaps); 214 are refused.
    EXPECT_EQ(ParseGroupRangeList(Repeat("1", 213, "|"), starts, ends), 4);
}

}  // namespace
