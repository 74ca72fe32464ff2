#pragma once

#include <cstddef>

namespace engine {

/// How large and how deep a scene or template document may be. Building, cloning and writing
/// objects recurse on their nesting, so every depth a document can reach is bounded here and
/// refused with an error naming the place, instead of overflowing the stack.
struct DocumentLimits {
    /// Bytes of one document file.
    static constexpr std::size_t kMaxFileBytes = 64u << 20;
    /// Levels of JSON lists and objects in one document (the top object is level 1).
    static constexpr std::size_t kMaxJsonDepth = 64;
    /// Levels of objects below and including a root, counted through template instances.
    static constexpr std::size_t kMaxObjectDepth = 32;
    /// Templates loaded one inside another (an instance of a template, or a field naming one,
    /// inside a template), the outermost one included.
    static constexpr std::size_t kMaxTemplateChain = 16;
};

}  // namespace engine
