/*
 * Builds a yard from a scene document and follows its effects from object to object, checking that
 * references and calls written as text reach the right components. An animation event startles the
 * sentry, the alarm's mission action sends it running, and its arrival switches the gate off. The
 * order of the checks matters: idle is read before the animation event is due, surprise before the
 * alarm, and the gate only after the run has had time to finish.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <string>

#include "engine/GameObject.h"
#include "engine/SceneManager.h"
#include "engine/Transform.h"
#include "engine/animation/Animator.h"
#include "engine/documents/DocumentLibrary.h"
#include "engine/navigation/NavMeshAgent.h"
#include "game/combat/AIController.h"
#include "game/combat/AIMissionController.h"
#include "game/missions/MissionObjectController.h"
#include "tests/support/TestWorld.h"

namespace {

// A yard with a roamer, a sentry that a mission zone sends running and that an animation event
// startles, a gate the sentry's arrival opens, and two neighbouring chunks behind walls.
constexpr const char* kYard = R"({"objects": [
  {"name": "Ground", "components": [{"component": "engine::NavMeshSource", "center": [0, -0.5, 0], "size": [30, 1, 30]}]},
  {"name": "Navigation", "components": [{"component": "engine::NavMeshSurface"}]},
  {"name": "A", "id": "a", "position": [6, 0, 0]},
  {"name": "B", "id": "b", "position": [-6, 0, 4]},
  {"name": "Roamer", "id": "roamer", "position": [0, 0, -4], "components": [
    {"component": "engine::NavMeshAgent"}, {"component": "engine::Animator"},
    {"component": "outpost::AIController", "animator": "roamer", "MinRoamTime": 0.5, "MaxRoamTime": 0.5,
     "walkRadius": 1, "targetWaypoints": ["a", "b"]}]},
  {"name": "Sentry", "id": "sentry", "position": [-6, 0, -6], "components": [
    {"component": "engine::NavMeshAgent", "stoppingDistance": 0.3}, {"component": "engine::Animator"},
    {"component": "outpost::AIMissionController", "animator": "sentry", "agent": "sentry", "targetWaypoint": "a",
     "idleAnimation": "Idle", "surprisedAnimation": "Surprised", "angryAnimation": "Angry",
     "executeOnStop": [{"target": "gate", "component": "engine::GameObject", "method": "SetActive", "argument": false}]}]},
  {"name": "Thrower", "components": [
    {"component": "engine::Animator", "controller": {"states": [{"name": "Throw", "length": 0.5, "events": [{"time": 0.2, "function": "ThrowGrenade"}]}]}},
    {"component": "outpost::AnimationEventController",
     "invokeOnAnimation": [{"target": "sentry", "component": "outpost::AIMissionController", "method": "SurprisedAnimation"}]}]},
  {"name": "Alarm", "components": [{"component": "outpost::MissionObjectController",
     "actionToExecute": [{"target": "sentry", "component": "outpost::AIMissionController", "method": "MoveToTarget"}]}]},
  {"name": "Gate", "id": "gate"},
  {"name": "Open chunk", "id": "open"},
  {"name": "Closed chunk", "id": "closed", "active": false},
  {"name": "Wall 1", "id": "wall 1"}, {"name": "Wall 2", "id": "wall 2"}, {"name": "Wall 3", "id": "wall 3"},
  {"name": "Paths", "components": [{"component": "outpost::CheckAdjacentPath", "adjacentData": [
    {"chunk": "open", "walls": ["wall 1", "wall 2"]}, {"chunk": "closed", "walls": ["wall 3"]}]}]}
]})";

// Leaves y out, so a difference in height between a walker or its goal and the waypoint does not
// count as distance.
float FlatDistance(engine::Vector3 a, engine::Vector3 b) { return std::hypot(a.x - b.x, a.z - b.z); }

TEST(WalkerDocuments, AYardFromItsDocumentRoamsStartlesSendsItsSentryAndOpensItsPaths) {
    outpost::testing::TestWorld world;
    auto& scenes = world.engine().scenes();
    scenes.documents().AddScene("Yard", kYard);
    scenes.LoadScene("Yard");
    world.StepFrames(2);  // loaded at the end of the first frame, started in the second

    auto find = [](const char* name) { return engine::GameObject::Find(name); };
    EXPECT_EQ(find("Wall 1"), nullptr);  // switched off: Find sees active objects only
    EXPECT_EQ(find("Wall 2"), nullptr);
    // Walls go only where the neighbouring chunk is active. Walls 1 and 2 belong to the open
    // chunk, while wall 3 belongs to the closed one and has to stay.
    ASSERT_NE(find("Wall 3"), nullptr);

    // The roamer's entry names no agent, unlike the sentry's, so a set agent here means the
    // controller took the one beside it.
    auto& roamer = *find("Roamer")->GetComponent<outpost::AIController>();
    ASSERT_TRUE(roamer.agent) << "the agent on its own object";
    const auto goal = roamer.agent->destination();
    // Either waypoint is accepted, because the test does not fix which one the roamer picks first.
    EXPECT_TRUE(FlatDistance(goal, {6, 0, 0}) < 0.05f || FlatDistance(goal, {-6, 0, 4}) < 0.05f);

    auto& sentry = *find("Sentry")->GetComponent<outpost::AIMissionController>();
    auto& flags = *sentry.animator;
    EXPECT_TRUE(flags.GetBool("Idle"));
    // The Throw state raises ThrowGrenade at 0.2 s, so 0.25 s carries the animator past it. The
    // event goes to the AnimationEventController on the same object, whose list calls
    // SurprisedAnimation on the sentry.
    world.StepSeconds(0.25);
    EXPECT_TRUE(flags.GetBool("Surprised")) << "the animation event startles it";

    // Runs the alarm's action list, whose one entry calls MoveToTarget on the sentry. The running
    // flag is checked with no frame in between, so it has to be set within the call.
    find("Alarm")->GetComponent<outpost::MissionObjectController>()->ExecuteAction();
    EXPECT_TRUE(flags.GetBool("IsRunning"));
    // The straight way from (-6, -6) to (6, 0) is about 13.4 m, so arriving within 8 s takes an
    // average of at least 1.6 m/s. A slower agent would need more time here.
    world.StepSeconds(8);
    EXPECT_TRUE(flags.GetBool("Angry"));
    // The sentry's executeOnStop list switched the gate off, so Find no longer sees it.
    EXPECT_EQ(find("Gate"), nullptr);
    // The sentry's stopping distance of 0.3 plus 0.05 of slack.
    EXPECT_LT(FlatDistance(sentry.transform().position(), {6, 0, 0}), 0.35f);
}

}  // namespace
