#include "engine/ui/EventSystem.h"

#include "engine/GameObject.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Graphic.h"

namespace engine {

EventSystem::Hit EventSystem::Raycast(Vector2 screenPoint, Vector2 screenSize) {
    return Raycast(screenPoint, screenSize, nullptr);
}

EventSystem::Hit EventSystem::Raycast(Vector2 screenPoint, Vector2 screenSize, bool* blocked) {
    if (blocked) *blocked = false;
    const auto& canvases = layout_.Run(screenSize);
    for (auto canvas = canvases.rbegin(); canvas != canvases.rend(); ++canvas) {
        if (canvas->canvas->renderMode != Canvas::RenderMode::ScreenSpaceOverlay) continue;
        const Vector2 point = screenPoint / canvas->scale;
        for (auto element = canvas->elements.rbegin(); element != canvas->elements.rend(); ++element) {
            if (!element->graphic->raycastTarget || !element->blocksRaycasts) continue;
            if (!element->rect->rectOnCanvas().Contains(point)) continue;
            Selectable* control = element->control;
            if (control && (!control->interactable || !element->interactable)) continue;
            if (blocked) *blocked = true;
            if (!control) return {};
            return {control, control->GetComponent<RectTransform>(), point, canvas->scale};
        }
    }
    return {};
}

bool EventSystem::PointerDown(Vector2 screenPoint, Vector2 screenSize) {
    bool blocked = false;
    const Hit hit = Raycast(screenPoint, screenSize, &blocked);
    if (!hit.control || !hit.rect) return blocked;
    pressed_ = hit.control;
    pressedRect_ = hit.rect;
    pressedScale_ = hit.canvasScale;
    hit.control->OnPointerDown(hit.canvasPoint, *hit.rect);
    return true;
}

void EventSystem::PointerMove(Vector2 screenPoint, Vector2) {
    Selectable* control = pressed_.get();
    RectTransform* rect = pressedRect_.get();
    if (control && rect) control->OnPointerDrag(screenPoint / pressedScale_, *rect);
}

void EventSystem::PointerUp(Vector2 screenPoint, Vector2 screenSize) {
    Selectable* control = pressed_.get();
    pressed_.reset();
    pressedRect_.reset();
    if (!control) return;
    control->OnPointerUp(Raycast(screenPoint, screenSize).control == control);
}

}  // namespace engine
