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
#include "game/presentation/CameraFollow.h"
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
    EXPECT_NEAR((camera->transform().position() - commander->transform().position() - follow->offset).magnitude(), 0, 1e-3);
    EXPECT_NE(engine::FindObjectOfType<engine::Light>(), nullptr);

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
        EXPECT_FLOAT_EQ(slider->normalizedValue(), 0.25f);
    }
    EXPECT_GE(bars, 5);
    EXPECT_GE(engine::FindObjectsOfType<engine::MeshRenderer>().size(), 3 + 5 + 2u) << "ground, zones, markers";
}

}  // namespace
