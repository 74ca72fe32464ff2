#pragma once

#include <cstdint>
#include <memory>
#include <vector>

#include "engine/ui/CanvasLayout.h"
#include "render/MeshBatcher.h"
#include "render/MeshPass.h"
#include "render/ShadowMap.h"
#include "render/TextCache.h"
#include "render/TextureCache.h"
#include "render/UiBatcher.h"
#include "render/UiPass.h"

namespace render {

struct FrameStats {
    int drawCalls = 0;
    std::size_t meshInstances = 0;
    std::size_t uiElements = 0;
};

/// Draws what the running engine's scenes hold through the main camera (or the first enabled
/// one): the sun's shadow map when its light casts shadows, opaque meshes, transparent meshes
/// back to front, world-space canvases, then overlay canvases in sorting order. Needs a current OpenGL 3.3 core context for its whole life.
class Renderer {
public:
    Renderer() = default;
    Renderer(const Renderer&) = delete;
    Renderer& operator=(const Renderer&) = delete;

    /// Draws into the current framebuffer of `width` × `height` pixels.
    FrameStats Render(int width, int height);
    /// Reads the last frame back, bottom row first, RGBA.
    std::vector<std::uint8_t> ReadPixels(int width, int height) const;

private:
    SceneLight Lighting() const;
    bool DrawShadows(const MeshDrawList& meshes, const SceneLight& light, const engine::Camera& camera,
                     ShadowSampling& shadows, FrameStats& stats);

    TextureCache textures_;
    TextCache texts_;
    MeshBatcher meshBatcher_;
    UiBatcher uiBatcher_{texts_};
    engine::CanvasLayout layout_;
    MeshPass meshPass_;
    // Made on the first frame that needs it: scenes without shadows never pay for its memory.
    std::unique_ptr<ShadowMap> shadowMap_;
    UiPass uiPass_;
};

}  // namespace render
