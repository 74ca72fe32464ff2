#pragma once

#include <string>
#include <string_view>

#include "engine/Engine.h"
#include "engine/GameObject.h"
#include "engine/documents/DocumentJson.h"
#include "engine/documents/ReadContext.h"

namespace outpost::testing {

/// Adds components to objects from small inline documents, the way a scene document places
/// them: `{"type": "engine::Animator", <field>: <value>, ...}`. A bad document throws the
/// engine's DocumentError. References to other objects and templates are refused.
class ComponentDocument final : public engine::ReadContext {
public:
    explicit ComponentDocument(engine::Engine& engine) : engine_(engine) {}

    /// The new component; it wakes once its fields are read.
    engine::Component& Add(engine::GameObject& object, std::string_view json);
    template <class T>
    T& Add(engine::GameObject& object, std::string_view json) {
        return dynamic_cast<T&>(Add(object, json));
    }

    const std::string& file() const override { return file_; }
    engine::Assets& assets() override { return engine_.assets(); }
    const engine::Prefab& Template(std::string_view name) override;
    void Refer(std::string id, std::string what, std::function<bool(engine::GameObject&)> resolve) override;

private:
    engine::Engine& engine_;
    std::string file_ = "scenes/Inline.json";
};

}  // namespace outpost::testing
