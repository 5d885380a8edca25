#include "reports/CustomFieldValueFormat.h"

#include "core/BitFields.h"
#include "core/StringTokenizer.h"
#include "core/TextFields.h"
#include "platform/NumericLocale.h"

#include <algorithm>
#include <bit>
#include <cinttypes>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <vector>

namespace {

// Blanks and control characters; accented letters (128 and up) are text.
bool IsBlankByte(char c) { return static_cast<unsigned char>(c) <= 32; }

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

// The code of a drop list on which no item is chosen.
constexpr std::size_t kNoItemChosen = 255;

// An optional sign and one digit or more: a drop list's item position.
bool IsWholeNumber(const std::string& text) {
    std::size_t i = !text.empty() && (text[0] == '-' || text[0] == '+') ? 1 : 0;
    if (i >= text.size()) return false;
    for (; i < text.size(); ++i)
        if (text[i] < '0' || text[i] > '9') return false;
    return true;
}

std::string OrIfEmpty(std::string text, const char* fallback) {
    return text.empty() ? std::string(fallback) : text;
}

}  // namespace

std::string EncodeLineFormText(const std::string& text) {
    std::string out;
    std::size_t backslashes = 0;
    for (char c : text) {
        if (c == '\\') {
            ++backslashes;
            continue;
        }
        out.append(c == ' ' || c == '^' ? 2 * backslashes : backslashes, '\\');
        backslashes = 0;
        if (c == ' ')
            out += '^';
        else if (c == '^')
            out += "\\^";
        else
            out += c;
    }
    out.append(backslashes, '\\');
    return out;
}

std::string DecodeLineFormText(const std::string& text) {
    std::string out;
    const std::size_t n = text.size();
    for (std::size_t i = 0; i < n;) {
        if (text[i] == '\\') {
            std::size_t backslashes = 0;
            while (i < n && text[i] == '\\') {
                ++backslashes;
                ++i;
            }
            if (i < n && text[i] == '^') {
                out.append(backslashes / 2, '\\');
                out += backslashes % 2 == 1 ? '^' : ' ';
                ++i;
            } else {
                out.append(backslashes, '\\');
            }
            continue;
        }
        out += text[i] == '^' ? ' ' : text[i];
        ++i;
    }
    return out;
}

std::string FormatCustomFieldValue(int storedType, int fieldIndex, int decimals, double number,
                                   const std::string& text, int listIndex, int listFlag,
                                   const std::string& label, int mode) {
    CNumericLocaleScope cLocale;
    char buffer[128];
    std::string value;
    int reported = storedType;
    switch (storedType) {
    case 1:
        value = OrIfEmpty(mode == 0 ? EncodeLineFormText(text) : text, "*");
        break;
    case 3:
        // Only the line form, whose fields are blank-separated, drops blanks.
        value = OrIfEmpty(mode == 0 ? WithoutBlanks(text) : text, "*");
        break;
    case 2: {
        // A stored index of 255 is the byte form of "no entry".
        const int index = listIndex == 255 ? -1 : listIndex;
        if (listFlag == 0) {
            std::snprintf(buffer, sizeof buffer, "%d", index);
            value = buffer;
        } else {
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
    }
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

int ParseCustomFieldValue(const std::string& text, CustomFieldLevel& level, int& fieldNumber) {
    int i = fieldNumber - 1;
    if (i < 0 || i >= level.Count) {
        fieldNumber = -1;
        return 0;
    }
    std::vector<std::string> fields;
    StringTokenizer(text, ' ', 0, 1).SplitAll(fields);
    CNumericLocaleScope cLocale;
    int t = 0;
    std::string v;
    if (fields.size() == 3) {
        fieldNumber = -1;
        i = std::atoi(fields[0].c_str());
        if (i < 0 || i >= level.Count) return 0;
        t = std::atoi(fields[1].c_str());
        if (t < 0 || t > 8) return 0;
        v = fields[2];
        if (v.empty()) return 0;
    } else if (fields.size() == 1) {
        v = text;
        const int internal = level.Types[i];
        t = internal <= 3 ? internal : internal <= 7 ? internal + 1 : 1;
        if (internal < 0) t = 1;
    } else {
        fieldNumber = -1;
        return 0;
    }
    const std::size_t at = static_cast<std::size_t>(i);
    std::string storedText = level.DefaultTexts[at];
    double storedNumber = level.DefaultNumbers[at];
    std::uint8_t storedCode = level.DefaultCodes[at];
    const bool lineForm = fields.size() == 3;
    if (lineForm && v[0] == '*') v.clear();
    switch (t) {
    case 1:
        // The line form wrote the text's blanks as "^" (a typed caret as "\^"),
        // and so does the bare value the exchange export keeps of it.
        v = DecodeLineFormText(v);
        storedText = v;
        break;
    case 3: storedText = v; break;
    case 2: {
        std::vector<std::string> items;
        SplitTabbedText(level.ListItems[at], items);
        if (!lineForm && !IsWholeNumber(v)) {
            // The exchange export keeps the chosen item's text (its blanks
            // removed) rather than its position: the item is found by it.
            storedCode = static_cast<std::uint8_t>(kNoItemChosen);
            storedText = v;
            for (std::size_t k = 0; k < items.size() && k < kNoItemChosen; ++k)
                if (WithoutBlanks(items[k]) == v) {
                    storedCode = static_cast<std::uint8_t>(k);
                    storedText = items[k];
                    break;
                }
            break;
        }
        storedCode = static_cast<std::uint8_t>(std::atoi(v.c_str()));
        storedText = storedCode < items.size() ? items[storedCode] : std::string();
        break;
    }
    case 4:
        if (lineForm && v.size() < 4) return 0;
        storedCode = static_cast<std::uint8_t>(std::atoi(v.substr(0, 3).c_str()));
        storedText = v.size() > 3 && v[3] != '*' ? v.substr(3) : std::string();
        break;
    case 5:
    case 8:
        // The writers put a bar for each comma of a Lat/Lng or barcode value.
        storedText = v == "99" || v == "~~" ? std::string() : v;
        std::replace(storedText.begin(), storedText.end(), '|', ',');
        break;
    case 7: {
        std::int64_t n = std::strtoll(v.c_str(), nullptr, 10);
        if (n > 0) {
            storedText = "1";
        } else {
            n = 0;
            storedText.clear();
        }
        StoreInt64Bytes(n, &storedNumber);
        break;
    }
    default: storedNumber = std::strtod(v.c_str(), nullptr); break;
    }
    level.Texts[at] = storedText;
    level.Numbers[at] = storedNumber;
    level.Codes[at] = storedCode;
    fieldNumber = i + 1;
    return 1;
}

void SplitCustomReportLine(std::string destination, const std::string& fieldList, CustomReportDestination& out) {
    out = CustomReportDestination{};
    if (!destination.empty() && destination[0] == ':') destination[0] = '|';
    const std::size_t bar = destination.find('|');
    if (bar == std::string::npos) {
        out.Table = destination;
    } else {
        out.Database = destination.substr(0, bar);
        out.Table = destination.substr(bar + 1);
    }
    std::vector<std::string> fields;
    StringTokenizer(fieldList, '|', 0, 1).SplitAll(fields);
    for (std::size_t k = 0; k < 12 && k < fields.size(); ++k) out.Fields[k] = fields[k];
}

