/*
 * Builds a component from inline JSON: the type is looked up in the global registry, added to the
 * object, and its fields are read. Whatever would need a surrounding document ends in Fail.
 */
#include "tests/support/ComponentDocument.h"

#include "engine/documents/ComponentRegistry.h"
#include "engine/documents/DocumentError.h"

namespace outpost::testing {

engine::Component& ComponentDocument::Add(engine::GameObject& object, std::string_view json) {
    auto members = engine::DocumentJson::parse(json);
    const std::string typeName = members.value("type", "");
    const engine::TypeDescription* type = engine::ComponentRegistry::Global().Find(typeName);
    if (!type || !type->isComponent()) {
        // The step adds the member's name to the error's path. Fail throws, so `type` is valid
        // below.
        ReadContext::Step step(*this, "type");
        Fail("a registered component type", members["type"]);
    }
    // Must stay open until ReadFields is done, or the component would wake with unread fields.
    engine::Engine::ConstructionScope scope(engine_);
    engine::Component& component = object.AddComponent(*type);
    type->ReadFields(&component, members, *this, "type");
    return component;
}

const engine::Prefab& ComponentDocument::Template(std::string_view name) {
    Fail("no template in an inline document", engine::DocumentJson(name));
}

void ComponentDocument::Refer(std::string id, std::string, std::function<bool(engine::GameObject&)>) {
    Fail("no object reference in an inline document", engine::DocumentJson(id));
}

}  // namespace outpost::testing
