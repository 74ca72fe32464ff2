#include <gtest/gtest.h>

#include "engine/GameObject.h"
#include "engine/Input.h"
#include "engine/SceneManager.h"
#include "engine/Transform.h"
#include "game/squad/CharacterTargetMover.h"
#include "tests/support/TestWorld.h"

namespace {

// The walls before the third part of the base hold the commander back across the whole width of
// the ground until that part opens, the gap between them included.
TEST(LevelOneWalls, HoldTheCommanderBackAcrossTheWholeFront) {
    for (const float x : {0.0f, -2.5f, 2.5f, -9.0f, 9.0f, -14.0f, 14.0f}) {
        SCOPED_TRACE(x);
        outpost::testing::TestWorld world;
        world.engine().scenes().LoadScene("Level 1");
        world.StepFrames(2);
        engine::GameObject& commander = *engine::GameObject::FindWithTag("Player");
        commander.transform().SetPosition({x, 1.5f, 45});
        world.StepFrames(2);
        engine::Input::SetAxis("Vertical", 1);
        world.StepSeconds(4);
        engine::Input::SetAxis("Vertical", 0);
        EXPECT_LT(commander.transform().position().z, 49.5f) << "walked through the walls at x " << x;
    }
}

}  // namespace
