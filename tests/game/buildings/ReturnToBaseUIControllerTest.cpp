/*
 * Checks how a wait is written as minutes and seconds, and how an open panel follows its point.
 * The running count-down shows and fills the label, while the evacuation event's bool shows or
 * hides the overlay. The fixture wires the label, overlay and event first and opens the panel
 * afterwards.
 */
#include <gtest/gtest.h>

#include "tests/game/buildings/PanelFixture.h"

namespace {

using outpost::ReturnToBaseUIController;

TEST(RespawnTimeFormat, MinutesAndSecondsOfTwoDigitsEach) {
    struct Case {
        int seconds;
        const char* text;
    };
    // 59 and 60 lie on either side of the carry into minutes; 95 splits into 1 × 60 + 35.
    for (Case c : {Case{5, "00:05"}, Case{59, "00:59"}, Case{60, "01:00"}, Case{95, "01:35"}, Case{600, "10:00"}})
        EXPECT_EQ(ReturnToBaseUIController::FormatTime(c.seconds), c.text) << c.seconds;
}

/// The point's panel with its count-down label, open on the point (level 0: 30 s wait), and
/// the scene's evacuation overlay.
struct PointPanel : outpost::testing::PanelFixture {
    engine::GameObject* container = nullptr;
    engine::Text* label = nullptr;
    engine::GameObject* overlay = nullptr;
    PointPanel() {
        world.Build([&] {
            container = &engine::GameObject::Create("Time", &pointPanel->gameObject());
            label = &engine::GameObject::Create("Label", container).AddComponent<engine::Text>();
            overlay = &engine::GameObject::Create("Evacuation overlay");
            overlay->SetActive(false);
            pointPanel->respawnTimeLabelContainer = container;
            pointPanel->respawnTimeLabel = label;
            pointPanel->ReturnToBaseUI = overlay;
            point->RTBEvent = &rtb;
        });
        pointPanel->ActivateUI(&point->gameObject(), true);
    }
};

TEST_F(PointPanel, ShowsTheCountDownWhileItRunsAndHidesItAtZero) {
    world.StepFrame();
    EXPECT_FALSE(container->activeSelf());
    rtb.Raise(false);
    // 30 - 25 leaves 5 seconds, hence "00:05"; the extra 0.01 puts the clock clearly past the 25th
    // second.
    world.StepSeconds(25.01);
    EXPECT_TRUE(container->activeSelf());
    EXPECT_EQ(label->text, "00:05");
    world.StepSeconds(5);
    EXPECT_EQ(point->CurrentRespawnTime, 0);
    EXPECT_FALSE(container->activeSelf());
}

TEST_F(PointPanel, TheEvacuationEventShowsOrHidesTheOverlay) {
    rtb.Raise(true);
    EXPECT_TRUE(overlay->activeSelf());
    rtb.Raise(false);
    EXPECT_FALSE(overlay->activeSelf());
}

}  // namespace
