/*
 * Looks a component up in the global registry by its runtime type and uses the description found
 * there to name it and to print its fields. Both public methods go through Describe, so they agree
 * on what is registered; an unregistered component still gets a name but no fields.
 */
#include "app/ComponentFieldReader.h"

#include <cxxabi.h>

#include <cstdlib>
#include <memory>
#include <typeindex>

#include "engine/Component.h"
#include "engine/GameObject.h"
#include "engine/Prefab.h"
#include "engine/documents/ComponentRegistry.h"
#include "engine/documents/WriteContext.h"

namespace outpost {
namespace {

// Objects are shown by name: the overlay has no document ids.
class OverlayWriteContext final : public engine::WriteContext {
public:
    engine::DocumentJson IdOf(const engine::GameObject* object) override {
        return object ? engine::DocumentJson(object->name()) : engine::DocumentJson();
    }
    engine::DocumentJson TemplateName(const engine::Prefab* prefab) override {
        return prefab ? engine::DocumentJson(prefab->name) : engine::DocumentJson();
    }
};

const engine::TypeDescription* Describe(const engine::Component& component) {
    // typeid on a reference to a polymorphic object yields the most derived type, not Component.
    return engine::ComponentRegistry::Global().Find(std::type_index(typeid(component)));
}

}  // namespace

std::string ComponentFieldReader::TypeName(const engine::Component& component) {
    if (const auto* type = Describe(component)) return type->name();
    int status = 0;
    // __cxa_demangle returns a malloc'd buffer, so it must be released with free, not delete.
    std::unique_ptr<char, void (*)(void*)> readable(
        abi::__cxa_demangle(typeid(component).name(), nullptr, nullptr, &status), std::free);
    return status == 0 && readable ? readable.get() : typeid(component).name();
}

std::vector<ComponentFieldReader::Field> ComponentFieldReader::Read(const engine::Component& component) {
    std::vector<Field> out;
    const auto* type = Describe(component);
    if (!type) return out;
    OverlayWriteContext context;
    // The void pointer is made from a Component pointer, so whoever turns it back must cast to
    // Component first.
    const void* owner = static_cast<const engine::Component*>(&component);
    for (const auto& field : type->fields()) out.push_back({field.name, field.write(owner, context).dump()});
    return out;
}

}  // namespace outpost
