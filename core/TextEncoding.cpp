#include "core/TextEncoding.h"

namespace {

// Windows-1252 bytes 0x80..0x9F and their Unicode code points.
constexpr char16_t kHighHalfC1[32] = {
    0x20AC, 0x0081, 0x201A, 0x0192, 0x201E, 0x2026, 0x2020, 0x2021, 0x02C6, 0x2030, 0x0160,
    0x2039, 0x0152, 0x008D, 0x017D, 0x008F, 0x0090, 0x2018, 0x2019, 0x201C, 0x201D, 0x2022,
    0x2013, 0x2014, 0x02DC, 0x2122, 0x0161, 0x203A, 0x0153, 0x009D, 0x017E, 0x0178};

void AppendUtf8(std::string& out, char32_t c) {
    if (c < 0x80) {
        out.push_back(static_cast<char>(c));
    } else if (c < 0x800) {
        out.push_back(static_cast<char>(0xC0 | (c >> 6)));
        out.push_back(static_cast<char>(0x80 | (c & 0x3F)));
    } else {
        out.push_back(static_cast<char>(0xE0 | (c >> 12)));
        out.push_back(static_cast<char>(0x80 | ((c >> 6) & 0x3F)));
        out.push_back(static_cast<char>(0x80 | (c & 0x3F)));
    }
}

}  // namespace

std::string Windows1252ToUtf8(std::string_view text, bool xmlSafe) {
    std::string out;
    out.reserve(text.size() + text.size() / 4);
    for (char ch : text) {
        const unsigned char b = static_cast<unsigned char>(ch);
        if (xmlSafe && b < 0x20 && b != '\t' && b != '\n' && b != '\r') continue;
        const char32_t c = b >= 0x80 && b < 0xA0 ? kHighHalfC1[b - 0x80] : char32_t{b};
        AppendUtf8(out, c);
    }
    return out;
}
