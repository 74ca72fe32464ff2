#pragma once

#include <string_view>

namespace Talvik {

/// Declared as `static constexpr ServiceTypeKeyAttribute ServiceTypeKey{"key", "Default.Type"};`:
/// the slot's name and the implementation that fills it by default.
struct ServiceTypeKeyAttribute {
    std::string_view TypeKey;
    std::string_view DefaultType;
};

}  // namespace Talvik
