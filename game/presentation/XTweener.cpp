/*
 * Runs the timeline behind the tween components. Update advances tweenTimer, passes it through the
 * curve to the derived kind's ChangeValue, fires due events and calls EndPass once the timer
 * leaves the range from 0 to duration. The play methods only set the timer, the direction and the
 * captured ends; the motion follows in later updates. A timer below zero means waiting, and
 * reverse at -1 makes it count down.
 */
#include "game/presentation/XTweener.h"

#include <algorithm>

#include "engine/Time.h"
#include "engine/documents/EnumRegistration.h"
#include "engine/documents/RecordRegistration.h"

// Lets a shared callback list be a document field. Null is written as an empty array, and reading
// installs a newly made list, so a field that was read is not null. The specialisation has to
// stand before the registration that uses it.
template <>
struct engine::FieldCodec<std::shared_ptr<engine::Callbacks>> {
    static void Read(const DocumentJson& value, std::shared_ptr<Callbacks>& out, ReadContext& context) {
        auto calls = std::make_shared<Callbacks>();
        detail::ReadCalls(value, *calls, context);
        out = std::move(calls);
    }
    static DocumentJson Write(const std::shared_ptr<Callbacks>& value, WriteContext& context) {
        return value ? detail::WriteCalls(*value, context) : DocumentJson::array();
    }
};

