#pragma once
// A selection of species groups written as group numbers and ranges, such as
// "1-5,7,10-*": the custom summary designer validates its multi-group cells
// with it, the multiple selection reads a selection and the custom report
// expands a line's groups.
#include <cstdint>
#include <string>
#include <vector>

// Result codes of ParseGroupRangeList.
enum GroupRangeError : int {
    kGroupRangeOk = 0,
    kGroupRangeMisplacedDash = 1,  // also an item or a text that is too long
    kGroupRangeOutOfBounds = 2,    // a group outside 1 to 200
    kGroupRangeReversed = 3,       // high end below the low end
    kGroupRangeOverlap = 4,        // touches a range accepted before it
    kGroupRangeEmptyItem = 5,
    kGroupRangeEmptyText = 99,
};

inline constexpr int kGroupRangeMaxGroup = 200;
inline constexpr std::size_t kGroupRangeMaxItemChars = 159;
inline constexpr std::size_t kGroupRangeMaxItems = 213;

// Splits text into items at "|" when it holds one, else at ",", else at runs
// of blanks, and appends one 1-based start and end group per item. Both
// lists are emptied first; on an error they hold the items accepted before it.
int ParseGroupRangeList(const std::string& text, std::vector<std::uint16_t>& starts,
                        std::vector<std::uint16_t>& ends);
