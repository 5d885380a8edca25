#include "io/database/TextLines.h"

#include "core/PathHelpers.h"
#include "core/StringHelpers.h"
#include "platform/File.h"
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

bool ReadTextFileLines(const std::string& path, std::vector<std::string>& lines, std::string* refusal) {
    if (refusal) refusal->clear();
    std::string bytes, text;
    if (!ReadWholeFile(path, bytes)) return false;
    TextRefusal place;
    if (!SourceTextToWindows1252(bytes, text, &place)) {
        if (refusal) *refusal = place.Where() + ": " + place.Reason();
        return false;
    }
    lines = SplitTextLines(text);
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
