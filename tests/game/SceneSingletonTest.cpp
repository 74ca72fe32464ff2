/*
 * Checks that Instance() adopts a component already in the scene, otherwise creates one, and
 * returns the same one until it is destroyed. Two probe classes stand in for real singletons: one
 * is empty, the other calls Instance() from its own Awake. Destroying an object or loading a scene
 * is followed by a stepped frame, after which a handle shows that the old component is gone.
 */
#include "game/state/SceneSingleton.h"

#include <gtest/gtest.h>

#include "engine/Engine.h"
#include "engine/GameObject.h"
#include "engine/Handle.h"
#include "tests/support/TestWorld.h"

namespace outpost::probe {

class Radio : public SceneSingleton<Radio> {};

// Asks for its own instance while it is being created.
class Beacon : public SceneSingleton<Beacon> {
public:
    Beacon* seenInAwake = nullptr;
    // Runs inside the outer Instance() call that creates the component, so the nested call must
    // return this object and not create another.
    void Awake() override { seenInAwake = Instance(); }
};

}  // namespace outpost::probe

namespace {

using outpost::probe::Beacon;
using outpost::probe::Radio;
using outpost::testing::TestWorld;

TEST(SceneSingleton, FindsTheSceneInstanceOrCreatesANamedOneAndKeepsIt) {
    TestWorld world;
    auto& placed = engine::GameObject::Create("Radio mast").AddComponent<Radio>();
    EXPECT_EQ(Radio::Instance(), &placed);

    // A handle can still be queried after the component dies, which the reference cannot.
    engine::Handle<Radio> old(placed);
    engine::Destroy(placed.gameObject());
    world.StepFrame();
    ASSERT_FALSE(old.valid());
    Radio* created = Radio::Instance();
    ASSERT_NE(created, nullptr);
    EXPECT_EQ(created->gameObject().name(), "outpost.probe.Radio (Singleton)");
    EXPECT_EQ(Radio::Instance(), created);
}

TEST(SceneSingleton, AnInstanceAskingForItselfWhileCreatedGetsItself) {
    TestWorld world;
    Beacon* beacon = Beacon::Instance();
    ASSERT_NE(beacon, nullptr);
    EXPECT_EQ(beacon->seenInAwake, beacon);
}

TEST(SceneSingleton, ASceneLoadStartsOverWithTheNewScene) {
    TestWorld world;
    world.engine().scenes().RegisterScene("Other", [](engine::Scene&) {});
    engine::Handle<Radio> first(Radio::Instance());
    world.engine().scenes().LoadScene("Other");
    world.StepFrame();
    ASSERT_FALSE(first.valid());
    Radio* second = Radio::Instance();
    ASSERT_NE(second, nullptr);
    EXPECT_EQ(engine::FindObjectsOfType<Radio>().size(), 1u);
}

}  // namespace
