/*
 * Turns C++ source text into a flat list of tokens and links the brackets in it. Read walks the
 * text once through a Reader, which holds the position, the line number and whether only blanks
 * have come since the last newline; comments and directives leave no token. Pair then runs over
 * the finished list, so it must come after Read, and stores partners by token index.
 */
#include "tests/checks/SourceTokens.h"

#include <array>
#include <cctype>

namespace outpost::checks {
namespace {

bool WordChar(char c) { return std::isalnum(static_cast<unsigned char>(c)) || c == '_'; }

// Longest first; `>>` and `>=`-like forms are left out so template arguments close one by one.
constexpr std::array<std::string_view, 21> kPuncts{"<=>", "...", "->*", "::", "->", "==", "!=", "<=", "&&", "||",
                                                   "++", "--", "+=", "-=", "*=", "/=", "%=", "&=", "|=", "^=", "<<"};

struct Reader {
    std::string_view s;
    std::size_t i = 0;
    int line = 1;
    bool lineStart = true;

    // Looking past the end gives '\0', so callers can test the next character without a bounds
    // check.
    char at(std::size_t k) const { return i + k < s.size() ? s[i + k] : '\0'; }
    // Counts the newlines it passes and stops at the end of the text, so callers may ask for more
    // than is left. Moving `i` any other way would lose the line count.
    void Advance(std::size_t n) {
        for (std::size_t k = 0; k < n && i < s.size(); ++k, ++i)
            if (s[i] == '\n') line += 1;
    }
    void SkipLine() {
        // A backslash at the end carries a directive on to the next line.
        while (i < s.size() && s[i] != '\n') Advance(s[i] == '\\' && at(1) == '\n' ? 2 : 1);
    }
    void SkipQuoted(char quote) {
        Advance(1);
        while (i < s.size() && s[i] != quote && s[i] != '\n') Advance(s[i] == '\\' ? 2 : 1);
        Advance(1);
    }
    void SkipRaw() {  // at R"delim(
        const std::size_t open = s.find('(', i);
        if (open == std::string_view::npos) return Advance(s.size());
        // For `R"x(a)x"` the delimiter is the `x` between the quote and the parenthesis, so the
        // search is for `)x"`; a plain quote in the body does not end it.
        const std::string close = ")" + std::string(s.substr(i + 2, open - i - 2)) + "\"";
        const std::size_t end = s.find(close, open);
        Advance((end == std::string_view::npos ? s.size() : end + close.size()) - i);
    }
};

}  // namespace

SourceTokens::SourceTokens(std::string_view text) {
    Read(text);
    Pair();
}

void SourceTokens::Read(std::string_view text) {
    Reader r{text};
    while (r.i < text.size()) {
        const char c = text[r.i];
        // Taken before anything is consumed, so a token that spans lines reports the line it
        // starts on.
        const int line = r.line;
        const std::size_t from = r.i;
        if (c == '\n') {
            r.lineStart = true;
            r.Advance(1);
            continue;
        }
        if (std::isspace(static_cast<unsigned char>(c))) {
            r.Advance(1);
            continue;
        }
        // Blanks leave lineStart set, so an indented `#` still opens a directive, while one after
        // a token does not.
        const bool directive = r.lineStart && c == '#';
        r.lineStart = false;
        if (directive || (c == '/' && r.at(1) == '/')) {
            // SkipLine stops on the newline itself, which the next turn needs to set lineStart
            // again.
            r.SkipLine();
        } else if (c == '/' && r.at(1) == '*') {
            const std::size_t end = text.find("*/", r.i + 2);
            r.Advance((end == std::string_view::npos ? text.size() : end + 2) - r.i);
        } else if (c == 'R' && r.at(1) == '"') {
            r.SkipRaw();
            tokens_.push_back({Token::Kind::Literal, "\"\"", line});
        } else if (c == '"' || c == '\'') {
            r.SkipQuoted(c);
            tokens_.push_back({Token::Kind::Literal, std::string(text.substr(from, r.i - from)), line});
        } else if (std::isdigit(static_cast<unsigned char>(c))) {
            // Digit separators and exponents stay inside the number.
            while (r.i < text.size() && (WordChar(text[r.i]) || text[r.i] == '.' || text[r.i] == '\'' ||
                                         ((text[r.i] == '+' || text[r.i] == '-') && (text[r.i - 1] == 'e' || text[r.i - 1] == 'E'))))
                r.Advance(1);
            tokens_.push_back({Token::Kind::Number, std::string(text.substr(from, r.i - from)), line});
        } else if (WordChar(c)) {
            while (r.i < text.size() && WordChar(text[r.i])) r.Advance(1);
            // An encoding prefix belongs to its literal.
            if (r.i < text.size() && (text[r.i] == '"' || text[r.i] == '\'')) continue;
            tokens_.push_back({Token::Kind::Word, std::string(text.substr(from, r.i - from)), line});
        } else {
            std::size_t n = 1;
            for (std::string_view p : kPuncts)
                if (text.substr(r.i, p.size()) == p) {
                    n = p.size();
                    break;
                }
            tokens_.push_back({Token::Kind::Punct, std::string(text.substr(r.i, n)), line});
            r.Advance(n);
        }
    }
}

// Keeps a stack of open brackets: in `f(a[0])` tokens 3 and 5 are linked first, then 1 and 6. A
// closing bracket met with an empty stack, and an opening one left on it, keep the list size as
// their partner.
void SourceTokens::Pair() {
    partners_.assign(tokens_.size(), tokens_.size());
    std::vector<std::size_t> open;
    for (std::size_t i = 0; i < tokens_.size(); ++i) {
        const Token& t = tokens_[i];
        if (t.kind != Token::Kind::Punct) continue;
        if (t.text == "(" || t.text == "[" || t.text == "{") {
            open.push_back(i);
        } else if ((t.text == ")" || t.text == "]" || t.text == "}") && !open.empty()) {
            partners_[i] = open.back();
            partners_[open.back()] = i;
            open.pop_back();
        }
    }
}

}  // namespace outpost::checks
