/*
 * Covers the tutorial, whose progress is a number saved under "tutorialstage", and a relay that
 * runs scene calls for one id of an int event. On starting, the tutorial script reads the saved
 * stage and shows the guidance that belongs to it. A trigger saves its own stage number when the
 * player walks in, which leaves the running level as it is and takes effect at the next level
 * start.
 */
#include <gtest/gtest.h>

#include <optional>

#include "engine/GameObject.h"
#include "engine/Preferences.h"
#include "game/buildings/IntListenerEvent.h"
#include "game/buildings/TutorialScript.h"
#include "game/buildings/TutorialTriggers.h"
#include "tests/support/TestWorld.h"

namespace {

using outpost::testing::TestWorld;

/// The tutorial with its three guidance objects (hidden, as the scene places them) and a
/// trigger recording stage 3.
struct Tutorial {
    TestWorld& world;
    engine::GameObject* object = nullptr;
    engine::GameObject* move = nullptr;
    engine::GameObject* mission = nullptr;
    engine::GameObject* tent = nullptr;
    outpost::TutorialTriggers* trigger = nullptr;

    explicit Tutorial(TestWorld& w) : world(w) {
        world.Build([&] {
            object = &engine::GameObject::Create("Tutorial");
            move = &Guidance("Move");
            mission = &Guidance("Mission1");
            tent = &Guidance("HealTent");
            auto& script = object->AddComponent<outpost::TutorialScript>();
            script.TutorialMoveItems = move;
            script.TutorialMission1Items = mission;
            script.TutorialHealTentItems = tent;
            trigger = &engine::GameObject::Create("Tent trigger").AddComponent<outpost::TutorialTriggers>();
            trigger->Tutorial = &script;
            trigger->TutorialNumber = 3;
        });
        // The script's fields are filled inside Build, and this frame then lets it start and
        // choose the guidance before a test looks.
        world.StepFrame();
    }
    engine::GameObject& Guidance(const char* name) {
        auto& guidance = engine::GameObject::Create(name);
        // Starts hidden, so guidance found active later was switched on by the script.
        guidance.SetActive(false);
        return guidance;
    }
};

TEST(TutorialScript, ShowsTheGuidanceOfTheSavedStage) {
    struct Row {
        // Empty means that nothing was saved, which is a different case from a saved 0 although
        // both must show the move guidance.
        std::optional<int> saved;
        bool move, mission, tent, tutorial;
    };
    const Row rows[] = {
        {std::nullopt, true, false, false, true},
        {0, true, false, false, true},
        {1, false, true, false, true},
        {2, false, false, true, true},
        {3, false, false, false, false},
    };
    for (const Row& row : rows) {
        TestWorld world;
        // The stage has to be saved before the tutorial is built, because the script picks its
        // guidance on starting.
        if (row.saved) engine::Preferences::SetInt("tutorialstage", *row.saved);
        Tutorial t(world);
        // -1 merely labels the unsaved row in failure messages; the script itself reports stage 0
        // for it, as checked below.
        const int stage = row.saved.value_or(-1);
        EXPECT_EQ(t.move->activeSelf(), row.move) << stage;
        EXPECT_EQ(t.mission->activeSelf(), row.mission) << stage;
        EXPECT_EQ(t.tent->activeSelf(), row.tent) << stage;
        EXPECT_EQ(t.object->activeSelf(), row.tutorial) << stage;
        EXPECT_EQ(t.object->GetComponent<outpost::TutorialScript>()->TutorialStage, row.saved.value_or(0));
    }
}

TEST(TutorialTriggers, ThePlayerWalkingInEndsTheTutorialFromTheNextLevelStart) {
    TestWorld world;
    {
        Tutorial t(world);
        EXPECT_TRUE(t.move->activeSelf());
        auto& walker = engine::GameObject::Create("Walker");
        walker.SetTag("Civilian");
        t.trigger->OnTriggerEnter(walker);
        // The key being absent shows two things: a walker with another tag saves nothing, and the
        // script's own start did not write a default stage.
        EXPECT_FALSE(engine::Preferences::HasKey("tutorialstage"));

        auto& commander = engine::GameObject::Create("Commander");
        commander.SetTag("Player");
        t.trigger->OnTriggerEnter(commander);
        EXPECT_EQ(engine::Preferences::GetInt("tutorialstage"), 3);
        EXPECT_TRUE(t.object->activeSelf());  // this level keeps its guidance
    }
    // The saved stage outlives the restart while the scene does not, so a second tutorial is built
    // and finds stage 3.
    world.Restart();
    Tutorial next(world);
    EXPECT_FALSE(next.object->activeSelf());
    EXPECT_FALSE(next.move->activeSelf());
}

TEST(IntListenerEvent, RunsItsCallsOnlyForItsOwnId) {
    TestWorld world;
    outpost::IntEvent channel{"PurchaseChunkIDEvent"};
    int calls = 0;
    world.Build([&] {
        auto& relay = engine::GameObject::Create("Relay").AddComponent<outpost::IntListenerEvent>();
        relay.respondToID = 2;
        relay.PurchaseChunkIDEvent = &channel;
        relay.eventToInvoke.Add([&] { calls += 1; });
    });
    world.StepFrame();
    channel.Raise(1);
    // Neither 1 nor 0 equals the relay's id 2, so the count must stay at 0 until 2 is raised.
    channel.Raise(0);
    EXPECT_EQ(calls, 0);
    channel.Raise(2);
    EXPECT_EQ(calls, 1);
}

}  // namespace
