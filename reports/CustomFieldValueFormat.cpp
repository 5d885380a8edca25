#include "reports/CustomFieldValueFormat.h"

#include "platform/NumericLocale.h"

#include <algorithm>
#include <bit>
#include <cinttypes>
#include <cstdint>
#include <cstdio>

namespace {

bool IsBlankByte(char c) { return static_cast<signed char>(c) <= 32; }

std::string Trimmed(const std::string& text) {
    std::size_t first = 0;
    std::size_t last = text.size();
    while (first < last && IsBlankByte(text[first])) ++first;
    while (last > first && IsBlankByte(text[last - 1])) --last;
    return text.substr(first, last - first);
}

std::string WithoutBlanks(const std::string& text) {
    std::string out;
    for (char c : text)
        if (c != ' ') out.push_back(c);
    return out;
}

std::string OrIfEmpty(std::string text, const char* fallback) {
    return text.empty() ? std::string(fallback) : text;
}

}  // namespace

std::string FormatCustomFieldValue(int storedType, int fieldIndex, int decimals, double number,
                                   const std::string& text, int listIndex, int listFlag,
                                   const std::string& label, int mode) {
    CNumericLocaleScope cLocale;
    char buffer[128];
    std::string value;
    int reported = storedType;
    switch (storedType) {
    case 1:
        value = text;
        if (mode == 0) std::replace(value.begin(), value.end(), ' ', '^');
        value = OrIfEmpty(value, "*");
        break;
    case 3:
        value = OrIfEmpty(WithoutBlanks(text), "*");
        break;
    case 2:
        if (listFlag == 0) {
            std::snprintf(buffer, sizeof buffer, "%d", listIndex);
            value = buffer;
        } else {
            // A stored index of 255 is the byte form of "no entry".
            const int index = listIndex == 255 ? -1 : listIndex;
            const std::string item = OrIfEmpty(WithoutBlanks(text), "*");
            if (mode == 0) {
                std::snprintf(buffer, sizeof buffer, "%03d", index);
                value = buffer + item;
            } else {
                value = item;
            }
            reported = 4;
        }
        break;
    case 4:
    case 7:
        value = WithoutBlanks(text);
        std::replace(value.begin(), value.end(), ',', '|');
        value = OrIfEmpty(value, "99");
        reported = storedType == 4 ? 5 : 8;
        break;
    case 6:
        if (text == "1") {
            std::snprintf(buffer, sizeof buffer, "%" PRId64, std::bit_cast<std::int64_t>(number));
            value = buffer;
        }
        value = OrIfEmpty(WithoutBlanks(value), "0");
        reported = 7;
        break;
    default: {
        const int places = std::clamp(decimals, 0, 20);
        std::snprintf(buffer, sizeof buffer, "%.*f", places, number);
        value = OrIfEmpty(WithoutBlanks(buffer), "0");
        if (storedType == 5) {
            value = "-1";
            reported = 6;
        }
        break;
    }
    }
    value = Trimmed(value);

    if (mode < 0) return value;
    if (mode == 0) {
        std::snprintf(buffer, sizeof buffer, "%d %d ", fieldIndex, reported);
        return buffer + value;
    }
    std::string name = Trimmed(label);
    if (name.empty()) name = "Unknown";
    name.resize(23, '.');
    return name + ": " + value + "\n";
}
