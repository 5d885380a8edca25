#include "platform/ConnectionStringText.h"

#include <cctype>

namespace {

std::string LowerTrimmed(const std::string& text) {
    std::size_t b = 0, e = text.size();
    while (b < e && std::isspace(static_cast<unsigned char>(text[b]))) ++b;
    while (e > b && std::isspace(static_cast<unsigned char>(text[e - 1]))) --e;
    std::string out = text.substr(b, e - b);
    for (char& c : out) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    return out;
}

}  // namespace

std::vector<ConnectionValueSpan> ConnectionStringValues(const std::string& text) {
    std::vector<ConnectionValueSpan> spans;
    std::size_t i = 0;
    while (i < text.size()) {
        const std::size_t eq = text.find('=', i);
        const std::size_t semi = text.find(';', i);
        if (eq == std::string::npos || (semi != std::string::npos && semi < eq)) {
            if (semi == std::string::npos) break;
            i = semi + 1;
            continue;
        }
        const std::string key = LowerTrimmed(text.substr(i, eq - i));
        std::size_t end = eq + 1;
        while (end < text.size() && text[end] == ' ') ++end;
        if (end < text.size() && text[end] == '{') {
            for (++end; end < text.size(); ++end) {
                if (text[end] != '}') continue;
                if (end + 1 < text.size() && text[end + 1] == '}') {
                    ++end;
                    continue;
                }
                ++end;
                break;
            }
            while (end < text.size() && text[end] != ';') ++end;
        } else {
            end = text.find(';', eq + 1);
            if (end == std::string::npos) end = text.size();
        }
        spans.push_back({eq + 1, end, key == "pwd" || key == "password", key});
        i = end + 1;
    }
    return spans;
}

std::string MaskConnectionPasswords(const std::string& text) {
    std::string out = text;
    const std::vector<ConnectionValueSpan> spans = ConnectionStringValues(text);
    for (auto it = spans.rbegin(); it != spans.rend(); ++it)
        if (it->password && it->end > it->begin) out.replace(it->begin, it->end - it->begin, kMaskedPassword);
    return out;
}

std::string ConnectionValueText(const std::string& written) {
    const std::size_t open = written.find_first_not_of(' ');
    if (open == std::string::npos) return {};
    if (written[open] != '{') {
        const std::size_t last = written.find_last_not_of(' ');
        return written.substr(open, last - open + 1);
    }
    std::string meant;
    for (std::size_t i = open + 1; i < written.size(); ++i) {
        if (written[i] == '}') {
            if (i + 1 < written.size() && written[i + 1] == '}') {
                meant += '}';
                ++i;
                continue;
            }
            break;
        }
        meant += written[i];
    }
    return meant;
}

std::vector<std::string> ConnectionPasswordValues(const std::string& text) {
    std::vector<std::string> values;
    for (const ConnectionValueSpan& v : ConnectionStringValues(text)) {
        if (!v.password) continue;
        const std::string written = text.substr(v.begin, v.end - v.begin);
        if (!written.empty()) values.push_back(written);
        const std::size_t open = written.find_first_not_of(' ');
        if (open == std::string::npos || written[open] != '{') continue;
        const std::string meant = ConnectionValueText(written);
        if (!meant.empty()) values.push_back(meant);
    }
    return values;
}
