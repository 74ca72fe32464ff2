#pragma once

#include <iosfwd>

namespace engine {

class DocumentLibrary;

/// Loads every scene and template document of a library, as a load would (held inactive, so
/// nothing wakes), and reports why each one is refused. Needs a running engine.
class DocumentCheck {
public:
    /// Writes one line per distinct fault, `file: pointer: expectation` (a broken template refuses
    /// every document that uses it with one message); returns how many lines it wrote.
    static int CheckAll(DocumentLibrary& library, std::ostream& errors);
};

}  // namespace engine
