#pragma once

#include "engine/Component.h"

namespace outpost {

/// Base of the tween components: what missions and pickups drive. Each kind of tween supplies
/// how it plays; switching the component on is how callers let it run.
class XTweener : public engine::Component {
public:
    /// Back to the start of the timeline, then playing forward.
    virtual void ResetToBegin() = 0;
    /// Continues from the current value toward the end value.
    virtual void Play() = 0;
    /// Runs from the current value back to the start value.
    virtual void PlayReverse() = 0;
};

}  // namespace outpost
