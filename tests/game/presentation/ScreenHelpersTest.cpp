/*
 * Tests small presentation components one at a time, each in its own world: bars filled by events,
 * transforms put back, view obstacles made see-through, an element placed by screen width, and
 * localised labels and images. The usual path is to build the objects, drive them with an event, a
 * stepped frame or a direct call, and then read the resulting field. Two pieces of state outlive a
 * single world, the screen size and the localisation source, so the tests that change them also
 * put them back.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "engine/Assets.h"
#include "engine/GameObject.h"
#include "engine/Transform.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/Physics.h"
#include "engine/rendering/Camera.h"
#include "engine/rendering/Material.h"
#include "engine/rendering/MeshRenderer.h"
#include "engine/rendering/Screen.h"
#include "engine/ui/Image.h"
#include "engine/ui/Slider.h"
#include "engine/ui/Text.h"
#include "game/presentation/DisableViewObstaclesController.h"
#include "game/presentation/DistanceControllerUI.h"
#include "game/presentation/MaintainPositionRelativeToScreenSize.h"
#include "game/presentation/ResetTransform.h"
#include "game/presentation/SliderController.h"
#include "game/presentation/XLocalization.h"
#include "game/presentation/XLocalize.h"
#include "game/presentation/XTweenScaleTransform.h"
#include "tests/support/GameScene.h"
#include "tests/support/TestWorld.h"
#include "tests/support/WireChannels.h"

namespace {

using engine::GameObject;
using engine::Vector3;
using outpost::testing::TestWorld;

// A normal bar shows what is left, 1 - value / maximum, and a reversed one what is done, value /
// maximum. With 30 of 120 that gives 0.75 and 0.25.
TEST(SliderController, FillsByItsOwnIdOnlyEmptyingUnlessReversed) {
    TestWorld world;
    outpost::testing::GameScene game(world);
    outpost::SliderController* bar = nullptr;
    world.Build([&] {
        auto& object = GameObject::Create("Bar");
        bar = &object.AddComponent<outpost::SliderController>();
        bar->slider = &object.AddComponent<engine::Image>();
        bar->sliderID = 4;
        outpost::testing::WireChannels(*bar);
    });
    auto& rate = game.Channel<outpost::IntIntIntEvent>("MissionCompletionRateEvent");
    struct Case {
        bool reversed;
        int value, maximum;
        float fill;
    };
    for (const Case c : {Case{false, 0, 120, 1}, Case{false, 120, 120, 0}, Case{false, 30, 120, 0.75f},
                         Case{true, 0, 120, 0}, Case{true, 120, 120, 1}, Case{true, 30, 120, 0.25f}}) {
        bar->reversed = c.reversed;
        rate.Raise(4, c.value, c.maximum);
        EXPECT_FLOAT_EQ(bar->slider->fillAmount, c.fill) << c.reversed << " " << c.value;
    }
    // An event for id 5 must not touch the bar with id 4. The fill stays at 0.25 from the last
    // case, where a reversed bar that listened would have dropped to 0.
    rate.Raise(5, 0, 120);
    EXPECT_FLOAT_EQ(bar->slider->fillAmount, 0.25f);
}

TEST(DistanceControllerUI, FillsAsTheDistanceShrinks) {
    TestWorld world;
    outpost::testing::GameScene game(world);
    outpost::DistanceControllerUI* ui = nullptr;
    world.Build([&] {
        auto& object = GameObject::Create("Distance");
        ui = &object.AddComponent<outpost::DistanceControllerUI>();
        ui->sliderImage = &object.AddComponent<engine::Slider>();
        outpost::testing::WireChannels(*ui);
    });
    // The starting distance has to arrive before the current one, as it is what the fill is
    // measured against: 10 left of 40 gives 1 - 10 / 40 = 0.75.
    game.Channel<outpost::FloatEvent>("StartingDistanceEvent").Raise(40);
    auto& current = game.Channel<outpost::FloatEvent>("CurrentDistanceEvent");
    for (const auto& [distance, shown] : {std::pair{40.0f, 0.0f}, std::pair{10.0f, 0.75f}, std::pair{0.0f, 1.0f}}) {
        current.Raise(distance);
        EXPECT_FLOAT_EQ(ui->sliderImage->value, shown) << distance;
    }
}

TEST(ResetTransform, PutsBackEveryChildAndItselfAndRestartsItsTweens) {
    TestWorld world;
    GameObject* prop = nullptr;
    outpost::ResetTransform* reset = nullptr;
    outpost::XTweenScaleTransform* hiddenTween = nullptr;
    world.Build([&] {
        prop = &GameObject::Create("Crates");
        prop->transform().SetPosition({5, 0, 5});
        for (int i = 0; i < 3; ++i) {
            auto& crate = GameObject::Create("Crate " + std::to_string(i), prop);
            crate.transform().SetLocalPosition({static_cast<float>(i), 0, 0});
        }
        // The tween sits on an inactive object below the third crate, to show that the reset
        // reaches tweens that are hidden and nested deeper than the crates.
        auto& hidden = GameObject::Create("Glow", &prop->transform().GetChild(2).gameObject());
        hiddenTween = &hidden.AddComponent<outpost::XTweenScaleTransform>();
        hidden.SetActive(false);
        reset = &prop->AddComponent<outpost::ResetTransform>();
        reset->includeChildren = true;
        reset->shouldResetTweeners = true;
    });
    // The four records are the prop and its three crates; the glow below the third crate has none.
    // They are already there once building ends, so what follows can disturb the transforms
    // freely.
    ASSERT_EQ(reset->initialTransformValues.size(), 4u);
    for (int i = 0; i < 3; ++i) {
        auto& crate = prop->transform().GetChild(i);
        // Position, rotation and scale are all changed, so that a reset which forgets one of them
        // fails.
        crate.SetLocalPosition({9, 9, 9});
        crate.SetLocalRotation(engine::Quaternion::Euler(0, 30, 0));
        crate.SetLocalScale({0.1f, 0.1f, 0.1f});
    }
    prop->transform().SetPosition({0, 3, 0});
    // Leaves the tween switched off and with a changed direction, so both a restart and a cleared
    // direction can be seen afterwards.
    hiddenTween->SetEnabled(false);
    hiddenTween->reverse = -1;
    reset->ResetTransformValues();
    for (int i = 0; i < 3; ++i) {
        auto& crate = prop->transform().GetChild(i);
        EXPECT_EQ(crate.localPosition(), (Vector3{static_cast<float>(i), 0, 0})) << i;
        EXPECT_EQ(crate.localScale(), Vector3::one()) << i;
        EXPECT_EQ(crate.localRotation(), engine::Quaternion::identity()) << i;
    }
    EXPECT_EQ(prop->transform().position(), (Vector3{5, 0, 5}));
    EXPECT_TRUE(hiddenTween->enabled());
    EXPECT_EQ(hiddenTween->reverse, 0);
}

// With includeChildren left at its default there is a single record. The object's scale returns to
// 1 while its child stays at x = 7, where the test moved it.
TEST(ResetTransform, WithoutChildrenOnlyTheObjectIsRecorded) {
    TestWorld world;
    GameObject* prop = nullptr;
    outpost::ResetTransform* reset = nullptr;
    world.Build([&] {
        prop = &GameObject::Create("Prop");
        GameObject::Create("Part", prop).transform().SetLocalPosition({1, 0, 0});
        reset = &prop->AddComponent<outpost::ResetTransform>();
    });
    ASSERT_EQ(reset->initialTransformValues.size(), 1u);
    prop->transform().GetChild(0).SetLocalPosition({7, 0, 0});
    prop->transform().SetLocalScale({2, 2, 2});
    reset->ResetTransformValues();
    EXPECT_EQ(prop->transform().localScale(), Vector3::one());
    EXPECT_EQ(prop->transform().GetChild(0).localPosition(), (Vector3{7, 0, 0}));
}

// Lines up a camera at the origin, walls at z = 3 and z = 7 and the commander at z = 10, so that
// both walls stand in the view. The walls have different materials, which shows later whose
// material was remembered.
struct ViewLine {
    ViewLine() {
        world.Build([&] {
            commander = &GameObject::Create("Commander");
            commander->transform().SetPosition({0, 0, 10});
            commander->AddComponent<engine::BoxCollider>();  // its own collider is no obstacle
            auto& cameraObject = GameObject::Create("Camera");
            view = &cameraObject.AddComponent<outpost::DisableViewObstaclesController>();
            view->target = commander;
            view->transparentMaterial = &seeThrough;
            for (int i = 0; i < 2; ++i) {
                auto& wall = GameObject::Create("Wall " + std::to_string(i));
                wall.transform().SetPosition({0, 0, 3.0f + 4.0f * static_cast<float>(i)});
                wall.AddComponent<engine::BoxCollider>();
                walls.push_back(&wall.AddComponent<engine::MeshRenderer>());
            }
            walls[0]->sharedMaterial = &brick;
            walls[1]->sharedMaterial = &glass;
        });
        // Physics queries work on the physics engine's own copy of the positions, so transforms
        // set by hand are pushed over before the next frame looks for obstacles.
        engine::Physics::SyncTransforms();
    }
    // Puts the commander on the x axis, so the line from the camera no longer passes through the
    // walls further along z.
    void MoveCommanderAside() {
        commander->transform().SetPosition({20, 0, 0});
        engine::Physics::SyncTransforms();
    }
    TestWorld world;
    engine::Material seeThrough, brick, glass;
    GameObject* commander = nullptr;
    outpost::DisableViewObstaclesController* view = nullptr;
    std::vector<engine::MeshRenderer*> walls;
};

TEST(DisableViewObstaclesController, ObstaclesTurnSeeThroughAndAllGetTheLastRememberedMaterialBack) {
    ViewLine line;
    line.world.StepFrame();
    EXPECT_EQ(line.walls[0]->sharedMaterial, &line.seeThrough);
    EXPECT_EQ(line.walls[1]->sharedMaterial, &line.seeThrough);
    // Two hits and not three: the commander's own collider is left out.
    EXPECT_EQ(line.view->hits.size(), 2u);
    line.world.StepFrame();  // still in the way: restored, then see-through again
    EXPECT_EQ(line.walls[0]->sharedMaterial, &line.seeThrough);
    line.MoveCommanderAside();
    line.world.StepFrame();
    // One remembered material: the farther wall was seen last, so both get glass.
    EXPECT_EQ(line.walls[0]->sharedMaterial, &line.glass);
    EXPECT_EQ(line.walls[1]->sharedMaterial, &line.glass);
    EXPECT_TRUE(line.view->hits.empty());
}

// In this mode the renderer is switched off instead of its material being swapped, and it comes
// back on when the view is clear.
TEST(DisableViewObstaclesController, CanHideObstaclesAndOnlyChecksItsLayers) {
    ViewLine line;
    line.view->shouldDisableRender = true;
    line.world.StepFrame();
    EXPECT_FALSE(line.walls[0]->enabled());
    line.MoveCommanderAside();
    line.world.StepFrame();
    EXPECT_TRUE(line.walls[0]->enabled());

    line.commander->transform().SetPosition({0, 0, 10});
    // Moves the near wall to layer 5 and checks that layer alone; the mask is a bit per layer, so
    // 1 << 5. The far wall is in the way again but on another layer, so it stays visible.
    line.walls[0]->gameObject().SetLayer(5);
    engine::Physics::SyncTransforms();
    line.view->layerToCheck = 1 << 5;
    line.world.StepFrame();
    EXPECT_FALSE(line.walls[0]->enabled());
    EXPECT_TRUE(line.walls[1]->enabled());
}

// The local x is the reference width times the share, scaled by the screen: 10 * 0.5 = 5 at the
// reference width of 1000, 10 at 2000 and 2.5 at 500. The y and z come straight from the reference
// position.
TEST(MaintainPositionRelativeToScreenSize, KeepsItsShareOfTheScaledScreenWidth) {
    TestWorld world;
    GameObject* element = nullptr;
    world.Build([&] {
        auto& camera = GameObject::Create("Main Camera");
        // The tag marks this camera as the main one.
        camera.SetTag("MainCamera");
        camera.AddComponent<engine::Camera>();
        element = &GameObject::Create("Arrow");
        auto& keep = element->AddComponent<outpost::MaintainPositionRelativeToScreenSize>();
        keep.referencePosition = {0, 2, 3};
        keep.referenceTotalX = 10;
        keep.referenceScaleWidth = 1000;
        keep.referenceXPercentage = 0.5f;
    });
    struct Case {
        int width;
        float x;
    };
    for (const Case c : {Case{1000, 5}, Case{2000, 10}, Case{500, 2.5f}}) {
        engine::Screen::SetSize(c.width, 720);
        world.StepFrame();
        EXPECT_EQ(element->transform().localPosition(), (Vector3{c.x, 2, 3})) << c.width;
    }
    // The screen size is static and outlasts the world, so it is set back here; otherwise later
    // tests would start with a width of 500.
    engine::Screen::SetSize(1280, 720);
}

// Installs a small table of texts as the localisation source for one test. The source is static,
// so the destructor replaces it with an empty one before the next test.
struct Localised : ::testing::Test {
    Localised() {
        // Returning false reports an unknown key, and the text is then left unwritten.
        outpost::XLocalization::SetSource([](std::string_view key, std::string& text) {
            if (key == "Hello") text = "Hallo";
            else if (key == "FilePath") text = "textures/";
            else if (key == "Flag") text = "flag.png";
            else return false;
            return true;
        });
    }
    ~Localised() override { outpost::XLocalization::SetSource({}); }
    TestWorld world;
};

// The keys are set after the components are added but still inside Build, and the texts and sprite
// are there when it returns, with no frame stepped.
TEST_F(Localised, LabelsAndImagesAreFilledWhenCreated) {
    engine::Text* label = nullptr;
    engine::Image* image = nullptr;
    outpost::XLocalize* imageLocalize = nullptr;
    world.Build([&] {
        auto& a = GameObject::Create("Greeting");
        label = &a.AddComponent<engine::Text>();
        a.AddComponent<outpost::XLocalize>().Key = "Hello";
        auto& b = GameObject::Create("Banner");
        image = &b.AddComponent<engine::Image>();
        imageLocalize = &b.AddComponent<outpost::XLocalize>();
        imageLocalize->Key = "Flag";
    });
    EXPECT_EQ(label->text, "Hallo");
    // The folder comes from the source too, under the key "FilePath". Joined with "flag.png" it
    // names the texture, and comparing addresses shows that the sprite uses the very asset the
    // store hands out for that path.
    EXPECT_EQ(imageLocalize->filePath, "textures/");
    ASSERT_NE(image->sprite, nullptr);
    EXPECT_EQ(image->sprite->texture, &world.engine().assets().Get<engine::Texture>("textures/flag.png"));
}

// Falls back to the key itself as the text. Two labels ask for the same unknown key, so a count of
// one shows that the log entry is made per key and not per label.
TEST_F(Localised, AMissingKeyShowsItselfAndIsLoggedOnce) {
    std::vector<engine::Text*> labels;
    world.Build([&] {
        for (int i = 0; i < 2; ++i) {
            auto& object = GameObject::Create("Label " + std::to_string(i));
            labels.push_back(&object.AddComponent<engine::Text>());
            object.AddComponent<outpost::XLocalize>().Key = "Missing";
        }
    });
    EXPECT_EQ(labels[0]->text, "Missing");
    EXPECT_EQ(labels[1]->text, "Missing");
    const auto log = world.log();
    // Looks for the key in quotation marks, which picks out lines that quote it and skips others
    // that merely contain the word.
    EXPECT_EQ(std::count_if(log.begin(), log.end(), [](const std::string& line) {
                  return line.find("\"Missing\"") != std::string::npos;
              }),
              1);
}

}  // namespace
