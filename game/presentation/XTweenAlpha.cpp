/*
 * Drives the alpha of the graphics and renderers held in targets_. SetValue searches for them
 * before the base class captures, while Current and ObjectType search only if that has not
 * happened yet. Children added later are therefore picked up at the next SetValue.
 */
#include "game/presentation/XTweenAlpha.h"

#include "engine/GameObject.h"
#include "engine/rendering/Material.h"
#include "game/presentation/TweenRegistration.h"

namespace outpost {
namespace {
const auto registration = RegisterValueTween<XTweenAlpha>("outpost::XTweenAlpha")
                              .Field("includeChildren", &XTweenAlpha::includeChildren);
}  // namespace

void XTweenAlpha::FindTargets() const {
    // Set even if the search finds nothing, so an object without targets is not searched on every
    // frame.
    found_ = true;
    targets_.Find(gameObject(), includeChildren);
}

void XTweenAlpha::SetValue() {
    FindTargets();
    XTweenValue::SetValue();
}

float XTweenAlpha::Current() const {
    if (!found_) FindTargets();
    // The first live graphic speaks for all targets; renderers are asked only when there is none,
    // and one without a drawn material reads as opaque.
    for (const auto& g : targets_.graphics)
        if (auto* graphic = g.get()) return graphic->color.a;
    for (const auto& r : targets_.renderers)
        if (auto* renderer = r.get()) return renderer->drawnMaterial() ? renderer->drawnMaterial()->color().a : 1.0f;
    return value;
}

void XTweenAlpha::ObjectType() {
    if (!found_) FindTargets();
    for (const auto& g : targets_.graphics)
        if (auto* graphic = g.get()) graphic->color.a = value;
    for (const auto& r : targets_.renderers) {
        auto* renderer = r.get();
        if (!renderer || !renderer->sharedMaterial) continue;
        engine::Material& material = renderer->material();
        engine::Color c = material.color();
        c.a = value;
        material.SetColor(c);
        // Only ever switched on here: a material that has dropped below 1 stays transparent after
        // its alpha returns to 1.
        material.transparent = material.transparent || value < 1;
    }
}

}  // namespace outpost
