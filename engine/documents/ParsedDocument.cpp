#include "engine/documents/ParsedDocument.h"

#include <simdjson.h>

#include "engine/JsonDepth.h"

#include <algorithm>
#include <array>
#include <vector>

namespace engine {

struct ParsedDocument::State {
    simdjson::dom::document document;
};

namespace {
simdjson::dom::parser& Parser() {
    // Its buffers grow to the largest document read and are kept for the next one.
    thread_local simdjson::dom::parser parser;
    return parser;
}

/// Whether the object at `object` on `tape` names a member twice.
bool RepeatsKey(DocumentValue::Tape tape, std::size_t object) {
    constexpr std::size_t kInline = 16;
    std::array<std::string_view, kInline> seen;
    std::size_t count = 0;
    for (const auto& member : DocumentValue(tape, object).members()) {
        if (count == kInline) {
            // Large objects are rare in documents: sort once instead of comparing every pair.
            std::vector<std::string_view> keys;
            for (const auto& m : DocumentValue(tape, object).members()) keys.push_back(m.key);
            std::sort(keys.begin(), keys.end());
            return std::adjacent_find(keys.begin(), keys.end()) != keys.end();
        }
        for (std::size_t i = 0; i < count; ++i) {
            if (seen[i].size() == member.key.size() && seen[i] == member.key) return true;
        }
        seen[count++] = member.key;
    }
    return false;
}
}  // namespace

ParsedDocument::ParsedDocument() : state_(std::make_unique<State>()) {}
ParsedDocument::~ParsedDocument() = default;
ParsedDocument::ParsedDocument(ParsedDocument&&) noexcept = default;
ParsedDocument& ParsedDocument::operator=(ParsedDocument&&) noexcept = default;

DocumentValue ParsedDocument::root() const {
    return DocumentValue({state_->document.tape.get(), state_->document.string_buf.get()}, 1);
}

bool ParsedDocument::ParseExact(std::string_view text, std::size_t maxDepth) {
    if (!state_) state_ = std::make_unique<State>();  // moved from
    simdjson::dom::parser& parser = Parser();
    // The parser counts a value inside the innermost list as a level of its own; the exact
    // depth is checked on the result.
    const std::size_t parserDepth = maxDepth + 1;
    if (parser.max_depth() != parserDepth || parser.capacity() < text.size()) {
        if (parser.allocate(std::max(text.size(), parser.capacity()), parserDepth) != simdjson::SUCCESS) return false;
    }
    return parser.parse_into_document(state_->document, text.data(), text.size()).error() == simdjson::SUCCESS;
}

bool ParsedDocument::Readable(std::size_t maxDepth) const {
    const DocumentValue::Tape tape{state_->document.tape.get(), state_->document.string_buf.get()};
    const std::size_t end = static_cast<std::uint32_t>(tape.words[0]);  // the root word's partner
    std::size_t depth = 0;
    for (std::size_t at = 1; at < end;) {
        switch (static_cast<char>(tape.words[at] >> 56)) {
            case '{':
                if (RepeatsKey(tape, at)) return false;
                [[fallthrough]];
            case '[':
                if (++depth > maxDepth) return false;
                ++at;
                break;
            case '}':
            case ']':
                --depth;
                ++at;
                break;
            case 'l':
            case 'u':
            case 'd': at += 2; break;
            default: ++at;
        }
    }
    return true;
}

bool ParsedDocument::Parse(std::string_view text, std::size_t maxDepth) {
    if (ParseExact(text, maxDepth) && Readable(maxDepth)) return true;
    // The tree's parser has the last word: it takes a few texts this one refuses (integers past
    // 64 bits, a byte-order mark) and folds repeated keys. What it takes is read again as it
    // writes it back.
    // Deep text is refused before the tree is built: writing a deep tree back recurses on it.
    if (JsonDepth::FirstBeyond(text, maxDepth) != JsonDepth::npos) return false;
    const DocumentJson tree = DocumentJson::parse(text, nullptr, false);
    if (tree.is_discarded()) return false;
    const std::string canonical = tree.dump();
    return ParseExact(canonical, maxDepth) && Readable(maxDepth);
}

}  // namespace engine
