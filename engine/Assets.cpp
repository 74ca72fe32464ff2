/*
 * Builds the error for an asset asked for under the wrong type, with readable type names.
 */
#include "engine/Assets.h"

#include <cxxabi.h>

#include <cstdlib>
#include <stdexcept>

namespace engine {
namespace {
std::string Readable(std::type_index type) {
    int status = 0;
    char* name = abi::__cxa_demangle(type.name(), nullptr, nullptr, &status);
    std::string out = status == 0 && name ? name : type.name();
    // The demangled name is malloc'ed and ours to free; freeing null is harmless.
    std::free(name);
    return out;
}
}  // namespace

void Assets::ThrowTypeMismatch(std::string_view name, std::type_index made, std::type_index asked) {
    throw std::logic_error("Asset '" + std::string(name) + "' is a " + Readable(made) + ", asked for as a " +
                           Readable(asked));
}

}  // namespace engine
