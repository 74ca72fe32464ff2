#pragma once

#include <vector>

#include "game/presentation/TweenTargets.h"
#include "game/presentation/XTweenValue.h"

namespace outpost {

/// The transparency of the object's UI graphics and mesh renderers (with `includeChildren`,
/// of everything below it too); the missions' zone markers fade with it. Mesh renderers fade
/// their own copy of the material, drawn as transparent.
class XTweenAlpha : public XTweenValue<float> {
public:
    bool includeChildren = true;

    XTweenAlpha() { to = 1; }
    void SetValue() override;
    void ObjectType() override;

protected:
    float Current() const override;

private:
    void FindTargets() const;

    // Found on first use and again at each capture, not every frame: thousands of tweens run.
    mutable bool found_ = false;
    mutable TweenTargets targets_;
};

}  // namespace outpost
