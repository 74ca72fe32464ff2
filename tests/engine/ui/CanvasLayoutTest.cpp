/*
 * Checks how canvases and the elements in them are placed for a given screen size. A test builds a
 * small hierarchy, runs the layout for one or more sizes, and then reads rectangles, opacity or
 * order from the result. Rectangles come back in canvas units, so they are multiplied by the
 * canvas scale before being compared with pixels. They hold for the latest run, so the layout has
 * to run before a rectangle is read. In these coordinates y grows upwards from the bottom of the
 * screen.
 */
#include <gtest/gtest.h>

#include "engine/GameObject.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/CanvasLayout.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "tests/support/TestWorld.h"

namespace {

using engine::Rect;
using engine::RectTransform;
using engine::Vector2;

class CanvasLayoutTest : public ::testing::Test {
protected:
    // With match 0 the scale follows the screen's width against the reference, and with 1 its
    // height.
    engine::Canvas& MakeCanvas(Vector2 reference, float match) {
        auto& object = engine::GameObject::Create("Canvas");
        object.AddComponent<RectTransform>();
        auto& canvas = object.AddComponent<engine::Canvas>();
        canvas.scaleMode = engine::Canvas::ScaleMode::ScaleWithScreenSize;
        canvas.referenceResolution = reference;
        canvas.matchWidthOrHeight = match;
        return canvas;
    }
    RectTransform& MakeElement(const char* name, engine::GameObject& parent) {
        auto& object = engine::GameObject::Create(name, &parent);
        object.AddComponent<engine::Image>();
        return object.AddComponent<RectTransform>();
    }
    // The element's rectangle in screen pixels after laying out for `screen`.
    Rect OnScreen(const RectTransform& rect, Vector2 screen) {
        // Each call lays out afresh for the given size, and taking the front canvas assumes the
        // test made just one.
        const auto& canvases = layout.Run(screen);
        const float s = canvases.front().scale;
        const Rect r = rect.rectOnCanvas();
        return {r.x * s, r.y * s, r.width * s, r.height * s};
    }
    // The tolerance absorbs the rounding of float arithmetic in anchors and scales.
    static void ExpectRect(Rect actual, Rect expected) {
        EXPECT_NEAR(actual.x, expected.x, 1e-3);
        EXPECT_NEAR(actual.y, expected.y, 1e-3);
        EXPECT_NEAR(actual.width, expected.width, 1e-3);
        EXPECT_NEAR(actual.height, expected.height, 1e-3);
    }

