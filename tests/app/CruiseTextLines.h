#pragma once
// A cruise text rewritten line by line, so that two texts compare without
// the fields a step cannot keep: the edit sees each line with its
// blank-separated words and keeps it, changes its words (the line is then
// written from them) or drops it.
#include <functional>
#include <string>
#include <vector>

namespace qvapptest {

enum class LineEdit { Keep, Changed, Drop };

inline std::vector<std::string> BlankWords(const std::string& line) {
    std::vector<std::string> words;
    for (std::size_t at = 0; (at = line.find_first_not_of(' ', at)) != std::string::npos;) {
        const std::size_t end = line.find(' ', at);
        words.push_back(line.substr(at, end - at));
        at = end;
    }
    return words;
}

inline std::string RewriteCruiseText(
    const std::string& text,
    const std::function<LineEdit(const std::string& line, std::vector<std::string>& words)>& edit) {
    std::string out;
    std::size_t at = 0;
    for (std::size_t end; (end = text.find("\r\n", at)) != std::string::npos; at = end + 2) {
        const std::string line = text.substr(at, end - at);
        std::vector<std::string> words = BlankWords(line);
        switch (edit(line, words)) {
        case LineEdit::Keep: out += line + "\n"; break;
        case LineEdit::Drop: break;
        case LineEdit::Changed:
            for (const std::string& word : words) out += word + " ";
            out += "\n";
            break;
        }
    }
    return out;
}

}  // namespace qvapptest
