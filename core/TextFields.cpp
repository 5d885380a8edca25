#include "core/TextFields.h"

#include "core/OdbcConnectString.h"
#include "core/StringHelpers.h"
#include "core/StringTokenizer.h"

#include <cstdint>
#include <cstring>

namespace {

// Above blank: every byte but 0 to 32, so the accented letters of
// Windows-1252 (128 to 255) are text.
bool IsAboveBlank(char c) { return static_cast<unsigned char>(c) > 32; }

// Copies as much of [data, data + len) as fits and terminates it.
void CopyCut(char* buffer, std::size_t bufferSize, const char* data, std::size_t len) {
    if (!buffer || bufferSize == 0) return;
    if (len > bufferSize - 1) len = bufferSize - 1;
    if (len > 0) std::memcpy(buffer, data, len);
    buffer[len] = '\0';
}

// Whether any of eight bytes is above blank (33 to 255): a byte's low seven
// bits plus 95 reach 128 exactly when they are 33 or more, no sum carries into
// the next byte, and a byte with its high bit set is above blank whatever
// its low bits.
bool AnyAboveBlank(const char* p) {
    std::uint64_t w;
    std::memcpy(&w, p, sizeof w);
    constexpr std::uint64_t kLow7 = 0x7F7F7F7F7F7F7F7Full, k95 = 0x5F5F5F5F5F5F5F5Full;
    constexpr std::uint64_t kHigh = 0x8080808080808080ull;
    return ((((w & kLow7) + k95) | w) & kHigh) != 0;
}

std::string TrimAboveBlank(std::string_view text) {
    std::size_t b = 0;
    std::size_t e = text.size();
    // Fixed-width fields are mostly blank: runs of eight are passed at once.
    while (e - b >= 8 && !AnyAboveBlank(text.data() + b)) b += 8;
    while (b < e && !IsAboveBlank(text[b])) ++b;
    while (e - b >= 8 && !AnyAboveBlank(text.data() + e - 8)) e -= 8;
    while (e > b && !IsAboveBlank(text[e - 1])) --e;
    return std::string(text.substr(b, e - b));
}

char* FillFixedField(char* buffer, std::size_t bufferSize, const char* text, std::size_t textLen, int width,
                     char fill) {
    if (!buffer || bufferSize == 0) return buffer;
    std::size_t w = width > 0 ? static_cast<std::size_t>(width) : 0;
    if (w > bufferSize - 1) w = bufferSize - 1;
    std::memset(buffer, static_cast<unsigned char>(fill), w);
    const std::size_t n = textLen < w ? textLen : w;
    if (n > 0) std::memcpy(buffer, text, n);
    buffer[w] = '\0';
    return buffer;
}

}  // namespace

void SplitTabbedPair(const std::string& text, std::uint8_t flags, std::string& left, std::string& right,
                     std::uint8_t& firstFlag, std::uint8_t& secondFlag) {
    firstFlag = (flags >> 1) & 1;
    secondFlag = flags & 1;
    const std::size_t tab = text.find('\t');
    if (tab == std::string::npos) {
        left.clear();
        right.clear();
        return;
    }
    left = TrimWhiteSpace(text.substr(0, tab));
    right = TrimWhiteSpace(text.substr(tab + 1));
}

void JoinTabbedPair(std::string& text, std::uint8_t& flags, std::string& left, std::string& right,
                    std::uint8_t firstFlag, std::uint8_t secondFlag) {
    flags = static_cast<std::uint8_t>(2 * firstFlag + secondFlag);
    left = TrimWhiteSpace(left);
    right = TrimWhiteSpace(right);
    if (left.empty() && right.empty())
        text.clear();
    else
        text = left + '\t' + right;
}

int SplitTextAtChar(char delimiter, const std::string& text, std::vector<std::string>& out, int maximum) {
    out.clear();
    std::size_t pos = 0;
    while (pos < text.size()) {
        std::size_t end = text.find(delimiter, pos);
        if (end == std::string::npos) end = text.size();
        out.push_back(text.substr(pos, end - pos));
        if (maximum > 0 && static_cast<int>(out.size()) >= maximum) break;
        pos = end + 1;
    }
    return static_cast<int>(out.size());
}

int SplitTabbedText(const std::string& text, std::vector<std::string>& out) {
    return SplitTextAtChar('\t', text, out, 0);
}

