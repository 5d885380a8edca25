#include "core/StringHelpers.h"

#include "core/ListHelpers.h"
#include "platform/Archive.h"
#include "platform/NumericLocale.h"
#include "platform/StringTable.h"

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <random>

namespace {

bool IsTrimSpace(char c) {
    return c == ' ' || c == '\t' || c == '\n' || c == '\v' || c == '\f' || c == '\r';
}

bool IsDigit(char c) { return c >= '0' && c <= '9'; }

char UpperChar(char c) { return (c >= 'a' && c <= 'z') ? static_cast<char>(c - 'a' + 'A') : c; }
char LowerChar(char c) { return (c >= 'A' && c <= 'Z') ? static_cast<char>(c - 'A' + 'a') : c; }

void EraseIf(std::string& text, bool (*pred)(char)) {
    text.erase(std::remove_if(text.begin(), text.end(), pred), text.end());
}

// Value of a text that passed IsDigitString (at most 15 digits, so it fits).
long long DigitValue(const std::string& trimmed) { return std::strtoll(trimmed.c_str(), nullptr, 10); }

// Both entries of the code vocabulary that mean unknown.
const char* const kUnknownUpper[] = {"UNKNOWN", "UNKNOWN"};

}  // namespace

std::string TrimWhiteSpace(const std::string& text) {
    std::size_t b = 0;
    std::size_t e = text.size();
    while (b < e && IsTrimSpace(text[b])) ++b;
    while (e > b && IsTrimSpace(text[e - 1])) --e;
    return text.substr(b, e - b);
}

std::string UpperAscii(const std::string& text) {
    std::string out = text;
    for (char& c : out) c = UpperChar(c);
    return out;
}

int EqualsNoCase(const std::string& a, const std::string& b) {
    if (a.size() != b.size()) return 0;
    for (std::size_t i = 0; i < a.size(); ++i)
        if (UpperChar(a[i]) != UpperChar(b[i])) return 0;
    return 1;
}

void NormalizeCodeCase(std::int16_t caseRule, std::string& text, int checkMode) {
    if (checkMode >= 1) {
        const std::string probe = UpperAscii(TrimWhiteSpace(text));
        if (IsNotInStringList(2, kUnknownUpper, probe.c_str(), 1) == 0) {
            text = kUnknownWord;
            return;
        }
        if (checkMode >= 2 && probe.empty()) {
            text = kUnknownWord;
            return;
        }
    }
    if (caseRule == 1) {
        for (char& c : text) c = UpperChar(c);
    } else if (caseRule == 2) {
        for (char& c : text) c = LowerChar(c);
    }
}

void TruncateTrimmed(std::string& text, int n) {
    text = TrimWhiteSpace(text);
    if (n < 0) n = 0;
    if (text.size() > static_cast<std::size_t>(n)) text.resize(static_cast<std::size_t>(n));
}

int IsDigitString(const std::string& text) {
    const std::string t = TrimWhiteSpace(text);
    if (t.empty() || t.size() > 15) return 0;
    return std::all_of(t.begin(), t.end(), IsDigit) ? 1 : 0;
}

int IsMonthDayYearDate(const std::string& text) {
    const std::string t = TrimWhiteSpace(text);
    const std::size_t len = t.size();

    const std::size_t slash1 = t.find('/');
    if (slash1 == std::string::npos || slash1 < 1) return 0;
    const std::string month = TrimWhiteSpace(t.substr(0, slash1));
    if (!IsDigitString(month)) return 0;
    const long long m = DigitValue(month);
    if (m < 1 || m > 12) return 0;

    const std::size_t dayStart = slash1 + 1;
    if (dayStart + 1 >= len) return 0;
    const std::size_t slash2 = t.find('/', dayStart);
    if (slash2 == std::string::npos || slash2 <= dayStart) return 0;
    const std::string day = TrimWhiteSpace(t.substr(dayStart, slash2 - dayStart));
    if (!IsDigitString(day)) return 0;
    const long long d = DigitValue(day);
    if (d < 1 || d > 31) return 0;

    if (slash2 + 1 >= len) return 0;
    return IsDigitString(TrimWhiteSpace(t.substr(slash2 + 1))) ? 1 : 0;
}

void StripSpecialCharacters(std::string& text, int removeBlanks, int removeControls) {
    text = TrimWhiteSpace(text);
    EraseIf(text, [](char c) { return c == ',' || c == '|' || c == ';' || c == ':' || c == '*' || c == '%'; });
    if (!IsMonthDayYearDate(text)) EraseIf(text, [](char c) { return c == '/'; });
    EraseIf(text, [](char c) {
        return c == '@' || c == '#' || c == '&' || c == '^' || c == '!' || c == '>' || c == '<' || c == '=' ||
               c == '~';
    });
    if (removeBlanks == 1) EraseIf(text, [](char c) { return c == ' '; });
    if (removeControls == 1) RemoveControlCharacters(text);
}

void RemoveControlCharacters(std::string& text) {
    // Accented letters (128 and up) are text, not controls.
    EraseIf(text, [](char c) {
        const auto b = static_cast<unsigned char>(c);
        return b < 32 || b == 127;
    });
}

int HasNoSpecialCharacters(std::string& text, int removeBlanks, int removeControls) {
    const std::size_t before = text.size();
    StripSpecialCharacters(text, removeBlanks, removeControls);
    return text.size() == before ? 1 : 0;
}

void RemoveBlanksCommasBars(std::string& text) {
    EraseIf(text, [](char c) { return c == ' ' || c == ',' || c == '|'; });
}

