/*
 * Checks the text a badge writes for its ad placement, which depends on whether a video for that
 * placement is ready. The text is already right when the badge has been built, and later changes
 * show after a frame.
 */
#include <gtest/gtest.h>

#include "game/buildings/RewardedAdBadge.h"
#include "tests/game/buildings/PanelFixture.h"

namespace {

using outpost::RewardedAdPlacement;

struct Badge : outpost::testing::PanelFixture {
    engine::Text* label = nullptr;
    void MakeBadge(RewardedAdPlacement placement) {
        world.Build([&] {
            auto& object = engine::GameObject::Create("Badge");
            label = &object.AddComponent<engine::Text>();
            auto& badge = object.AddComponent<outpost::RewardedAdBadge>();
            badge.placement = placement;
            badge.label = label;
        });
    }
};

TEST_F(Badge, SaysNotReadyWhileTheSdkHasNoVideo) {
    MakeBadge(RewardedAdPlacement::FreeTroop);
    EXPECT_EQ(label->text, "Ad not ready");
}

TEST_F(Badge, FollowsTheReadinessOfItsOwnPlacement) {
    // The video is made ready before the badge is built, because the first text is read without a
    // frame in between.
    auto& videos = AdsReadyFor({"FreeTroop"});
    MakeBadge(RewardedAdPlacement::FreeTroop);
    EXPECT_EQ(label->text, "Watch ad");
    videos.readyFor.clear();
    world.StepFrame();
    EXPECT_EQ(label->text, "Ad not ready");
    videos.readyFor.insert("BuildingFree");  // another placement's video is not this badge's
    world.StepFrame();
    EXPECT_EQ(label->text, "Ad not ready");
}

}  // namespace
