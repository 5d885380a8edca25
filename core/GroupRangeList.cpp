#include "core/GroupRangeList.h"

#include <algorithm>

namespace {

bool IsBlank(char c) { return c == ' ' || c == '\t'; }

std::vector<std::string> SplitItems(const std::string& text) {
    std::vector<std::string> items;
    char separator = 0;
    if (text.find('|') != std::string::npos)
        separator = '|';
    else if (text.find(',') != std::string::npos)
        separator = ',';
    if (separator != 0) {
        std::size_t begin = 0;
        for (;;) {
            const std::size_t end = text.find(separator, begin);
            items.push_back(text.substr(begin, end == std::string::npos ? std::string::npos : end - begin));
            if (end == std::string::npos) break;
            begin = end + 1;
        }
        return items;
    }
    std::string current;
    for (char c : text) {
        if (IsBlank(c)) {
            if (!current.empty()) items.push_back(current);
            current.clear();
        } else {
            current += c;
        }
    }
    if (!current.empty()) items.push_back(current);
    // A text of blanks only is one empty item.
    if (items.empty()) items.emplace_back();
    return items;
}

// The leading decimal digits of part ("*" gives wildcard); no digits give 0.
// Long digit runs saturate so that they stay out of range.
long ReadEnd(const std::string& part, long wildcard) {
    if (part == "*") return wildcard;
    long value = 0;
    for (char c : part) {
        if (c < '0' || c > '9') break;
        value = std::min(value * 10 + (c - '0'), 100000L);
    }
    return value;
}

}  // namespace

int ParseGroupRangeList(const std::string& text, std::vector<std::uint16_t>& starts,
                        std::vector<std::uint16_t>& ends) {
    starts.clear();
    ends.clear();
    if (text.empty()) return kGroupRangeEmptyText;
    const std::vector<std::string> items = SplitItems(text);
    if (items.size() > kGroupRangeMaxItems) return kGroupRangeMisplacedDash;
    for (const std::string& raw : items) {
        if (raw.size() > kGroupRangeMaxItemChars) return kGroupRangeMisplacedDash;
        std::string item;
        for (char c : raw)
            if (!IsBlank(c)) item += c;
        if (item.empty()) return kGroupRangeEmptyItem;
        long low = 0, high = 0;
        const std::size_t dash = item.find('-');
        if (dash != std::string::npos) {
            if (dash == 0 || item.back() == '-') return kGroupRangeMisplacedDash;
            low = ReadEnd(item.substr(0, dash), 1);
            high = ReadEnd(item.substr(dash + 1), kGroupRangeMaxGroup);
        } else if (item == "*") {
            low = 1;
            high = kGroupRangeMaxGroup;
        } else {
            low = high = ReadEnd(item, 1);
        }
        if (low < 1 || low > kGroupRangeMaxGroup || high < 1 || high > kGroupRangeMaxGroup)
            return kGroupRangeOutOfBounds;
        if (high < low) return kGroupRangeReversed;
        for (std::size_t i = 0; i < starts.size(); ++i) {
            const bool startInside = starts[i] >= low && starts[i] <= high;
            const bool endInside = ends[i] >= low && ends[i] <= high;
            if (startInside || endInside) return kGroupRangeOverlap;
        }
        starts.push_back(static_cast<std::uint16_t>(low));
        ends.push_back(static_cast<std::uint16_t>(high));
    }
    return kGroupRangeOk;
}
