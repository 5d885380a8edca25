#include "platform/TextEncoding.h"

#include <cstdio>

namespace {

// Windows-1252 bytes 0x80..0x9F and their Unicode code points.
constexpr char16_t kHighHalfC1[32] = {
    0x20AC, 0x0081, 0x201A, 0x0192, 0x201E, 0x2026, 0x2020, 0x2021, 0x02C6, 0x2030, 0x0160,
    0x2039, 0x0152, 0x008D, 0x017D, 0x008F, 0x0090, 0x2018, 0x2019, 0x201C, 0x201D, 0x2022,
    0x2013, 0x2014, 0x02DC, 0x2122, 0x0161, 0x203A, 0x0153, 0x009D, 0x017E, 0x0178};

// The code point of the UTF-8 sequence at text[at]; its length in *length,
// or 0 when the bytes there are no well-formed sequence (overlong forms,
// surrogates and values past U+10FFFF are not).
char32_t DecodeAt(std::string_view text, std::size_t at, std::size_t* length) {
    const auto byte = [&](std::size_t i) { return static_cast<unsigned char>(text[i]); };
    const unsigned char lead = byte(at);
    *length = 0;
    if (lead < 0x80) {
        *length = 1;
        return lead;
    }
    std::size_t extra = 0;
    char32_t c = 0, minimum = 0;
    if (lead >= 0xC2 && lead <= 0xDF) {
        extra = 1, c = lead & 0x1F, minimum = 0x80;
    } else if (lead >= 0xE0 && lead <= 0xEF) {
        extra = 2, c = lead & 0x0F, minimum = 0x800;
    } else if (lead >= 0xF0 && lead <= 0xF4) {
        extra = 3, c = lead & 0x07, minimum = 0x10000;
    } else {
        return 0;
    }
    if (text.size() - at <= extra) return 0;
    for (std::size_t i = 1; i <= extra; ++i) {
        if ((byte(at + i) & 0xC0) != 0x80) return 0;
        c = (c << 6) | (byte(at + i) & 0x3F);
    }
    if (c < minimum || c > 0x10FFFF || (c >= 0xD800 && c <= 0xDFFF)) return 0;
    *length = extra + 1;
    return c;
}

bool StartsWithMark(std::string_view text) { return text.substr(0, kUtf8ByteOrderMark.size()) == kUtf8ByteOrderMark; }

}  // namespace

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

char32_t Windows1252CodePoint(unsigned char byte) {
    return byte >= 0x80 && byte < 0xA0 ? char32_t{kHighHalfC1[byte - 0x80]} : char32_t{byte};
}

bool Windows1252ByteOf(char32_t codePoint, char& byte) {
    if (codePoint < 0x80 || (codePoint >= 0xA0 && codePoint <= 0xFF)) {
        byte = static_cast<char>(codePoint);
        return true;
    }
    for (int i = 0; i < 32; ++i)
        if (kHighHalfC1[i] == codePoint) {
            byte = static_cast<char>(0x80 + i);
            return true;
        }
    return false;
}

std::string Windows1252ToUtf8(std::string_view text, bool xmlSafe) {
    std::string out;
    out.reserve(text.size() + text.size() / 4);
    for (char ch : text) {
        const unsigned char b = static_cast<unsigned char>(ch);
        if (xmlSafe && b < 0x20 && b != '\t' && b != '\n' && b != '\r') continue;
        AppendUtf8(out, Windows1252CodePoint(b));
    }
    return out;
}

std::string TextRefusal::Where() const {
    return "line " + std::to_string(line) + ", column " + std::to_string(column);
}

std::string TextRefusal::Reason() const {
    if (character == 0) return "the bytes are not UTF-8";
    char code[16];
    std::snprintf(code, sizeof code, "U+%04X", static_cast<unsigned>(character));
    return std::string("the character ") + code + " has no Windows-1252 form";
}

bool Utf8ToWindows1252(std::string_view utf8, std::string& out, TextRefusal* refusal) {
    out.clear();
    out.reserve(utf8.size());
    std::size_t at = StartsWithMark(utf8) ? kUtf8ByteOrderMark.size() : 0;
    std::size_t line = 1, lineStart = out.size();
    while (at < utf8.size()) {
        std::size_t length = 0;
        const char32_t c = DecodeAt(utf8, at, &length);
        char byte = 0;
        if (length == 0 || !Windows1252ByteOf(c, byte)) {
            if (refusal) {
                refusal->line = line;
                // The text taken so far is Windows-1252: one byte a character.
                refusal->column = out.size() - lineStart + 1;
                refusal->character = length == 0 ? 0 : c;
            }
            return false;
        }
        out.push_back(byte);
        at += length;
        if (byte == '\n' || (byte == '\r' && (at >= utf8.size() || utf8[at] != '\n'))) {
            ++line;
            lineStart = out.size();
        }
    }
    return true;
}

bool IsUtf8(std::string_view bytes) {
    for (std::size_t at = 0, length = 0; at < bytes.size(); at += length) {
        // Runs of ASCII, the bulk of any text, are passed byte by byte without decoding.
        if (static_cast<unsigned char>(bytes[at]) < 0x80) {
            length = 1;
            continue;
        }
        DecodeAt(bytes, at, &length);
        if (length == 0) return false;
    }
    return true;
}

bool SourceTextToWindows1252(std::string_view bytes, std::string& out, TextRefusal* refusal) {
    if (StartsWithMark(bytes) || IsUtf8(bytes)) return Utf8ToWindows1252(bytes, out, refusal);
    out.assign(bytes);
    return true;
}
