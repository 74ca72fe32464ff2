/*
 * Draws one frame of the running engine's scenes into the framebuffer bound by the caller and
 * returns counts of what it drew. Render picks a camera and a light, batches the meshes, fills the
 * shadow map through DrawShadows if the light asks for it, then clears the target and draws
 * meshes, world canvases and overlays. The mesh list is prepared once and shared by the shadow and
 * colour passes. Without a camera the frame is still cleared and the overlays drawn.
 */
#include "render/Renderer.h"

#include "engine/Engine.h"
#include "engine/GameObject.h"
#include "engine/Scene.h"
#include "engine/rendering/Camera.h"
#include "engine/rendering/Light.h"
#include "engine/rendering/RenderLists.h"
#include "engine/rendering/RenderSettings.h"

namespace render {
namespace {

// Null when no camera is main and none is listed; Render tests for that before it uses meshes or
// the camera.
engine::Camera* ViewCamera(const engine::RenderLists& lists) {
    if (engine::Camera* main = engine::Camera::main()) return main;
    return lists.cameras.empty() ? nullptr : lists.cameras.front();
}

// The active scene's light and settings win over those of other loaded scenes.
template <class T>
const T* ActiveFirst(const std::vector<T*>& items) {
    // Scenes are compared by address, so an item counts as active only if it belongs to that very
    // scene object.
    const engine::Scene* active = &engine::Engine::Current()->scenes().GetActiveScene();
    for (const T* item : items) {
        if (&item->gameObject().scene() == active) return item;
    }
    return items.empty() ? nullptr : items.front();
}

}  // namespace

// Without a light, SceneLight keeps its own defaults, and ambient is taken from the settings
// independently of the light.
SceneLight Renderer::Lighting() const {
    const auto& lists = engine::RenderLists::Of(*engine::Engine::Current());
    SceneLight light;
    if (const engine::Light* sun = ActiveFirst(lists.lights)) {
        light.direction = sun->transform().forward();
        // Intensity is folded into the colour here: a channel of 0.5 at intensity 3 is passed on
        // as 1.5, without clamping.
        light.color = {sun->color.r * sun->intensity, sun->color.g * sun->intensity, sun->color.b * sun->intensity, 1};
        if (sun->shadows != engine::Light::Shadows::None) light.shadowStrength = sun->shadowStrength;
        light.softShadows = sun->shadows == engine::Light::Shadows::Soft;
        light.shadowDistance = sun->shadowDistance;
    }
    if (const engine::RenderSettings* settings = ActiveFirst(lists.settings)) light.ambient = settings->ambientLight;
    return light;
}

bool Renderer::DrawShadows(const MeshDrawList& meshes, const SceneLight& light, const engine::Camera& camera,
                           ShadowSampling& shadows, FrameStats& stats) {
    // A map that failed to build is kept too, so later frames return false here instead of
    // building it and logging again.
    if (!shadowMap_) shadowMap_ = std::make_unique<ShadowMap>();
    if (!shadowMap_->valid()) return false;
    const engine::Transform& eye = camera.transform();
    const engine::Vector3 focus = ShadowMap::Focus(eye.position(), eye.forward(), light.shadowDistance);
    // The matrix is handed back in `shadows` because the mesh pass must look the map up with the
    // same one the casters are drawn with.
    shadows.lightViewProjection = ShadowMap::LightViewProjection(light.direction, focus, light.shadowDistance);
    shadowMap_->Begin();
    shadows.texture = shadowMap_->texture();
    stats.drawCalls += meshPass_.DrawShadowCasters(meshes, shadows.lightViewProjection);
    shadowMap_->End();
    return true;
}

FrameStats Renderer::Render(int width, int height) {
    FrameStats stats;
    const auto& lists = engine::RenderLists::Of(*engine::Engine::Current());
    engine::Camera* camera = ViewCamera(lists);
    glEnable(GL_DEPTH_TEST);
    glDepthFunc(GL_LESS);
    glDisable(GL_CULL_FACE);
    glBlendFunc(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);
    const SceneLight light = Lighting();
    const MeshDrawList* meshes =
        camera ? &meshBatcher_.Prepare(lists.meshRenderers, *camera, lists.particleSystems) : nullptr;
    // The shadow map comes first: leaving the frame's own framebuffer once it is cleared would
    // make a software renderer keep the clear apart from the drawing that follows.
    ShadowSampling shadows;
    // The order of the tests matters: `meshes` is null without a camera, and only a true result
    // from DrawShadows means that `shadows` has been filled in.
    const bool shadowed = meshes && light.shadowStrength > 0 && DrawShadows(*meshes, light, *camera, shadows, stats);
    glViewport(0, 0, width, height);
    const engine::Color clear = camera ? camera->backgroundColor : engine::Color::black();
    glClearColor(clear.r, clear.g, clear.b, 1);
    glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);

    const auto& canvases = layout_.Run({static_cast<float>(width), static_cast<float>(height)});
    const UiDrawList& ui = uiBatcher_.Prepare(canvases);
    for (const auto& canvas : canvases) stats.uiElements += canvas.elements.size();
    // One upload serves both UI draws below, which pick their batches by the `world` flag.
    uiPass_.Upload(ui);
    if (camera) {
        const engine::Matrix4x4 viewProjection = camera->projectionMatrix() * camera->worldToCameraMatrix();
        stats.meshInstances = meshes->instances.size();
        stats.drawCalls += meshPass_.Draw(*meshes, viewProjection, light, textures_, shadowed ? &shadows : nullptr);
        stats.drawCalls += uiPass_.Draw(ui, true, viewProjection, textures_);
    }
    // Maps pixels to clip space with the origin at the bottom left: at width 800, x = 0 becomes
    // -1, 400 becomes 0 and 800 becomes 1.
    const auto overlay = engine::Matrix4x4::Ortho(0, static_cast<float>(width), 0, static_cast<float>(height), -1, 1);
    stats.drawCalls += uiPass_.Draw(ui, false, overlay, textures_);
    // Must follow the last UI draw: it destroys textures of texts not asked for this frame, and
    // the batches hold plain pointers to textures.
    texts_.EndFrame();
    return stats;
}

std::vector<std::uint8_t> Renderer::ReadPixels(int width, int height) const {
    std::vector<std::uint8_t> pixels(static_cast<std::size_t>(width) * static_cast<std::size_t>(height) * 4);
    // Rows must be packed without padding to fit the vector: 3 pixels take 12 bytes, which an
    // alignment of 8 would stretch to 16 and write past the end.
    glPixelStorei(GL_PACK_ALIGNMENT, 1);
    glReadPixels(0, 0, width, height, GL_RGBA, GL_UNSIGNED_BYTE, pixels.data());
    return pixels;
}

}  // namespace render
