/*
 * Checks the sun's shadow map in two ways: by its arithmetic and by the shadows that reach the
 * screen. The first three tests call the map's static functions for the light's matrix and the
 * focus point, and need no window. The others use a fixture whose Open builds the scene and the
 * renderer, so it must succeed before the sun, block or camera is touched. After that a test
 * changes the components directly and renders again, reading the red channel of the floor to tell
 * lit from dark.
 */
#include <gtest/gtest.h>

#include <array>
#include <cstdint>
#include <memory>

#include "engine/GameObject.h"
#include "engine/rendering/Camera.h"
#include "engine/rendering/Light.h"
#include "engine/rendering/Material.h"
#include "engine/rendering/MeshRenderer.h"
#include "engine/rendering/RenderSettings.h"
#include "engine/rendering/Screen.h"
#include "render/Renderer.h"
#include "render/ShadowMap.h"
#include "tests/support/GlWindow.h"
#include "tests/support/TestWorld.h"
#include "tests/support/Xvfb.h"

namespace {

using engine::Vector3;
using render::ShadowMap;

TEST(ShadowMap, TheSunsBoxIsCentredOnTheFocusAndHoldsItsWholeDepth) {
    const Vector3 focus{3, 0, 7};
    const float radius = 10;
    const auto toMap = ShadowMap::LightViewProjection(Vector3{1, -2, 0.5f}.normalized(), focus, radius);
    const Vector3 centre = toMap.MultiplyPoint(focus);
    // Clip space is 2 units wide, so this is the width of one texel in it.
    const float texel = 2.0f / ShadowMap::kSize;  // in clip units
    // Across the map the box is snapped to whole texels, so the focus may land up to a texel off
    // centre. Depth is not snapped and gets a much tighter tolerance.
    EXPECT_NEAR(centre.x, 0, texel);
    EXPECT_NEAR(centre.y, 0, texel);
    EXPECT_NEAR(centre.z, 0, 1e-4f);
    // Nearer the sun is nearer in the map; the box reaches twice its radius either way.
    EXPECT_LT(toMap.MultiplyPoint(focus + Vector3{0, 5, 0}).z, centre.z);
    // Going 2 × 10 = 20 units from the focus towards the sun reaches the near face, at depth -1.
    EXPECT_NEAR(toMap.MultiplyPoint(focus - Vector3{1, -2, 0.5f}.normalized() * (2 * radius)).z, -1, 1e-3f);
    // A point at the box's side lands at its edge.
    const Vector3 corner = toMap.MultiplyPoint(focus + Vector3{0, 0, radius});
    // At most the full radius of the offset lies across the light, which is 1 in clip units;
    // snapping can add up to a texel.
    EXPECT_LE(std::abs(corner.x), 1 + texel);
    EXPECT_LE(std::abs(corner.y), 1 + texel);
}

TEST(ShadowMap, AFocusMovingLessThanATexelKeepsTheMapStillAndAWholeTexelShiftsItByOne) {
    const Vector3 sun = Vector3{0.3f, -1, 0.2f}.normalized();
    const float radius = 16;
    // The same texel in world units: the box is 2 × 16 = 32 units wide.
    const float texel = 2 * radius / ShadowMap::kSize;
    const Vector3 still{0.1f, 0, 0.1f};
    const auto a = ShadowMap::LightViewProjection(sun, still, radius);
    // A fifth of a texel stays within one snapping step from this starting point. A focus close to
    // the border between two steps could jump with a move just as small, so the start matters.
    const auto b = ShadowMap::LightViewProjection(sun, still + Vector3{texel * 0.2f, 0, 0}, radius);
    const Vector3 probe{2, 1, -3};
    EXPECT_NEAR(a.MultiplyPoint(probe).x, b.MultiplyPoint(probe).x, 1e-6f);
    EXPECT_NEAR(a.MultiplyPoint(probe).y, b.MultiplyPoint(probe).y, 1e-6f);
    // Snapped moves are whole texels, so the same world point falls on the same texel grid.
    const auto c = ShadowMap::LightViewProjection(sun, still + Vector3{5 * texel, 0, 3 * texel}, radius);
    // Divides the shift in clip units by a texel's width to get a number of texels. The light's
    // axes are tilted against the world's, so the test asks only for a whole number and not for a
    // certain one.
    const float texelsX = (a.MultiplyPoint(probe).x - c.MultiplyPoint(probe).x) / (2.0f / ShadowMap::kSize);
    EXPECT_NEAR(texelsX, std::round(texelsX), 1e-2f);
}

TEST(ShadowMap, FocusIsWhereTheViewMeetsTheGroundWithinTheShadowDistance) {
    struct Case {
        const char* name;
        Vector3 eye, forward;
        Vector3 focus;
    };
    // In the first case the view drops 10 units while going 10 forward, and meets the ground at z
    // = 10. In the third it would meet the ground only at z = 100, so the focus stops 30 units
    // along the view; a level view never meets it and stops there too. Directions need not have
    // unit length.
    const Case cases[] = {
        {"looking down at 45 degrees", {0, 10, 0}, {0, -1, 1}, {0, 0, 10}},
        {"straight down", {4, 20, 2}, {0, -1, 0}, {4, 0, 2}},
        {"ground beyond the distance", {0, 10, 0}, {0, -0.1f, 1}, Vector3{0, -0.1f, 1}.normalized() * 30 + Vector3{0, 10, 0}},
        {"level view", {0, 2, 0}, {1, 0, 0}, {30, 2, 0}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const Vector3 focus = ShadowMap::Focus(c.eye, c.forward, 30);
        EXPECT_NEAR(focus.x, c.focus.x, 1e-4f);
        EXPECT_NEAR(focus.y, c.focus.y, 1e-4f);
        EXPECT_NEAR(focus.z, c.focus.z, 1e-4f);
    }
}

// A white floor seen from straight above, a block held over it and the sun slanting in from -x,
// so the block's shadow falls 1.5 m to +x of it. Ambient 0.25 and a sun of 0.75 make the lit
// floor white and the shadowed floor a quarter grey.
class SunShadows : public ::testing::Test {
protected:
    static constexpr int kSize = 64;

    ::testing::AssertionResult Open() {
        // The screen has the window's size, so that WorldToScreenPoint gives positions that can be
        // read as pixels of the window.
        engine::Screen::SetSize(kSize, kSize);
        gl = std::make_unique<outpost::testing::GlWindow>(kSize, kSize);
        if (!gl->ok()) return ::testing::AssertionFailure() << "no OpenGL 3.3 core context";
        renderer = std::make_unique<render::Renderer>();
        auto& floor = engine::GameObject::Create("Floor");
        auto& floorRenderer = floor.AddComponent<engine::MeshRenderer>();
        floorRenderer.primitive = engine::PrimitiveType::Plane;
        // Leaves the block as the only object that can darken the floor.
        floorRenderer.castShadows = false;
        auto& block = engine::GameObject::Create("Block");
        block.transform().SetPosition({0, 1.5f, 0});
        blockRenderer = &block.AddComponent<engine::MeshRenderer>();
        auto& sunObject = engine::GameObject::Create("Sun");
        sunObject.transform().SetRotation(engine::Quaternion::LookRotation(Vector3{1, -1, 0}.normalized(), Vector3::up()));
        sun = &sunObject.AddComponent<engine::Light>();
        sun->intensity = 0.75f;
        sunObject.AddComponent<engine::RenderSettings>().ambientLight = {0.25f, 0.25f, 0.25f, 1};
        auto& eye = engine::GameObject::Create("Camera");
        eye.SetTag("MainCamera");
        eye.transform().SetPosition({0, 20, 0});
        eye.transform().SetRotation(engine::Quaternion::Euler(90, 0, 0));
        camera = &eye.AddComponent<engine::Camera>();
        camera->orthographic = true;
        // Half the height of the view: 8 units over 64 pixels, so 8 pixels to a unit.
        camera->orthographicSize = 4;
        return ::testing::AssertionSuccess();
    }
    void TearDown() override {
        renderer.reset();
        gl.reset();
        // The size is set through a static function and not held by the fixture, so it is put to
        // the usual value here and not left at 64.
        engine::Screen::SetSize(1280, 720);
    }
    // The red channel of the floor at a world point.
    int FloorAt(Vector3 point) {
        // Renders on each call, so changes to the sun or the block since the last one are seen.
        renderer->Render(kSize, kSize);
        const Vector3 screen = camera->WorldToScreenPoint(point);
        return gl->PixelAt(static_cast<int>(screen.x), static_cast<int>(screen.y))[0];
    }

    outpost::testing::TestWorld world;
    std::unique_ptr<outpost::testing::GlWindow> gl;
    std::unique_ptr<render::Renderer> renderer;
    // Set by Open and null before it; the components belong to their game objects.
    engine::Light* sun = nullptr;
    engine::MeshRenderer* blockRenderer = nullptr;
    engine::Camera* camera = nullptr;
};

TEST_F(SunShadows, TheBlockDarkensTheFloorWhereTheSunCannotReachByTheShadowStrength) {
    if (outpost::testing::RanUnderXvfb()) return;
    ASSERT_TRUE(Open());
    world.StepFrame();
    // The shadow covers x = 0.5 to 2.5 on the floor, so the first point is in its middle and the
    // second lies on the side the sun comes from.
    const Vector3 shaded{1.5f, 0, 0}, open{-2.5f, 0, 0};
    // The sun meets the floor at 45 degrees: 0.25 + 0.75 × 0.707 lit.
    const int lit = 199, dark = 64;
    struct Case {
        const char* name;
        engine::Light::Shadows shadows;
        float strength;
        bool casts;
        int shadedRed;
    };
    const Case cases[] = {
        {"no shadows", engine::Light::Shadows::None, 1, true, lit},
        {"hard", engine::Light::Shadows::Hard, 1, true, dark},
        {"soft", engine::Light::Shadows::Soft, 1, true, dark},
        {"half strength", engine::Light::Shadows::Hard, 0.5f, true, (lit + dark) / 2},
        {"a block that casts none", engine::Light::Shadows::Hard, 1, false, lit},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        sun->shadows = c.shadows;
        sun->shadowStrength = c.strength;
        blockRenderer->castShadows = c.casts;
        EXPECT_NEAR(FloorAt(shaded), c.shadedRed, 3);
        EXPECT_NEAR(FloorAt(open), lit, 3) << "the floor away from the block is lit";
        // Two units clear of the block along z, where the slanting sun casts no shadow.
        EXPECT_NEAR(FloorAt({0.2f, 0, 2.5f}), lit, 3) << "the block does not shadow itself onto the floor beside it";
    }
}

// Hard shadows switch from lit to dark between two pixels; soft ones blend their taps into a
// penumbra of in-between shades across the shadow's edge.
TEST_F(SunShadows, OnlySoftShadowsHaveAPenumbraAtTheShadowsEdge) {
    if (outpost::testing::RanUnderXvfb()) return;
    ASSERT_TRUE(Open());
    world.StepFrame();
    // At full strength the shadow is as dark as ambient light alone, which the bounds below rely
    // on.
    sun->shadowStrength = 1;
    const int lit = 199, dark = 64;
    for (const auto kind : {engine::Light::Shadows::Hard, engine::Light::Shadows::Soft}) {
        const bool soft = kind == engine::Light::Shadows::Soft;
        SCOPED_TRACE(soft ? "soft" : "hard");
        sun->shadows = kind;
        renderer->Render(kSize, kSize);
        // The block's shadow ends at x = 2.5 on the floor.
        const Vector3 from = camera->WorldToScreenPoint({1.5f, 0, 0}), to = camera->WorldToScreenPoint({3.5f, 0, 0});
        int between = 0;
        for (int x = static_cast<int>(from.x); x <= static_cast<int>(to.x); ++x) {
            const int red = gl->PixelAt(x, static_cast<int>(from.y))[0];
            // Counts shades from 80 to 183, far enough from both 64 and 199 that rounding does not
            // count as penumbra.
            if (red > dark + 15 && red < lit - 15) ++between;
        }
        if (soft) {
            EXPECT_GT(between, 0);
        } else {
            EXPECT_EQ(between, 0);
        }
    }
}

}  // namespace
