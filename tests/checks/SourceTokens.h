#pragma once

#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

namespace outpost::checks {

/// One token of a C++ source: an identifier or keyword, a number, a literal or a punctuator.
struct Token {
    enum class Kind { Word, Number, Literal, Punct };
    Kind kind;
    std::string text;
    int line;

    bool is(std::string_view t) const { return kind != Kind::Literal && text == t; }
    bool word() const { return kind == Kind::Word; }
};

/// The tokens of a source file without comments and preprocessor lines, with the partner of
/// every bracket. `>` is always a token of its own, so nested template arguments close one by one.
class SourceTokens {
public:
    explicit SourceTokens(std::string_view text);

    std::size_t size() const { return tokens_.size(); }
    const Token& operator[](std::size_t i) const { return tokens_[i]; }
    /// True when token `i` exists and reads `text`.
    bool at(std::size_t i, std::string_view text) const { return i < tokens_.size() && tokens_[i].is(text); }
    /// The partner of the `(`, `[` or `{` at `open` (or of the closing one), or size() if unbalanced.
    std::size_t partner(std::size_t i) const { return partners_[i]; }

private:
    void Read(std::string_view text);
    void Pair();

    std::vector<Token> tokens_;
    std::vector<std::size_t> partners_;
};

}  // namespace outpost::checks
