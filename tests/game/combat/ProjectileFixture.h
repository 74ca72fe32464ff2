#pragma once

#include <functional>
#include <vector>

#include "engine/Engine.h"
#include "engine/GameObject.h"
#include "engine/Prefab.h"
#include "engine/Subscription.h"
#include "engine/physics/Rigidbody.h"
#include "engine/physics/SphereCollider.h"
#include "game/combat/BulletController.h"
#include "game/combat/ObjectPool.h"
#include "game/state/GameEvents.h"
#include "tests/engine/physics/PhysicsScene.h"

namespace outpost::testing {

/// The physics scene's world (one physics step a frame) with a pool holding projectiles and
/// impacts, and a count of the projectiles' notifications.
struct ProjectileFixture : PhysicsScene {
    VoidEvent& reached = world.engine().assets().Get<VoidEvent>("NotifyProjectileReachedTarget");
    int notifications = 0;
    engine::Subscription counting = reached.Subscribe([this] { ++notifications; });

    /// What the test sets on each projectile copy before it wakes.
    std::function<void(BulletController&)> configure = [](BulletController&) {};
    engine::Prefab impact{"Impact", nullptr};
    /// A straight flyer: a small trigger sphere on a kinematic body.
    engine::Prefab bullet{"Bullet", [this](engine::GameObject& root) {
                              auto& sphere = root.AddComponent<engine::SphereCollider>();
                              sphere.SetIsTrigger(true);
                              sphere.SetRadius(0.1f);
                              root.AddComponent<engine::Rigidbody>().SetIsKinematic(true);
                              Configure(root.AddComponent<BulletController>());
                          }};
    /// A thrown one: a solid sphere on a body with gravity.
    engine::Prefab grenade{"Grenade", [this](engine::GameObject& root) {
                               root.AddComponent<engine::SphereCollider>().SetRadius(0.15f);
                               root.AddComponent<engine::Rigidbody>();
                               auto& b = root.AddComponent<BulletController>();
                               b.parabolicMovement = true;
                               Configure(b);
                           }};
    /// A flyer without a collider, as the troops' tracers are: it meets nothing on its way.
    engine::Prefab tracer{"Tracer", [this](engine::GameObject& root) { Configure(root.AddComponent<BulletController>()); }};
    ObjectPool* pool = nullptr;

    void Configure(BulletController& b) {
        b.hitImpactTemplate = &impact;
        b.NotifyProjectileReachedTarget = &reached;
        configure(b);
    }

    /// Builds the pool (its copies are made when it first runs) with `configure` as set now.
    void MakePool(int copies = 2) {
        world.Build([&] {
            pool = &engine::GameObject::Create("Pool").AddComponent<ObjectPool>();
            pool->itemsToPool = {{&impact, 3, true, {}}, {&bullet, copies, true, {}}, {&grenade, 1, true, {}}, {&tracer, 1, true, {}}};
        });
        world.StepFrame();
    }

    /// A free projectile copy placed at `at`, flying along `direction`, activated.
    BulletController& Launch(const engine::Prefab& which, engine::Vector3 at, engine::Vector3 direction = {0, 0, 1}) {
        engine::GameObject* copy = pool->GetPooledObject(&which);
        EXPECT_NE(copy, nullptr);
        auto& b = *copy->GetComponent<BulletController>();
        copy->transform().SetPosition(at);
        b.SetDirection(direction);
        b.ShouldFire = true;
        copy->SetActive(true);
        return b;
    }

    std::vector<engine::GameObject*> ShownImpacts() {
        std::vector<engine::GameObject*> out;
        for (auto& copy : pool->pools.at(&impact).GOList) {
            if (copy->activeSelf()) out.push_back(copy.get());
        }
        return out;
    }

    /// A static solid box centred at `at`, 1 m on a side unless told.
    engine::GameObject& Wall(engine::Vector3 at, std::string tag = "Untagged", engine::Vector3 size = {1, 1, 1}) {
        auto& go = Box("Wall", at, size);
        go.SetTag(std::move(tag));
        return go;
    }
};

}  // namespace outpost::testing
