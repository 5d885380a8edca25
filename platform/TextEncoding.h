#pragma once
// The program keeps its texts as 8-bit Windows-1252, as its document files
// require. Text that leaves for a file, database or program that reads
// UTF-8 is converted here, and text that comes in from one is converted back
// here; a character Windows-1252 cannot hold is refused with its place,
// never replaced.
#include <cstddef>
#include <string>
#include <string_view>

inline constexpr std::string_view kUtf8ByteOrderMark = "\xEF\xBB\xBF";

// The Unicode code point of a Windows-1252 byte. The five byte values that
// Windows-1252 leaves undefined (0x81, 0x8D, 0x8F, 0x90, 0x9D) stand for the
// control characters of the same number, as the Windows conversion gives them.
char32_t Windows1252CodePoint(unsigned char byte);
// The Windows-1252 byte of a code point; false when Windows-1252 has none.
bool Windows1252ByteOf(char32_t codePoint, char& byte);

// Appends the UTF-8 form of a code point of the Basic Multilingual Plane.
void AppendUtf8(std::string& out, char32_t codePoint);

// The Windows-1252 text as UTF-8. With xmlSafe the characters that XML 1.0
// forbids in a document (the control characters below blank other than tab,
// line feed and carriage return) are dropped, so the result is always a
// legal XML character run.
std::string Windows1252ToUtf8(std::string_view text, bool xmlSafe = false);

// Where and why a text could not be taken. Line and column count from 1 in
// the text that was given (a line ends at CR, LF or CR LF; a column is a
// character, not a byte).
struct TextRefusal {
    std::size_t line = 0;
    std::size_t column = 0;
    char32_t character = 0;  // the refused character; 0 when the bytes there are not UTF-8
    // "line 3, column 7"
    std::string Where() const;
    // "the character U+0141 has no Windows-1252 form" or "the bytes are not UTF-8"
    std::string Reason() const;
};

// UTF-8 as Windows-1252; a leading byte-order mark is dropped. False at the
// first character Windows-1252 cannot hold or the first bytes that are not
// UTF-8, with *refusal (when given) saying where; out is then incomplete.
bool Utf8ToWindows1252(std::string_view utf8, std::string& out, TextRefusal* refusal = nullptr);

// Whether the bytes are well-formed UTF-8 (pure ASCII is).
bool IsUtf8(std::string_view bytes);

// A text from an outside source that does not declare its encoding: read as
// UTF-8 when it starts with the byte-order mark or is well-formed UTF-8,
// otherwise taken as Windows-1252 already (the program's own earlier files
// and the Windows programs of its users write that). Refuses as
// Utf8ToWindows1252 does.
bool SourceTextToWindows1252(std::string_view bytes, std::string& out, TextRefusal* refusal = nullptr);
