/*
 * Loads the level 1 file, builds it in a test world and steps one frame, then checks the visible
 * parts: a main camera that follows the object tagged Player, and a world-space progress bar for
 * each mission.
 */
#include <gtest/gtest.h>

#include "engine/FindObjects.h"
#include "engine/GameObject.h"
#include "engine/rendering/Camera.h"
#include "engine/rendering/MeshRenderer.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Slider.h"
#include "game/missions/MissionController.h"
#include "game/presentation/CameraFollow.h"
#include "levels/LevelBuilder.h"
#include "levels/LevelFile.h"
#include "tests/support/TestWorld.h"

namespace {

TEST(LevelVisuals, LevelOneHasAFollowingCameraAndABarPerMission) {
    outpost::testing::TestWorld world;
    // The path is joined from adjacent literals, so the macro must expand to a quoted string.
    auto level = outpost::LevelFile::Load(OUTPOST_SOURCE_DIR "/assets/levels/level1.json");
    ASSERT_TRUE(level);
    world.Build([&] { outpost::LevelBuilder(*level, world.engine().assets()).Build(); });
    world.StepFrame();

    engine::Camera* camera = engine::Camera::main();
    ASSERT_NE(camera, nullptr);
    auto* follow = camera->GetComponent<outpost::CameraFollow>();
    ASSERT_NE(follow, nullptr);
    EXPECT_EQ(follow->target.get(), engine::GameObject::FindWithTag("Player"));

    const auto missions = engine::FindObjectsOfType<outpost::MissionController>(true);
    // Tied to the level file: a mission added or removed there changes this number.
    ASSERT_EQ(missions.size(), 5u);
    for (auto* mission : missions) {
        // Adds the mission's name to failures inside the loop. A failed ASSERT leaves the whole
        // test, so later missions then go unchecked.
        SCOPED_TRACE(mission->gameObject().name());
        auto* canvas = mission->gameObject().GetComponentInChildren<engine::Canvas>(true);
        ASSERT_NE(canvas, nullptr);
        EXPECT_EQ(canvas->renderMode, engine::Canvas::RenderMode::WorldSpace);
        auto* slider = canvas->gameObject().GetComponentInChildren<engine::Slider>(true);
        ASSERT_NE(slider, nullptr);
        EXPECT_FALSE(slider->interactable) << "a progress bar, not a control";
        EXPECT_TRUE(slider->fillRect.valid());
    }
    // A lower bound of nine, so further renderers in the level do not break the test.
    EXPECT_GE(engine::FindObjectsOfType<engine::MeshRenderer>().size(), 2 + 5 + 2u) << "ground, zones, markers";
}

}  // namespace
