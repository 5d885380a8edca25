#include "io/database/TextLines.h"

#include "core/PathHelpers.h"
#include "core/StringHelpers.h"
#include "platform/File.h"
#include "platform/TextLineReader.h"
#include "platform/TextEncoding.h"

std::vector<std::string> SplitTextLines(const std::string& bytes) {
    std::vector<std::string> lines;
    std::size_t i = 0;
    const std::size_t n = bytes.size();
    while (i < n) {
        std::size_t end = i;
        while (end < n && bytes[end] != '\r' && bytes[end] != '\n') ++end;
        std::string line = bytes.substr(i, end - i);
        const std::size_t first = line.find_first_not_of(' ');
        if (first != std::string::npos) line.erase(0, first);
        lines.push_back(std::move(line));
        i = end;
        if (i < n) {
            const char c = bytes[i++];
            if (i < n && bytes[i] != c && (bytes[i] == '\r' || bytes[i] == '\n')) ++i;
        }
    }
    return lines;
}

bool ReadTextFileLines(const std::string& path, std::vector<std::string>& lines, std::string* refusal,
                       bool* tooLong) {
    if (refusal) refusal->clear();
    if (tooLong) *tooLong = false;
    lines.clear();
    bool mark = false;
    const bool utf8 = FileIsUtf8(path, &mark) || mark;
    TextLineReader reader(kMaxTextLineBytes, true);
    if (!reader.Open(path)) return false;
    std::string line, text;
    std::size_t held = 0;
    while (reader.Next(line)) {
        if (utf8) {
            TextRefusal place;
            if (!Utf8ToWindows1252(line, text, &place)) {
                place.line = reader.LineNumber();
                if (refusal) *refusal = place.Where() + ": " + place.Reason();
                lines.clear();
                return false;
            }
            line.swap(text);
        }
        const std::size_t first = line.find_first_not_of(' ');
        if (first != std::string::npos) line.erase(0, first);
        // What the lines take, short ones at the size of an empty text.
        held += sizeof(std::string) + line.size();
        if (held > kMaxTextFileBytes) {
            if (refusal) *refusal = "line " + std::to_string(reader.LineNumber()) + " passes the most a text import holds (" +
                                    std::to_string(kMaxTextFileBytes >> 20) + " MB)";
            if (tooLong) *tooLong = true;
            lines.clear();
            return false;
        }
        lines.push_back(std::move(line));
    }
    if (reader.Overlong()) {
        if (refusal) *refusal = reader.OverlongText();
        if (tooLong) *tooLong = true;
        lines.clear();
        return false;
    }
    return true;
}

std::vector<std::string> SplitAtCommas(const std::string& line) {
    std::vector<std::string> fields;
    if (line.empty()) return fields;
    std::size_t start = 0;
    for (;;) {
        const std::size_t comma = line.find(',', start);
        fields.push_back(TrimWhiteSpace(line.substr(start, comma == std::string::npos ? std::string::npos : comma - start)));
        if (comma == std::string::npos) break;
        start = comma + 1;
    }
    return fields;
}

std::string PathWithoutLastExtension(const std::string& path) {
    const std::string folder = GetFolderPart(path);
    std::string name = GetFileNamePart(path);
    if (name.empty()) name = path;
    const std::size_t dot = name.rfind('.');
    if (dot != std::string::npos) name.erase(dot);
    return folder.empty() ? name : folder + "/" + name;
}
