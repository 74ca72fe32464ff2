#pragma once

#include <string>
#include <string_view>
#include <vector>

namespace Talvik::FilteredLogger {

/// Turns a compiler function signature ("void Talvik::CrossPromo::Queue::Fetch(int)") into the
/// caller's categories, shortest first: "Talvik", "Talvik.CrossPromo", ..., "Talvik.CrossPromo.Queue.Fetch".
/// A type without a namespace ("void Panel::Show()") gives the type name alone.
class CallerCategories {
public:
    static std::vector<std::string> FromFunctionName(std::string_view signature);
    /// The qualified name parts without template arguments, lambdas or anonymous namespaces.
    static std::vector<std::string_view> QualifiedParts(std::string_view signature);
};

}  // namespace Talvik::FilteredLogger
