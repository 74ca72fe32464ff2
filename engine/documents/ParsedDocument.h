#pragma once

#include <cstddef>
#include <memory>
#include <string_view>

#include "engine/documents/DocumentValue.h"

namespace engine {

/// JSON text parsed once into a packed form that DocumentValue reads in place: no tree of nodes
/// is built or freed, and a parse reuses the buffers of the one before on the same thread.
class ParsedDocument {
public:
    ParsedDocument();
    ~ParsedDocument();
    ParsedDocument(ParsedDocument&&) noexcept;
    ParsedDocument& operator=(ParsedDocument&&) noexcept;

    /// Parses `text`, nested at most `maxDepth` levels (the outermost list or object is level 1).
    /// Takes exactly what the JSON tree's parser takes, with the same values (an object naming a
    /// member twice keeps its first place and its last value). False when that parser would
    /// refuse the text or it nests deeper: the caller asks that parser why.
    bool Parse(std::string_view text, std::size_t maxDepth);
    /// The top value of the last successful parse.
    DocumentValue root() const;

private:
    struct State;
    bool ParseExact(std::string_view text, std::size_t maxDepth);
    /// Whether no object names a member twice and nothing nests past `maxDepth`.
    bool Readable(std::size_t maxDepth) const;

    std::unique_ptr<State> state_;
};

}  // namespace engine
