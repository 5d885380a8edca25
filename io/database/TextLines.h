#pragma once
// The lines of a whole text file read at once: a line ends at CR, LF, CR LF
// or LF CR, and a last line without an end still counts. Leading blanks of a
// line that holds more than blanks are dropped, as the line reader of the
// text imports drops them.
#include <cstddef>
#include <string>
#include <vector>

// The file is read as UTF-8 when it is UTF-8 (a byte-order mark is
// dropped), otherwise as the Windows-1252 it then is, a line at a time. False
// when the file cannot be opened, when it holds a character the document
// cannot hold, or a line longer than kMaxTextLineBytes (*tooLong then set):
// then *refusal (when given) says where ("line 3, column 7: ...", "line 3 is
// longer than 65536 bytes").
// The most the lines of one file may take in memory.
inline constexpr std::size_t kMaxTextFileBytes = std::size_t{512} << 20;
bool ReadTextFileLines(const std::string& path, std::vector<std::string>& lines, std::string* refusal = nullptr,
                       bool* tooLong = nullptr);
std::vector<std::string> SplitTextLines(const std::string& bytes);

// The fields of a line cut at every comma: empty fields count and every
// field is trimmed of white space. Quotes mean nothing.
std::vector<std::string> SplitAtCommas(const std::string& line);

// The path without the extension of its file name (from the name's last dot);
// a dot in a folder name or an earlier dot of the name stays.
std::string PathWithoutLastExtension(const std::string& path);
