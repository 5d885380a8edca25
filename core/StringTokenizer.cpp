#include "core/StringTokenizer.h"

namespace {

bool IsTokenSpace(char c) {
    return c == ' ' || c == '\t' || c == '\n' || c == '\v' || c == '\f' || c == '\r';
}

void TrimToken(std::string& s) {
    std::size_t b = 0;
    std::size_t e = s.size();
    while (b < e && IsTokenSpace(s[b])) ++b;
    while (e > b && IsTokenSpace(s[e - 1])) --e;
    s = s.substr(b, e - b);
}

}  // namespace

StringTokenizer::StringTokenizer(const std::string& text, char delimiter, std::uint8_t skipEmpty,
                                 std::uint8_t trim) {
    Init(text, delimiter, skipEmpty, trim);
}

StringTokenizer::~StringTokenizer() = default;

void StringTokenizer::Init(const std::string& text, char delimiter, std::uint8_t skipEmpty,
                           std::uint8_t trim) {
    sourceText_ = text;
    delimiter_ = delimiter;
    skipEmpty_ = skipEmpty;
    trim_ = trim;
    currentToken_ = StringToken{};
    textLength_ = static_cast<std::int32_t>(sourceText_.size());
}

void StringTokenizer::SetText(const std::string& text) {
    sourceText_ = text;
    textLength_ = static_cast<std::int32_t>(sourceText_.size());
}

int StringTokenizer::SplitAll(std::vector<std::string>& out) {
    tokenStart_ = 0;
    scanPosition_ = -1;
    out.clear();
    for (;;) {
        currentToken_ = NextToken();
        if (currentToken_.valid != 1) break;
        out.push_back(currentToken_.text);
    }
    return static_cast<int>(out.size());
}

StringToken StringTokenizer::NextToken() {
    StringToken token;
    const std::int32_t n = textLength_;
    if (n <= 0) return token;

    // A loop rather than recursion for skipped empty fields, so a long run of
    // delimiters cannot exhaust the stack.
    for (;;) {
        const std::int32_t s = scanPosition_ + 1;
        tokenStart_ = s;
        if (s < n) {
            bool found = false;
            for (std::int32_t i = s; i < n; ++i) {
                scanPosition_ = i;
                if (sourceText_[static_cast<std::size_t>(i)] == delimiter_) {
                    found = true;
                    break;
                }
            }
            const std::int32_t p = scanPosition_;
            if (found && p - s > 0) {
                token.text = sourceText_.substr(static_cast<std::size_t>(s), static_cast<std::size_t>(p - s));
                token.valid = 1;
            } else if (found) {
                // An empty field; dropped between two delimiters when asked,
                // never at the very start of the text.
                if (skipEmpty_ == 1 && s > 0) continue;
                token.valid = 1;
            } else {
                token.text = sourceText_.substr(static_cast<std::size_t>(s));
                token.valid = 1;
            }
        } else {
            // The empty field after a final delimiter.
            if (s == n && scanPosition_ >= 0 &&
                sourceText_[static_cast<std::size_t>(scanPosition_)] == delimiter_)
                token.valid = 1;
            ++scanPosition_;
        }
        break;
    }

    if (trim_ == 1 && !token.text.empty()) TrimToken(token.text);
    return token;
}
