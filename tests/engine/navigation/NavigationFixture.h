#pragma once

#include <gtest/gtest.h>

#include <string>

#include "engine/GameObject.h"
#include "engine/navigation/NavMeshSource.h"
#include "engine/navigation/NavMeshSurface.h"
#include "tests/support/TestWorld.h"

namespace outpost::testing {

/// A test world with helpers to lay out ground and obstacles as boxes and build a mesh over them.
struct NavigationFixture : ::testing::Test {
    TestWorld world;

    /// A box whose top face is at `top`, centred on (x, z).
    engine::NavMeshSource& AddBox(const std::string& name, float x, float z, float width, float depth, float top,
                                  float thickness, int area) {
        auto& go = engine::GameObject::Create(name);
        go.transform().SetPosition({x, top - thickness * 0.5f, z});
        auto& source = go.AddComponent<engine::NavMeshSource>();
        source.size = {width, thickness, depth};
        source.area = area;
        return source;
    }
    engine::NavMeshSource& AddGround(float x, float z, float width, float depth, int area = 1) {
        return AddBox("Ground", x, z, width, depth, 0.0f, 1.0f, area);
    }
    engine::NavMeshSource& AddWall(float x, float z, float width, float depth) {
        return AddBox("Wall", x, z, width, depth, 2.0f, 2.0f, 0);
    }
    engine::NavMeshSurface& Build() {
        engine::NavMeshSurface* surface = nullptr;
        world.Build([&] { surface = &engine::GameObject::Create("Navigation").AddComponent<engine::NavMeshSurface>(); });
        return *surface;
    }
    void StepSeconds(double seconds) { world.StepSeconds(seconds); }
};

}  // namespace outpost::testing