namespace outpost {
namespace {
const auto style = engine::RegisterEnum<XTweener::Style>("outpost::XTweener::Style")
                       .Value("Once", XTweener::Style::Once)
                       .Value("Loop", XTweener::Style::Loop)
                       .Value("PingPong", XTweener::Style::PingPong);
const auto direction = engine::RegisterEnum<XTweener::EventPlayDirection>("outpost::XTweener::EventPlayDirection")
                           .Value("Forward", XTweener::EventPlayDirection::Forward)
                           .Value("Backward", XTweener::EventPlayDirection::Backward);
const auto eventData = engine::RegisterRecord<XTweener::EventData>("outpost::XTweener::EventData")
                           .Field("EventToPlay", &XTweener::EventData::EventToPlay)
                           .Field("direction", &XTweener::EventData::direction)
                           .Field("timeToInvoke", &XTweener::EventData::timeToInvoke)
                           .Field("eventAlreadyInvoked", &XTweener::EventData::eventAlreadyInvoked);
}  // namespace

// Timer, direction and event flags stay as they are, so a stopped tween resumes midway, and one
// resting at its duration does not run again through this alone.
void XTweener::Play() {
    playing = true;
    SetStartValue();
}

void XTweener::PlayForward() {
    playing = true;
    tweenTimer = 0;
    reverse = 0;
    Rearm(true, false);
    SetStartValue();
}

void XTweener::PlayReverse() {
    playing = true;
    // Update ignores a timer at or past duration, so with a duration of 1 the backward pass starts
    // at 0.99.
    tweenTimer = duration - kTurnAround;
    reverse = -1;
    Rearm(false, true);
    SetEndValue();
}

// Unlike PlayForward and PlayReverse, this leaves the event flags alone, so events that have fired
// stay silent.
void XTweener::PlayBack() {
    playing = true;
    if (!goingBackward()) {
        reverse = -1;
        tweenTimer = duration - kTurnAround;
        SetEndValue();
    } else {
        tweenTimer = 0;
        reverse = 0;
        SetStartValue();
    }
}

void XTweener::ResetToBegin() {
    playing = true;
    tweenTimer = 0;
    reverse = 0;
    Rearm(true, true);
    SetStartValue();
}

// The timer does not move, so a later Play carries on from where it stood and not from this
// factor.
void XTweener::Sample(float factor) {
    playing = false;
    ChangeValue(factor);
}

void XTweener::OnEnable() {
    if (!resetAndPlayOnEnable) return;
    // Capture comes first, because ChangeValue blends between the ends taken here. Showing factor
    // 0 then puts the start value on the object for the length of the delay.
    SetValue();
    playing = false;
    ChangeValue(0);
    // The delay is a negative timer: a startDelay of 0.5 begins at -0.5, and Update counts it up
    // before blending.
    tweenTimer = -startDelay;
    playing = true;
    Rearm(true, true);
}

void XTweener::Start() {
    SetValue();
    // A backward run requested before Start keeps its timer, which the delay would overwrite.
    if (goingBackward()) return;
    // A negative delay would begin the timer partway through the pass, so its sign is dropped.
    startDelay = std::abs(startDelay);
    tweenTimer = -startDelay;
}

void XTweener::Update() {
    if (!ignoreTimescale && engine::Time::timeScale() < 1) return;
    if (!playing) return;
    const float dt = std::min(kMaxFrameStep, engine::Time::unscaledDeltaTime());
    if (tweenTimer < 0) {
        tweenTimer += dt;
        return;
    }
    // A zero duration shows its final value directly. The next check then returns, so the division
    // by duration is not reached with zero.
    if (duration == 0) ChangeValue(goingBackward() ? 0.0f : 1.0f);
    if (tweenTimer >= duration) return;
    tweenTimer += goingBackward() ? -dt : dt;
    // The last step may land past the end: 0.99 plus 0.03 with a duration of 1 gives the curve
    // 1.02.
    ChangeValue(animationCurve.Evaluate(tweenTimer / duration));
    // Events come before EndPass, which resets timer and flags, so one set at 0.95 still fires
    // when the final step jumps over it.
    FireEvents();
    if (tweenTimer >= 0 && tweenTimer < duration) return;
    EndPass();
}

void XTweener::Rearm(bool forward, bool backward) {
    for (auto& entry : events) {
        const bool isForward = entry.direction == EventPlayDirection::Forward;
        if (isForward ? forward : backward) entry.eventAlreadyInvoked = false;
    }
}

void XTweener::FireEvents() {
    const bool pingPong = playStyle == Style::PingPong;
    // By index: a call may add entries or change the tween.
    for (std::size_t i = 0; i < events.size(); ++i) {
        EventData& entry = events[i];
        if (entry.eventAlreadyInvoked) continue;
        bool fire;
        // Going back the timer falls, so the test is reversed: an event at 0.7 fires when the
        // timer drops from 0.72 to 0.68.
        if (pingPong && goingBackward())
            fire = entry.direction == EventPlayDirection::Backward && entry.timeToInvoke > tweenTimer;
        else if (pingPong)
            fire = entry.direction == EventPlayDirection::Forward && entry.timeToInvoke < tweenTimer;
        else
            fire = entry.timeToInvoke < tweenTimer;
        if (!fire) continue;
        // Marked before the call, because the call may rearm events, which has to stick, or grow
        // the vector, which would leave `entry` dangling.
        entry.eventAlreadyInvoked = true;
        // This copy keeps the call list alive even if the call removes its entry.
        std::shared_ptr<engine::Callbacks> calls = entry.EventToPlay;
        if (calls) calls->Invoke();
    }
}

void XTweener::EndPass() {
    switch (playStyle) {
        case Style::Once:
            playing = false;
            tweenTimer = duration;
            // Enabling the component again runs OnEnable, which replays the tween when
            // resetAndPlayOnEnable is set.
            SetEnabled(false);
            break;
        case Style::Loop:
            if (goingBackward()) {
                tweenTimer = duration - kTurnAround;
            } else {
                tweenTimer = 0;
                Rearm(true, false);
            }
            break;
        case Style::PingPong:
            // The first pass runs with reverse at 0 and counts as forward: 0 becomes 1 and flips
            // to -1, and the next end flips it back to 1.
            if (reverse == 0) reverse = 1;
            reverse = -reverse;
            Rearm(!goingBackward(), goingBackward());
            // After a backward pass the timer stays just below zero: a short pause, like a delay.
            if (tweenTimer >= duration) tweenTimer = duration - kTurnAround;
            break;
    }
}

}  // namespace outpost
