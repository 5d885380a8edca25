#include "core/Parsing.h"

#include "core/BitFields.h"
#include "core/StringHelpers.h"

#include <cctype>
#include <cinttypes>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <ctime>
#include <vector>

namespace {

// A control character ends a line's text; accented letters (128 and up) do not.
bool EndsLine(char c) { return static_cast<unsigned char>(c) < 32; }

bool IsLeapYear(int y) { return (y % 4 == 0 && y % 100 != 0) || y % 400 == 0; }

int DaysInMonth(int y, int m) {
    static const int days[] = {31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
    return m == 2 && IsLeapYear(y) ? 29 : days[m - 1];
}

int MonthFromName(const std::string& word) {
    static const char* names[] = {"january", "february", "march",     "april",   "may",      "june",
                                  "july",    "august",   "september", "october", "november", "december"};
    if (word.size() < 3) return 0;
    std::string lower;
    for (char c : word) lower += static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    if (lower == "sept") return 9;
    for (int m = 0; m < 12; ++m)
        if (std::strncmp(names[m], lower.c_str(), lower.size()) == 0 && lower.size() <= std::strlen(names[m]))
            return m + 1;
    return 0;
}

bool IsWeekdayName(const std::string& word) {
    static const char* names[] = {"sunday", "monday", "tuesday", "wednesday", "thursday", "friday", "saturday"};
    if (word.size() < 3) return false;
    std::string lower;
    for (char c : word) lower += static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    for (const char* name : names)
        if (std::strncmp(name, lower.c_str(), lower.size()) == 0 && lower.size() <= std::strlen(name)) return true;
    return false;
}

struct NumberToken {
    int value;
    int digits;
};

int ExpandYear(const NumberToken& year) {
    if (year.digits <= 2) return year.value < 30 ? 2000 + year.value : 1900 + year.value;
    return year.value;
}

bool ValidDate(int y, int m, int d) {
    return y >= 100 && y <= 9999 && m >= 1 && m <= 12 && d >= 1 && d <= DaysInMonth(y, m);
}

int CurrentYear() {
    std::time_t now = std::time(nullptr);
    std::tm local{};
    localtime_r(&now, &local);
    return local.tm_year + 1900;
}

bool ParseDateParts(const std::string& text, int* year, int* month, int* day) {
    std::vector<NumberToken> numbers;
    int monthByName = 0;
    std::size_t i = 0;
    while (i < text.size()) {
        unsigned char c = static_cast<unsigned char>(text[i]);
        if (std::isdigit(c)) {
            std::size_t start = i;
            while (i < text.size() && std::isdigit(static_cast<unsigned char>(text[i]))) ++i;
            if (i < text.size() && text[i] == ':') break;  // a time follows: the date has ended
            if (i - start > 4) return false;
            numbers.push_back({std::atoi(text.substr(start, i - start).c_str()), static_cast<int>(i - start)});
        } else if (std::isalpha(c)) {
            std::size_t start = i;
            while (i < text.size() && std::isalpha(static_cast<unsigned char>(text[i]))) ++i;
            std::string word = text.substr(start, i - start);
            int m = MonthFromName(word);
            if (m && !monthByName) {
                monthByName = m;
            } else if (!IsWeekdayName(word)) {
                return false;
            }
        } else if (c == '/' || c == '-' || c == '.' || c == ',' || c == ' ' || c == '\t') {
            ++i;
        } else {
            return false;
        }
    }

    int y = 0, m = 0, d = 0;
    if (monthByName) {
        m = monthByName;
        if (numbers.size() == 1) {
            d = numbers[0].value;
            y = CurrentYear();
            if (numbers[0].digits > 2) return false;
        } else if (numbers.size() == 2) {
            // The year is the number that cannot be a day.
            bool firstIsYear = numbers[0].digits > 2 || numbers[0].value > 31;
            const NumberToken& yt = firstIsYear ? numbers[0] : numbers[1];
            d = firstIsYear ? numbers[1].value : numbers[0].value;
            y = ExpandYear(yt);
        } else {
            return false;
        }
    } else if (numbers.size() == 3) {
        if (numbers[0].digits > 2) {
            y = ExpandYear(numbers[0]);
            m = numbers[1].value;
            d = numbers[2].value;
        } else {
            m = numbers[0].value;
            d = numbers[1].value;
            y = ExpandYear(numbers[2]);
            if (!ValidDate(y, m, d)) std::swap(m, d);  // day first
        }
    } else if (numbers.size() == 2) {
        if (numbers[0].digits > 2 || numbers[1].digits > 2) return false;
        m = numbers[0].value;
        d = numbers[1].value;
        y = CurrentYear();
        if (!ValidDate(y, m, d)) std::swap(m, d);
    } else {
        return false;
    }
    if (!ValidDate(y, m, d)) return false;
    *year = y;
    *month = m;
    *day = d;
    return true;
}

}  // namespace

int FindDelimitedFieldStarts(int* table, const char* line, int length, char delimiter) {
    table[0] = 0;
    int j = 1;
    for (int i = 0; i <= length; ++i) {
        if (line[i] == delimiter) {
            table[j++] = i + 1;
        } else if (EndsLine(line[i]) || i == length) {
            table[j] = i + 1;
            return j;
        }
    }
    return j - 1;
}

int FindBlankSeparatedFieldStarts(int* table, const char* line, int length) {
    table[0] = 0;
    int k = 1;
    int p = 0;
    for (;;) {
        int start = p;
        while (start < length && line[start] == ' ') ++start;
        if (start < length && EndsLine(line[start])) start = length;
        if (start >= length) break;
        int end = start;
        while (end < length && line[end] != ' ') ++end;
        table[k++] = end + 1;
        p = end;
    }
    return k - 1;
}

int DetectFieldDelimiter(const char* line, int length, char* delimiter) {
    bool comma = false;
    bool bar = false;
    for (int i = 0; i < length; ++i) {
        if (line[i] == '|') bar = true;
        if (line[i] == ',') comma = true;
        if (!delimiter && (bar || comma)) return 1;
    }
    if (!delimiter) return 0;
    if (bar) {
        *delimiter = '|';
        return 1;
    }
    if (comma) {
        *delimiter = ',';
        return 1;
    }
    *delimiter = ' ';
    return 0;
}

char* CopyFieldWithoutBlanks(char* buffer, const char* line, int first, int last) {
    int j = 0;
    for (int i = first; i <= last; ++i)
        if (line[i] != ' ') buffer[j++] = line[i];
    buffer[j] = '\0';
    return buffer;
}

char* CopySubstringToBuffer(char* buffer, const char* line, int first, int last) {
    int j = 0;
    for (int i = first; i <= last; ++i) buffer[j++] = line[i];
    buffer[j] = '\0';
    return buffer;
}

int ParseDateText(const std::string& text, int* year, int* month, int* day) {
    int y = 1, m = 1, d = 1;
    int ok = ParseDateParts(text, &y, &m, &d) ? 1 : 0;
    if (!ok) y = m = d = 1;
    if (year) *year = y;
    if (month) *month = m;
    if (day) *day = d;
    return ok;
}

std::string FormatPackedDateTime(const std::string& flagText, double value, int withRaw) {
    std::string flag;
    for (char c : flagText)
        if (c != ' ') flag += c;
    if (ParseTriStateText(flag) != 1) return std::string();

    const std::int64_t raw = DoubleBitsToInt64(value);

    int month = 0, dayOfMonth = 0, yearNumber = 0, hour = -1, minute = -1, second = -1;
    std::tm local{};
    std::time_t t = static_cast<std::time_t>(raw);
    if (localtime_r(&t, &local)) {
        month = local.tm_mon + 1;
        dayOfMonth = local.tm_mday;
        yearNumber = local.tm_year + 1900;
        hour = local.tm_hour;
        minute = local.tm_min;
        second = local.tm_sec;
    }
    char text[96];
    std::snprintf(text, sizeof text, "%02d/%02d/%04d,%02d:%02d:%02d", month, dayOfMonth, yearNumber, hour,
                  minute, second);
    std::string result = text;
    if (withRaw != 0) {
        std::snprintf(text, sizeof text, ",%016" PRId64, raw);
        result += text;
    }
    return result;
}

int CountSampleClasses(float classWidth, float value, int classCount, int mode) {
    if (!(value > 0.0f)) return -1;
    double index;
    if (mode == 1) {
        float quotient = 2.0f * value / classWidth;
        index = std::floor(static_cast<double>(quotient) + 0.5) - 1.0;
    } else if (mode == -1) {
        float quotient = value / classWidth;
        index = std::floor(static_cast<double>(quotient) + 0.5) - 1.0;
    } else {
        float quotient = value / classWidth;
        index = 2.0 * std::floor(static_cast<double>(quotient) + 0.5) - 1.0;
    }
    // Compare as doubles first: a zero width gives an infinite index.
    if (!(index <= classCount - 1.0)) {
        if (std::isnan(index)) return 0;
        index = classCount - 1.0;
    }
    if (index < 0.0) index = 0.0;
    return static_cast<int>(index);
}
