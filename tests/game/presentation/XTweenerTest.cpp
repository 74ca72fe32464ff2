/*
 * Tests the timeline that tweens share, using a scale tween as the probe: delay, play styles,
 * direction, events and what happens on enabling. Each test steps a world by frames of fixed
 * length and reads the factor back from the object's scale. The timer starts at minus the delay,
 * rises by the frame time and drives the value once above zero; an event fires when the timer
 * passes its time. Playing backward lowers the same timer from just under 1.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/GameObject.h"
#include "engine/Time.h"
#include "engine/Transform.h"
#include "game/presentation/XTweenScaleTransform.h"
#include "tests/support/TestWorld.h"

namespace {

using engine::GameObject;
using engine::Vector3;
using outpost::XTweener;
using outpost::XTweenScaleTransform;
using outpost::testing::TestWorld;
using outpost::testing::TestWorldOptions;

// Frame lengths such as 0.125 and 0.25 are exact in binary, so summed frames hit boundaries like
// 0.5 and 1 without rounding error.
TestWorldOptions Options(double frameSeconds) {
    TestWorldOptions options;
    options.frameSeconds = frameSeconds;
    return options;
}

/// A scale tween from 0 to 2 on every axis: the scale's x is twice the factor shown.
struct ScaleTween {
    explicit ScaleTween(double frameSeconds, float duration = 1, float startDelay = 0,
                        XTweener::Style style = XTweener::Style::Once)
        : world(Options(frameSeconds)) {
        // The fields are set inside Build so that the start value shown right after construction
        // already comes from them.
        world.Build([&] {
            object = &GameObject::Create("Tweened");
            tween = &object->AddComponent<XTweenScaleTransform>();
            tween->from = Vector3::zero();
            tween->to = Vector3{2, 2, 2};
            tween->duration = duration;
            tween->startDelay = startDelay;
            tween->playStyle = style;
        });
    }
    float shown() const { return object->transform().localScale().x; }
    // Returns the event's place in fired, which matches its place in tween->events as long as
    // events are added only through here.
    int AddEvent(XTweener::EventPlayDirection direction, float at) {
        XTweener::EventData entry;
        entry.direction = direction;
        entry.timeToInvoke = at;
        const int index = static_cast<int>(fired.size());
        fired.push_back(0);
        // The handler captures an index, not a reference to the counter, because a later push_back
        // may move the vector's elements. It also captures this, so a ScaleTween must stay where
        // it was built.
        entry.EventToPlay->Add([this, index] { fired[index] += 1; });
        tween->events.push_back(entry);
        return index;
    }

    // The pointers below get their null initialisers before the constructor's body runs, so Build
    // belongs in the body: run from the initialiser list, its results would be overwritten.
    TestWorld world;
    GameObject* object = nullptr;
    XTweenScaleTransform* tween = nullptr;
    std::vector<int> fired;
};

TEST(XTweener, OnceWithDelayReachesItsEndAfterDelayPlusDurationAndSwitchesItselfOff) {
    ScaleTween t(0.125, 1, 0.5);
    EXPECT_FLOAT_EQ(t.shown(), 0);  // enabling showed the start value
    // The timer runs from -0.5 to -0.5 + 1.25 = 0.75, which shows as 1.5. Two more frames bring it
    // to exactly 1, and that already counts as the end.
    t.world.StepFrames(10);         // 1.25 s
    EXPECT_FLOAT_EQ(t.shown(), 1.5f);
    EXPECT_TRUE(t.tween->enabled());
    t.world.StepFrames(2);  // 1.5 s
    EXPECT_FLOAT_EQ(t.shown(), 2);
    EXPECT_FALSE(t.tween->enabled());
    EXPECT_FALSE(t.tween->playing);
    EXPECT_FLOAT_EQ(t.tween->tweenTimer, 1);
}

TEST(XTweener, DelayCountsUpBeforeTheValueMoves) {
    ScaleTween t(0.125, 1, 0.5);
    t.world.StepFrames(4);
    EXPECT_FLOAT_EQ(t.shown(), 0);
    EXPECT_FLOAT_EQ(t.tween->tweenTimer, 0);
    t.world.StepFrame();
    EXPECT_FLOAT_EQ(t.shown(), 0.25f);
}

// At scale 0.5 a tween that follows the time scale stands still; it doesn't run at half speed,
// which would show 0.5. One that ignores the scale covers 0.5 s in four frames and shows 1, even
// at scale 0.
TEST(XTweener, TimeScaleStopsOnlyTweensThatDoNotIgnoreIt) {
    struct Case {
        bool ignoreTimescale;
        float timeScale;
        float shownAfterHalfASecond;
    };
    for (const Case c : {Case{false, 0.5f, 0}, Case{true, 0.5f, 1}, Case{false, 1, 1}, Case{true, 0, 1}}) {
        ScaleTween t(0.125);
        t.tween->ignoreTimescale = c.ignoreTimescale;
        engine::Time::SetTimeScale(c.timeScale);
        t.world.StepFrames(4);
        EXPECT_FLOAT_EQ(t.shown(), c.shownAfterHalfASecond) << c.ignoreTimescale << " at scale " << c.timeScale;
        // The scale is set through a static call, not on this world, so it is put back for
        // whatever runs next. EXPECT doesn't leave the loop, so this line is reached even when the
        // check fails.
        engine::Time::SetTimeScale(1);
    }
}

TEST(XTweener, ALongFrameAdvancesTheTimelineByAtMostAFifthOfASecond) {
    ScaleTween t(1.0);
    t.world.StepFrame();
    EXPECT_FLOAT_EQ(t.tween->tweenTimer, 0.2f);
    EXPECT_FLOAT_EQ(t.shown(), 0.4f);
}

// Forward the timer goes 0.125, 0.25 and so on to 1. At the turn it is set just under 1, and the
// later figures of 0.49 and 0.115 fit a kTurnAround of 0.01.
TEST(XTweener, PingPongTurnsPausesByItsOvershootAndFiresEachDirectionOncePerPass) {
    ScaleTween t(0.125, 1, 0, XTweener::Style::PingPong);
    const int forward = t.AddEvent(XTweener::EventPlayDirection::Forward, 0.5f);
    const int backward = t.AddEvent(XTweener::EventPlayDirection::Backward, 0.5f);
    t.world.StepFrames(4);  // 0.5: not past the event yet
    EXPECT_EQ(t.fired, (std::vector<int>{0, 0}));
    t.world.StepFrame();
    EXPECT_EQ(t.fired, (std::vector<int>{1, 0}));
    t.world.StepFrames(3);  // reaches 1 and turns
    EXPECT_FLOAT_EQ(t.shown(), 2);
    EXPECT_EQ(t.tween->reverse, -1);
    EXPECT_FLOAT_EQ(t.tween->tweenTimer, 1 - XTweener::kTurnAround);
    t.world.StepFrames(4);  // down to 0.49
    EXPECT_EQ(t.fired, (std::vector<int>{1, 1}));
    EXPECT_NEAR(t.shown(), 0.98f, 1e-4f);
    t.world.StepFrames(4);  // just below zero: shows the start and turns again
    EXPECT_FLOAT_EQ(t.shown(), 0);
    EXPECT_EQ(t.tween->reverse, 1);
    EXPECT_LT(t.tween->tweenTimer, 0);
    t.world.StepFrame();  // the overshoot is waited out like a delay
    EXPECT_FLOAT_EQ(t.shown(), 0);
    EXPECT_NEAR(t.tween->tweenTimer, 0.115f, 1e-4f);
    t.world.StepFrames(4);  // past 0.5 again
    // The forward event has fired again on the second upward pass, so turning rearms it; the
    // backward one waits for the next way down.
    EXPECT_EQ(t.fired[forward], 2);
    EXPECT_EQ(t.fired[backward], 1);
    EXPECT_TRUE(t.tween->enabled());
}

TEST(XTweener, LoopStartsOverAndFiresItsForwardEventsEveryPass) {
    ScaleTween t(0.125, 1, 0, XTweener::Style::Loop);
    // At 0.1 the event is passed by the first frame of each pass, 0.125, so sixteen frames make
    // two firings.
    t.AddEvent(XTweener::EventPlayDirection::Forward, 0.1f);
    t.world.StepFrames(8);
    EXPECT_FLOAT_EQ(t.tween->tweenTimer, 0);
    t.world.StepFrames(8);
    EXPECT_EQ(t.fired[0], 2);
    EXPECT_TRUE(t.tween->enabled());
}

TEST(XTweener, ZeroDurationShowsItsEndEveryFrameWhilePlayingAndNeverEnds) {
    ScaleTween t(0.25, 0);
    t.world.StepFrame();
    EXPECT_FLOAT_EQ(t.shown(), 2);
    // A scale written from outside is overwritten by the next frame, which proves the end value is
    // written again and not just once.
    t.object->transform().SetLocalScale(Vector3{5, 5, 5});
    t.world.StepFrames(3);
    EXPECT_FLOAT_EQ(t.shown(), 2);
    EXPECT_TRUE(t.tween->enabled());
    EXPECT_TRUE(t.tween->playing);
    t.tween->PlayReverse();  // from `from` to the current value: played backward it shows `from`
    t.world.StepFrames(2);
    EXPECT_FLOAT_EQ(t.shown(), 0);
}

TEST(XTweener, PlayReverseRunsFromTheCurrentValueBackToFromAndEnds) {
    ScaleTween t(0.125);
    t.world.StepFrames(4);  // halfway: 1
    t.tween->PlayReverse();
    EXPECT_EQ(t.tween->reverse, -1);
    // PlayReverse puts the timer at 1 - kTurnAround whatever it was before: 0.99 - 0.125 = 0.865.
    // Eight frames in all take it below zero, which ends the tween.
    t.world.StepFrame();  // factor 0.865 of the way from 0 to the current 1
    EXPECT_NEAR(t.shown(), 0.865f, 1e-5f);
    t.world.StepFrames(7);
    EXPECT_FLOAT_EQ(t.shown(), 0);
    EXPECT_FALSE(t.tween->enabled());
}

TEST(XTweener, PlayBackTurnsRoundEachTime) {
    ScaleTween t(0.25);
    t.tween->PlayBack();
    EXPECT_EQ(t.tween->reverse, -1);
    EXPECT_FLOAT_EQ(t.tween->tweenTimer, 1 - XTweener::kTurnAround);
    t.tween->PlayBack();
    // The second call leaves reverse at 0, the plain forward state, whereas a PingPong turn at the
    // bottom sets it to 1.
    EXPECT_EQ(t.tween->reverse, 0);
    EXPECT_FLOAT_EQ(t.tween->tweenTimer, 0);
}

TEST(XTweener, PlayContinuesFromWhereTheValueIsTowardsTo) {
    ScaleTween t(0.125);
    t.world.StepFrame();
    t.object->transform().SetLocalScale(Vector3{1, 1, 1});
    t.tween->Play();  // the timer stays; the rest of the way starts at 1
    // The timer goes on from 0.125 to 0.25, now between 1 and 2, giving 1 + 0.25.
    t.world.StepFrame();
    EXPECT_FLOAT_EQ(t.shown(), 1.25f);
}

TEST(XTweener, SampleShowsAFactorAndStopsTheTimeline) {
    ScaleTween t(0.25);
    t.world.StepFrame();
    t.tween->Sample(0.75f);
    EXPECT_FLOAT_EQ(t.shown(), 1.5f);
    t.world.StepFrames(3);
    EXPECT_FLOAT_EQ(t.shown(), 1.5f);
    EXPECT_FALSE(t.tween->playing);
    t.tween->Sample(3);  // the vector kinds clamp the factor
    EXPECT_FLOAT_EQ(t.shown(), 2);
}

TEST(XTweener, ResetToBeginAndPlayForwardRearmWhatTheyShould) {
    ScaleTween t(0.25);
    t.AddEvent(XTweener::EventPlayDirection::Forward, 0.1f);
    t.AddEvent(XTweener::EventPlayDirection::Backward, 0.1f);
    for (auto& entry : t.tween->events) entry.eventAlreadyInvoked = true;
    // PlayForward rearms forward events only and PlayReverse rearms the backward ones, while
    // ResetToBegin rearms both.
    t.tween->PlayForward();
    EXPECT_FALSE(t.tween->events[0].eventAlreadyInvoked);
    EXPECT_TRUE(t.tween->events[1].eventAlreadyInvoked);
    t.tween->PlayReverse();
    EXPECT_FALSE(t.tween->events[1].eventAlreadyInvoked);
    for (auto& entry : t.tween->events) entry.eventAlreadyInvoked = true;
    t.tween->ResetToBegin();
    EXPECT_FALSE(t.tween->events[0].eventAlreadyInvoked);
    EXPECT_FALSE(t.tween->events[1].eventAlreadyInvoked);
    EXPECT_EQ(t.tween->reverse, 0);
    EXPECT_TRUE(t.tween->playing);
}

TEST(XTweener, OnceFiresEveryEventItPassesOnce) {
    ScaleTween t(0.125);
    t.AddEvent(XTweener::EventPlayDirection::Forward, 0.3f);
    t.AddEvent(XTweener::EventPlayDirection::Backward, 0.6f);  // the other styles ignore direction
    // Twelve frames run past the end at 1 s, so a repeated firing would show.
    t.world.StepFrames(12);
    EXPECT_EQ(t.fired, (std::vector<int>{1, 1}));
}

TEST(XTweener, EnablingAgainRestartsFromFromAfterTheDelay) {
    ScaleTween t(0.125, 1, 0.25);
    t.world.StepFrames(10);
    ASSERT_FALSE(t.tween->enabled());
    t.tween->SetEnabled(true);
    EXPECT_FLOAT_EQ(t.shown(), 0);
    EXPECT_FLOAT_EQ(t.tween->tweenTimer, -0.25f);
    t.world.StepFrames(4);
    EXPECT_FLOAT_EQ(t.shown(), 0.5f);
}

TEST(XTweener, WithoutResetOnEnableItKeepsItsPlaceWhenSwitchedOnAgain) {
    ScaleTween t(0.125);
    // Set after construction, so the first enabling still reset the tween and only the later one
    // is affected.
    t.tween->resetAndPlayOnEnable = false;
    t.world.StepFrame();
    t.tween->SetEnabled(false);
    t.world.StepFrames(3);
    t.tween->SetEnabled(true);
    // The timer goes from 0.125 to 0.25; had the three frames spent disabled counted, the scale
    // would be 1.25.
    t.world.StepFrame();
    EXPECT_FLOAT_EQ(t.shown(), 0.5f);
}

TEST(XTweener, NegativeStartDelayCountsAsPositiveAtFirstRun) {
    ScaleTween t(0.125, 1, -0.5f);
    t.world.StepFrames(4);
    // The field itself is rewritten to 0.5, and the delay is then waited out like any other.
    EXPECT_FLOAT_EQ(t.tween->startDelay, 0.5f);
    EXPECT_FLOAT_EQ(t.shown(), 0);
    t.world.StepFrame();
    EXPECT_FLOAT_EQ(t.shown(), 0.25f);
}

}  // namespace
