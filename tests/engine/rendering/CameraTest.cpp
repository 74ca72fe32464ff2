/*
 * Checks the camera's conversions between world, viewport and screen, its pixel sizes, and the
 * choice of the main camera. Tests make cameras through MakeCamera and compare the results with
 * simple geometry, or send a point to the screen and back. Screen size and render scale are
 * global, so the fixture sets them to 1280 x 720 at scale 1 before a test and restores them
 * afterwards.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <numbers>

#include "engine/GameObject.h"
#include "engine/rendering/Camera.h"
#include "engine/rendering/Screen.h"
#include "tests/support/TestWorld.h"

namespace {

using engine::Camera;
using engine::Vector3;

// Factor from degrees to radians, as std::tan takes radians while the camera's field of view is in
// degrees.
constexpr float kDegrees = std::numbers::pi_v<float> / 180;

class CameraTest : public ::testing::Test {
protected:
    void SetUp() override {
        engine::Screen::SetSize(1280, 720);
        engine::Screen::SetRenderScale(1);
    }
    void TearDown() override {
        engine::Screen::SetSize(1280, 720);
        engine::Screen::SetRenderScale(1);
    }
    // The object is left in the fixture's world, so several cameras may exist at once. Tests ask
    // the returned camera directly and do not depend on which one is the main camera, save for the
    // test about that choice.
    Camera& MakeCamera(const char* name, Vector3 position = {}, engine::Quaternion rotation = {}) {
        auto& object = engine::GameObject::Create(name);
        object.transform().SetPosition(position);
        object.transform().SetRotation(rotation);
        return object.AddComponent<Camera>();
    }
    // Removes from the offset the part that runs along the ray and measures what is left; the
    // direction must have unit length. For a ray from the origin along +z and the point (3, 4,
    // 10), (3, 4, 0) remains and the distance is 5.
    static float DistanceToRay(const engine::Ray& ray, Vector3 p) {
        const Vector3 along = ray.direction * Vector3::Dot(p - ray.origin, ray.direction);
        return (p - ray.origin - along).magnitude();
    }

    outpost::testing::TestWorld world;
};

TEST_F(CameraTest, WorldToScreenAndBackFindsTheSamePoint) {
    struct Case {
        bool orthographic;
        Vector3 position;
        engine::Quaternion rotation;
    };
    const Case cases[] = {
        {false, {0, 0, -10}, {}},
        {false, {3, 5, -7}, engine::Quaternion::Euler(30, 45, 0)},
        {true, {0, 10, -10}, engine::Quaternion::Euler(45, 0, 0)},
        {true, {-2, 1, 4}, engine::Quaternion::Euler(10, -120, 5)},
    };
    // In front of each camera: offsets from it in its own axes.
    const Vector3 ahead[] = {{0, 0, 5}, {1.5f, -2, 3}, {-4, 1, 18}};
    for (const Case& c : cases) {
        Camera& camera = MakeCamera("Camera", c.position, c.rotation);
        camera.orthographic = c.orthographic;
        for (Vector3 offset : ahead) {
            const Vector3 p = camera.transform().TransformPoint(offset);
            SCOPED_TRACE(::testing::Message() << (c.orthographic ? "ortho" : "perspective") << " point " << p.x << ','
                                              << p.y << ',' << p.z);
            // The z of the result is the depth, which ScreenToWorldPoint needs to find the one
            // point along the pixel's ray.
            const Vector3 screen = camera.WorldToScreenPoint(p);
            const engine::Ray ray = camera.ScreenPointToRay(screen);
            EXPECT_LT(DistanceToRay(ray, p), 1e-3f);
            // DistanceToRay measures to the endless line, so a ray pointing the opposite way would
            // pass the check above; this rules it out.
            EXPECT_GT(Vector3::Dot(p - ray.origin, ray.direction), 0) << "the point lies ahead of the ray";
            const Vector3 back = camera.ScreenToWorldPoint(screen);
            EXPECT_LT(Vector3::Distance(back, p), 1e-3f);
        }
    }
}

TEST_F(CameraTest, DepthIsTheDistanceAlongTheViewAxis) {
    Camera& camera = MakeCamera("Camera", {0, 0, -10});
    EXPECT_NEAR(camera.WorldToScreenPoint({0, 0, 5}).z, 15, 1e-4);
    // Depth is 10 although the straight distance to the point is about 10.6: the sideways offset
    // must not count.
    EXPECT_NEAR(camera.WorldToScreenPoint({3, -2, 0}).z, 10, 1e-4);
    const Vector3 centre = camera.WorldToScreenPoint({0, 0, 0});
    EXPECT_NEAR(centre.x, 640, 1e-3);
    EXPECT_NEAR(centre.y, 360, 1e-3);
}

TEST_F(CameraTest, FieldOfViewAndAspectSetTheEdgesOfTheView) {
    // A point on the frustum's top edge maps to the top of the screen, whatever the field of view;
    // one on the side edge (which the aspect widens) maps to the right side.
    struct Case {
        float fov;
        int width, height;
    };
    // The sizes include a portrait screen, whose aspect of 0.75 narrows the view; the field of
    // view is vertical and keeps setting the height.
    const Case cases[] = {{30, 1280, 720}, {60, 1280, 720}, {90, 1280, 720}, {60, 800, 600}, {60, 600, 800}};
    for (const Case& c : cases) {
        SCOPED_TRACE(::testing::Message() << "fov " << c.fov << " screen " << c.width << 'x' << c.height);
        engine::Screen::SetSize(c.width, c.height);
        Camera& camera = MakeCamera("Camera");
        camera.fieldOfView = c.fov;
        const float depth = 7;
        // For a field of view of 90 the half height at depth 7 is 7 * tan(45) = 7, and at 1280 x
        // 720 the half width is 7 * 16 / 9, about 12.4.
        const float halfHeight = depth * std::tan(c.fov / 2 * kDegrees);
        const float aspect = static_cast<float>(c.width) / static_cast<float>(c.height);
        EXPECT_FLOAT_EQ(camera.aspect(), aspect);
        EXPECT_NEAR(camera.WorldToViewportPoint({0, halfHeight, depth}).y, 1, 1e-4);
        EXPECT_NEAR(camera.WorldToViewportPoint({halfHeight * aspect, 0, depth}).x, 1, 1e-4);
        // Halfway from the centre to the left edge is 0.5 - 0.25 = 0.25 in viewport units.
        EXPECT_NEAR(camera.WorldToViewportPoint({-halfHeight * aspect / 2, 0, depth}).x, 0.25, 1e-4);
    }
}

TEST_F(CameraTest, OrthographicSizeIsHalfTheViewHeightAtAnyDepth) {
    Camera& camera = MakeCamera("Camera");
    camera.orthographic = true;
    camera.orthographicSize = 4;
    // Two depths far apart must give the same edges: 4 up, and 4 * 16 / 9, about 7.1, to the side.
    for (float depth : {1.0f, 50.0f}) {
        EXPECT_NEAR(camera.WorldToViewportPoint({0, 4, depth}).y, 1, 1e-4);
        EXPECT_NEAR(camera.WorldToViewportPoint({4 * 1280.0f / 720.0f, -4, depth}).x, 1, 1e-4);
    }
    // Every ray of an orthographic camera runs along its view axis.
    EXPECT_NEAR(camera.ScreenPointToRay({10, 700, 0}).direction.z, 1, 1e-5);
}

TEST_F(CameraTest, WideningTheFieldOfViewDrawsAnOffCentrePointInward) {
    Camera& camera = MakeCamera("Camera");
    const Vector3 point{2, 1, 10};
    camera.fieldOfView = 40;
    // At 40 degrees x comes to about 0.65 and at 80 to about 0.57, so the point moves towards the
    // centre at 0.5 without crossing it.
    const float narrow = camera.WorldToViewportPoint(point).x;
    camera.fieldOfView = 80;
    const float wide = camera.WorldToViewportPoint(point).x;
    EXPECT_GT(narrow, wide);
    EXPECT_GT(wide, 0.5f);
}

TEST_F(CameraTest, PixelSizesFollowTheScreenAndRenderScale) {
    Camera& camera = MakeCamera("Camera");
    // Changed after the camera was made, so the sizes must be read from the screen when asked.
    // Only the scaled pair follows the render scale: 2560 * 0.5 = 1280 and 1440 * 0.5 = 720.
    engine::Screen::SetSize(2560, 1440);
    engine::Screen::SetRenderScale(0.5f);
    EXPECT_EQ(camera.pixelWidth(), 2560);
    EXPECT_EQ(camera.pixelHeight(), 1440);
    EXPECT_EQ(camera.scaledPixelWidth(), 1280);
    EXPECT_EQ(camera.scaledPixelHeight(), 720);
}

TEST_F(CameraTest, MainCameraIsTheEnabledOneTaggedMainCamera) {
    EXPECT_EQ(Camera::main(), nullptr);
    Camera& untagged = MakeCamera("Untagged");
    EXPECT_EQ(Camera::main(), nullptr) << "a camera without the tag is never the main one";
    Camera& tagged = MakeCamera("Tagged");
    tagged.gameObject().SetTag("MainCamera");
    EXPECT_EQ(Camera::main(), &tagged);
    // Switching off the component and deactivating its object are tried separately, since either
    // one alone must take the camera out of the running.
    tagged.SetEnabled(false);
    EXPECT_EQ(Camera::main(), nullptr);
    tagged.SetEnabled(true);
    tagged.gameObject().SetActive(false);
    EXPECT_EQ(Camera::main(), nullptr);
    tagged.gameObject().SetActive(true);

    Camera& second = MakeCamera("Second");
    second.gameObject().SetTag("MainCamera");
    // Below the depth the tagged camera was left with, so the later camera wins by depth.
    second.depth = -1;
    EXPECT_EQ(Camera::main(), &second) << "the lowest depth wins among several";
    engine::Destroy(second.gameObject());
    // Destruction completes with the frame; after it the choice must fall back to the remaining
    // tagged camera.
    world.StepFrame();
    EXPECT_EQ(Camera::main(), &tagged);
    (void)untagged;
}

}  // namespace
