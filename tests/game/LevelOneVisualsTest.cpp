/*
 * Loads "Level 1" in a test world and checks what the player would see: the camera on the
 * commander, a progress bar per working mission, the zone panel, marks for finished missions, the
 * notice after a lost fight and the hero's figure. The first test walks the scene's objects
 * without a fixture; the others share LevelOneShown, whose helpers find objects by name in the
 * loaded scene. Missions are driven by calling MissionEntered and raising the channel events
 * directly, so nobody has to walk into a zone. The panel and the bars are then read back as text,
 * active state and slider value.
 */
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "engine/FindObjects.h"
#include "engine/GameObject.h"
#include "engine/rendering/Camera.h"
#include "engine/rendering/Light.h"
#include "engine/rendering/MeshRenderer.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Slider.h"
#include "engine/ui/Text.h"
#include "game/missions/MissionController.h"
#include "game/missions/MissionEntryPanel.h"
#include "game/missions/PurchaseMissionController.h"
#include "game/presentation/CameraFollow.h"
#include "game/presentation/MissionProgressSlider.h"
#include "game/state/GameEvents.h"
#include "tests/support/TestWorld.h"

namespace {

TEST(LevelOneVisuals, TheCameraFollowsTheCommanderAndEveryMissionHasItsBar) {
    outpost::testing::TestWorld world;
    world.engine().scenes().LoadScene("Level 1");
    world.StepFrames(2);

    engine::Camera* camera = engine::Camera::main();
    ASSERT_NE(camera, nullptr);
    auto* follow = camera->GetComponent<outpost::CameraFollow>();
    ASSERT_NE(follow, nullptr);
    engine::GameObject* commander = engine::GameObject::FindWithTag("Player");
    EXPECT_EQ(follow->target.get(), commander);
    // Taking the commander's position and the offset from the camera's position leaves zero when
    // the camera has settled on its target, so one length covers all three axes, with 1e-3 for
    // rounding.
    EXPECT_NEAR((camera->transform().position() - commander->transform().position() - follow->offset).magnitude(), 0, 1e-3);
    EXPECT_NE(engine::FindObjectOfType<engine::Light>(), nullptr);

    // Passing true includes inactive objects, so missions in chunks that are still locked get
    // their bars checked too.
    const auto missions = engine::FindObjectsOfType<outpost::MissionController>(true);
    ASSERT_GE(missions.size(), 5u);
    int bars = 0;
    for (auto* mission : missions) {
        auto* canvas = mission->gameObject().GetComponentInChildren<engine::Canvas>(true);
        // Piles and banks show counts and signs, the depot its price: no progress to show.
        if (!canvas || mission->GetMissionType() == outpost::MissionType::COLLECT_MONEY) continue;
        SCOPED_TRACE(mission->gameObject().name());
        ++bars;
        EXPECT_EQ(canvas->renderMode, engine::Canvas::RenderMode::WorldSpace);
        auto* slider = canvas->gameObject().GetComponentInChildren<engine::Slider>(true);
        ASSERT_NE(slider, nullptr);
        EXPECT_FALSE(slider->interactable) << "a progress bar, not a control";
        EXPECT_TRUE(slider->fillRect.valid());
        auto* label = canvas->gameObject().GetComponentInChildren<engine::Text>(true);
        ASSERT_NE(label, nullptr);
        if (!mission->gameObject().activeInHierarchy()) continue;  // a locked chunk's bar wakes with it
        EXPECT_EQ(label->text, mission->gameObject().name());
        // The bar listens to its own mission only.
        world.engine().assets().Get<outpost::IntIntIntEvent>("MissionCompletionRateEvent").Raise(mission->MissionID(), 1, 4);
        // The event carries the mission's id, then 1 done out of 4, so the bar must stand at 1 / 4
        // = 0.25. No work is done here: the value can only have come through the channel.
        EXPECT_FLOAT_EQ(slider->normalizedValue(), 0.25f);
    }
    // Counted because the loop skips missions; without this check a level in which every mission
    // was skipped would pass.
    EXPECT_GE(bars, 5);
    EXPECT_GE(engine::FindObjectsOfType<engine::MeshRenderer>().size(), 3 + 5 + 2u) << "ground, zones, markers";
}

// Loading is left to the tests instead of SetUp, so a test can restart the world and load the
// level a second time. The helpers look their object up on each call and keep no pointer, which is
// why they still work after such a reload.
struct LevelOneShown : ::testing::Test {
    outpost::testing::TestWorld world;

