/*
 * Checks which control the pointer reaches and what pressing, moving and releasing it do. The base
 * fixture puts two overlapping buttons on an overlay canvas and counts their clicks. Tests either
 * ask for the hit at a point or send pointer events, which need a press before a move or release
 * means anything. A second fixture adds a camera and panels standing in the scene, and hides the
 * overlay so that it does not cover them. Every pointer call is given the same 800x600 screen
 * size.
 */
#include <gtest/gtest.h>

#include "engine/GameObject.h"
#include "engine/rendering/Camera.h"
#include "engine/rendering/Screen.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Slider.h"
#include "tests/support/TestWorld.h"

namespace {

using engine::Vector2;

constexpr Vector2 kScreen{800, 600};
// The centre of the screen, where both buttons lie: Below spans x from 300 to 420 and Above from
// 380 to 500, both with y from 270 to 330.
constexpr Vector2 kOverlap{400, 300};

// Two buttons overlapping at the centre of an 800×600 overlay: "Below" first, "Above" later in
// the hierarchy and so on top.
class EventSystemTest : public ::testing::Test {
protected:
    void SetUp() override {
        canvas = &MakeCanvas("Canvas", 0);
        // The order of creation matters: siblings made later lie on top, which the tests rely on.
        below = &MakeButton("Below", canvas->gameObject(), {-40, 0});
        above = &MakeButton("Above", canvas->gameObject(), {40, 0});
        below->onClick.Add([this] { ++belowClicks; });
        above->onClick.Add([this] { ++aboveClicks; });
    }
    engine::Canvas& MakeCanvas(const char* name, int order) {
        auto& object = engine::GameObject::Create(name);
        object.AddComponent<engine::RectTransform>();
        auto& c = object.AddComponent<engine::Canvas>();
        c.sortingOrder = order;
        return c;
    }
    // The position is measured from the centre of the parent, since the anchors keep their
    // defaults.
    engine::Button& MakeButton(const char* name, engine::GameObject& parent, Vector2 position) {
        auto& object = engine::GameObject::Create(name, &parent);
        auto& rect = object.AddComponent<engine::RectTransform>();
        rect.anchoredPosition = position;
        rect.sizeDelta = {120, 60};
        auto& image = object.AddComponent<engine::Image>();
        auto& button = object.AddComponent<engine::Button>();
        // The tint test looks up the button's colour through this graphic.
        button.targetGraphic = &image;
        return button;
    }
    // Null can mean that nothing was hit or that a graphic without a control stopped the pointer.
    // The return value of PointerDown tells the two apart.
    engine::Selectable* HitAt(Vector2 p) { return events.Raycast(p, kScreen).control; }
    void Click(Vector2 p) {
        events.PointerDown(p, kScreen);
        events.PointerUp(p, kScreen);
    }

