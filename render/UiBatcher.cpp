/*
 * Flattens laid-out canvases into one list of coloured triangles, with batches that say which
 * texture each run of vertices uses. Prepare visits canvases and elements in the order given, and
 * AddElement works out the colour and picks the geometry by graphic type. Images and raw images go
 * straight to Add, while texts pass through AddText, which gets a texture from the text cache and
 * places it in the rectangle. Add converts positions to world units or screen pixels and extends
 * or opens a batch.
 */
#include "render/UiBatcher.h"

#include <cmath>

#include "engine/GameObject.h"
#include "engine/Matrix4x4.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Image.h"
#include "engine/ui/RawImage.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Selectable.h"
#include "engine/ui/Text.h"
#include "render/TextCache.h"

namespace render {
namespace {

// Text on a world canvas is drawn at twice its canvas size in pixels, so it stays sharp when
// the camera comes close.
constexpr float kWorldTextPixels = 2;

bool IsWorld(const engine::LaidOutCanvas& canvas) {
    return canvas.canvas->renderMode == engine::Canvas::RenderMode::WorldSpace;
}

// Appends two triangles, six vertices without indices. A rect at (10, 20) sized 100 by 50 gives a
// (10, 20), b (110, 20), c (110, 70) and d (10, 70), drawn as a b c and a c d.
void Quad(engine::Rect r, engine::Rect uv, std::vector<engine::UiVertex>& out) {
    const engine::UiVertex a{{r.x, r.y}, {uv.x, uv.y}}, b{{r.xMax(), r.y}, {uv.xMax(), uv.y}},
        c{{r.xMax(), r.yMax()}, {uv.xMax(), uv.yMax()}}, d{{r.x, r.yMax()}, {uv.x, uv.yMax()}};
    out.insert(out.end(), {a, b, c, a, c, d});
}

}  // namespace

// Clearing keeps the vectors' storage for the next frame. The returned list is overwritten by the
// next call.
const UiDrawList& UiBatcher::Prepare(const std::vector<engine::LaidOutCanvas>& canvases) {
    list_.vertices.clear();
    list_.batches.clear();
    for (const auto& canvas : canvases) {
        for (const auto& element : canvas.elements) AddElement(canvas, element);
    }
    return list_;
}

void UiBatcher::AddElement(const engine::LaidOutCanvas& canvas, const engine::UiElement& element) {
    const engine::Graphic& graphic = *element.graphic;
    engine::Color c = graphic.color;
    if (element.control) c = c * element.control->TintFor(graphic, element.interactable);
    const std::array<float, 4> color{c.r, c.g, c.b, c.a * element.alpha};
    // Leaving here also means an invisible text is not asked for from the text cache, so it loses
    // its entry at the end of the frame and is laid out again when it reappears.
    if (color[3] <= 0) return;
    const engine::Rect rect = element.rect->rectOnCanvas();
    // Quad appends to what it is given, so the last element's triangles must go first; AddText
    // relies on this too.
    scratch_.clear();
    if (auto* image = dynamic_cast<const engine::Image*>(&graphic)) {
        scratch_ = image->Geometry(rect);
        Add(canvas, image->sprite ? image->sprite->texture : nullptr, scratch_, color);
    } else if (auto* raw = dynamic_cast<const engine::RawImage*>(&graphic)) {
        Quad(rect, raw->uvRect, scratch_);
        Add(canvas, raw->texture, scratch_, color);
    } else if (dynamic_cast<const engine::Text*>(&graphic)) {
        AddText(canvas, element, color);
    }
}

void UiBatcher::AddText(const engine::LaidOutCanvas& canvas, const engine::UiElement& element,
                        std::array<float, 4> color) {
    const auto& text = static_cast<const engine::Text&>(*element.graphic);
    // Pixels per canvas unit. At 1.5, a font size of 14 is rendered 21 pixels high and a width of
    // 200 wraps at 300 pixels.
    const float pixels = IsWorld(canvas) ? kWorldTextPixels : canvas.scale;
    const engine::Rect rect = element.rect->rectOnCanvas();
    const int wrap = text.wrap ? static_cast<int>(std::lround(rect.width * pixels)) : 0;
    const engine::Texture* texture = texts_.Get(text, static_cast<int>(std::lround(text.fontSize * pixels)), wrap);
    if (!texture) return;
    // Back from pixels to canvas units, so the quad matches the rect: at 1.5, a texture 150 pixels
    // wide covers 100 units.
    const float w = static_cast<float>(texture->width()) / pixels, h = static_cast<float>(texture->height()) / pixels;
    const int row = static_cast<int>(text.alignment) / 3, column = static_cast<int>(text.alignment) % 3;
    // The column takes 0, half or all of the spare width: with 200 for the rect and 100 for the
    // text, x moves by 0, 50 or 100.
    const float x = rect.x + (rect.width - w) * static_cast<float>(column) / 2;
    // Y grows upwards, so row 0, the top one, hangs from yMax and row 2 sits on the rect's lower
    // edge.
    const float y = row == 0 ? rect.yMax() - h : (row == 1 ? rect.y + (rect.height - h) / 2 : rect.y);
    Quad({x, y, w, h}, {0, 0, 1, 1}, scratch_);
    Add(canvas, texture, scratch_, color);
}

void UiBatcher::Add(const engine::LaidOutCanvas& canvas, const engine::Texture* texture,
                    const std::vector<engine::UiVertex>& triangles, std::array<float, 4> color) {
    if (triangles.empty()) return;
    const bool world = IsWorld(canvas);
    UiBatch* last = list_.batches.empty() ? nullptr : &list_.batches.back();
    // Only the last batch can be extended, because merging with an earlier one would change what
    // covers what. Textures A, B, A therefore make three batches.
    if (!last || last->texture != texture || last->world != world) {
        // `first` is the vertex count before this element's vertices are added, so the batch has
        // to be opened ahead of them.
        list_.batches.push_back({texture, static_cast<std::uint32_t>(list_.vertices.size()), 0, world});
        last = &list_.batches.back();
    }
    last->count += static_cast<std::uint32_t>(triangles.size());
    if (world) {
        const engine::Transform& t = canvas.canvas->transform();
        const engine::Matrix4x4 toWorld = engine::Matrix4x4::TRS(t.position(), t.rotation(), t.lossyScale());
        for (const auto& v : triangles) {
            const engine::Vector3 p = toWorld.MultiplyPoint3x4({v.position.x, v.position.y, 0});
            list_.vertices.push_back({{p.x, p.y, p.z}, {v.uv.x, v.uv.y}, color});
        }
        return;
    }
    for (const auto& v : triangles) {
        // Canvas units times the scale give the screen pixels that the overlay matrix in Renderer
        // expects: x = 100 at 1.5 becomes 150.
        list_.vertices.push_back({{v.position.x * canvas.scale, v.position.y * canvas.scale, 0}, {v.uv.x, v.uv.y}, color});
    }
}

}  // namespace render
