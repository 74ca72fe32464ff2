/*
 * Fills a component's channel fields through the same registered field readers that documents use,
 * giving each reader a minimal context that can supply assets and nothing else.
 */
#include "tests/support/WireChannels.h"

#include <stdexcept>
#include <string>

#include "engine/Component.h"
#include "engine/Engine.h"
#include "engine/documents/ComponentRegistry.h"
#include "engine/documents/ReadContext.h"

namespace outpost::testing {
namespace {
// Reads only asset names: there is no document around to refer into.
class ChannelsOnly final : public engine::ReadContext {
public:
    const std::string& file() const override { return file_; }
    engine::Assets& assets() override { return engine::Engine::Current()->assets(); }
    // Templates and references throw, so a field that needs more than an asset fails loudly
    // instead of staying unset.
    const engine::Prefab& Template(std::string_view name) override {
        throw std::logic_error("no templates here: " + std::string(name));
    }
    void Refer(std::string id, std::string, std::function<bool(engine::GameObject&)>) override {
        throw std::logic_error("no references here: " + id);
    }

private:
    std::string file_ = "channels";
};
}  // namespace

void WireChannels(engine::Component& component) {
    // typeid on the reference gives the object's actual class, so a derived component is looked up
    // under its own registration.
    const auto* type = engine::ComponentRegistry::Global().Find(typeid(component));
    if (!type) throw std::logic_error("component type not registered");
    ChannelsOnly context;
    // The field name doubles as the asset name: "MissionIDStartedEvent" is read from a document
    // holding just that text.
    for (const auto& field : type->fields()) {
        // Channel fields are the ones named like channels ("MissionIDStartedEvent").
        if (field.name.ends_with("Event")) field.read(&component, engine::DocumentJson(field.name), context);
    }
}

}  // namespace outpost::testing
