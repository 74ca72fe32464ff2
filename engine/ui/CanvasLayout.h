#pragma once

#include <vector>

#include "engine/Vector2.h"

namespace engine {

class Canvas;
class GameObject;
class Graphic;
class RectTransform;
class Selectable;

/// One drawable UI element after layout, with what its canvas groups say about it.
struct UiElement {
    RectTransform* rect = nullptr;
    Graphic* graphic = nullptr;
    /// The nearest control at or above the element, which the pointer on it reaches.
    Selectable* control = nullptr;
    float alpha = 1;
    bool interactable = true;
    bool blocksRaycasts = true;
};

struct LaidOutCanvas {
    Canvas* canvas = nullptr;
    /// Screen pixels per canvas unit (1 for world-space canvases).
    float scale = 1;
    /// Elements in drawing order: parents before children, earlier siblings first.
    std::vector<UiElement> elements;
};

/// Places every rectangle of the enabled canvases for a screen size and lists what to draw.
/// Keeps its buffers between frames, so a steady UI lays out without allocating.
class CanvasLayout {
public:
    /// World-space canvases first, then overlay canvases from the bottom (lowest sorting order)
    /// to the top.
    const std::vector<LaidOutCanvas>& Run(Vector2 screenSize);
    const std::vector<LaidOutCanvas>& canvases() const { return canvases_; }

private:
    struct Inherited {
        Rect rect;
        Selectable* control = nullptr;
        float alpha = 1;
        bool interactable = true;
        bool blocksRaycasts = true;
    };
    void Visit(GameObject& object, Inherited from, LaidOutCanvas& out);

    std::vector<LaidOutCanvas> canvases_;
};

}  // namespace engine
