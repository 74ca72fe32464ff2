#pragma once

#include <string>
#include <vector>

namespace engine {
class Component;
}

namespace outpost {

/// The scene-set fields of a component as the registry describes them, each with its current
/// value in document form, for the developer overlay.
class ComponentFieldReader {
public:
    struct Field {
        std::string name;
        std::string value;
    };

    /// The component's registered type name, or its C++ name when it is not registered.
    static std::string TypeName(const engine::Component& component);
    /// Empty for a type that is not registered.
    static std::vector<Field> Read(const engine::Component& component);
};

}  // namespace outpost
