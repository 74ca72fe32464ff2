/*
 * Tweens one colour on the object itself. Reading and writing make the same choice, a graphic
 * first and a mesh renderer otherwise; with neither, reading returns the tween's own value and
 * writing does nothing.
 */
#include "game/presentation/XTweenColor.h"

#include "engine/rendering/Material.h"
#include "engine/rendering/MeshRenderer.h"
#include "engine/ui/Graphic.h"
#include "game/presentation/TweenRegistration.h"

namespace outpost {
namespace {
const auto registration = RegisterValueTween<XTweenColor>("outpost::XTweenColor");
}  // namespace

engine::Color XTweenColor::Current() const {
    if (const auto* graphic = GetComponent<engine::Graphic>()) return graphic->color;
    if (const auto* renderer = GetComponent<engine::MeshRenderer>())
        return renderer->drawnMaterial() ? renderer->drawnMaterial()->color() : engine::Color::white();
    return value;
}

void XTweenColor::ObjectType() {
    if (auto* graphic = GetComponent<engine::Graphic>()) {
        graphic->color = value;
    } else if (auto* renderer = GetComponent<engine::MeshRenderer>()) {
        // The whole colour is written, alpha included, so an XTweenAlpha driving the same renderer
        // writes to the same channel.
        if (renderer->sharedMaterial) renderer->material().SetColor(value);
    }
}

}  // namespace outpost
