/*
 * Builds a game object from inline JSON text for the physics tests. FromDocument parses the text,
 * creates the object with its name, position and layer, then looks up each listed component type
 * in the global registry and lets the type's description read the fields. A read context goes
 * along to supply assets and to keep the path that errors report.
 */
#include "tests/engine/physics/PhysicsScene.h"

#include "engine/Engine.h"
#include "engine/documents/ComponentRegistry.h"
#include "engine/documents/ReadContext.h"
#include "engine/documents/TypeDescription.h"

namespace outpost::testing {
namespace {

/// Reads fields of one inline document, which names no templates and no other objects.
class InlineDocument final : public engine::ReadContext {
public:
    explicit InlineDocument(engine::Engine& engine) : engine_(engine) {}
    const std::string& file() const override { return file_; }
    engine::Assets& assets() override { return engine_.assets(); }
    const engine::Prefab& Template(std::string_view name) override {
        // Fail does not come back, so no prefab has to be returned here.
        Fail("no template in an inline document", engine::DocumentJson(name));
    }
    void Refer(std::string id, std::string, std::function<bool(engine::GameObject&)>) override {
        Fail("no object reference in an inline document", engine::DocumentJson(id));
    }

private:
    engine::Engine& engine_;
    std::string file_ = "inline.json";
};

}  // namespace

engine::GameObject& PhysicsScene::FromDocument(std::string_view text) {
    auto document = engine::DocumentJson::parse(text);
    InlineDocument context(world.engine());
    // Stays open until the function returns, so the position, layer and component fields are all
    // set within it.
    engine::Engine::ConstructionScope scope(world.engine());
    auto& go = engine::GameObject::Create(document.value("name", "Object"));
    // Position may be left out; when given, its three numbers are read as x, y and z.
    if (document.contains("position")) {
        auto p = document["position"];
        go.transform().SetPosition({p[0].get<float>(), p[1].get<float>(), p[2].get<float>()});
    }
    go.SetLayer(document.value("layer", 0));
    engine::ReadContext::Step components(context, "components");
    for (auto& [name, fields] : document["components"].items()) {
        // Lasts for one pass of the loop, so a failure names /components/ and this type, without
        // the names of earlier ones.
        engine::ReadContext::Step step(context, name);
        const engine::TypeDescription* type = engine::ComponentRegistry::Global().Find(name);
        // A name that is unknown, or registered for something other than a component, stops the
        // read before anything is added for it.
        if (!type || !type->isComponent()) context.Fail("a registered component type", engine::DocumentJson(name));
        engine::Component& component = go.AddComponent(*type);
        type->ReadFields(static_cast<engine::Component*>(&component), fields, context);
    }
    return go;
}

}  // namespace outpost::testing
