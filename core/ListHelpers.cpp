#include "core/ListHelpers.h"

#include <cmath>
#include <cstring>

WayPointClassDefaults WayPointDefaults;

namespace {

char FoldAscii(char c) { return (c >= 'a' && c <= 'z') ? static_cast<char>(c - 'a' + 'A') : c; }

bool TextsEqual(const char* a, const char* b, bool withCase) {
    if (!a || !b) return false;
    if (withCase) return std::strcmp(a, b) == 0;
    for (;; ++a, ++b) {
        if (FoldAscii(*a) != FoldAscii(*b)) return false;
        if (*a == '\0') return true;
    }
}

}  // namespace

int CleanCsvLine(char* buffer, int bufferSize) {
    if (!buffer || bufferSize <= 0) return -1;
    const std::size_t size = static_cast<std::size_t>(bufferSize);
    const std::string line(buffer, strnlen(buffer, size));

    std::string out;
    out.reserve(line.size());
    for (char c : line) {
        if (c == '\t') {
            out += "    ";
        } else {
            const auto sc = static_cast<signed char>(c);
            if (sc >= 32 && sc <= 126) out += c;
        }
    }

    // A comma inside a quoted value must not split the value; it comes back
    // as a caret.
    std::size_t open = out.find('"');
    while (open != std::string::npos && open + 1 < out.size()) {
        const std::size_t close = out.find('"', open + 1);
        if (close == std::string::npos) break;
        for (std::size_t i = open + 1; i < close; ++i)
            if (out[i] == ',') out[i] = '^';
        open = out.find('"', close + 1);
    }
    std::string cleaned;
    cleaned.reserve(out.size());
    for (char c : out)
        if (c != '"') cleaned += c;

    std::memset(buffer, 0, size);
    if (cleaned.size() + 1 < size) {
        std::memcpy(buffer, cleaned.data(), cleaned.size());
        return static_cast<int>(cleaned.size());
    }
    return -1;
}

int IsNotInStringList(int count, const char* const* list, const char* text, int caseFlag) {
    if (!list) return 1;
    for (int i = 0; i < count; ++i)
        if (TextsEqual(list[i], text, caseFlag == 1)) return 0;
    return 1;
}

int FindStringInList(int count, const char* const* list, const char* text, int caseFlag) {
    const int n = count < 0 ? -count : count;
    if (list) {
        for (int i = 0; i < n; ++i)
            if (TextsEqual(list[i], text, caseFlag != 1)) return i;
    }
    return count < 0 ? -1 : 0;
}

std::vector<std::string> ComboBoxItemsFromList(const char* const* list, int count) {
    std::vector<std::string> items;
    if (!list) return items;
    for (int i = 0; i < count; ++i) items.emplace_back(list[i] ? list[i] : "");
    return items;
}

std::vector<std::string> GridColumnHeaderTexts(const std::string* texts, int count, int maxCols) {
    std::vector<std::string> headers;
    if (!texts) return headers;
    if (count > maxCols) count = maxCols;
    for (int i = 0; i < count; ++i) headers.push_back(texts[i]);
    return headers;
}

double ConvertLogsToFeet(double value, std::uint16_t maxLogs, double logLengthFeet, std::int16_t logsSwitch) {
    const double halfLog = std::floor(logLengthFeet / 2.0 + 0.5);
    if (logLengthFeet <= 0.0) logsSwitch = 0;
    double v = value;
    if (v < maxLogs && logsSwitch != 0) {
        const double wholeLogs = std::trunc(std::floor(v) + 0.5);
        const double tenths = std::trunc(10.0 * (v - wholeLogs) + 0.5);
        double height = logLengthFeet * wholeLogs;
        height += tenths <= 3.0 ? tenths * logLengthFeet / 4.0 : logLengthFeet / 2.0;
        if (height > 0.0 && height < halfLog) height = halfLog;
        v = height;
    }
    return std::trunc(v + 0.5);
}
