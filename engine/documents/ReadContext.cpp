/*
 * Tracks where in a document the reader stands, as a JSON pointer that each Step lengthens and
 * cuts back to its old length when it ends, and turns a refusal into a DocumentError carrying
 * file, pointer and message.
 */
#include "engine/documents/ReadContext.h"

#include "engine/documents/DocumentError.h"

#include <algorithm>
#include <charconv>

namespace engine {

ReadContext::Step::Step(ReadContext& context, std::string_view member)
    : context_(context), restore_(context.pointer_.size()) {
    std::string& p = context_.pointer_;
    p += '/';
    if (std::ranges::none_of(member, [](char c) { return c == '~' || c == '/'; })) {
        p += member;  // nearly every name: nothing to escape
        return;
    }
    // A name holding the separator must not look like two steps: "a/b~c" is appended as "a~1b~0c".
    for (char c : member) {
        if (c == '~') p += "~0";
        else if (c == '/') p += "~1";
        else p += c;
    }
}

ReadContext::Step::Step(ReadContext& context, std::size_t index)
    : context_(context), restore_(context.pointer_.size()) {
    // A 64-bit index has at most 20 digits, so they fit after the slash and the conversion cannot
    // run out of room.
    char digits[24];
    digits[0] = '/';
    const auto end = std::to_chars(digits + 1, digits + sizeof digits, index).ptr;
    context_.pointer_.append(digits, end);
}

void ReadContext::Fail(std::string_view expected, const DocumentValue& got) const {
    Fail("expected " + std::string(expected) + ", got " + Describe(got));
}

void ReadContext::Fail(std::string message) const { throw DocumentError(file(), pointer_, std::move(message)); }

std::string ReadContext::Describe(const DocumentValue& value) {
    std::string text = value.dump();
    constexpr std::size_t kLongest = 60;
    if (text.size() > kLongest) text = text.substr(0, kLongest) + "...";
    return text;
}

}  // namespace engine
