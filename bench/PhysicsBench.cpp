// One physics step of the same scene through our physics layer and through the physics library
// used directly: 500 dynamic bodies falling onto the ground, 200 static triggers, 50 character
// movers walking in circles, 60 steps of 0.02 s. Ours may cost at most 1.3 times the library's.
// Both sides do the same work: the same collision groups and masks, and movers that walk on the
// ground by the same capsule sweeps (up by the step offset, across with slides, back down), so the
// difference is what our layer adds. Each run checks that every mover still stands on the ground
// at the end; a side whose movers fell through it reports an error instead of a time. The runs
// without movers compare the bodies and triggers alone.
#include <benchmark/benchmark.h>

#include <btBulletDynamicsCommon.h>

#include <algorithm>
#include <cmath>
#include <memory>
#include <vector>

#include "bench/BenchEngine.h"
#include "engine/Component.h"
#include "engine/GameObject.h"
#include "engine/Handle.h"
#include "engine/SceneManager.h"
#include "engine/Vector3.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/CharacterController.h"
#include "engine/physics/Rigidbody.h"
#include "engine/physics/SphereCollider.h"

namespace {

using engine::Vector3;

constexpr double kStep = 0.02;
constexpr int kSteps = 60;
constexpr int kBodies = 500;
constexpr int kTriggers = 200;
constexpr int kMovers = 50;
constexpr float kMoverSpeed = 3;  // metres per second
constexpr float kRing = 12;
constexpr float kMoverHeight = 1.02f;  // the capsule's centre, standing a skin above the ground
constexpr float kStepOffset = 0.3f;
constexpr float kSkin = 0.02f;
constexpr float kFall = 0.1f;  // what a walker adds downwards each step to stay on the ground

// The scene, shared by both sides.
Vector3 BodyAt(int i) {
    int x = i % 10, z = (i / 10) % 10, y = i / 100;
    return {(x - 4.5f) * 1.5f, 1 + y * 1.5f, (z - 4.5f) * 1.5f};
}
bool BodyIsSphere(int i) { return i % 2 == 0; }
Vector3 TriggerAt(int i) { return {(i % 20 - 9.5f) * 3, 1, (i / 20 - 4.5f) * 6}; }
Vector3 MoverAt(int i) {
    float a = 6.2831853f * static_cast<float>(i) / kMovers;
    return {std::cos(a) * kRing, kMoverHeight, std::sin(a) * kRing};
}
// Each mover walks a slow circle of its own.
Vector3 MoverStep(int i, int step) {
    float a = 6.2831853f * static_cast<float>(i) / kMovers + static_cast<float>(step) * 0.05f;
    return Vector3{-std::sin(a), 0, std::cos(a)} * (kMoverSpeed * static_cast<float>(kStep));
}

// A mover that fell through the ground makes the comparison meaningless.
bool Standing(float y) { return std::abs(y - kMoverHeight) < 0.1f; }

void ReportStanding(benchmark::State& state, int standing, int movers) {
    state.counters["standing"] = standing;
    if (standing != movers) state.SkipWithError("movers fell through the ground");
}

// ---- ours ----

struct Walker : engine::Component {
    int index = 0;
    int step = 0;
    engine::CharacterController* mover = nullptr;
    void Start() override { mover = GetComponent<engine::CharacterController>(); }
    void FixedUpdate() override { mover->Move(MoverStep(index, step++) + Vector3{0, -kFall, 0}); }
};

std::vector<engine::Handle<engine::GameObject>> BuildOurs(int movers) {
    auto& ground = engine::GameObject::Create("Ground");
    ground.transform().SetPosition({0, -0.5f, 0});
    ground.AddComponent<engine::BoxCollider>().SetSize({200, 1, 200});
    for (int i = 0; i < kBodies; ++i) {
        auto& go = engine::GameObject::Create("Body");
        go.transform().SetPosition(BodyAt(i));
        if (BodyIsSphere(i)) {
            go.AddComponent<engine::SphereCollider>();
        } else {
            go.AddComponent<engine::BoxCollider>();
        }
        go.AddComponent<engine::Rigidbody>();
    }
    for (int i = 0; i < kTriggers; ++i) {
        auto& go = engine::GameObject::Create("Trigger");
        go.transform().SetPosition(TriggerAt(i));
        auto& box = go.AddComponent<engine::BoxCollider>();
        box.SetSize({2, 2, 2});
        box.SetIsTrigger(true);
    }
    std::vector<engine::Handle<engine::GameObject>> walkers;
    for (int i = 0; i < movers; ++i) {
        auto& go = engine::GameObject::Create("Mover");
        go.transform().SetPosition(MoverAt(i));
        auto& mover = go.AddComponent<engine::CharacterController>();
        mover.SetStepOffset(kStepOffset);
        mover.SetSkinWidth(kSkin);
        go.AddComponent<Walker>().index = i;
        walkers.emplace_back(go);
    }
    return walkers;
}

void BM_PhysicsStepOurs(benchmark::State& state) {
    for (auto _ : state) {
        state.PauseTiming();
        auto bench = std::make_unique<BenchEngine>("physics");
        auto walkers = BuildOurs(static_cast<int>(state.range(0)));
        bench->engine->Tick(0);  // the walkers start
        state.ResumeTiming();
        for (int s = 0; s < kSteps; ++s) bench->engine->Tick(kStep);
        state.PauseTiming();
        int standing = 0;
        for (auto& walker : walkers) standing += Standing(walker->transform().position().y);
        ReportStanding(state, standing, static_cast<int>(walkers.size()));
        bench.reset();
        state.ResumeTiming();
    }
    state.counters["per_step"] = benchmark::Counter(kSteps, benchmark::Counter::kIsIterationInvariantRate |
                                                                benchmark::Counter::kInvert);
}
BENCHMARK(BM_PhysicsStepOurs)->Arg(kMovers)->Arg(0)->Unit(benchmark::kMillisecond)->Iterations(5);

// ---- the library directly, set up as our layer sets it up ----

// Our layer's filter groups: movers and the static ground do not pair in the broadphase, the
// movers find the ground with their sweeps.
constexpr int kDynamic = 1, kStaticSolid = 2, kMoving = 4, kMovingTrigger = 8, kStaticTrigger = 16;

// A sweep that stops at solid objects other than the mover, except those it is moving away from.
struct MoverSweep final : btCollisionWorld::ClosestConvexResultCallback {
    MoverSweep(const btVector3& from, const btVector3& to, const btCollisionObject* me, const btVector3& dir)
        : ClosestConvexResultCallback(from, to), self(me), direction(dir) {}
    bool needsCollision(btBroadphaseProxy* proxy) const override {
        auto* object = static_cast<const btCollisionObject*>(proxy->m_clientObject);
        return object != self && object->hasContactResponse();
    }
    btScalar addSingleResult(btCollisionWorld::LocalConvexResult& result, bool normalInWorldSpace) override {
        btVector3 normal = normalInWorldSpace ? result.m_hitNormalLocal
                                              : result.m_hitCollisionObject->getWorldTransform().getBasis() *
                                                    result.m_hitNormalLocal;
        if (normal.dot(direction) >= 0) return 1;
        return ClosestConvexResultCallback::addSingleResult(result, normalInWorldSpace);
    }
    const btCollisionObject* self;
    btVector3 direction;
};

// The capsule move our movers make, in the library's own terms: up by the step offset, across
// with up to four slides, then down by the lift and the fall.
struct RawMover {
    btCollisionWorld& world;
    btCollisionObject& object;
    const btCapsuleShape& shape;
    btVector3 pos;

