#pragma once

#include <string>

#include "engine/ui/Graphic.h"

namespace engine {

/// A line or paragraph of text inside its rectangle. The renderer lays the text out again only
/// when the text, its font settings or the rectangle's width change.
class Text : public Graphic {
public:
    enum class Anchor { UpperLeft, UpperCenter, UpperRight, MiddleLeft, MiddleCenter, MiddleRight, LowerLeft, LowerCenter, LowerRight };

    std::string text;
    /// A font file under the assets folder; DejaVu Sans when empty.
    std::string font;
    /// Glyphs are drawn at this size: a huge one would ask for a texture beyond any screen.
    static constexpr int kLargestFontSize = 1000;
    int fontSize = 14;  ///< in canvas units
    Anchor alignment = Anchor::UpperLeft;
    /// Breaks lines at the rectangle's width; otherwise lines run past it.
    bool wrap = true;

    Text() { raycastTarget = false; }
};

}  // namespace engine
