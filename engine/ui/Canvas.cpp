#include "engine/ui/Canvas.h"

#include <algorithm>
#include <cmath>

#include "engine/rendering/RenderLists.h"

namespace engine {

float Canvas::ScaleFactorFor(Vector2 screenSize) const {
    if (scaleMode == ScaleMode::ConstantPixelSize || referenceResolution.x <= 0 || referenceResolution.y <= 0)
        return scaleFactor;
    const float logWidth = std::log2(screenSize.x / referenceResolution.x);
    const float logHeight = std::log2(screenSize.y / referenceResolution.y);
    const float match = std::clamp(matchWidthOrHeight, 0.0f, 1.0f);
    return std::exp2(logWidth + (logHeight - logWidth) * match);
}

void Canvas::OnEnable() { RenderLists::Of(*Engine::Current()).canvases.push_back(this); }
void Canvas::OnDisable() { std::erase(RenderLists::Of(*Engine::Current()).canvases, this); }

}  // namespace engine