    outpost::testing::TestWorld world;
    engine::CanvasLayout layout;
};

// The blend is a product of powers, not an average. At 1600x600 the ratios are 2 and 1, so match
// 0.5 gives the square root of 2, about 1.414, where an average would give 1.5. At 400x1200 the
// ratios 0.5 and 2 multiply to 1.
TEST_F(CanvasLayoutTest, ScaleWithScreenSizeMatchesWidthHeightOrABlend) {
    struct Case {
        Vector2 screen;
        float match;
        float scale;
    };
    const Case cases[] = {
        {{800, 600}, 0, 1},      {{1600, 1200}, 0, 2},  {{1600, 600}, 0, 2},
        {{1600, 600}, 1, 1},     {{1600, 600}, 0.5f, 1.41421356f},
        {{400, 1200}, 0.5f, 1},  // half as wide, twice as high: the blend cancels out
    };
    engine::Canvas& canvas = MakeCanvas({800, 600}, 0);
    for (const Case& c : cases) {
        canvas.matchWidthOrHeight = c.match;
        EXPECT_NEAR(canvas.ScaleFactorFor(c.screen), c.scale, 1e-4) << c.screen.x << 'x' << c.screen.y << " match " << c.match;
    }
    // In this mode the screen size has no effect and the canvas's own factor is returned.
    canvas.scaleMode = engine::Canvas::ScaleMode::ConstantPixelSize;
    canvas.scaleFactor = 1.5f;
    EXPECT_FLOAT_EQ(canvas.ScaleFactorFor({1600, 1200}), 1.5f);
}

TEST_F(CanvasLayoutTest, AnchorsAndPivotsPlaceFixedAndStretchedElementsAtTwoScreenSizes) {
    engine::Canvas& canvas = MakeCanvas({800, 600}, 0);
    auto& root = canvas.gameObject();
    // Fixed 100×50 box, its top-left corner 10 units in from the canvas's top-left.
    RectTransform& topLeft = MakeElement("TopLeft", root);
    // Both anchors sit on one point, so sizeDelta is the element's size itself.
    topLeft.anchorMin = topLeft.anchorMax = {0, 1};
    topLeft.pivot = {0, 1};
    topLeft.anchoredPosition = {10, -10};
    topLeft.sizeDelta = {100, 50};
    // Fixed 60×20 box centred 30 units above the bottom centre.
    RectTransform& bottom = MakeElement("Bottom", root);
    bottom.anchorMin = bottom.anchorMax = {0.5f, 0};
    // The pivot keeps its default at the centre, so the box spans 370 to 430 across and 20 to 40
    // up on an 800x600 screen.
    bottom.anchoredPosition = {0, 30};
    bottom.sizeDelta = {60, 20};
    // Stretched panel with a 20-unit margin all round, and a child filling its right half.
    RectTransform& panel = MakeElement("Panel", root);
    panel.anchorMin = {0, 0};
    panel.anchorMax = {1, 1};
    // With stretched anchors the offsets are margins from the parent's corners. The upper one is
    // negative because it points inwards.
    panel.SetOffsetMin({20, 20});
    panel.SetOffsetMax({-20, -20});
    RectTransform& half = MakeElement("Half", panel.gameObject());
    half.anchorMin = {0.5f, 0};
    half.anchorMax = {1, 1};
    // A zero sizeDelta makes the child exactly the area between its anchors. The panel runs from
    // 20 to 780, so its right half starts at 400 and is 380 wide.
    half.sizeDelta = {};

    struct Case {
        Vector2 screen;
        float s;  // the scale the reference resolution gives
    };
    // Both screens have the reference's proportions, and the second is twice as large, so margins
    // and fixed sizes must double as well.
    for (const Case& c : {Case{{800, 600}, 1}, Case{{1600, 1200}, 2}}) {
        SCOPED_TRACE(c.screen.x);
        const float W = c.screen.x, H = c.screen.y, s = c.s;
        // The top-left pivot is at 590 on a screen 600 high, and the box hangs 50 below it, so its
        // lower edge is at 540, which is H - 60.
        ExpectRect(OnScreen(topLeft, c.screen), {10 * s, H - 60 * s, 100 * s, 50 * s});
        ExpectRect(OnScreen(bottom, c.screen), {W / 2 - 30 * s, 20 * s, 60 * s, 20 * s});
        ExpectRect(OnScreen(panel, c.screen), {20 * s, 20 * s, W - 40 * s, H - 40 * s});
        ExpectRect(OnScreen(half, c.screen), {W / 2, 20 * s, W / 2 - 20 * s, H - 40 * s});
    }
}

// The size is the difference of the offsets, {30 - -10, 40 - -20} = {40, 60}. The position is
// where the pivot falls between them: -10 + 0.25 * 40 = 0 and -20 + 0.75 * 60 = 25. An off-centre
// pivot is used so that mixing up the axes or ignoring the pivot would show.
TEST_F(CanvasLayoutTest, OffsetsAndAnchoredPositionDescribeTheSameRectangle) {
    RectTransform& rect = MakeElement("Box", MakeCanvas({800, 600}, 0).gameObject());
    rect.pivot = {0.25f, 0.75f};
    rect.SetOffsetMin({-10, -20});
    rect.SetOffsetMax({30, 40});
    EXPECT_EQ(rect.sizeDelta, (Vector2{40, 60}));
    EXPECT_EQ(rect.offsetMin(), (Vector2{-10, -20}));
    EXPECT_EQ(rect.offsetMax(), (Vector2{30, 40}));
    EXPECT_EQ(rect.anchoredPosition, (Vector2{0, 25}));
}

TEST_F(CanvasLayoutTest, GroupsMultiplyAlphaAndInactiveObjectsAreLeftOut) {
    engine::Canvas& canvas = MakeCanvas({800, 600}, 0);
    RectTransform& outer = MakeElement("Outer", canvas.gameObject());
    outer.gameObject().AddComponent<engine::CanvasGroup>().alpha = 0.5f;
    RectTransform& inner = MakeElement("Inner", outer.gameObject());
    auto& innerGroup = inner.gameObject().AddComponent<engine::CanvasGroup>();
    innerGroup.alpha = 0.5f;
    innerGroup.interactable = false;
    RectTransform& hidden = MakeElement("Hidden", canvas.gameObject());
    hidden.gameObject().SetActive(false);

    // This reference points into the result of Run, so that result has to outlive the statement.
    const auto& elements = layout.Run({800, 600}).front().elements;
    // Outer and Inner are listed and Hidden is not. The count is asserted because the lines below
    // index the list.
    ASSERT_EQ(elements.size(), 2u);
    EXPECT_EQ(elements[0].rect, &outer);
    EXPECT_FLOAT_EQ(elements[0].alpha, 0.5f);
    EXPECT_TRUE(elements[0].interactable);
    // The child follows its parent and takes both groups into account: 0.5 * 0.5 = 0.25. Its own
    // group alone makes it not interactable.
    EXPECT_EQ(elements[1].rect, &inner);
    EXPECT_FLOAT_EQ(elements[1].alpha, 0.25f);
    EXPECT_FALSE(elements[1].interactable);
}

// The canvases are made in neither the expected order nor its reverse, so creation order cannot
// make this pass. The world canvas comes first, then the overlays from -1 up to 5.
TEST_F(CanvasLayoutTest, OverlayCanvasesComeInSortingOrderAfterWorldCanvases) {
    engine::Canvas& top = MakeCanvas({800, 600}, 0);
    top.sortingOrder = 5;
    engine::Canvas& bottom = MakeCanvas({800, 600}, 0);
    bottom.sortingOrder = -1;
    engine::Canvas& inScene = MakeCanvas({800, 600}, 0);
    inScene.renderMode = engine::Canvas::RenderMode::WorldSpace;
    const auto& canvases = layout.Run({800, 600});
    ASSERT_EQ(canvases.size(), 3u);
    EXPECT_EQ(canvases[0].canvas, &inScene);
    EXPECT_EQ(canvases[1].canvas, &bottom);
    EXPECT_EQ(canvases[2].canvas, &top);
}

}  // namespace
