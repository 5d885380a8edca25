#pragma once
// The program's field splitter: cuts one 8-bit text into fields at a single
// delimiter character. The readers of the text formats address fields by
// position, so the rules for empty fields and white space are fixed here:
//   - an empty text gives no token;
//   - a leading delimiter always gives a first empty token;
//   - a final delimiter always gives a final empty token;
//   - with skipEmpty, an empty field between two delimiters is dropped;
//   - with trim, each token loses leading and trailing white space, and a
//     token that trims to nothing is still delivered (empty).
// There is no quoting: a delimiter inside double quotes still splits.
#include <cstdint>
#include <string>
#include <vector>

struct StringToken {
    std::string text;
    std::uint8_t valid = 0;  // 1 when a token was produced, 0 when the text is exhausted
};

class StringTokenizer {
public:
    StringTokenizer(const std::string& text, char delimiter, std::uint8_t skipEmpty, std::uint8_t trim);
    ~StringTokenizer();

    // Takes a new text, delimiter and flags; the scan is restarted by SplitAll.
    void Init(const std::string& text, char delimiter, std::uint8_t skipEmpty, std::uint8_t trim);
    // Takes a new text and keeps delimiter and flags.
    void SetText(const std::string& text);
    // Empties out, splits the whole text from its beginning and appends every
    // token; returns out.size().
    int SplitAll(std::vector<std::string>& out);
    // The next token from the current scan position.
    StringToken NextToken();

    const StringToken& CurrentToken() const { return currentToken_; }

private:
    std::string sourceText_;
    char delimiter_ = ',';
    std::uint8_t skipEmpty_ = 0;
    std::uint8_t trim_ = 1;
    std::int32_t tokenStart_ = 0;
    std::int32_t scanPosition_ = -1;
    std::int32_t textLength_ = 0;
    StringToken currentToken_;
};
