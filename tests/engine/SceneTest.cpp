/*
 * Checks the basic contract of scene loading: a requested load is carried out at the end of the
 * frame, replaces the active scene, spares objects marked with DontDestroyOnLoad and raises
 * sceneLoaded. The fixture registers the scenes "A" and "B" and collects the loaded names; a test
 * asks for a scene and then steps the world to see the effect.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/Component.h"
#include "engine/Engine.h"
#include "engine/GameObject.h"
#include "engine/Handle.h"
#include "engine/SceneManager.h"
#include "tests/support/TestWorld.h"

namespace {

using outpost::testing::TestWorld;

struct Marker : engine::Component {
    int awakeCount = 0;
    void Awake() override { ++awakeCount; }
};

struct SceneTest : ::testing::Test {
    TestWorld world;
    engine::SceneManager& scenes = world.engine().scenes();
    std::vector<std::string> loaded;
    // The last member, so it is destroyed before `loaded`, which its callback writes to, and
    // before the world.
    engine::Subscription onLoaded = scenes.sceneLoaded().Subscribe(
        [this](engine::Scene& scene, engine::LoadSceneMode) { loaded.push_back(scene.name()); });

    SceneTest() {
        scenes.RegisterScene("A", [](engine::Scene&) { engine::GameObject::Create("inA").AddComponent<Marker>(); });
        scenes.RegisterScene("B", [](engine::Scene&) { engine::GameObject::Create("inB"); });
    }
};

TEST_F(SceneTest, LoadHappensAtTheEndOfTheFrameAndReplacesTheActiveScene) {
    scenes.LoadScene("A");
    EXPECT_EQ(engine::GameObject::Find("inA"), nullptr);
    world.StepFrame();
    EXPECT_EQ(scenes.GetActiveScene().name(), "A");
    auto* a = engine::GameObject::Find("inA");
    ASSERT_NE(a, nullptr);
    EXPECT_EQ(a->GetComponent<Marker>()->awakeCount, 1);
    // The handle can tell that its object is gone, whereas `a` dangles after the next load and
    // must not be read again.
    engine::Handle<engine::GameObject> handle(a);
    scenes.LoadScene("B");
    world.StepFrame();
    EXPECT_FALSE(handle.valid());
    EXPECT_NE(engine::GameObject::Find("inB"), nullptr);
    EXPECT_EQ(loaded, (std::vector<std::string>{"A", "B"}));
}

TEST_F(SceneTest, DontDestroyOnLoadObjectsSurviveLoads) {
    auto& keeper = engine::GameObject::Create("keeper");
    engine::GameObject::Create("child", &keeper);
    engine::DontDestroyOnLoad(keeper);
    scenes.LoadScene("A");
    world.StepFrame();
    scenes.LoadScene("B");
    world.StepFrame();
    // Comparing addresses shows that the same object survived. Its child stays as well, though
    // only the keeper was marked.
    EXPECT_EQ(engine::GameObject::Find("keeper"), &keeper);
    EXPECT_NE(engine::GameObject::Find("child"), nullptr);
    EXPECT_EQ(&keeper.scene(), &scenes.persistentScene());
}

TEST_F(SceneTest, UnknownSceneIsRefusedWithAnError) {
    // The refusal comes as a logged error, with no exception and no sceneLoaded event.
    scenes.LoadScene("Nowhere");
    world.StepFrame();
    EXPECT_TRUE(world.Logged("Scene 'Nowhere' couldn't be loaded because it has not been registered"));
    EXPECT_TRUE(loaded.empty());
}

TEST_F(SceneTest, FindByTagSearchesEveryLoadedScene) {
    auto& keeper = engine::GameObject::Create("keeper");
    keeper.SetTag("Player");
    engine::DontDestroyOnLoad(keeper);
    scenes.LoadScene("A");
    world.StepFrame();
    // "inA" exists only once the load has run. The two matches then sit in different scenes, the
    // persistent one and the active one.
    engine::GameObject::Find("inA")->SetTag("Player");
    EXPECT_EQ(engine::GameObject::FindGameObjectsWithTag("Player").size(), 2u);
}

}  // namespace