    struct Hit {
        bool hit = false;
        btScalar distance = 0;
        btVector3 normal;
    };
    Hit Sweep(const btVector3& dir, btScalar distance) const {
        btTransform from(btQuaternion::getIdentity(), pos), to(btQuaternion::getIdentity(), pos + dir * distance);
        MoverSweep sweep(from.getOrigin(), to.getOrigin(), &object, dir);
        world.convexSweepTest(&shape, from, to, sweep);
        if (!sweep.hasHit()) return {};
        return {true, sweep.m_closestHitFraction * distance, sweep.m_hitNormalWorld.normalized()};
    }
    Hit Travel(const btVector3& dir, btScalar distance) {
        Hit hit = Sweep(dir, distance + kSkin * 4);
        btScalar moved = distance;
        if (hit.hit) {
            btScalar facing = std::max(-dir.dot(hit.normal), btScalar(0.25));
            moved = std::clamp(hit.distance - kSkin / facing, btScalar(0), distance);
        }
        pos += dir * moved;
        return hit;
    }
    void Slide(btVector3 across) {
        btVector3 remaining = across;
        for (int i = 0; i < 4; ++i) {
            btScalar length = remaining.length();
            if (length < 1e-5f) return;
            btVector3 dir = remaining / length;
            btVector3 from = pos;
            Hit hit = Travel(dir, length);
            btScalar moved = from.distance(pos);
            if (!hit.hit || moved >= length - 1e-5f) return;
            btVector3 n(hit.normal.x(), 0, hit.normal.z());
            if (n.length2() < 1e-10f) return;
            n.normalize();
            btVector3 rest = dir * (length - moved);
            remaining = rest - n * rest.dot(n);
            if (remaining.dot(across) <= 0) return;
        }
    }
    void Move(const btVector3& motion) {
        const btVector3 start = pos;
        Travel(btVector3(0, 1, 0), kStepOffset);
        btScalar lift = pos.y() - start.y();
        Slide(btVector3(motion.x(), 0, motion.z()));
        btScalar down = lift + std::max(btScalar(0), -motion.y());
        Hit hit = Sweep(btVector3(0, -1, 0), down + 2 * kSkin);
        pos.setY(pos.y() - (hit.hit ? std::clamp(hit.distance - kSkin, btScalar(0), down) : down));
        object.setWorldTransform(btTransform(btQuaternion::getIdentity(), pos));
        world.updateSingleAabb(&object);
    }
};

struct RawScene {
    btDefaultCollisionConfiguration configuration;
    btCollisionDispatcher dispatcher{&configuration};
    btDbvtBroadphase broadphase;
    btSequentialImpulseConstraintSolver solver;
    btDiscreteDynamicsWorld world{&dispatcher, &broadphase, &solver, &configuration};
    btBoxShape groundShape{btVector3(100, 0.5f, 100)};
    btSphereShape sphere{0.5f};
    btBoxShape box{btVector3(0.5f, 0.5f, 0.5f)};
    btBoxShape triggerShape{btVector3(1, 1, 1)};
    btCapsuleShape capsule{0.5f, 1.0f};
    std::vector<std::unique_ptr<btCollisionObject>> statics;
    std::vector<std::unique_ptr<btRigidBody>> bodies;
    std::vector<std::unique_ptr<btCollisionObject>> movers;
    std::vector<btTransform> poses;  // what a game reads back after each step

