/*
 * Turns a camera's transform and lens fields into view and projection matrices, and uses them to
 * carry points between the world, the viewport and the screen. A world point goes through the view
 * matrix, the projection, then a shift from -1..1 to 0..1; the way back inverts both matrices into
 * a ray and walks along it. The screen versions add a scaling by the pixel size. Enabled cameras
 * sit in the current engine's list, which the main camera lookup searches.
 */
#include "engine/rendering/Camera.h"
#include "engine/documents/ComponentRegistration.h"

#include <cmath>

#include "engine/Transform.h"
#include "engine/rendering/RenderLists.h"
#include "engine/rendering/Screen.h"

namespace engine {
namespace {
const auto registration = RegisterComponent<Camera>("engine::Camera")
                              .Field("orthographic", &Camera::orthographic)
                              .Field("fieldOfView", &Camera::fieldOfView).Range(1, 179)
                              .Field("orthographicSize", &Camera::orthographicSize).AtLeast(0)
                              .Field("nearClipPlane", &Camera::nearClipPlane).AtLeast(0)
                              .Field("farClipPlane", &Camera::farClipPlane).AtLeast(0)
                              .Field("backgroundColor", &Camera::backgroundColor)
                              .Field("depth", &Camera::depth);
}  // namespace


Camera* Camera::main() {
    Engine* engine = Engine::Current();
    if (!engine) return nullptr;
    Camera* best = nullptr;
    for (Camera* camera : RenderLists::Of(*engine).cameras) {
        if (!camera->gameObject().CompareTag("MainCamera")) continue;
        // The strict comparison keeps the earlier camera in the list when depths are equal, which
        // is the one enabled longest ago.
        if (!best || camera->depth < best->depth) best = camera;
    }
    return best;
}

int Camera::pixelWidth() const { return Screen::width(); }
int Camera::pixelHeight() const { return Screen::height(); }
// lround goes to the nearest pixel, so 1281 at a scale of 0.5 gives 641.
int Camera::scaledPixelWidth() const { return static_cast<int>(std::lround(pixelWidth() * Screen::renderScale())); }
int Camera::scaledPixelHeight() const { return static_cast<int>(std::lround(pixelHeight() * Screen::renderScale())); }
float Camera::aspect() const { return static_cast<float>(pixelWidth()) / static_cast<float>(pixelHeight()); }

Matrix4x4 Camera::worldToCameraMatrix() const {
    // The scene is left-handed (forward is +z) and GL looks down -z: flip z after the inverse pose.
    const Transform& t = transform();
    // Unit scale keeps a scaled object from stretching the view.
    const Matrix4x4 pose = Matrix4x4::TRS(t.position(), t.rotation(), Vector3::one());
    return Matrix4x4::Scale({1, 1, -1}) * pose.inverse();
}

Matrix4x4 Camera::projectionMatrix() const {
    if (!orthographic) return Matrix4x4::Perspective(fieldOfView, aspect(), nearClipPlane, farClipPlane);
    // A size of 5 at an aspect of 2 spans -10 to 10 across and -5 to 5 upwards.
    const float halfWidth = orthographicSize * aspect();
    return Matrix4x4::Ortho(-halfWidth, halfWidth, -orthographicSize, orthographicSize, nearClipPlane, farClipPlane);
}

Vector3 Camera::WorldToViewportPoint(Vector3 world) const {
    const Vector3 view = worldToCameraMatrix().MultiplyPoint3x4(world);
    const Vector3 clip = projectionMatrix().MultiplyPoint(view);
    // view.z is negative in front of the camera, so a point 10 units ahead returns z 10 and one
    // behind returns a negative z.
    return {(clip.x + 1) / 2, (clip.y + 1) / 2, -view.z};
}

Vector3 Camera::WorldToScreenPoint(Vector3 world) const {
    const Vector3 v = WorldToViewportPoint(world);
    return {v.x * static_cast<float>(pixelWidth()), v.y * static_cast<float>(pixelHeight()), v.z};
}

Vector3 Camera::ViewportToWorldPoint(Vector3 viewport) const {
    const Ray ray = ViewportPointToRay(viewport);
    // The ray's direction is not along the view axis off-centre: walk to the plane at depth z.
    const float along = Vector3::Dot(ray.direction, transform().forward());
    // The ray starts on the near plane, so this is the near distance. With near 0.3, z 10 and
    // along 0.8 the walk is 9.7 / 0.8 = 12.125 units.
    const float depthOfOrigin = Vector3::Dot(ray.origin - transform().position(), transform().forward());
    return ray.GetPoint((viewport.z - depthOfOrigin) / along);
}

Vector3 Camera::ScreenToWorldPoint(Vector3 screen) const {
    return ViewportToWorldPoint(
        {screen.x / static_cast<float>(pixelWidth()), screen.y / static_cast<float>(pixelHeight()), screen.z});
}

Ray Camera::ViewportPointToRay(Vector3 viewport) const {
    const Matrix4x4 clipToWorld = (projectionMatrix() * worldToCameraMatrix()).inverse();
    // Undoes the 0..1 shift. In GL's clip range the near plane is z -1 and the far plane z 1, so
    // viewport.z plays no part.
    const float x = viewport.x * 2 - 1, y = viewport.y * 2 - 1;
    const Vector3 nearPoint = clipToWorld.MultiplyPoint({x, y, -1});
    const Vector3 farPoint = clipToWorld.MultiplyPoint({x, y, 1});
    return {nearPoint, (farPoint - nearPoint).normalized()};
}

Ray Camera::ScreenPointToRay(Vector3 screen) const {
    return ViewportPointToRay(
        {screen.x / static_cast<float>(pixelWidth()), screen.y / static_cast<float>(pixelHeight()), 0});
}

void Camera::OnEnable() { RenderLists::Of(*Engine::Current()).cameras.push_back(this); }
void Camera::OnDisable() { std::erase(RenderLists::Of(*Engine::Current()).cameras, this); }

}  // namespace engine