    outpost::testing::TestWorld world;
    engine::EventSystem events;
    engine::Canvas* canvas = nullptr;
    engine::Button* below = nullptr;
    engine::Button* above = nullptr;
    int belowClicks = 0, aboveClicks = 0;
};

TEST_F(EventSystemTest, TheTopMostInteractableControlGetsThePointer) {
    EXPECT_EQ(HitAt(kOverlap), above);
    EXPECT_EQ(HitAt({330, 300}), below) << "where only the lower one is";
    EXPECT_EQ(HitAt({20, 20}), nullptr);

    above->interactable = false;
    EXPECT_EQ(HitAt(kOverlap), below) << "a control that cannot be used lets the pointer through";
    above->interactable = true;
    above->gameObject().SetActive(false);
    EXPECT_EQ(HitAt(kOverlap), below);
}

TEST_F(EventSystemTest, CanvasGroupsDecideWhetherTheirSubtreeTakesThePointer) {
    // The group sits on the button's own object, so it governs that object as well as what is
    // under it.
    auto& group = above->gameObject().AddComponent<engine::CanvasGroup>();
    group.blocksRaycasts = false;
    EXPECT_EQ(HitAt(kOverlap), below);
    Click(kOverlap);
    EXPECT_EQ(belowClicks, 1);
    EXPECT_EQ(aboveClicks, 0);

    group.blocksRaycasts = true;
    // The group takes rays again but disables its controls, and the pointer still falls through to
    // the button below, just as when a control's own flag is off.
    group.interactable = false;
    EXPECT_EQ(HitAt(kOverlap), below) << "a group that is not interactable disables its controls";
}

TEST_F(EventSystemTest, PlainGraphicsStopThePointerUnlessTheyAreNotRaycastTargets) {
    // Made last and stretched over the canvas, so it lies above both buttons.
    auto& cover = engine::GameObject::Create("Cover", &canvas->gameObject());
    cover.AddComponent<engine::RectTransform>().Stretch();
    auto& image = cover.AddComponent<engine::Image>();
    EXPECT_EQ(HitAt(kOverlap), nullptr);
    EXPECT_TRUE(events.PointerDown(kOverlap, kScreen)) << "the app must not read the press as a stick";
    // Ends the press so that the next check starts with nothing held.
    events.PointerUp(kOverlap, kScreen);
    image.raycastTarget = false;
    EXPECT_EQ(HitAt(kOverlap), above);
}

// Order is looked up at the time of the hit: the late button loses at -5, and wins once the same
// canvas is raised to 5 without being rebuilt.
TEST_F(EventSystemTest, AHigherSortingOrderCanvasIsOnTopWhateverWasMadeFirst) {
    engine::Canvas& lower = MakeCanvas("Lower", -5);
    engine::Button& late = MakeButton("Late", lower.gameObject(), {0, 0});
    EXPECT_EQ(HitAt(kOverlap), above);
    lower.sortingOrder = 5;
    EXPECT_EQ(HitAt(kOverlap), &late);
}

TEST_F(EventSystemTest, ClickNeedsPressAndReleaseOnTheSameControl) {
    Click(kOverlap);
    EXPECT_EQ(aboveClicks, 1);
    events.PointerDown(kOverlap, kScreen);
    // The pressed state lasts until the release, wherever that happens, while a click also needs
    // the release to land on the same button.
    EXPECT_TRUE(above->pressed());
    EXPECT_EQ(above->TintFor(*above->targetGraphic, true), above->pressedColor);
    events.PointerUp({20, 20}, kScreen);  // released off the button
    EXPECT_EQ(aboveClicks, 1);
    EXPECT_FALSE(above->pressed());
    EXPECT_EQ(belowClicks, 0);
}

TEST_F(EventSystemTest, DraggingMovesAnInteractableSliderOnly) {
    auto& object = engine::GameObject::Create("Slider", &canvas->gameObject());
    auto& rect = object.AddComponent<engine::RectTransform>();
    rect.anchoredPosition = {0, -200};
    rect.sizeDelta = {200, 20};
    object.AddComponent<engine::Image>();
    auto& slider = object.AddComponent<engine::Slider>();
    // The bar runs from x = 300 to 500 at y = 100.
    events.PointerDown({350, 100}, kScreen);
    EXPECT_FLOAT_EQ(slider.value, 0.25f);
    // The pointer has left the bar, which is 20 high, but the drag goes on and follows x alone:
    // (450 - 300) / 200 = 0.75.
    events.PointerMove({450, 130}, kScreen);
    EXPECT_FLOAT_EQ(slider.value, 0.75f);
    // Far beyond the right end the share would be 3, so it is clamped to 1.
    events.PointerMove({900, 100}, kScreen);
    EXPECT_FLOAT_EQ(slider.value, 1);
    events.PointerUp({900, 100}, kScreen);

    slider.interactable = false;
    // Code can still set the value of a slider the user cannot move.
    slider.SetValue(0.5f);
    // The press is not taken even though the bar has an image under the pointer, so the app is
    // free to use it.
    EXPECT_FALSE(events.PointerDown({310, 100}, kScreen));
    EXPECT_FLOAT_EQ(slider.value, 0.5f) << "a progress bar is not moved by the pointer";
}

// World-space panels seen by a main camera at z = -10 looking along +z on an 800×600 screen.
class WorldCanvasHits : public EventSystemTest {
protected:
    void SetUp() override {
        // The camera's view must match the size passed with the pointer events, or the points
        // would not line up with the panels.
        engine::Screen::SetSize(800, 600);
        auto& eye = engine::GameObject::Create("Camera");
        // The tag is how the camera is found as the main one.
        eye.SetTag("MainCamera");
        eye.transform().SetPosition({0, 0, -10});
        eye.AddComponent<engine::Camera>();
        // The base setup assigns the canvas pointer that the next line uses.
        EventSystemTest::SetUp();
        canvas->gameObject().SetActive(false);  // the overlay's buttons are out of the way
    }
    // The screen size is static and outlives the fixture, so it is set to 1280x720 again for tests
    // that run later.
    void TearDown() override { engine::Screen::SetSize(1280, 720); }
    // A 2 × 1 unit panel (200 × 100 canvas units) at `position`, one button filling it.
    engine::Button& Panel(const char* name, engine::Vector3 position, engine::Quaternion rotation = {}) {
        auto& object = engine::GameObject::Create(name);
        object.transform().SetPosition(position);
        object.transform().SetRotation(rotation);
        // One canvas unit becomes 0.01 world units, so 200 x 100 becomes 2 x 1.
        object.transform().SetLocalScale({0.01f, 0.01f, 0.01f});
        object.AddComponent<engine::RectTransform>().sizeDelta = {200, 100};
        object.AddComponent<engine::Canvas>().renderMode = engine::Canvas::RenderMode::WorldSpace;
        engine::Button& button = MakeButton(name, object, {});
        // Replaces the fixed 120 x 60 size from MakeButton with the whole panel.
        button.GetComponent<engine::RectTransform>()->Stretch();
        return button;
    }
};

TEST_F(WorldCanvasHits, ThePointerReachesTheNearestPanelThroughTheMainCamera) {
    engine::Button& far = Panel("Far", {0, 0, 0});
    EXPECT_EQ(HitAt(kOverlap), &far);
    EXPECT_EQ(HitAt({20, 300}), nullptr) << "beside the panel";
    // At z = -5 it is 5 units from the camera and Far is 10. It spans x from -0.5 to 1.5, so it
    // still covers the middle of the view.
    engine::Button& near = Panel("Near", {0.5f, 0, -5});
    EXPECT_EQ(HitAt(kOverlap), &near);
    // The ray goes on to the panel behind, so the rule for disabled controls holds between panels
    // too.
    near.interactable = false;
    EXPECT_EQ(HitAt(kOverlap), &far);
    canvas->gameObject().SetActive(true);
    EXPECT_EQ(HitAt(kOverlap), above) << "overlays lie over the world";
}

// The first panel is turned by 90 degrees, so the ray through the centre runs along its plane and
// has no single crossing point. The second is at z = -20 with the camera at -10, so its plane is
// met only backwards along the ray.
TEST_F(WorldCanvasHits, PanelsSeenEdgeOnOrBehindTheCameraAreMissed) {
    Panel("Edge", {0, 0, 0}, engine::Quaternion::Euler(0, 90, 0));
    Panel("Behind", {0, 0, -20});
    EXPECT_EQ(HitAt(kOverlap), nullptr);
}

TEST_F(WorldCanvasHits, DraggingAWorldSliderFollowsThePointerOnItsPlane) {
    auto& object = engine::GameObject::Create("Bar");
    object.transform().SetLocalScale({0.01f, 0.01f, 0.01f});
    object.AddComponent<engine::RectTransform>().sizeDelta = {200, 100};
    object.AddComponent<engine::Canvas>().renderMode = engine::Canvas::RenderMode::WorldSpace;
    auto& bar = engine::GameObject::Create("Slider", &object);
    bar.AddComponent<engine::RectTransform>().Stretch();
    bar.AddComponent<engine::Image>();
    auto& slider = bar.AddComponent<engine::Slider>();
    // The panel spans x = -1..1 at depth 10: the middle of the screen is its middle.
    const float halfWidthPixels = engine::GameObject::Find("Camera")->GetComponent<engine::Camera>()->WorldToScreenPoint({1, 0, 0}).x - 400;
    events.PointerDown(kOverlap, kScreen);
    EXPECT_NEAR(slider.value, 0.5f, 1e-3);
    // Halfway from the middle to the right edge is x = 0.5 on the panel, a share of (0.5 + 1) / 2
    // = 0.75. Screen distance can be halved like this because the panel faces the camera and has
    // one depth throughout.
    events.PointerMove({400 + halfWidthPixels / 2, 300}, kScreen);
    EXPECT_NEAR(slider.value, 0.75f, 1e-3);
    events.PointerUp({400, 300}, kScreen);
}

}  // namespace
