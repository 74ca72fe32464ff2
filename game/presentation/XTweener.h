#pragma once

#include <memory>
#include <vector>

#include "engine/Callbacks.h"
#include "engine/Component.h"
#include "engine/animation/AnimationCurve.h"

namespace outpost {

/// Base of the tween components: owns the timeline (delay, duration, curve, play style,
/// direction, timed events) and leaves reading and writing the value to each kind. Runs on
/// unscaled time, at most 0.2 s a frame; a tween that does not ignore the time scale stands
/// still while the game runs slowed down.
class XTweener : public engine::Component {
public:
    enum class Style { Once = 0, Loop = 1, PingPong = 2 };
    enum class EventPlayDirection { Forward = 0, Backward = 1 };

    /// A call list fired once per pass when the timeline crosses `timeToInvoke`.
    struct EventData {
        // Shared so the record stays copyable; a document gives each entry its own list.
        std::shared_ptr<engine::Callbacks> EventToPlay = std::make_shared<engine::Callbacks>();
        EventPlayDirection direction = EventPlayDirection::Forward;
        float timeToInvoke = 0;
        bool eventAlreadyInvoked = false;
    };

    /// Largest step of the timeline in one frame, so a long hitch does not skip the tween.
    static constexpr float kMaxFrameStep = 0.2f;
    /// Where a backward pass starts: just inside the end, so the pass is not over at once.
    static constexpr float kTurnAround = 0.01f;

    bool tweenerVisible = true;
    Style playStyle = Style::Once;
    engine::AnimationCurve animationCurve;
    float duration = 1;
    float startDelay = 0;
    bool ignoreTimescale = true;
    float tweenTimer = 0;
    int reverse = 0;  ///< 0 before the first turn, 1 forward, -1 backward
    bool playing = true;
    bool resetAndPlayOnEnable = true;
    std::vector<EventData> events;

    /// Continues from the current value towards the end value.
    void Play();
    /// From the start of the timeline, forward, from the current value.
    void PlayForward();
    /// From the end of the timeline back towards the start value.
    void PlayReverse();
    /// Turns round: backward when it was not, else forward from the start.
    void PlayBack();
    /// From the start of the timeline, forward, every event armed again.
    void ResetToBegin();
    /// Shows the value at `factor` and stops playing.
    void Sample(float factor);
    void SetPlayStyle(Style style) { playStyle = style; }
    void Stop() { playing = false; }

    void OnEnable() override;
    void Start() override;
    void Update() override;

    /// Reads the object's current value and takes the start and end from the scene's values.
    virtual void SetValue() = 0;
    /// Computes and applies the value at `factor` of the way.
    virtual void ChangeValue(float factor) = 0;
    /// Writes the current value to the object.
    virtual void ObjectType() = 0;
    /// Start = the object's current value, end = the `to` value.
    virtual void SetStartValue() = 0;
    /// Start = the `from` value, end = the object's current value.
    virtual void SetEndValue() = 0;

protected:
    bool goingBackward() const { return reverse == -1; }

private:
    void Rearm(bool forward, bool backward);
    void FireEvents();
    void EndPass();
};

}  // namespace outpost
