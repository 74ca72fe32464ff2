/*
 * Reports an asset lookup whose type differs from the stored one, naming both.
 */
#include "engine/Assets.h"

#include <stdexcept>

#include "engine/Debug.h"

namespace engine {

// Must not return: the unchecked cast in Get relies on matching types.
void Assets::ThrowTypeMismatch(std::string_view name, std::type_index made, std::type_index asked) {
    throw std::logic_error("Asset '" + std::string(name) + "' is a " + Debug::TypeName(made) + ", asked for as a " +
                           Debug::TypeName(asked));
}

}  // namespace engine
