/*
 * Slides the offset of a named texture on the renderer's material. Current reads that offset and
 * ObjectType writes it, while SetValue can shift both ends by the captured offset.
 */
#include "game/presentation/XTweenMaterialOffset.h"

#include "engine/rendering/Material.h"
#include "engine/rendering/MeshRenderer.h"
#include "game/presentation/TweenRegistration.h"

namespace outpost {
namespace {
using O = XTweenMaterialOffset;
const auto registration = RegisterValueTween<O>("outpost::XTweenMaterialOffset")
                              .Field("shaderTextureToOffset", &O::shaderTextureToOffset)
                              .Field("materialIndex", &O::materialIndex).AtLeast(0)
                              .Field("relativeToObject", &O::relativeToObject);
}  // namespace

// Renderers carry one material: any other index finds none and the tween changes nothing.
engine::Vector2 XTweenMaterialOffset::Current() const {
    const auto* renderer = GetComponent<engine::MeshRenderer>();
    const engine::Material* material = renderer && materialIndex == 0 ? renderer->drawnMaterial() : nullptr;
    return material ? material->GetTextureOffset(shaderTextureToOffset) : value;
}

void XTweenMaterialOffset::SetValue() {
    // Has to come first: the sums below need the captured offset in value.
    XTweenValue::SetValue();
    if (!relativeToObject) return;
    // With a captured offset of (0.5, 0), from (0, 0) and to (1, 0), the texture runs from (0.5,
    // 0) to (1.5, 0).
    startValue = from + value;
    endValue = to + value;
}

void XTweenMaterialOffset::ObjectType() {
    auto* renderer = GetComponent<engine::MeshRenderer>();
    if (!renderer || materialIndex != 0 || !renderer->sharedMaterial) return;
    // Written to the renderer's own copy of the material, so other objects sharing it do not
    // scroll along.
    renderer->material().SetTextureOffset(shaderTextureToOffset, value);
}

}  // namespace outpost
