/*
 * Builds the registration shared by tween components: the timeline fields and methods first, then
 * the two ends and the type for tweens of a single value. Each helper returns the registration, so
 * a tween's own source file can chain its extra fields onto it.
 */
#pragma once

#include <string>

#include "engine/documents/ComponentRegistration.h"
#include "engine/rendering/RenderingFieldCodecs.h"  // Vector2 fields
#include "game/presentation/XTweener.h"

namespace outpost {

/// Starts the registration block of a tween kind with the timeline fields every tween has.
template <class T>
engine::ComponentRegistration<T> RegisterTween(std::string name) {
    // The fields below are pointers to members of XTweener, so T has to derive from it; this check
    // stops a wrong T at compile time.
    static_assert(std::is_base_of_v<XTweener, T>);
    auto registration = engine::RegisterComponent<T>(std::move(name));
    // AtLeast and Range bound the field named just before them, so their place in the chain
    // matters.
    registration.Field("tweenerVisible", &XTweener::tweenerVisible)
        .Field("playStyle", &XTweener::playStyle)
        .Field("animationCurve", &XTweener::animationCurve)
        .Field("duration", &XTweener::duration).AtLeast(0)
        .Field("startDelay", &XTweener::startDelay)
        .Field("ignoreTimescale", &XTweener::ignoreTimescale)
        .Field("tweenTimer", &XTweener::tweenTimer)
        .Field("reverse", &XTweener::reverse).Range(-1, 1)
        .Field("playing", &XTweener::playing)
        .Field("resetAndPlayOnEnable", &XTweener::resetAndPlayOnEnable)
        .Field("events", &XTweener::events)
        .Method("Play", &XTweener::Play)
        .Method("PlayForward", &XTweener::PlayForward)
        .Method("PlayReverse", &XTweener::PlayReverse)
        .Method("PlayBack", &XTweener::PlayBack)
        .Method("ResetToBegin", &XTweener::ResetToBegin)
        .Method("Sample", &XTweener::Sample)
        .Method("Stop", &XTweener::Stop);
    return registration;
}

/// As RegisterTween, plus the `from`, `to` and `type` of a tween of one value.
template <class T>
engine::ComponentRegistration<T> RegisterValueTween(std::string name) {
    // The ends and type are taken from T itself, which must have members with these names; a tween
    // with two pairs of ends, such as XTweenRectPosition, starts from RegisterTween instead.
    auto registration = RegisterTween<T>(std::move(name));
    registration.Field("from", &T::from).Field("to", &T::to).Field("type", &T::type);
    return registration;
}

}  // namespace outpost
