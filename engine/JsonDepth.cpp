/*
 * Finds excessive nesting in a single scan that keeps only a depth count and an in-string flag.
 */
#include "engine/JsonDepth.h"

namespace engine {

std::size_t JsonDepth::FirstBeyond(std::string_view text, std::size_t limit) {
    std::size_t depth = 0;
    bool inString = false;
    for (std::size_t i = 0; i < text.size(); ++i) {
        const char c = text[i];
        if (inString) {
            // Skips the escaped byte too, so the quote in `\"` does not end the string.
            if (c == '\\') ++i;
            else if (c == '"') inString = false;
            continue;
        }
        switch (c) {
            case '"': inString = true; break;
            case '[':
            case '{':
                // With limit 2, `[[[` returns offset 2.
                if (++depth > limit) return i;
                break;
            case ']':
            case '}':
                // A stray closer at depth 0 would wrap the unsigned count.
                if (depth > 0) --depth;
                break;
            default: break;
        }
    }
    return npos;
}

std::string JsonDepth::TooDeep(std::size_t limit) { return "nested deeper than " + std::to_string(limit) + " levels"; }

}  // namespace engine
