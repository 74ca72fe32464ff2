/*
 * Walks the object tree under each outermost enabled canvas and produces flat lists of elements to
 * draw and to hit-test. Each object receives its parent's rectangle, control and group settings by
 * value, adjusts its copy and hands that to its children, so siblings do not affect each other.
 * Rectangles are also written back to their RectTransforms, which pointer hits read later.
 */
#include "engine/ui/CanvasLayout.h"

#include <algorithm>

#include "engine/GameObject.h"
#include "engine/rendering/RenderLists.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Selectable.h"
#include "engine/ui/Slider.h"

namespace engine {
namespace {

// A canvas below another enabled canvas is laid out as part of the outer one, so it must not
// become a root too. A disabled outer canvas does not count.
bool IsNested(const Canvas& canvas) {
    for (GameObject* p = canvas.gameObject().parent(); p; p = p->parent()) {
        if (auto* outer = p->GetComponent<Canvas>(); outer && outer->isActiveAndEnabled()) return true;
    }
    return false;
}

// An overlay on a 1600 by 1200 screen at scale 2 is 800 by 600 units from the corner. A world
// canvas sized 100 by 50 with a centred pivot starts at (-50, -25).
Rect RootRect(const Canvas& canvas, float scale, Vector2 screenSize) {
    if (canvas.renderMode == Canvas::RenderMode::ScreenSpaceOverlay)
        return {0, 0, screenSize.x / scale, screenSize.y / scale};
    const auto* rect = canvas.GetComponent<RectTransform>();
    if (!rect) return {};
    // Canvas units are the transform's local units, centred on its pivot.
    return {-rect->sizeDelta.x * rect->pivot.x, -rect->sizeDelta.y * rect->pivot.y, rect->sizeDelta.x,
            rect->sizeDelta.y};
}

}  // namespace

const std::vector<LaidOutCanvas>& CanvasLayout::Run(Vector2 screenSize) {
    std::vector<Canvas*> roots;
    for (Canvas* canvas : RenderLists::Of(*Engine::Current()).canvases) {
        if (!IsNested(*canvas)) roots.push_back(canvas);
    }
    // Two overlays of order 5 and 0 and a world canvas come out as world, 0, 5. Ties keep the
    // order of the render list, since the sort is stable.
    std::stable_sort(roots.begin(), roots.end(), [](const Canvas* a, const Canvas* b) {
        const bool aWorld = a->renderMode == Canvas::RenderMode::WorldSpace;
        const bool bWorld = b->renderMode == Canvas::RenderMode::WorldSpace;
        if (aWorld != bWorld) return aWorld;
        return !aWorld && a->sortingOrder < b->sortingOrder;
    });
    if (canvases_.size() < roots.size()) canvases_.resize(roots.size());
    for (std::size_t i = 0; i < roots.size(); ++i) {
        LaidOutCanvas& out = canvases_[i];
        out.canvas = roots[i];
        // Clearing keeps the vector's capacity for the next run.
        out.elements.clear();
        const bool overlay = roots[i]->renderMode == Canvas::RenderMode::ScreenSpaceOverlay;
        // The floor keeps the division in RootRect away from zero.
        out.scale = overlay ? std::max(roots[i]->ScaleFactorFor(screenSize), 1e-4f) : 1.0f;
        Inherited root;
        root.rect = RootRect(*roots[i], out.scale, screenSize);
        if (auto* rect = roots[i]->GetComponent<RectTransform>()) rect->SetLaidOutRect(root.rect);
        // The canvas's own object is laid out as the root: its rect is the canvas, not placed.
        Visit(roots[i]->gameObject(), root, out);
    }
    canvases_.resize(roots.size());
    return canvases_;
}

void CanvasLayout::Visit(GameObject& object, Inherited from, LaidOutCanvas& out) {
    if (!object.activeInHierarchy()) return;
    RectTransform* rect = nullptr;
    Graphic* graphic = nullptr;
    const bool isRoot = &object == &out.canvas->gameObject();
    for (const auto& component : object.components()) {
        Component* c = component.get();
        if (!c->isActiveAndEnabled()) continue;
        // Only the first enabled graphic on an object is used.
        if (auto* r = dynamic_cast<RectTransform*>(c)) rect = r;
        else if (auto* g = dynamic_cast<Graphic*>(c); g && !graphic) graphic = g;
        else if (auto* s = dynamic_cast<Selectable*>(c)) {
            // Settings found here apply to this object's own graphic as well, whatever the
            // component order, because the element is added after the loop.
            from.control = s;
            if (auto* slider = dynamic_cast<Slider*>(s)) slider->UpdateVisuals();
        } else if (auto* group = dynamic_cast<CanvasGroup*>(c)) {
            from.alpha *= group->alpha;
            from.interactable = from.interactable && group->interactable;
            from.blocksRaycasts = from.blocksRaycasts && group->blocksRaycasts;
        }
    }
    // An object without a rectangle passes its parent's on unchanged.
    if (rect && !isRoot) {
        from.rect = rect->PlaceIn(from.rect);
        rect->SetLaidOutRect(from.rect);
    }
    if (graphic && rect) {
        out.elements.push_back({rect, graphic, from.control, from.alpha, from.interactable, from.blocksRaycasts});
    }
    for (const auto& child : object.children()) Visit(*child, from, out);
}

}  // namespace engine
