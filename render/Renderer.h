#pragma once

#include <cstdint>
#include <vector>

#include "engine/ui/CanvasLayout.h"
#include "render/MeshBatcher.h"
#include "render/MeshPass.h"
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
/// one): opaque meshes, transparent meshes back to front, world-space canvases, then overlay
/// canvases in sorting order. Needs a current OpenGL 3.3 core context for its whole life.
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

    TextureCache textures_;
    TextCache texts_;
    MeshBatcher meshBatcher_;
    UiBatcher uiBatcher_{texts_};
    engine::CanvasLayout layout_;
    MeshPass meshPass_;
    UiPass uiPass_;
};

}  // namespace render
