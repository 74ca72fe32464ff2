/*
 * Raises progress events on the shared completion channel and checks that a bar tied to mission 7
 * shows the events with that id and ignores the others.
 */
#include <gtest/gtest.h>

#include "engine/GameObject.h"
#include "engine/ui/Slider.h"
#include "game/missions/MissionController.h"
#include "game/presentation/MissionProgressSlider.h"
#include "tests/support/MissionFixture.h"

namespace {

TEST(MissionProgressSlider, ShowsItsOwnMissionsProgressOnly) {
    outpost::testing::TestWorld world;
    outpost::testing::MissionFixture<outpost::MissionController> fixture(world, 7);
    auto& channel = fixture.game.Channel<outpost::IntIntIntEvent>("MissionCompletionRateEvent");
    engine::Slider* slider = nullptr;
    engine::Text* label = nullptr;
    world.Build([&] {
        auto& object = engine::GameObject::Create("Bar");
        slider = &object.AddComponent<engine::Slider>();
        label = &engine::GameObject::Create("Label", &object).AddComponent<engine::Text>();
        auto& progress = object.AddComponent<outpost::MissionProgressSlider>();
        // Everything is wired before the first frame, and the label must carry its text before any
        // progress has been reported.
        progress.mission = fixture.mission;
        progress.slider = slider;
        progress.label = label;
        progress.MissionCompletionRateEvent = &channel;
    });
    world.StepFrame();
    EXPECT_EQ(label->text, "Mission");
    // The event carries the mission id, the progress and the final value: 30 of 120 fills a
    // quarter of the bar.
    channel.Raise(7, 30, 120);
    EXPECT_FLOAT_EQ(slider->maxValue, 120);
    EXPECT_FLOAT_EQ(slider->value, 30);
    EXPECT_FLOAT_EQ(slider->normalizedValue(), 0.25f);
    // If it were accepted, both the value and the maximum would become 100, so both are checked
    // for being unchanged.
    channel.Raise(8, 100, 100);  // another mission's progress
    EXPECT_FLOAT_EQ(slider->value, 30);
    EXPECT_FLOAT_EQ(slider->maxValue, 120);
}

}  // namespace
