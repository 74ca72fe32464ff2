// One physics step of the same scene through our physics layer and through the physics library
// used directly: 500 dynamic bodies falling onto the ground, 200 static triggers, 50 character
// movers walking in circles, 60 steps of 0.02 s. Ours may cost at most 1.3 times the library's.
// The runs without movers compare the bodies and triggers alone, where the two movers (ours and
// the library's own) do not differ in how they work.
#include <benchmark/benchmark.h>

#include <btBulletDynamicsCommon.h>
#include <BulletCollision/CollisionDispatch/btGhostObject.h>
#include <BulletDynamics/Character/btKinematicCharacterController.h>

#include <cmath>
#include <memory>
#include <vector>

#include "bench/BenchEngine.h"
#include "engine/Component.h"
#include "engine/GameObject.h"
#include "engine/SceneManager.h"
#include "engine/Vector3.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/CharacterController.h"
#include "engine/physics/Rigidbody.h"
#include "engine/physics/SphereCollider.h"

namespace {

using engine::Vector3;

constexpr double kStep = 0.02;
// 1.2 s in all. The top layer starts at a height of 7 m and free fall covers about 7 m in that
// time, so the run takes in falling, landing and piling up.
constexpr int kSteps = 60;
constexpr int kBodies = 500;
constexpr int kTriggers = 200;
constexpr int kMovers = 50;
constexpr float kMoverSpeed = 3;  // metres per second
constexpr float kRing = 12;

// The scene, shared by both sides.
Vector3 BodyAt(int i) {
    // Five layers of 10 x 10, 1.5 m apart and centred on the origin in x and z. Body 237 has x =
    // 7, z = 3, y = 2 and so starts at (3.75, 4, -2.25).
    int x = i % 10, z = (i / 10) % 10, y = i / 100;
    return {(x - 4.5f) * 1.5f, 1 + y * 1.5f, (z - 4.5f) * 1.5f};
}
// The parity of i is also the parity of its grid column x, so shapes alternate from column to
// column and bodies stacked above each other are of one kind.
bool BodyIsSphere(int i) { return i % 2 == 0; }
// 20 columns 3 m apart by 10 rows 6 m apart: trigger 0 is at (-28.5, 1, -27). With sides of 2 m
// the boxes stand on the ground and do not overlap each other.
Vector3 TriggerAt(int i) { return {(i % 20 - 9.5f) * 3, 1, (i / 20 - 4.5f) * 6}; }
// Evenly spaced on a ring of 12 m, about 1.5 m from neighbour to neighbour and outside the grid of
// bodies. A capsule 2 m tall centred at 1.02 starts 0.02 m clear of the ground.
Vector3 MoverAt(int i) {
    float a = 6.2831853f * static_cast<float>(i) / kMovers;
    return {std::cos(a) * kRing, 1.02f, std::sin(a) * kRing};
}
// Each mover walks a slow circle of its own.
Vector3 MoverStep(int i, int step) {
    // The result is a displacement for one step, 3 x 0.02 = 0.06 m long. The heading turns 0.05
    // radians a step, which makes a circle of 0.06 / 0.05 = 1.2 m radius; 60 steps cover just
    // under half of it.
    float a = 6.2831853f * static_cast<float>(i) / kMovers + static_cast<float>(step) * 0.05f;
    return Vector3{-std::sin(a), 0, std::cos(a)} * (kMoverSpeed * static_cast<float>(kStep));
}

// ---- ours ----

struct Walker : engine::Component {
    int index = 0;
    int step = 0;
    engine::CharacterController* mover = nullptr;
    // FixedUpdate uses this pointer unchecked, so the controller must sit on the same object and
    // Start must have run before the first fixed step. BuildOurs adds the controller, and the
    // Tick(0) ahead of the timed steps runs Start.
    void Start() override { mover = GetComponent<engine::CharacterController>(); }
    void FixedUpdate() override { mover->Move(MoverStep(index, step++) + Vector3{0, -0.1f, 0}); }
};

// Needs a live BenchEngine, since the objects are created without naming an engine. Bodies and
// movers keep the default sizes and mass of their components; if those defaults change, the shapes
// and mass in RawScene must follow or the two sides no longer run the same scene.
void BuildOurs(int movers) {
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
    for (int i = 0; i < movers; ++i) {
        auto& go = engine::GameObject::Create("Mover");
        go.transform().SetPosition(MoverAt(i));
        go.AddComponent<engine::CharacterController>();
        go.AddComponent<Walker>().index = i;
    }
}

void BM_PhysicsStepOurs(benchmark::State& state) {
    for (auto _ : state) {
        // Every iteration replays the same 60 steps from a new scene, because a scene that has
        // already settled would be cheaper to step. Building and tearing down stay outside the
        // timing.
        state.PauseTiming();
        auto bench = std::make_unique<BenchEngine>("physics");
        BuildOurs(static_cast<int>(state.range(0)));
        bench->engine->Tick(0);  // the walkers start
        state.ResumeTiming();
        for (int s = 0; s < kSteps; ++s) bench->engine->Tick(kStep);
        state.PauseTiming();
        bench.reset();
        state.ResumeTiming();
    }
    // An inverted rate is time divided by iterations x 60, so an iteration of 120 ms reads as 2 ms
    // per step.
    state.counters["per_step"] = benchmark::Counter(kSteps, benchmark::Counter::kIsIterationInvariantRate |
                                                                benchmark::Counter::kInvert);
}
// The count is fixed because the benchmark library otherwise chooses it from timed work alone,
// which leaves the untimed building of scenes unbounded.
BENCHMARK(BM_PhysicsStepOurs)->Arg(kMovers)->Arg(0)->Unit(benchmark::kMillisecond)->Iterations(5);

// ---- the library directly, set up as our layer sets it up ----

struct RawScene {
    // The world keeps pointers to these four, so they must stay declared above it: members are
    // built in order of declaration and destroyed in reverse.
    btDefaultCollisionConfiguration configuration;
    btCollisionDispatcher dispatcher{&configuration};
    btDbvtBroadphase broadphase;
    btSequentialImpulseConstraintSolver solver;
    btDiscreteDynamicsWorld world{&dispatcher, &broadphase, &solver, &configuration};
    btGhostPairCallback ghostPairs;
    // Box shapes take half extents, so this is the 200 x 1 x 200 ground of BuildOurs. The
    // capsule's second number is only the length between its round ends: 1 + 2 x 0.5 gives 2 m in
    // all.
    btBoxShape groundShape{btVector3(100, 0.5f, 100)};
    btSphereShape sphere{0.5f};
    btBoxShape box{btVector3(0.5f, 0.5f, 0.5f)};
    btBoxShape triggerShape{btVector3(1, 1, 1)};
    btCapsuleShape capsule{0.5f, 1.0f};
    std::vector<std::unique_ptr<btCollisionObject>> statics;
    std::vector<std::unique_ptr<btRigidBody>> bodies;
    // Each controller holds a plain pointer to its ghost. Declared in this order, the controllers
    // are destroyed first.
    std::vector<std::unique_ptr<btPairCachingGhostObject>> ghosts;
    std::vector<std::unique_ptr<btKinematicCharacterController>> movers;
    std::vector<btTransform> poses;  // what a game reads back after each step

