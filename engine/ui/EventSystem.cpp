/*
 * Finds what lies under the pointer and keeps the pressed control until release. Each raycast
 * first reruns the layout, then converts the screen point into each canvas's own units and tests
 * the elements from the top down. A press stores handles to the control, its rectangle and its
 * canvas; moves go to that control wherever the pointer is, and a release clears the handles
 * before telling the control whether the pointer is still over it.
 */
#include "engine/ui/EventSystem.h"

#include <algorithm>
#include <cmath>
#include <vector>

#include "engine/GameObject.h"
#include "engine/rendering/Camera.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Graphic.h"

namespace engine {

EventSystem::Hit EventSystem::Raycast(Vector2 screenPoint, Vector2 screenSize) {
    return Raycast(screenPoint, screenSize, nullptr);
}

std::optional<Vector2> EventSystem::PointOn(const Canvas& canvas, Vector2 screenPoint, Vector2 screenSize,
                                            float* distance) {
    if (canvas.renderMode == Canvas::RenderMode::ScreenSpaceOverlay) {
        if (distance) *distance = 0;
        // Uses the same floor as the layout, so the point and the laid-out rectangles share units.
        return screenPoint / std::max(canvas.ScaleFactorFor(screenSize), 1e-4f);
    }
    const Camera* camera = Camera::main();
    if (!camera) return std::nullopt;
    const Ray ray = camera->ScreenPointToRay({screenPoint.x, screenPoint.y, 0});
    const Transform& t = canvas.transform();
    const Vector3 normal = t.forward();
    // A ray nearly parallel to the panel would make the division below blow up.
    const float facing = Vector3::Dot(ray.direction, normal);
    if (std::abs(facing) < 1e-6f) return std::nullopt;  // seen edge-on
    const float along = Vector3::Dot(t.position() - ray.origin, normal) / facing;
    if (along < 0) return std::nullopt;  // behind the camera
    if (distance) *distance = along;
    const Vector3 local = t.InverseTransformPoint(ray.GetPoint(along));
    return Vector2{local.x, local.y};
}

EventSystem::Hit EventSystem::Raycast(Vector2 screenPoint, Vector2 screenSize, bool* blocked) {
    if (blocked) *blocked = false;
    // Overlays from the top one down, then world canvases from the nearest.
    struct Candidate {
        const LaidOutCanvas* canvas;
        Vector2 point;
        float order;
    };
    std::vector<Candidate> candidates;
    const auto& canvases = layout_.Run(screenSize);
    for (std::size_t i = 0; i < canvases.size(); ++i) {
        float distance = 0;
        const auto point = PointOn(*canvases[i].canvas, screenPoint, screenSize, &distance);
        const bool overlay = canvases[i].canvas->renderMode == Canvas::RenderMode::ScreenSpaceOverlay;
        // Overlays get negative keys and world canvases their distance, which is not negative, so
        // overlays sort first. With a world canvas at index 0 and distance 5 and overlays at 1 and
        // 2, the keys are 5, -2 and -3, and the last overlay is tested first.
        if (point) candidates.push_back({&canvases[i], *point, overlay ? -static_cast<float>(i) - 1 : distance});
    }
    std::stable_sort(candidates.begin(), candidates.end(),
                     [](const Candidate& a, const Candidate& b) { return a.order < b.order; });
    for (const Candidate& candidate : candidates) {
        const auto& elements = candidate.canvas->elements;
        // Elements are in drawing order, so going backwards meets the top-most first.
        for (auto element = elements.rbegin(); element != elements.rend(); ++element) {
            if (!element->graphic->raycastTarget || !element->blocksRaycasts) continue;
            if (!element->rect->rectOnCanvas().Contains(candidate.point)) continue;
            Selectable* control = element->control;
            // A disabled control, or one in a disabled group, is skipped, and the search goes on
            // to what is beneath.
            if (control && (!control->interactable || !element->interactable)) continue;
            if (blocked) *blocked = true;
            // A plain graphic ends the search with no control but still reports the press as
            // blocked.
            if (!control) return {};
            return {control, control->GetComponent<RectTransform>(), candidate.point, candidate.canvas->canvas};
        }
    }
    return {};
}

bool EventSystem::PointerDown(Vector2 screenPoint, Vector2 screenSize) {
    bool blocked = false;
    const Hit hit = Raycast(screenPoint, screenSize, &blocked);
    // A control without a rectangle is not captured, yet the press still counts as blocked.
    if (!hit.control || !hit.rect) return blocked;
    pressed_ = hit.control;
    pressedRect_ = hit.rect;
    pressedCanvas_ = hit.canvas;
    hit.control->OnPointerDown(hit.canvasPoint, *hit.rect);
    return true;
}

void EventSystem::PointerMove(Vector2 screenPoint, Vector2 screenSize) {
    Selectable* control = pressed_.get();
    RectTransform* rect = pressedRect_.get();
    Canvas* canvas = pressedCanvas_.get();
    // A handle that no longer yields an object ends the drag quietly.
    if (!control || !rect || !canvas) return;
    if (const auto point = PointOn(*canvas, screenPoint, screenSize, nullptr)) control->OnPointerDrag(*point, *rect);
}

void EventSystem::PointerUp(Vector2 screenPoint, Vector2 screenSize) {
    Selectable* control = pressed_.get();
    // Cleared before the callback, so pointerCaptured() is already false while the control handles
    // the release.
    pressed_.reset();
    pressedRect_.reset();
    pressedCanvas_.reset();
    if (!control) return;
    // A control that stopped being interactable during the press is not hit here, so it gets
    // false.
    control->OnPointerUp(Raycast(screenPoint, screenSize).control == control);
}

}  // namespace engine
