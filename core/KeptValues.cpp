#include "core/KeptValues.h"

#include <algorithm>
#include <cstdio>

std::string ExactForm(double value) {
    char text[48];
    std::snprintf(text, sizeof text, "%a", value);
    return text;
}

std::string ExactForm(float value) {
    char text[48];
    std::snprintf(text, sizeof text, "%af", static_cast<double>(value));
    return text;
}

int KeptListItem(const std::vector<std::string>& items, int stored, const std::string& shown) {
    if (stored >= 0 && static_cast<std::size_t>(stored) < items.size() && items[static_cast<std::size_t>(stored)] == shown)
        return stored;
    const auto it = std::find(items.begin(), items.end(), shown);
    return it == items.end() ? -1 : static_cast<int>(it - items.begin());
}
