#pragma once

#include <memory>
#include <string_view>

#include "framework/logging/ILoggerOutput.h"

namespace Talvik::FilteredLogger {

/// Identity and factory of an output type; configurations naming the same kind share one output.
/// Compared by address: one instance per type, from `Of<T>()`.
struct OutputKind {
    std::string_view name;
    std::unique_ptr<ILoggerOutput> (*create)();

    /// The kind of output type T (which has `static constexpr std::string_view KindName`).
    template <class T>
    static const OutputKind& Of() {
        static const OutputKind kind{T::KindName, []() -> std::unique_ptr<ILoggerOutput> {
                                         return std::make_unique<T>();
                                     }};
        return kind;
    }
};

}  // namespace Talvik::FilteredLogger
