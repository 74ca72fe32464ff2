#pragma once

#include <array>
#include <cstdint>
#include <vector>

#include "engine/ui/CanvasLayout.h"
#include "engine/ui/UiVertex.h"

namespace engine {
class Texture;
}

namespace render {

class TextCache;

struct UiGpuVertex {
    std::array<float, 3> position;  ///< screen pixels for overlays, world units for world canvases
    std::array<float, 2> uv;
    std::array<float, 4> color;
};

struct UiBatch {
    const engine::Texture* texture = nullptr;  ///< null: plain colour
    std::uint32_t first = 0;
    std::uint32_t count = 0;
    bool world = false;
};

struct UiDrawList {
    std::vector<UiGpuVertex> vertices;
    std::vector<UiBatch> batches;
};

/// Turns laid-out canvases into triangles, one batch per run of the same texture, in drawing
/// order. Keeps its buffers between frames.
class UiBatcher {
public:
    explicit UiBatcher(TextCache& texts) : texts_(texts) {}
    const UiDrawList& Prepare(const std::vector<engine::LaidOutCanvas>& canvases);

private:
    void AddElement(const engine::LaidOutCanvas& canvas, const engine::UiElement& element);
    void AddText(const engine::LaidOutCanvas& canvas, const engine::UiElement& element, std::array<float, 4> color);
    void Add(const engine::LaidOutCanvas& canvas, const engine::Texture* texture,
             const std::vector<engine::UiVertex>& triangles, std::array<float, 4> color);

    TextCache& texts_;
    UiDrawList list_;
    std::vector<engine::UiVertex> scratch_;
};

}  // namespace render