    explicit RawScene(int moverCount) {
        world.setGravity(btVector3(0, -9.81f, 0));
        AddStatic(groundShape, btVector3(0, -0.5f, 0), false);
        for (int i = 0; i < kTriggers; ++i) {
            Vector3 p = TriggerAt(i);
            AddStatic(triggerShape, btVector3(p.x, p.y, p.z), true);
        }
        for (int i = 0; i < kBodies; ++i) AddBody(i);
        for (int i = 0; i < moverCount; ++i) AddMover(i);
        poses.resize(bodies.size());
    }
    ~RawScene() {
        for (auto& m : movers) world.removeCollisionObject(m.get());
        for (auto& b : bodies) world.removeRigidBody(b.get());
        for (auto& s : statics) world.removeCollisionObject(s.get());
    }

    void AddStatic(btCollisionShape& shape, const btVector3& at, bool trigger) {
        auto object = std::make_unique<btCollisionObject>();
        object->setCollisionShape(&shape);
        object->setWorldTransform(btTransform(btQuaternion::getIdentity(), at));
        int flags = btCollisionObject::CF_STATIC_OBJECT | (trigger ? btCollisionObject::CF_NO_CONTACT_RESPONSE : 0);
        object->setCollisionFlags(object->getCollisionFlags() | flags);
        world.addCollisionObject(object.get(), trigger ? kStaticTrigger : kStaticSolid,
                                 trigger ? (kDynamic | kMoving | kMovingTrigger) : (kDynamic | kMovingTrigger));
        statics.push_back(std::move(object));
    }
    void AddBody(int i) {
        btCollisionShape& shape = BodyIsSphere(i) ? static_cast<btCollisionShape&>(sphere) : box;
        btVector3 inertia;
        shape.calculateLocalInertia(1, inertia);
        btRigidBody::btRigidBodyConstructionInfo info(1, nullptr, &shape, inertia);
        info.m_angularDamping = 1 - std::exp(-0.05f);  // our default angular drag
        info.m_linearSleepingThreshold = 0.1f;
        info.m_angularSleepingThreshold = 0.1f;
        Vector3 p = BodyAt(i);
        info.m_startWorldTransform = btTransform(btQuaternion::getIdentity(), btVector3(p.x, p.y, p.z));
        auto body = std::make_unique<btRigidBody>(info);
        world.addRigidBody(body.get(), kDynamic, -1);
        bodies.push_back(std::move(body));
    }
    void AddMover(int i) {
        auto mover = std::make_unique<btCollisionObject>();
        Vector3 p = MoverAt(i);
        mover->setWorldTransform(btTransform(btQuaternion::getIdentity(), btVector3(p.x, p.y, p.z)));
        mover->setCollisionShape(&capsule);
        mover->setCollisionFlags(mover->getCollisionFlags() | btCollisionObject::CF_KINEMATIC_OBJECT);
        mover->setActivationState(DISABLE_DEACTIVATION);
        world.addCollisionObject(mover.get(), kMoving, kDynamic | kMoving | kMovingTrigger | kStaticTrigger);
        movers.push_back(std::move(mover));
    }

