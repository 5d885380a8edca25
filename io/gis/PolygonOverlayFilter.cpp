#include "io/gis/PolygonOverlayFilter.h"

#include <cctype>
#include <vector>

namespace {

struct Token {
    enum Kind { Literal, And, Or, Open, Close } kind;
    std::string text;
};

bool IsWord(const std::string& text, const char* word) {
    std::string upper;
    for (char c : text) upper += static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
    return upper == word;
}

bool Tokenize(const std::string& search, std::vector<Token>& tokens) {
    std::size_t i = 0;
    while (i < search.size()) {
        const char c = search[i];
        if (std::isspace(static_cast<unsigned char>(c))) {
            ++i;
        } else if (c == '(' || c == ')') {
            tokens.push_back({c == '(' ? Token::Open : Token::Close, std::string()});
            ++i;
        } else if (c == '\'') {
            std::string text;
            for (++i;; ++i) {
                if (i >= search.size()) return false;  // unterminated
                if (search[i] == '\'') {
                    if (i + 1 < search.size() && search[i + 1] == '\'') {
                        text += '\'';
                        ++i;
                        continue;
                    }
                    ++i;
                    break;
                }
                text += search[i];
            }
            tokens.push_back({Token::Literal, text});
        } else {
            std::string text;
            while (i < search.size() && !std::isspace(static_cast<unsigned char>(search[i])) && search[i] != '(' &&
                   search[i] != ')')
                text += search[i++];
            if (IsWord(text, "AND"))
                tokens.push_back({Token::And, std::string()});
            else if (IsWord(text, "OR"))
                tokens.push_back({Token::Or, std::string()});
            else
                tokens.push_back({Token::Literal, text});
        }
    }
    return true;
}

std::string Quoted(const std::string& text, char quote) {
    std::string out(1, quote);
    for (char c : text) {
        if (c == quote) out += quote;
        out += c;
    }
    return out + quote;
}

}  // namespace

int BuildStandFilter(const std::string& column, const std::string& search, std::string* filter) {
    std::vector<Token> tokens;
    if (!Tokenize(search, tokens)) return 0;
    const std::string name = Quoted(column, '"');
    std::string out;
    int depth = 0;
    bool expectOperand = true;
    for (const Token& t : tokens) {
        switch (t.kind) {
            case Token::Literal: {
                if (!expectOperand || t.text.empty()) return 0;
                const bool pattern = t.text.front() == '%' || t.text.back() == '%';
                out += name + (pattern ? " LIKE " : " = ") + Quoted(t.text, '\'');
                expectOperand = false;
                break;
            }
            case Token::And:
            case Token::Or:
                if (expectOperand) return 0;
                out += t.kind == Token::And ? " AND " : " OR ";
                expectOperand = true;
                break;
            case Token::Open:
                if (!expectOperand) return 0;
                out += "(";
                ++depth;
                break;
            case Token::Close:
                if (expectOperand || depth == 0) return 0;
                out += ")";
                --depth;
                break;
        }
    }
    if (depth != 0 || (!tokens.empty() && expectOperand)) return 0;
    *filter = out;
    return 1;
}