void IncrementTrailingNumber(std::string& text) {
    if (text.empty() || !IsDigit(text.back())) return;
    std::size_t s = text.size();
    while (s > 0 && IsDigit(text[s - 1])) --s;
    // Decimal carry on the digits themselves: keeps the zero padding, widens
    // only when the number needs another digit, and never overflows.
    std::size_t i = text.size();
    while (i > s) {
        --i;
        if (text[i] != '9') {
            ++text[i];
            return;
        }
        text[i] = '0';
    }
    text.insert(s, 1, '1');
}

int ParseDoubleStrict(std::string& text, double& value) {
    text = TrimWhiteSpace(text);
    if (text.empty()) {
        value = 0.0;
        return 1;
    }
    const char* begin = text.c_str();
    char* end = nullptr;
    errno = 0;
    value = StrtodC(begin, &end);
    const bool rangeError = errno == ERANGE;
    return (!rangeError && end == begin + text.size()) ? 1 : 0;
}

int ParseTriStateText(const std::string& text) {
    if (text.empty() || text == "0") return 0;
    if (text == "1") return 1;
    if (text == "2") return 2;
    return 3;
}

int ParseCustomColumnId(std::string& text, int maxN) {
    text = TrimWhiteSpace(UpperAscii(text));
    const std::size_t underscore = text.find('_');
    if (underscore == std::string::npos || underscore == 0) return -1;
    text.resize(underscore);
    if (text.compare(0, 4, "CUST") != 0) return -1;

    std::string rest;
    for (std::size_t i = 0; i < text.size();) {
        if (text.compare(i, 4, "CUST") == 0) {
            i += 4;
        } else {
            if (text[i] != ' ') rest += text[i];
            ++i;
        }
    }
    text = rest;
    if (!std::all_of(text.begin(), text.end(), IsDigit)) return -1;

    long long v = 0;
    for (char c : text) {
        v = v * 10 + (c - '0');
        if (v > maxN) return -1;  // also keeps a long digit run from overflowing
    }
    if (v < 1 || v > maxN) return -1;
    return static_cast<int>(v) + 999;
}

std::string FormatDecimalValue(unsigned decimals, double value, int force) {
    if (!(value != 0.0) && force != 1) return {};
    const int prec = decimals > 340 ? 340 : static_cast<int>(decimals);
    // Always a decimal point, whatever locale the thread runs in.
    CNumericLocaleScope cLocale;
    const int n = std::snprintf(nullptr, 0, "%.*f", prec, value);
    std::string out;
    if (n > 0) {
        out.assign(static_cast<std::size_t>(n) + 1, '\0');
        std::snprintf(out.data(), out.size(), "%.*f", prec, value);
        out.resize(static_cast<std::size_t>(n));
    }
    return out;
}

std::string NewUuidString() {
    static thread_local std::mt19937_64 gen([] {
        std::random_device rd;
        std::seed_seq seq{rd(), rd(), rd(), rd(), rd(), rd(), rd(), rd()};
        return std::mt19937_64(seq);
    }());
    unsigned char b[16];
    for (int i = 0; i < 16; i += 8) {
        std::uint64_t r = gen();
        for (int k = 0; k < 8; ++k) b[i + k] = static_cast<unsigned char>(r >> (8 * k));
    }
    b[6] = static_cast<unsigned char>((b[6] & 0x0F) | 0x40);  // version 4 (random)
    b[8] = static_cast<unsigned char>((b[8] & 0x3F) | 0x80);  // RFC 4122 variant
    char out[37];
    std::snprintf(out, sizeof out,
                  "%02x%02x%02x%02x-%02x%02x-%02x%02x-%02x%02x-%02x%02x%02x%02x%02x%02x", b[0], b[1], b[2],
                  b[3], b[4], b[5], b[6], b[7], b[8], b[9], b[10], b[11], b[12], b[13], b[14], b[15]);
    return out;
}

char* LoadStringResourceBuffer(std::string& text, int id) {
    text = id < 0 ? std::string() : LoadStringResource(static_cast<unsigned>(id));
    return text.data();
}

std::string ReadShortString(CArchive& ar) {
    std::uint16_t n = 0;
    ar >> n;
    std::string bytes(n, '\0');
    if (n > 0) ar.Read(bytes.data(), n);
    const std::size_t zero = bytes.find('\0');
    if (zero != std::string::npos) bytes.resize(zero);
    return bytes;
}

int FindNameNoCase(const std::string& text, const std::string* names, int count) {
    if (!names) return -1;
    const std::string key = UpperAscii(TrimWhiteSpace(text));
    for (int i = 0; i < count; ++i)
        if (UpperAscii(TrimWhiteSpace(names[i])) == key) return i;
    return -1;
}

int LookupValueByName(int count, const std::string& name, const std::string* names, const int* values,
                      int& outValue) {
    if (names && values) {
        for (int i = 0; i < count; ++i) {
            if (EqualsNoCase(names[i], name)) {
                outValue = values[i];
                return i;
            }
        }
    }
    outValue = -999;
    return -1;
}

int AreStringsUnique(const std::vector<std::string>& list) {
    std::vector<std::string> sorted = list;
    std::sort(sorted.begin(), sorted.end());
    return std::adjacent_find(sorted.begin(), sorted.end()) == sorted.end() ? 1 : 0;
}

void SortStringArray(std::vector<std::string>& list) {
    // Stable, so the result is the one repeated adjacent exchanges give.
    std::stable_sort(list.begin(), list.end());
}

void AddStringIfNew(std::vector<std::string>& list, std::string& text) {
    if (text.empty()) text = kUnknownWord;
    if (std::find(list.begin(), list.end(), text) == list.end()) list.push_back(text);
}