    int Step(int step) {
        for (std::size_t i = 0; i < movers.size(); ++i) {
            btCollisionObject& object = *movers[i];
            RawMover move{world, object, capsule, object.getWorldTransform().getOrigin()};
            Vector3 d = MoverStep(static_cast<int>(i), step);
            move.Move(btVector3(d.x, -kFall, d.z));
        }
        world.stepSimulation(static_cast<btScalar>(kStep), 0);
        for (std::size_t i = 0; i < bodies.size(); ++i) {
            if (bodies[i]->isActive()) poses[i] = bodies[i]->getWorldTransform();
        }
        int touching = 0;  // what trigger and contact reports need at the least
        for (int m = 0; m < dispatcher.getNumManifolds(); ++m) {
            touching += dispatcher.getManifoldByIndexInternal(m)->getNumContacts() > 0;
        }
        return touching;
    }

    int StandingMovers() const {
        int standing = 0;
        for (auto& m : movers) standing += Standing(static_cast<float>(m->getWorldTransform().getOrigin().y()));
        return standing;
    }
};

void BM_PhysicsStepRawLibrary(benchmark::State& state) {
    for (auto _ : state) {
        state.PauseTiming();
        auto scene = std::make_unique<RawScene>(static_cast<int>(state.range(0)));
        state.ResumeTiming();
        for (int s = 0; s < kSteps; ++s) benchmark::DoNotOptimize(scene->Step(s));
        state.PauseTiming();
        ReportStanding(state, scene->StandingMovers(), static_cast<int>(scene->movers.size()));
        scene.reset();
        state.ResumeTiming();
    }
    state.counters["per_step"] = benchmark::Counter(kSteps, benchmark::Counter::kIsIterationInvariantRate |
                                                                benchmark::Counter::kInvert);
}
BENCHMARK(BM_PhysicsStepRawLibrary)->Arg(kMovers)->Arg(0)->Unit(benchmark::kMillisecond)->Iterations(5);

// Unloading a scene whose bodies all touch the ground and stand in a trigger. The library's pair
// cache makes each removal cost in proportion to every pair left, so the time per body grows
// with the scene; this keeps our share of it in view.
void BM_PhysicsSceneUnload(benchmark::State& state) {
    const int bodies = static_cast<int>(state.range(0));
    for (auto _ : state) {
        state.PauseTiming();
        auto bench = std::make_unique<BenchEngine>("physics-unload");
        auto& scenes = bench->engine->scenes();
        scenes.RegisterScene("Empty", [](engine::Scene&) {});
        auto& ground = engine::GameObject::Create("Ground");
        ground.transform().SetPosition({0, -0.5f, 0});
        ground.AddComponent<engine::BoxCollider>().SetSize({400, 1, 400});
        auto& zone = engine::GameObject::Create("Zone");
        auto& box = zone.AddComponent<engine::BoxCollider>();
        // Centred on the origin, the zone reaches from y = -1 to 1 and covers all the bodies,
        // whose centres are at 0.5.
        box.SetSize({400, 2, 400});
        box.SetIsTrigger(true);
        for (int i = 0; i < bodies; ++i) {
            auto& go = engine::GameObject::Create("Body");
            // Rows of 100, 2 m apart, so neighbours do not touch and each body adds the same two
            // pairs, ground and zone. Body 250 lies at (0, 0.5, -96).
            go.transform().SetPosition({(i % 100 - 50) * 2.0f, 0.5f, (i / 100 - 50) * 2.0f});
            go.AddComponent<engine::SphereCollider>();
            go.AddComponent<engine::Rigidbody>();
        }
        bench->engine->Tick(kStep);  // every body now touches the ground and is inside the zone
        // The request is made untimed; the single tick after it is what gets measured.
        scenes.LoadScene("Empty");
        state.ResumeTiming();
        bench->engine->Tick(kStep);
        state.PauseTiming();
        bench.reset();
        state.ResumeTiming();
    }
    state.counters["per_body"] = benchmark::Counter(static_cast<double>(bodies),
                                                    benchmark::Counter::kIsIterationInvariantRate |
                                                        benchmark::Counter::kInvert);
}
// Sizes double from run to run, so if each removal costs in proportion to the pairs left, per_body
// roughly doubles too.
BENCHMARK(BM_PhysicsSceneUnload)->Arg(1000)->Arg(2000)->Arg(4000)->Unit(benchmark::kMillisecond)->Iterations(3);

}  // namespace

BENCHMARK_MAIN();