    explicit RawScene(int moverCount) {
        world.setGravity(btVector3(0, -9.81f, 0));
        // This callback fills each ghost's own list of overlapping objects, which the character
        // controllers search for obstacles. It must be in place before objects are added, since
        // pairs found earlier would not reach the ghosts.
        broadphase.getOverlappingPairCache()->setInternalGhostPairCallback(&ghostPairs);
        AddStatic(groundShape, btVector3(0, -0.5f, 0), false);
        for (int i = 0; i < kTriggers; ++i) {
            Vector3 p = TriggerAt(i);
            AddStatic(triggerShape, btVector3(p.x, p.y, p.z), true);
        }
        for (int i = 0; i < kBodies; ++i) AddBody(i);
        for (int i = 0; i < moverCount; ++i) AddMover(i);
        poses.resize(bodies.size());
    }
    // The shapes, the pair callback and the objects are declared after world and die before it, so
    // everything is taken out while all of it still exists. The controllers go first, as they act
    // on the ghosts.
    ~RawScene() {
        for (auto& m : movers) world.removeAction(m.get());
        for (auto& g : ghosts) world.removeCollisionObject(g.get());
        for (auto& b : bodies) world.removeRigidBody(b.get());
        for (auto& s : statics) world.removeCollisionObject(s.get());
    }

