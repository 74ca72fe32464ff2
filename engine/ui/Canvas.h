#pragma once

#include "engine/Component.h"
#include "engine/Vector2.h"

namespace engine {

/// The root of a UI tree. An overlay canvas covers the screen and draws over the scene; a
/// world-space canvas is a flat panel in the scene, one canvas unit being one unit of its
/// transform (scale it down to fit the world).
class Canvas : public Component {
public:
    enum class RenderMode { ScreenSpaceOverlay, WorldSpace };
    enum class ScaleMode { ConstantPixelSize, ScaleWithScreenSize };

    RenderMode renderMode = RenderMode::ScreenSpaceOverlay;
    /// Overlay canvases draw in increasing order; the highest is on top for the pointer too.
    int sortingOrder = 0;
    ScaleMode scaleMode = ScaleMode::ConstantPixelSize;
    /// The screen size the layout was made for, with ScaleWithScreenSize.
    Vector2 referenceResolution{800, 600};
    /// 0 follows the width, 1 the height, in between a blend (in log space, so halving one and
    /// doubling the other cancels out).
    float matchWidthOrHeight = 0;
    /// Screen pixels per canvas unit with ConstantPixelSize.
    float scaleFactor = 1;

    /// Screen pixels per canvas unit on a screen of this size.
    float ScaleFactorFor(Vector2 screenSize) const;

    void OnEnable() override;
    void OnDisable() override;
};

}  // namespace engine
