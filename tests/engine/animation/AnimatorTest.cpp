/*
 * Runs an Animator on one figure in a stepped TestWorld and checks its parameters, state changes,
 * events and posed parts frame by frame. Most tests hand it the Locomotion controller, set
 * parameters, step the world and then ask which state is playing. Stepping is what advances clips
 * and takes transitions, so expected times are counts of 1/60 s frames. Faulty controllers and
 * missing receivers or parts are expected as log lines, which TestWorld collects.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

#include "engine/GameObject.h"
#include "engine/Time.h"
#include "engine/animation/Animator.h"
#include "engine/documents/ComponentRegistration.h"
#include "engine/documents/ComponentRegistry.h"
#include "tests/support/ComponentDocument.h"
#include "tests/support/TestWorld.h"

namespace {

using engine::Animator;
using engine::AnimatorController;
using Type = AnimatorController::ParameterType;
using Mode = AnimatorController::ConditionMode;
using outpost::testing::TestWorld;

/// Hears animation events through a registered method and through a message handler.
class EventListener : public engine::Component {
public:
    std::vector<std::uint64_t> footsteps;  // frames
    std::vector<std::string> shouts;

    // Keeping the frame number rather than a count lets a test catch an event that comes a frame
    // early, late or twice.
    void Footstep() { footsteps.push_back(engine::Time::frameCount()); }
    void Awake() override {
        // "Shout" exists only as a message handler and has no registered method, so an event of
        // that name can arrive by this route alone.
        RegisterMessageHandler("Shout", [this](const std::string& argument) { shouts.push_back(argument); });
    }
};

// Runs during static initialisation, before any test, and ties the name "Footstep" used in
// animation events to the member function.
const auto listener = engine::RegisterComponent<EventListener>("test::EventListener").Method("Footstep", &EventListener::Footstep);

struct AnimatorTest : ::testing::Test {
    TestWorld world;  // 60 frames a second
    // Members are initialised in the order they are declared, so the figure must stay above the
    // two components that are added to it.
    engine::GameObject& figure = engine::GameObject::Create("Figure");
    EventListener& events = figure.AddComponent<EventListener>();
    Animator& animator = figure.AddComponent<Animator>();

    // A valid controller that other tests alter. The bad-controller cases edit transitions 0 and 3
    // and states 0 and 1 by index, and AnimatorPose gives state 1 its curves, so reordering these
    // lists would change what those tests examine.
    static AnimatorController Locomotion() {
        AnimatorController c;
        c.parameters = {{"IsRunning", Type::Bool, 0}, {"Attack", Type::Trigger, 0}, {"Speed", Type::Float, 1.5f}};
        c.states = {{"Idle", 1.0f, true, 1, {}, {}}, {"Run", 0.5f, true, 1, {}, {}}, {"Attack", 0.5f, false, 1, {}, {}}};
        // Idle and Run swap on the flag alone, Attack can be entered from whichever state is
        // playing, and Attack leaves without a condition once its exit time of 1.0, one whole
        // clip, is reached.
        c.transitions = {
            {"Idle", "Run", {{"IsRunning", Mode::If, 0}}, false, 1},
            {"Run", "Idle", {{"IsRunning", Mode::IfNot, 0}}, false, 1},
            {AnimatorController::kAnyState, "Attack", {{"Attack", Mode::If, 0}}, false, 1},
            {"Attack", "Idle", {}, true, 1.0f},
        };
        return c;
    }
};

TEST_F(AnimatorTest, ParametersWorkWithoutAStateMachine) {
    // With no controller set there is no list of declared parameters, and a setter makes the
    // parameter it names.
    animator.SetBool("IsRunning", true);
    animator.SetInteger("Lives", 3);
    animator.SetFloat("Blend", 0.25f);
    world.StepFrames(2);
    EXPECT_FALSE(animator.hasStateMachine());
    EXPECT_TRUE(animator.GetBool("IsRunning"));
    EXPECT_EQ(animator.GetInteger("Lives"), 3);
    EXPECT_FLOAT_EQ(animator.GetFloat("Blend"), 0.25f);
    // Reading a parameter that was never set gives false instead of failing.
    EXPECT_FALSE(animator.GetBool("Unknown"));
    EXPECT_EQ(animator.GetCurrentAnimatorStateInfo().name, "");

    // A parameter keeps the type it was made with.
    animator.SetFloat("IsRunning", 1);
    // The refused SetFloat is only logged; the parameter can still be read as the bool it was made
    // as.
    EXPECT_TRUE(animator.GetBool("IsRunning"));
    EXPECT_TRUE(world.Logged("Animator on 'Figure': parameter 'IsRunning' is a bool, not a float"));
}

TEST_F(AnimatorTest, DeclaredParametersStartAtTheirDefaultsAndUnknownOnesAreRefused) {
    animator.SetController(Locomotion());
    EXPECT_FLOAT_EQ(animator.GetFloat("Speed"), 1.5f);
    EXPECT_FALSE(animator.GetBool("IsRunning"));
    // Once a controller declares the parameters, setting an undeclared name no longer creates one.
    animator.SetBool("IsRuning", true);
    animator.SetBool("IsRuning", true);
    EXPECT_FALSE(animator.HasParameter("IsRuning"));
    auto log = world.log();
    // Two identical calls were made, yet one line is expected, so that a mistake repeated each
    // frame does not flood the log.
    EXPECT_EQ(std::count(log.begin(), log.end(), "Animator on 'Figure' has no parameter 'IsRuning'"), 1);
}

TEST_F(AnimatorTest, ConditionsMoveBetweenStatesInTheFrameTheyBecomeTrue) {
    animator.SetController(Locomotion());
    world.StepFrame();
    // Locomotion names no default state, and the animator is found in Idle, the first one listed.
    EXPECT_TRUE(animator.IsInState("Idle"));
    animator.SetBool("IsRunning", true);
    world.StepFrame();
    EXPECT_TRUE(animator.IsInState("Run"));
    // The frame that takes the transition also plays the new state, so Run already stands at one
    // frame and not at zero.
    EXPECT_NEAR(animator.GetCurrentAnimatorStateInfo().time, 1.0 / 60, 1e-6);
    world.StepFrames(60);
    EXPECT_TRUE(animator.IsInState("Run"));
    // Run has played 1 + 60 frames, or 61/60 s of a 0.5 s clip, which gives about 2.033. The value
    // goes on counting past 1 for a looping clip instead of wrapping.
    EXPECT_NEAR(animator.GetCurrentAnimatorStateInfo().normalizedTime, 61.0 / 60 / 0.5, 1e-4);
    animator.SetBool("IsRunning", false);
    world.StepFrame();
    EXPECT_TRUE(animator.IsInState("Idle"));
}

TEST_F(AnimatorTest, TriggerIsUsedUpByItsTransitionAndTheExitTimeReturnsOnTheFrameTheClipEnds) {
    animator.SetController(Locomotion());
    world.StepFrames(5);
    animator.SetTrigger("Attack");
    world.StepFrame();
    ASSERT_TRUE(animator.IsInState("Attack"));
    // The 0.5 s clip has played whole after 30 frames; the frame after leaves it.
    world.StepFrames(29);
    // The step that entered Attack was the first of the 30 frames, hence only 29 more before this
    // check. At exactly the clip's end the state is still Attack.
    EXPECT_TRUE(animator.IsInState("Attack"));
    world.StepFrame();
    EXPECT_TRUE(animator.IsInState("Idle"));
    // A trigger left set would send the figure back into Attack through the any-state transition
    // during these frames.
    world.StepFrames(10);
    EXPECT_TRUE(animator.IsInState("Idle"));  // the trigger did not fire twice
}

// One clip with a single event. The length and event time are in clip seconds, while `speed`
// scales how fast the animator runs through them.
struct EventCase {
    const char* name;
    bool loop;
    float length;
    float eventTime;
    float speed;
    std::vector<std::uint64_t> frames;  // within the first 80
};

struct AnimationEvents : AnimatorTest, ::testing::WithParamInterface<EventCase> {};

TEST_P(AnimationEvents, ReachTheirMethodOnTheFrameTheClipPassesTheirTime) {
    const auto& c = GetParam();
    AnimatorController controller;
    controller.states = {{"Walk", c.length, c.loop, 1, {{c.eventTime, "Footstep", ""}}, {}}};
    animator.speed = c.speed;
    animator.SetController(controller);
    // Eighty frames run well past the end of the 1 s clips, so an event that fired again after the
    // clip had stopped would show up.
    world.StepFrames(80);
    // The whole list is compared, which makes both missing and surplus calls fail.
    EXPECT_EQ(events.footsteps, c.frames);
}

// An event at 0.5 s falls on frame 30, or on frame 15 at double speed. A 0.5 s loop with its event
// at 0.25 s gives 15, 45 and 75. An event at time 0 fires on frame 1, and again on frames 30 and
// 60, where the clip wraps; the next would be frame 90, beyond the run.
INSTANTIATE_TEST_SUITE_P(
    Cases, AnimationEvents,
    ::testing::Values(EventCase{"HalfWayThroughAClip", false, 1.0f, 0.5f, 1, {30}},
                      EventCase{"AtTheStart", false, 1.0f, 0.0f, 1, {1}},
                      EventCase{"AtTheEndOfAClip", false, 1.0f, 1.0f, 1, {60}},
                      EventCase{"EveryLoop", true, 0.5f, 0.25f, 1, {15, 45, 75}},
                      EventCase{"AtTheStartOfEveryLoop", true, 0.5f, 0.0f, 1, {1, 30, 60}},
                      EventCase{"TwiceTheSpeed", false, 1.0f, 0.5f, 2, {15}}),
    [](const auto& param) { return std::string(param.param.name); });

TEST_F(AnimatorTest, EventsReachMessageHandlersWithTheirArgumentAndAMissingReceiverIsReported) {
    AnimatorController controller;
    // The events fall on frames 12 and 24, both inside the 30 stepped below. "ThrowGrenade"
    // matches neither a registered method nor a handler on the figure.
    controller.states = {{"Throw", 1.0f, false, 1, {{0.2f, "Shout", "now"}, {0.4f, "ThrowGrenade", ""}}, {}}};
    animator.SetController(controller);
    world.StepFrames(30);
    EXPECT_EQ(events.shouts, std::vector<std::string>{"now"});
    EXPECT_TRUE(world.Logged("Animation event 'ThrowGrenade' on 'Figure' has no receiver"));
}

// `spoil` is a plain function pointer, so the lambdas in the table cannot capture anything.
// `reason` is the end of the expected log line, after the part common to the cases.
struct BadControllerCase {
    const char* name;
    void (*spoil)(AnimatorController&);
    const char* reason;
};

struct BadController : AnimatorTest, ::testing::WithParamInterface<BadControllerCase> {};

TEST_P(BadController, IsReportedAndTheAnimatorKeepsParametersOnly) {
    auto controller = Locomotion();
    // Starting from a controller that works and breaking one thing ties the reported reason to
    // that single change.
    GetParam().spoil(controller);
    animator.SetController(controller);
    EXPECT_TRUE(world.Logged(std::string("Animator on 'Figure' runs without its state machine: ") + GetParam().reason));
    EXPECT_FALSE(animator.hasStateMachine());
    // Parameters must go on working after the state machine is refused, so game code that sets
    // them needs no check of its own.
    animator.SetBool("IsRunning", true);
    world.StepFrame();
    EXPECT_TRUE(animator.GetBool("IsRunning"));
    EXPECT_EQ(animator.GetCurrentAnimatorStateInfo().name, "");
}

// Each row breaks a different rule of a controller. The rows that add a transition or a state keep
// the addition valid in other respects, for example an exit time on the transition to 'Jump', so
// that no second fault competes for the message.
INSTANTIATE_TEST_SUITE_P(
    Cases, BadController,
    ::testing::Values(
        BadControllerCase{"UnknownTarget", [](AnimatorController& c) { c.transitions.push_back({"Run", "Jump", {}, true, 1}); },
                          "a transition enters unknown state 'Jump'"},
        BadControllerCase{"UnknownSource", [](AnimatorController& c) { c.transitions[0].from = "Swim"; },
                          "a transition leaves unknown state 'Swim'"},
        BadControllerCase{"UnknownParameter", [](AnimatorController& c) { c.transitions[0].conditions[0].parameter = "Fly"; },
                          "a condition names unknown parameter 'Fly'"},
        BadControllerCase{"FlagTestOnANumber",
                          [](AnimatorController& c) { c.transitions[0].conditions[0] = {"Speed", Mode::If, 0}; },
                          "parameter 'Speed' is a number and cannot be tested so"},
        BadControllerCase{"ComparisonOnAFlag",
                          [](AnimatorController& c) { c.transitions[0].conditions[0].mode = Mode::Greater; },
                          "parameter 'IsRunning' is a flag and cannot be tested so"},
        BadControllerCase{"StateListedTwice", [](AnimatorController& c) { c.states.push_back(c.states[0]); },
                          "state 'Idle' is listed twice"},
        BadControllerCase{"ZeroLengthClip", [](AnimatorController& c) { c.states[1].length = 0; },
                          "state 'Run' has a clip length that is not above 0"},
        BadControllerCase{"TransitionThatNeverWaits", [](AnimatorController& c) { c.transitions[3].hasExitTime = false; },
                          "the transition from 'Attack' to 'Idle' has neither a condition nor an exit time"},
        BadControllerCase{"UnknownDefault", [](AnimatorController& c) { c.defaultState = "Sleep"; },
                          "default state 'Sleep' is unknown"},
        BadControllerCase{"CurveWithoutKeys",
                          [](AnimatorController& c) { c.states[1].curves = {{"Leg", AnimatorController::Property::RotationX, engine::AnimationCurve(std::vector<engine::AnimationCurve::Key>{})}}; },
                          "a curve of state 'Run' on 'Leg' has no keys"},
        BadControllerCase{"KeysBackInTime",
                          [](AnimatorController& c) {
                              // The second key lies at 0.1 s, before the first at 0.3 s. The curve
                              // itself can be built this way; it is SetController that reports the
                              // order.
                              c.states[1].curves = {{"Leg", AnimatorController::Property::RotationX,
                                                     engine::AnimationCurve({{0.3f, 1, 0, 0}, {0.1f, 2, 0, 0}})}};
                          },
                          "the keys of a curve of state 'Run' on 'Leg' go back in time"}),
    [](const auto& param) { return std::string(param.param.name); });

TEST_F(AnimatorTest, PlayAndSetTriggerAreCallableByBoundActions) {
    animator.SetController(Locomotion());
    // The type is looked up by the name documents use, the same way a bound action in a scene
    // finds it.
    const auto& type = *engine::ComponentRegistry::Global().Find("engine::Animator");
    outpost::testing::ComponentDocument document(world.engine());
    // Named variables are needed because `bind` takes the address of its JSON argument.
    engine::DocumentJson run = "Run", attack = "Attack";
    type.FindMethod("Play")->bind(&run, document)(animator);
    // Play changes the state at once, with no step between, whereas the trigger below needs a
    // frame for its transition to be taken.
    EXPECT_TRUE(animator.IsInState("Run"));
    type.FindMethod("SetTrigger")->bind(&attack, document)(animator);
    world.StepFrame();
    EXPECT_TRUE(animator.IsInState("Attack"));
}

// A figure whose leg swings and whose body bobs while it runs, and stands at rest otherwise.
struct AnimatorPose : AnimatorTest {
    // The nesting figure, Body, Leg is what makes "Body/Leg" the path of the leg as seen from the
    // animator's object.
    engine::GameObject& body = engine::GameObject::Create("Body", &figure);
    engine::GameObject& leg = engine::GameObject::Create("Leg", &body);

    AnimatorPose() {
        // These values are the rest pose the tests expect back: the body at height 1 and the leg
        // turned 10 degrees about y. They are in place before the controller is set.
        body.transform().SetLocalPosition({0.5f, 1, 0.25f});
        leg.transform().SetLocalRotation(engine::Quaternion::Euler(0, 10, 0));
        auto c = Locomotion();
        using P = AnimatorController::Property;
        // Both curves last 0.5 s, the length of Run, and end on the value they start with, so
        // looping causes no jump. Only the x angle of the leg and the y position of the body are
        // driven.
        c.states[1].curves = {{"Body/Leg", P::RotationX, engine::AnimationCurve::Straight({{0, 30}, {0.25f, -30}, {0.5f, 30}})},
                              {"Body", P::PositionY, engine::AnimationCurve::Straight({{0, 1}, {0.25f, 1.2f}, {0.5f, 1}})}};
        animator.SetController(c);
    }
    engine::Vector3 LegAngles() const { return leg.transform().localRotation().eulerAngles(); }
};

TEST_F(AnimatorPose, CurvesOfThePlayingStateMoveItsPartsBetweenKeysAndLoop) {
    animator.SetBool("IsRunning", true);
    struct Case {
        int frame;  // of Run, counting the one that enters it and plays its first 1/60 s
        float legX, bodyY;
    };
    // Frame 1 is 1/60 s, a fifteenth of the way to the second key: 30 - 60/15 = 26 and 1 + 0.2/15
    // = 1.01333. Frame 21 is 0.35 s, two fifths along the way back: -30 + 24 = -6. Frame 45 is
    // 0.75 s, which wraps to 0.25 s.
    const Case cases[] = {{1, 26, 1.0133333f}, {15, -30, 1.2f}, {21, -6, 1.12f}, {30, 30, 1}, {45, -30, 1.2f}};
    int played = 0;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.frame);
        // The cases give frames counted from the start of Run, so only the difference to the
        // previous case is stepped. They must be listed in rising order.
        world.StepFrames(c.frame - played);
        played = c.frame;
        ASSERT_TRUE(animator.IsInState("Run"));
        // Angles are compared with their sign: the backward swing reads as -30, not 330.
        EXPECT_NEAR(LegAngles().x, c.legX, 0.05f);
        EXPECT_NEAR(LegAngles().y, 10, 0.05f);  // what no curve moves keeps its rest value
        EXPECT_NEAR(body.transform().localPosition().y, c.bodyY, 1e-4f);
        EXPECT_FLOAT_EQ(body.transform().localPosition().x, 0.5f);
    }
}

TEST_F(AnimatorPose, PartsGoBackToRestInAStateThatDoesNotMoveThem) {
    animator.SetBool("IsRunning", true);
    world.StepFrames(8);
    // Makes sure the pose really is off its rest value first: 8 frames are 0.1333 s, where the
    // swing stands at 30 - 32 = -2 degrees.
    ASSERT_GT(std::abs(LegAngles().x), 1);
    animator.SetBool("IsRunning", false);
    world.StepFrame();
    EXPECT_TRUE(animator.IsInState("Idle"));
    // Idle has no curves, and the parts must be back in the very frame that enters it.
    EXPECT_NEAR(LegAngles().x, 0, 1e-3f);
    EXPECT_NEAR(LegAngles().y, 10, 1e-3f);
    EXPECT_FLOAT_EQ(body.transform().localPosition().y, 1);
}

TEST_F(AnimatorPose, ANewControllerStartsFromTheRestPoseAndAMissingPartIsReportedOnce) {
    animator.SetBool("IsRunning", true);
    world.StepFrames(8);
    auto c = Locomotion();
    c.states[1].curves = {{"Body/Arm", AnimatorController::Property::RotationZ, engine::AnimationCurve::Straight({{0, 45}})}};
    animator.SetController(c);
    // No step lies between SetController and this check, so putting the parts back has to happen
    // inside that call.
    EXPECT_NEAR(LegAngles().x, 0, 1e-3f);
    EXPECT_FLOAT_EQ(body.transform().localPosition().y, 1);
    // Set again for the new controller, which declares IsRunning with a default of 0; Run has to
    // play for its missing part to matter.
    animator.SetBool("IsRunning", true);
    world.StepFrames(3);
    animator.SetController(c);
    auto log = world.log();
    // Three frames of Run and a second SetController with the same fault must still add up to a
    // single line.
    EXPECT_EQ(std::count(log.begin(), log.end(), "Animator on 'Figure': state 'Run' moves 'Body/Arm', which is not below it"), 1);
}

TEST(AnimatorDocument, StateMachineComesFromTheDocument) {
    TestWorld world;
    outpost::testing::ComponentDocument document(world.engine());
    auto& walker = engine::GameObject::Create("Walker");
    // Created under the walker so that the path "Leg" in the document below leads to it.
    auto& leg = engine::GameObject::Create("Leg", &walker);
    // The transitions give no exit time and rely on their conditions alone. The leg's curve has a
    // single key, which holds 20 degrees for the whole clip, so the last check does not depend on
    // how far Run has played.
    auto& animator = document.Add<Animator>(walker, R"({
        "type": "engine::Animator",
        "controller": {
            "parameters": [{"name": "IsRunning", "type": "Bool"}],
            "states": [{"name": "Idle", "length": 2, "loop": true}, {"name": "Run", "length": 0.8, "loop": true,
                        "curves": [{"path": "Leg", "property": "RotationX", "keys": [[0, 20]]}]}],
            "transitions": [
                {"from": "Idle", "to": "Run", "conditions": [{"parameter": "IsRunning", "mode": "If"}]},
                {"from": "Run", "to": "Idle", "conditions": [{"parameter": "IsRunning", "mode": "IfNot"}]}
            ],
            "defaultState": "Idle"
        }
    })");
    world.StepFrame();
    EXPECT_TRUE(animator.IsInState("Idle"));
    animator.SetBool("IsRunning", true);
    world.StepFrame();
    EXPECT_TRUE(animator.IsInState("Run"));
    EXPECT_FLOAT_EQ(animator.GetCurrentAnimatorStateInfo().length, 0.8f);
    EXPECT_NEAR(leg.transform().localRotation().eulerAngles().x, 20, 1e-3f);
}

}  // namespace
