/*
 * Turns a tween's progress into an on and off pattern. ChangeValue converts the factor to elapsed
 * seconds, finds the place within the current blink, and has ObjectType write the state to the
 * targets. SetValue prepares a fresh run by searching for the targets again and clearing done_,
 * which keeps the final switch-off to once per finish.
 */
#include "game/presentation/XTweenBlink.h"

#include <cmath>

#include "engine/GameObject.h"
#include "game/presentation/TweenRegistration.h"

namespace outpost {
namespace {
using B = XTweenBlink;
const auto registration = RegisterTween<B>("outpost::XTweenBlink")
                              .Field("onTime", &B::onTime).AtLeast(0)
                              .Field("offTime", &B::offTime).AtLeast(0)
                              .Field("count", &B::count).AtLeast(0)
                              .Field("deactivateWhenDone", &B::deactivateWhenDone)
                              .Field("includeChildren", &B::includeChildren)
                              .Field("type", &B::type);
}  // namespace

void XTweenBlink::FindTargets() {
    targets_.Find(gameObject(), includeChildren);
}

void XTweenBlink::SetValue() {
    FindTargets();
    visible = true;
    done_ = false;
}

// The factor is read as time on the timeline, so the curve, Sample and reverse play all apply.
void XTweenBlink::ChangeValue(float factor) {
    const float cycle = onTime + offTime;
    // A curve that dips below 0 counts as the start; one that rises above 1 reads as time past the
    // duration.
    const float elapsed = std::max(0.0f, factor) * duration;
    if (cycle <= 0) return;
    // With 0.25 on and 0.25 off, 0.6 seconds is one whole blink plus 0.1, so the targets are on;
    // 0.8 seconds is one plus 0.3, so they are off.
    const float blinks = std::floor(elapsed / cycle);
    const bool finished = count > 0 && blinks >= static_cast<float>(count);
    visible = finished || elapsed - blinks * cycle < onTime;
    ObjectType();
    if (finished && !done_ && deactivateWhenDone) {
        done_ = true;
        gameObject().SetActive(false);
    }
    // Drops back to false when the timeline returns to before the last blink, so a later finish
    // can switch the object off again.
    done_ = finished;
}

void XTweenBlink::ObjectType() {
    // Covers a use before SetValue; while both lists are empty, the search is repeated at each
    // call.
    if (targets_.graphics.empty() && targets_.renderers.empty()) FindTargets();
    for (const auto& g : targets_.graphics)
        if (auto* graphic = g.get()) graphic->SetEnabled(visible);
    for (const auto& r : targets_.renderers)
        if (auto* renderer = r.get()) renderer->SetEnabled(visible);
}

}  // namespace outpost
