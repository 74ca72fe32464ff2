#pragma once

#include <gtest/gtest.h>

#include <functional>
#include <string>

#include "engine/GameObject.h"
#include "engine/Transform.h"
#include "engine/animation/Animator.h"
#include "engine/navigation/NavMeshAgent.h"
#include "tests/engine/navigation/NavigationFixture.h"

namespace outpost::testing {

/// Open ground 40 × 40 around the origin with its navigation mesh, and walkers on it: objects with
/// a navigation-mesh agent, an animator and the walker component C, configured before they wake.
/// A wall at x = 15 (z 10 to 18) is there for tests that need a detour; keep other walks clear of it.
struct WalkerFixture : NavigationFixture {
    WalkerFixture() {
        AddGround(0, 0, 40, 40);
        AddWall(15, 14, 1, 8);
        Build();
    }

    template <class C>
    C& AddWalker(engine::Vector3 at, const std::function<void(C&, engine::NavMeshAgent&)>& configure = {}) {
        C* walker = nullptr;
        world.Build([&] {
            auto& go = engine::GameObject::Create("Walker");
            go.transform().SetPosition(at);
            auto& agent = go.AddComponent<engine::NavMeshAgent>();
            walker = &go.AddComponent<C>();
            walker->animator = &go.AddComponent<engine::Animator>();
            walker->agent = &agent;
            if (configure) configure(*walker, agent);
        });
        return *walker;
    }

    engine::GameObject& AddWaypoint(engine::Vector3 at) {
        auto& go = engine::GameObject::Create("Waypoint");
        go.transform().SetPosition(at);
        return go;
    }
};

}  // namespace outpost::testing