    void AddStatic(btCollisionShape& shape, const btVector3& at, bool trigger) {
        auto object = std::make_unique<btCollisionObject>();
        object->setCollisionShape(&shape);
        object->setWorldTransform(btTransform(btQuaternion::getIdentity(), at));
        // With no contact response a trigger still gets contact points, which Step counts, but
        // pushes nothing.
        int flags = btCollisionObject::CF_STATIC_OBJECT | (trigger ? btCollisionObject::CF_NO_CONTACT_RESPONSE : 0);
        object->setCollisionFlags(object->getCollisionFlags() | flags);
        // A pair is kept only if each side's group is in the other's mask. Triggers are group 16
        // and accept bodies (1) and movers (4), so triggers never pair with each other or with the
        // ground (2).
        world.addCollisionObject(object.get(), trigger ? 16 : 2, trigger ? (1 | 4) : 1);
        // The world keeps the raw pointer. Moving the owner into the vector, or the vector
        // growing, does not move the object itself.
        statics.push_back(std::move(object));
    }
    void AddBody(int i) {
        btCollisionShape& shape = BodyIsSphere(i) ? static_cast<btCollisionShape&>(sphere) : box;
        btVector3 inertia;
        // The mass here must equal the one given to info. For mass 1 this yields 0.1 per axis for
        // the sphere and about 0.167 for the box; an inertia left at zero would keep the body from
        // turning.
        shape.calculateLocalInertia(1, inertia);
        btRigidBody::btRigidBodyConstructionInfo info(1, nullptr, &shape, inertia);
        // The library scales velocity by (1 - damping) to the power of the step time, so this
        // value gives exp(-0.05 x time), a factor of about 0.999 per step of 0.02 s.
        info.m_angularDamping = 1 - std::exp(-0.05f);  // our default angular drag
        info.m_linearSleepingThreshold = 0.1f;
        info.m_angularSleepingThreshold = 0.1f;
        Vector3 p = BodyAt(i);
        info.m_startWorldTransform = btTransform(btQuaternion::getIdentity(), btVector3(p.x, p.y, p.z));
        auto body = std::make_unique<btRigidBody>(info);
        world.addRigidBody(body.get(), 1, -1);
        bodies.push_back(std::move(body));
    }
    void AddMover(int i) {
        auto ghost = std::make_unique<btPairCachingGhostObject>();
        Vector3 p = MoverAt(i);
        ghost->setWorldTransform(btTransform(btQuaternion::getIdentity(), btVector3(p.x, p.y, p.z)));
        ghost->setCollisionShape(&capsule);
        ghost->setCollisionFlags(btCollisionObject::CF_CHARACTER_OBJECT);
        auto mover = std::make_unique<btKinematicCharacterController>(ghost.get(), &capsule, 0.3f, btVector3(0, 1, 0));
        world.addCollisionObject(ghost.get(), 4, 1 | 4 | 16 | 2);
        // As an action the controller is run by the world inside stepSimulation, so its cost falls
        // within the timed step.
        world.addAction(mover.get());
        ghosts.push_back(std::move(ghost));
        movers.push_back(std::move(mover));
    }

    int Step(int step) {
        for (std::size_t i = 0; i < movers.size(); ++i) {
            // The walk direction is the distance covered per simulation step, not a speed, which
            // is why MoverStep has already multiplied by kStep.
            Vector3 d = MoverStep(static_cast<int>(i), step);
            movers[i]->setWalkDirection(btVector3(d.x, d.y, d.z));
        }
        // Zero substeps makes the library simulate exactly one step of the length given. Its
        // default would cut time into pieces of 1/60 s and carry the rest over.
        world.stepSimulation(static_cast<btScalar>(kStep), 0);
        for (std::size_t i = 0; i < bodies.size(); ++i) {
            // Sleeping bodies are skipped and keep the pose last copied.
            if (bodies[i]->isActive()) poses[i] = bodies[i]->getWorldTransform();
        }
        int touching = 0;  // what trigger and contact reports need at the least
        for (int m = 0; m < dispatcher.getNumManifolds(); ++m) {
            // A manifold can exist for a pair whose bounds overlap without touching, so only those
            // with contact points count.
            touching += dispatcher.getManifoldByIndexInternal(m)->getNumContacts() > 0;
        }
        return touching;
    }
};

void BM_PhysicsStepRawLibrary(benchmark::State& state) {
    for (auto _ : state) {
        state.PauseTiming();
        auto scene = std::make_unique<RawScene>(static_cast<int>(state.range(0)));
        state.ResumeTiming();
        // Using the returned count keeps the contact loop in Step from being optimized away.
        for (int s = 0; s < kSteps; ++s) benchmark::DoNotOptimize(scene->Step(s));
        state.PauseTiming();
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
