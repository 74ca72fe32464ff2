#pragma once

#include <string>
#include <vector>

#include "game/presentation/TweenTargets.h"
#include "game/presentation/XTweener.h"

namespace outpost {

/// Switches the object's renderers and UI graphics (with `includeChildren`, those below it
/// too) on for `onTime` and off for `offTime` seconds of the timeline, `count` times (0: for
/// as long as it plays). After the last blink they stay on, or with `deactivateWhenDone` the
/// object is switched off.
class XTweenBlink : public XTweener {
public:
    float onTime = 0.25f;
    float offTime = 0.25f;
    int count = 0;
    bool deactivateWhenDone = false;
    bool includeChildren = true;
    bool visible = true;  ///< what is shown now
    std::string type;

    void SetValue() override;
    void ChangeValue(float factor) override;
    void ObjectType() override;
    void SetStartValue() override {}
    void SetEndValue() override {}

private:
    void FindTargets();

    bool done_ = false;
    TweenTargets targets_;
};

}  // namespace outpost
