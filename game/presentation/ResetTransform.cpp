/*
 * Records local transforms in Awake and writes them back when ResetTransformValues is called. Both
 * methods rely on the order of one list: direct children by index, then the object itself at the
 * end.
 */
#include "game/presentation/ResetTransform.h"

#include "engine/GameObject.h"
#include "engine/Transform.h"
#include "engine/documents/ComponentRegistration.h"
#include "game/presentation/XTweener.h"

namespace outpost {
namespace {
const auto registration = engine::RegisterComponent<ResetTransform>("outpost::ResetTransform")
                              .Field("includeChildren", &ResetTransform::includeChildren)
                              .Field("shouldResetTweeners", &ResetTransform::shouldResetTweeners)
                              .Method("ResetTransformValues", &ResetTransform::ResetTransformValues);

ResetTransform::TransformValues Read(const engine::Transform& t) {
    return {t.localPosition(), t.localRotation(), t.localScale()};
}
void Apply(const ResetTransform::TransformValues& values, engine::Transform& t) {
    t.SetLocalPosition(values.position);
    t.SetLocalRotation(values.rotation);
    t.SetLocalScale(values.scale);
}
}  // namespace

void ResetTransform::Awake() {
    initialTransformValues.clear();
    if (includeChildren) {
        for (int i = 0; i < transform().childCount(); ++i) initialTransformValues.push_back(Read(transform().GetChild(i)));
    }
    // Goes last so that back() finds the object's own values with or without children in the list.
    initialTransformValues.push_back(Read(transform()));
}

void ResetTransform::ResetTransformValues() {
    // Nothing is recorded before Awake, and back() on an empty list would be undefined.
    if (initialTransformValues.empty()) return;
    if (includeChildren) {
        // Children added since creation have no entry and keep their place.
        const int recorded = static_cast<int>(initialTransformValues.size()) - 1;
        // Values are matched by index, so recorded children must keep their order. If
        // includeChildren was off in Awake, recorded is 0 and no child is touched.
        for (int i = 0; i < recorded && i < transform().childCount(); ++i)
            Apply(initialTransformValues[i], transform().GetChild(i));
    }
    Apply(initialTransformValues.back(), transform());
    if (!shouldResetTweeners) return;
    // Runs after the transforms are written, so a tweener's reset has the last word, and does not
    // depend on includeChildren.
    for (auto* tween : gameObject().GetComponentsInChildren<XTweener>(true)) {
        tween->ResetToBegin();
        tween->SetEnabled(true);
    }
}

}  // namespace outpost
