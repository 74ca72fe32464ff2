#pragma once

#include <vector>

#include "engine/Vector2.h"
#include "engine/rendering/Sprite.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/UiVertex.h"

namespace engine {

/// Shows a sprite (or plain colour without one) over its rectangle; a filled image shows only
/// `fillAmount` of it, cut straight from one side or swept around the centre.
class Image : public Graphic {
public:
    enum class Type { Simple, Filled };
    enum class FillMethod { Horizontal, Vertical, Radial360 };
    /// Horizontal: 0 left, 1 right. Vertical: 0 bottom, 1 top. Radial: 0 bottom, 1 right,
    /// 2 top, 3 left.
    using FillOrigin = int;

    Sprite* sprite = nullptr;
    Type type = Type::Simple;
    FillMethod fillMethod = FillMethod::Horizontal;
    FillOrigin fillOrigin = 0;
    float fillAmount = 1;
    bool fillClockwise = true;

    /// Triangles (three vertices each) covering what is shown of `rect`.
    std::vector<UiVertex> Geometry(Rect rect) const;

private:
    void AddRadial(Rect rect, std::vector<UiVertex>& out) const;
};

}  // namespace engine