    void Load() {
        world.engine().scenes().LoadScene("Level 1");
        world.StepFrames(2);
    }
    // The name must belong to an object in the loaded level that carries the component, because
    // the result is dereferenced at once. Call Load first.
    static outpost::MissionController& Mission(const char* name) {
        return *engine::GameObject::Find(name)->GetComponent<outpost::MissionController>();
    }
    static outpost::MissionEntryPanel& Panel() { return *engine::FindObjectOfType<outpost::MissionEntryPanel>(true); }
    static engine::Slider& Bar(const char* name) {
        return *engine::GameObject::Find(name)->GetComponentInChildren<engine::Slider>(true);
    }
    // Goes from the bar to its MissionProgressSlider and reads the label that component refers to,
    // not just any text found under the mission.
    static std::string Label(const char* mission) {
        return engine::GameObject::Find(mission)->GetComponentInChildren<engine::Slider>(true)->GetComponent<outpost::MissionProgressSlider>()->label->text;
    }
};

// Walking into a zone says what it is and what it gives; leaving hides it again.
TEST_F(LevelOneShown, EnteringAZoneShowsItsMissionAndWhatWorkingItGives) {
    Load();
    ASSERT_FALSE(Panel().panel->activeSelf()) << "nothing shown before any zone is entered";
    // Calling this directly stands in for walking in; the commander does not move.
    Mission("Target range").MissionEntered();
    EXPECT_TRUE(Panel().panel->activeInHierarchy());
    EXPECT_EQ(Panel().ShownMission(), 1);
    EXPECT_EQ(Panel().title->text, "Target range");
    EXPECT_EQ(Panel().details->text, "Let go of the stick to work it. Working it gives 5 worker units.");

    Mission("Vegetable patch").MissionExited();  // another zone's exit leaves it up
    EXPECT_TRUE(Panel().panel->activeSelf());
    Mission("Target range").MissionExited();
    EXPECT_FALSE(Panel().panel->activeSelf());

    auto& depot = *engine::GameObject::Find("Supply depot")->GetComponent<outpost::PurchaseMissionController>();
    EXPECT_THAT(outpost::MissionEntryPanel::Describe(depot), ::testing::StartsWith("Price: 50 money. Let go of the stick to pay."));
    // With 20 of 50 already paid the text still names the full price and adds the paid part in
    // brackets; it does not show the 30 left.
    depot.CurrencyContainer = 20;
    EXPECT_THAT(outpost::MissionEntryPanel::Describe(depot), ::testing::StartsWith("Price: 50 money (20 paid)."));
}

TEST_F(LevelOneShown, AMissionDoneInAnEarlierLaunchShowsAFullBarAndItsMark) {
    Load();
    auto& range = Mission("Target range");
    range.MissionEntered();
    // The start is raised with the range's own id, since a mission ignores starts meant for
    // another. Three seconds are enough work to finish and close the range, which the next
    // assertion confirms before the bar is read.
    world.engine().assets().Get<outpost::IntEvent>("MissionIDStartedEvent").Raise(range.MissionID());
    world.StepSeconds(3);
    ASSERT_FALSE(range.MissionEnabled());
    EXPECT_FLOAT_EQ(Bar("Target range").normalizedValue(), 1);
    EXPECT_EQ(Label("Target range"), "Target range \u2713");
    EXPECT_FALSE(Panel().panel->activeSelf()) << "the panel goes with the mission";

    // The objects of the first launch are gone after this, so `range` must not be used below; the
    // mission is looked up again by name.
    world.Restart();
    Load();
    EXPECT_FALSE(Mission("Target range").MissionEnabled());
    EXPECT_FLOAT_EQ(Bar("Target range").normalizedValue(), 1) << "done, not empty";
    EXPECT_EQ(Label("Target range"), "Target range \u2713") << "marked as done";
    // The patch was never worked, so it shows that the full bar and the mark follow the saved
    // record of one mission and are not given to all of them.
    EXPECT_EQ(Label("Vegetable patch"), "Vegetable patch");
    EXPECT_FLOAT_EQ(Bar("Vegetable patch").normalizedValue(), 0) << "an open mission's bar is untouched";
}

// The hero alone loses the outpost's fight: the window says so, and the notice goes after a while.
TEST_F(LevelOneShown, ALostFightIsSaidOnScreen) {
    Load();
    auto& outpost = Mission("Enemy outpost");
    outpost.MissionEntered();
    world.engine().assets().Get<outpost::IntEvent>("MissionIDStartedEvent").Raise(outpost.MissionID());
    bool said = false;
    // Steps one frame at a time for up to 8 s at 60 frames a second and stops at the first frame
    // that shows the notice. A single long step could run past the notice, which disappears by
    // itself.
    for (int frame = 0; frame < 8 * 60 && !said; ++frame) {
        world.StepFrame();
        // The active panel alone proves nothing, since entering the zone has already opened it
        // with the mission's text; the title tells the two apart.
        said = Panel().panel->activeSelf() && Panel().title->text == outpost::MissionEntryPanel::kFightLostTitle;
    }
    ASSERT_TRUE(said) << "the fall went unsaid";
    EXPECT_EQ(Panel().details->text, "The commander is back at the respawn point with a new hero.");
    // The wait is taken from the panel's own setting, plus 0.1 s so the check does not fall on the
    // very frame of the change.
    world.StepSeconds(Panel().noticeSeconds + 0.1);
    EXPECT_FALSE(Panel().panel->activeSelf());
}

// The hero rides with the commander; its figure and bar stand beside the commander's capsule, not
// inside or over it.
TEST_F(LevelOneShown, TheHeroIsDrawnBesideTheCommander) {
    Load();
    const engine::GameObject& commander = *engine::GameObject::FindWithTag("Player");
    const engine::GameObject* figure = nullptr;
    for (auto* renderer : engine::GameObject::Find("Hero")->GetComponentsInChildren<engine::MeshRenderer>())
        if (renderer->gameObject().name() == "Figure") figure = &renderer->gameObject();
    ASSERT_NE(figure, nullptr) << "the hero has a figure to see";
    // Measures along the ground only, with the height dropped. A bar floating straight above the
    // commander would measure 0 and fail, while a three-dimensional distance would let it through.
    const auto apart = [&](const engine::GameObject& o) {
        const engine::Vector3 d = o.transform().position() - commander.transform().position();
        return engine::Vector3(d.x, 0, d.z).magnitude();
    };
    // The two radii add up to 0.95, so a limit of 0.9 asks for figures standing side by side with
    // 0.05 of slack.
    EXPECT_GT(apart(*figure), 0.9f) << "a capsule of radius 0.5 beside one of radius 0.45";
    EXPECT_GT(apart(engine::GameObject::Find("Hero")->transform().Find("HealthBar")->gameObject()), 0.9f);
}

}  // namespace
