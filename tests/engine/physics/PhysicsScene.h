#pragma once

#include <gtest/gtest.h>

#include <string>
#include <string_view>
#include <vector>

#include "engine/Component.h"
#include "engine/GameObject.h"
#include "engine/Vector3.h"
#include "engine/documents/DocumentJson.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/Rigidbody.h"
#include "engine/physics/SphereCollider.h"
#include "tests/support/TestWorld.h"

namespace outpost::testing {

/// Counts the contact hooks an object's components hear, with whom.
struct ContactLog : engine::Component {
    std::vector<std::string> enters, exits, collisions;
    void OnTriggerEnter(engine::GameObject& other) override { enters.push_back(other.name()); }
    void OnTriggerExit(engine::GameObject& other) override { exits.push_back(other.name()); }
    void OnCollisionEnter(engine::GameObject& other) override { collisions.push_back(other.name()); }
    void Clear() { enters.clear(), exits.clear(), collisions.clear(); }
};

/// A world stepped one physics step per frame, with helpers that place the usual objects.
struct PhysicsScene : ::testing::Test {
    static constexpr double kStep = 0.02;

    static TestWorldOptions OneStepFrames() {
        TestWorldOptions options;
        options.frameSeconds = kStep;
        return options;
    }

    TestWorld world{OneStepFrames()};

    void Step(int steps = 1) { world.StepFrames(steps); }

    /// A static box whose top face lies at `top`, 100 m square.
    engine::GameObject& Ground(float top = 0) {
        auto& go = engine::GameObject::Create("Ground");
        go.transform().SetPosition({0, top - 0.5f, 0});
        go.AddComponent<engine::BoxCollider>().SetSize({100, 1, 100});
        return go;
    }

    engine::GameObject& Box(const std::string& name, engine::Vector3 at, engine::Vector3 size, bool trigger = false) {
        auto& go = engine::GameObject::Create(name);
        go.transform().SetPosition(at);
        auto& box = go.AddComponent<engine::BoxCollider>();
        box.SetSize(size);
        box.SetIsTrigger(trigger);
        return go;
    }

    /// An object made from a small document:
    /// `{"name": ..., "position": [x, y, z], "layer": n, "components": {"engine::Type": {fields}}}`.
    /// A bad value throws the document error naming its JSON pointer.
    engine::GameObject& FromDocument(std::string_view text);

    engine::Rigidbody& Ball(const std::string& name, engine::Vector3 at, float radius = 0.5f) {
        auto& go = engine::GameObject::Create(name);
        go.transform().SetPosition(at);
        go.AddComponent<engine::SphereCollider>().SetRadius(radius);
        return go.AddComponent<engine::Rigidbody>();
    }
};

}  // namespace outpost::testing