int FindInTabbedText(const std::string& text, const std::string& item) {
    std::vector<std::string> fields;
    SplitTabbedText(text, fields);
    for (std::size_t i = 0; i < fields.size(); ++i)
        if (fields[i] == item) return static_cast<int>(i);
    return -1;
}

int JoinArrayWithSeparator(char separator, std::string& out, const std::vector<std::string>& list) {
    return JoinStringsWithSeparator(separator, static_cast<int>(list.size()), out, list.data());
}

int JoinStringsWithSeparator(char separator, int count, std::string& out, const std::string* strings) {
    out.clear();
    if (!strings || count <= 0) return 0;
    for (int i = 0; i < count; ++i) {
        out += strings[i];
        out += separator;
    }
    return count;
}

void SplitIntoSixFields(const std::string& text, char delimiter, std::string* out1, std::string* out2,
                        std::string* out3, std::string* out4, std::string* out5, std::string* out6) {
    std::vector<std::string> fields;
    StringTokenizer(text, delimiter, 0, 1).SplitAll(fields);
    std::string* outs[6] = {out1, out2, out3, out4, out5, out6};
    for (std::size_t i = 0; i < 6 && i < fields.size(); ++i)
        if (outs[i]) *outs[i] = fields[i];
}

std::string JoinSixFields(char delimiter, const std::string* in1, const std::string* in2, const std::string* in3,
                          const std::string* in4, const std::string* in5, const std::string* in6) {
    std::string out;
    for (const std::string* in : {in1, in2, in3, in4, in5, in6}) {
        if (!in) continue;
        out += *in;
        out += delimiter;
    }
    if (!out.empty()) out.pop_back();
    return out;
}

int SplitSettingFields(const std::string& text, std::array<std::string, 10>& fields) {
    std::vector<std::string> stored;
    SplitAtSemicolons(text, stored);
    for (std::size_t i = 0; i < fields.size(); ++i) {
        const std::string field = i < stored.size() ? stored[i] : std::string();
        if (i == 0 || i == 2 || i == 3 || !field.empty()) fields[i] = field;
    }
    return 1;
}

std::string JoinSettingFields(const std::array<std::string, 10>& fields) {
    // Every field is followed by ';', the last one too.
    std::string out;
    for (const std::string& field : fields) out += field + ';';
    return out;
}

void CopyCStringToBuffer(const std::string& text, char* buffer, std::size_t bufferSize) {
    CopyCut(buffer, bufferSize, text.data(), text.size());
}

char* CopyStringToFixedField(char* buffer, std::size_t bufferSize, const std::string& text, int width, char fill) {
    return FillFixedField(buffer, bufferSize, text.data(), text.size(), width, fill);
}

char* CopyTextToFixedField(char* buffer, std::size_t bufferSize, const char* text, int width, char fill) {
    const std::size_t maxLen = width > 0 ? static_cast<std::size_t>(width) : 0;
    const std::size_t len = text ? strnlen(text, maxLen) : 0;
    return FillFixedField(buffer, bufferSize, text, len, width, fill);
}

std::string PadStringToWidth(std::string_view text, int width, char fill) {
    const std::size_t w = width > 0 ? static_cast<std::size_t>(width) : 0;
    std::string out(w + 1, '\0');
    FillFixedField(out.data(), out.size(), text.data(), text.size(), width, fill);
    out.resize(w);
    return out;
}

std::string TrimCopyString(std::string_view text) {
    // Fields read from fixed-width records end at their zero byte; what
    // follows it is left-over bytes, not text.
    return TrimAboveBlank(text.substr(0, text.find('\0')));
}

char* TrimCopyString(char* buffer, std::size_t bufferSize, const std::string& text) {
    const std::string t = TrimCopyString(text);
    CopyCut(buffer, bufferSize, t.data(), t.size());
    return buffer;
}

char* TrimCopyText(char* buffer, std::size_t bufferSize, const char* text) {
    const std::string t = text ? TrimAboveBlank(text) : std::string();
    CopyCut(buffer, bufferSize, t.data(), t.size());
    return buffer;
}

const char* NextBlankDelimitedWord(char* buffer, std::size_t bufferSize, const char** cursor) {
    if (buffer && bufferSize > 0) buffer[0] = '\0';
    if (!cursor || !*cursor) return nullptr;
    const char* p = *cursor;
    while (*p == ' ') ++p;
    if (*p == '\0') return nullptr;
    const char* end = p;
    while (*end != '\0' && *end != ' ') ++end;
    CopyCut(buffer, bufferSize, p, static_cast<std::size_t>(end - p));
    *cursor = p;
    return end;
}
