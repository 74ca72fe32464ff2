#pragma once

#include <cstddef>
#include <string>
#include <string_view>

namespace engine {

/// How deep JSON text nests, found in one pass without building anything. The JSON library
/// builds any depth, but copying, writing and comparing a tree recurse on it, and so do our own
/// walkers: every reader of outside JSON refuses text nested past its limit before parsing it.
class JsonDepth {
public:
    static constexpr std::size_t npos = std::string_view::npos;

    /// The byte offset of the first `[` or `{` that opens level `limit + 1` (the outermost list
    /// or object is level 1), or npos. Brackets inside strings do not count. Text that is not
    /// JSON is scanned the same way; the parser refuses it at its first fault anyway.
    static std::size_t FirstBeyond(std::string_view text, std::size_t limit);

    /// Parses as `Json::parse(text)` does, first refusing text nested deeper than `limit` with
    /// the library's own parse_error at that byte, so the callers' handling of bad text holds.
    template <class Json>
    static Json Parse(std::string_view text, std::size_t limit) {
        if (const std::size_t at = FirstBeyond(text, limit); at != npos)
            throw Json::parse_error::create(101, at + 1, TooDeep(limit), static_cast<const Json*>(nullptr));
        return Json::parse(text);
    }

    /// The reason given for text past `limit`: "nested deeper than 32 levels".
    static std::string TooDeep(std::size_t limit);
};

}  // namespace engine
