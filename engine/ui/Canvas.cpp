/*
 * Registers the canvas fields, works out how many screen pixels one canvas unit takes, and lists
 * enabled canvases with the current engine. Layout starts from that list, and both layout and
 * pointer hits on overlay canvases use the scale computed here.
 */
#include "engine/ui/Canvas.h"
#include "engine/documents/ComponentRegistration.h"
#include "engine/documents/EnumRegistration.h"
#include "engine/rendering/RenderingFieldCodecs.h"

#include <algorithm>
#include <cmath>

#include "engine/rendering/RenderLists.h"

namespace engine {
namespace {
const auto renderModes = RegisterEnum<Canvas::RenderMode>("engine::Canvas::RenderMode")
                             .Value("ScreenSpaceOverlay", Canvas::RenderMode::ScreenSpaceOverlay)
                             .Value("WorldSpace", Canvas::RenderMode::WorldSpace);
const auto scaleModes = RegisterEnum<Canvas::ScaleMode>("engine::Canvas::ScaleMode")
                            .Value("ConstantPixelSize", Canvas::ScaleMode::ConstantPixelSize)
                            .Value("ScaleWithScreenSize", Canvas::ScaleMode::ScaleWithScreenSize);
const auto registration = RegisterComponent<Canvas>("engine::Canvas")
                              .Field("renderMode", &Canvas::renderMode)
                              .Field("sortingOrder", &Canvas::sortingOrder)
                              .Field("scaleMode", &Canvas::scaleMode)
                              .Field("referenceResolution", &Canvas::referenceResolution)
                              .Field("matchWidthOrHeight", &Canvas::matchWidthOrHeight).Range(0, 1)
                              .Field("scaleFactor", &Canvas::scaleFactor).AtLeast(0);
}  // namespace


float Canvas::ScaleFactorFor(Vector2 screenSize) const {
    // A reference size of zero or less cannot be divided by, so it falls back to the constant
    // factor.
    if (scaleMode == ScaleMode::ConstantPixelSize || referenceResolution.x <= 0 || referenceResolution.y <= 0)
        return scaleFactor;
    const float logWidth = std::log2(screenSize.x / referenceResolution.x);
    const float logHeight = std::log2(screenSize.y / referenceResolution.y);
    const float match = std::clamp(matchWidthOrHeight, 0.0f, 1.0f);
    // With an 800 by 600 reference and a 1600 by 600 screen the logs are 1 and 0: a match of 0
    // gives 2, 1 gives 1, and 0.5 gives about 1.41.
    return std::exp2(logWidth + (logHeight - logWidth) * match);
}

void Canvas::OnEnable() { RenderLists::Of(*Engine::Current()).canvases.push_back(this); }
// Takes the pointer out again, so layout no longer visits this canvas.
void Canvas::OnDisable() { std::erase(RenderLists::Of(*Engine::Current()).canvases, this); }

}  // namespace engine
