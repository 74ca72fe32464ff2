/*
 * Checks that a billboard holds its starting tilt relative to the main camera, by turning first
 * the camera and then both the camera and the label's parent, and comparing world rotations after
 * a frame.
 */
#include <gtest/gtest.h>

#include "engine/GameObject.h"
#include "engine/Transform.h"
#include "engine/rendering/Camera.h"
#include "game/presentation/BillBoardController.h"
#include "tests/support/TestWorld.h"

namespace {

using engine::GameObject;
using engine::Quaternion;
using engine::Vector3;

// Compares what the turns do to two axes, not their components, because a quaternion and its
// negative are the same rotation. Forward and up together fix a rotation completely.
bool SameTurn(Quaternion a, Quaternion b) {
    return (a * Vector3::forward() - b * Vector3::forward()).magnitude() < 1e-5f &&
           (a * Vector3::up() - b * Vector3::up()).magnitude() < 1e-5f;
}

TEST(BillBoardController, KeepsItsFirstTiltRelativeToTheCameraWhateverItsParentDoes) {
    outpost::testing::TestWorld world;
    GameObject* camera = nullptr;
    GameObject* troop = nullptr;
    GameObject* label = nullptr;
    world.Build([&] {
        troop = &GameObject::Create("Troop");
        label = &GameObject::Create("Label", troop);
        label->transform().SetLocalRotation(Quaternion::Euler(0, 0, 10));
        label->AddComponent<outpost::BillBoardController>();
        // The camera comes after the label: the label finds it when it runs.
        camera = &GameObject::Create("Main Camera");
        camera->SetTag("MainCamera");
        camera->AddComponent<engine::Camera>();
        camera->transform().SetRotation(Quaternion::Euler(47, 0, 0));
    });
    const Quaternion tilt = Quaternion::Euler(0, 0, 10);
    world.StepFrame();
    EXPECT_TRUE(SameTurn(label->transform().rotation(), Quaternion::Euler(47, 0, 0) * tilt));
    // The parent's turn of 120 degrees would show in the label's world rotation unless the label
    // makes up for it; the expected value holds only the camera's new turn and the tilt.
    troop->transform().SetRotation(Quaternion::Euler(0, 120, 0));
    camera->transform().SetRotation(Quaternion::Euler(30, 15, 0));
    world.StepFrame();
    EXPECT_TRUE(SameTurn(label->transform().rotation(), Quaternion::Euler(30, 15, 0) * tilt));
}

}  // namespace
