#pragma once

#include <iosfwd>

namespace engine {

class DocumentLibrary;

/// Loads every scene and template document of a library, as a load would (held inactive, so
/// nothing wakes), and reports each one refused. Needs a running engine.
class DocumentCheck {
public:
    /// Writes one line per refused document, `file: pointer: expectation`; returns how many.
    static int CheckAll(DocumentLibrary& library, std::ostream& errors);
};

}  // namespace engine
