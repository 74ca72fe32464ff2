#pragma once

#include <exception>
#include <string>

namespace Talvik {

/// What the exception being handled says; call only inside a `catch` block.
inline std::string CurrentExceptionText() {
    try {
        throw;
    } catch (const std::exception& e) {
        return e.what();
    } catch (...) {
        return "an exception that is not a std::exception";
    }
}

}  // namespace Talvik
