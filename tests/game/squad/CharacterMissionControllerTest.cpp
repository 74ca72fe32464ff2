/*
 * Drives the squad mission controllers through real frames and checks what they show and report.
 * Mission events are raised on channels and take effect at once, while the Space key is read when
 * a frame is stepped. Releasing the key inside a mission starts work and pressing it stops work,
 * so the tests press first, enter the mission, then release. The plain controller turns, poses and
 * reports, and its variants change parts of that: one only reports, one aims at once in silence,
 * one turns a turret. Starts and stops are collected by the fixture, so a test can compare whole
 * sequences of mission IDs.
 */
#include <gtest/gtest.h>

#include <memory>
#include <set>
#include <string>
#include <vector>

#include "engine/GameObject.h"
#include "engine/Input.h"
#include "engine/Time.h"
#include "engine/Transform.h"
#include "engine/animation/Animator.h"
#include "game/squad/CharacterAimMissionController.h"
#include "game/squad/CharacterMissionController.h"
#include "game/squad/CharacterMoverMissionController.h"
#include "game/squad/VehicleAimMissionController.h"
#include "tests/support/GameScene.h"
#include "tests/support/TestWorld.h"

namespace {

using engine::Input;
using engine::KeyCode;
using engine::Vector3;
using outpost::CharacterMissionController;
using outpost::MissionType;

/// A figure at the origin with a model and an animator, a mission object 10 units east, the
/// mission channels, and what the started and stopped channels said.
struct MissionActions : ::testing::Test {
    outpost::testing::TestWorld world;
    outpost::testing::GameScene game{world};
    outpost::MissionTypeIntSceneObjectEvent& entered = game.Channel<outpost::MissionTypeIntSceneObjectEvent>("MissionEnteredIDEvent");
    outpost::IntEvent& exited = game.Channel<outpost::IntEvent>("MissionExitedEvent");
    outpost::IntEvent& started = game.Channel<outpost::IntEvent>("MissionIDStartedEvent");
    outpost::IntEvent& stopped = game.Channel<outpost::IntEvent>("MissionIDStoppedEvent");
    outpost::IntEvent& completed = game.Channel<outpost::IntEvent>("MissionIDCompletedEvent");
    std::vector<int> starts, stops;
    // Keeps the subscriptions alive as long as the fixture. It is declared after the vectors the
    // handlers write to, so it is destroyed before them.
    std::vector<engine::Subscription> listening;
    engine::GameObject* missionObject = nullptr;
    engine::GameObject* rifle = nullptr;

    MissionActions() {
        listening.push_back(started.Subscribe([this](int id) { starts.push_back(id); }));
        listening.push_back(stopped.Subscribe([this](int id) { stops.push_back(id); }));
        world.Build([&] {
            missionObject = &engine::GameObject::Create("Target range");
            missionObject->transform().SetPosition({10, 0, 0});
        });
    }

    // Builds one figure of the given controller type, wired to the fixture's channels, and returns
    // its component. The rifle member is overwritten on every call, so after several calls it
    // points at the rifle of the last figure. Only SHOOTING has a model list, and the rifle starts
    // hidden so that a test can see it being shown.
    template <class C>
    C& Figure(const std::string& name = "Commander") {
        C* component = nullptr;
        world.Build([&] {
            auto& root = engine::GameObject::Create(name);
            auto& model = engine::GameObject::Create("Model", &root);
            rifle = &engine::GameObject::Create("Rifle", &root);
            rifle->SetActive(false);
            component = &root.AddComponent<C>();
            component->characterModel = &model;
            component->characterAnimator = &root.AddComponent<engine::Animator>();
            // Two turns a second, so a full turn takes 0.5 s. The waits in the tests below are
            // chosen around that figure.
            component->restingAngularVelocity = 2;
            component->misionTypeAnimationDictionary = {{MissionType::SHOOTING, "Shooting"}, {MissionType::PLANT, "Planting"}};
            component->misionTypeModelDictionary[MissionType::SHOOTING].list = {rifle};
            component->MissionEnteredIDEvent = &entered;
            component->MissionExitedEvent = &exited;
            component->MissionIDStartedEvent = &started;
            component->MissionIDStoppedEvent = &stopped;
            component->MissionIDCompletedEvent = &completed;
        });
        return *component;
    }
    void Enter(int id = 7, MissionType type = MissionType::SHOOTING) { entered.Raise(type, id, missionObject); }
    // Sets the key and steps one frame, because the controllers see the change only in a frame.
    // That frame also counts towards a turn's time.
    void Press() {
        Input::SetKey(KeyCode::Space, true);
        world.StepFrame();
    }
    void Release() {
        Input::SetKey(KeyCode::Space, false);
        world.StepFrame();
    }
    static bool Pose(const CharacterMissionController& c, const char* flag = "Shooting") {
        return c.characterAnimator->GetBool(flag);
    }
    static Vector3 Facing(const engine::Transform& t) { return t.forward(); }
};

TEST_F(MissionActions, KeySequencesStartAndStopWorkAndRaiseEachChannelOncePerChange) {
    struct Case {
        const char* name;
        std::vector<std::string> frames;  // per frame: the key changes made before it
        bool inMission;
        std::size_t starts, stops;
        bool working;
    };
    // The fourth and fifth rows fix the order inside one frame: a release is handled before a
    // press, whichever came first. With "down up" while working, the release is ignored and the
    // press then stops, giving 1 start and 1 stop. Handling the press first would let the release
    // start again, giving 2 starts and a figure still working.
    const Case cases[] = {
        {"release outside any mission does nothing", {"down", "up"}, false, 0, 0, false},
        {"in a mission but never released", {"down"}, true, 0, 0, false},
        {"release starts, press stops", {"down", "up", "down"}, true, 1, 1, false},
        {"a release while already working starts nothing more", {"down", "up", "down up"}, true, 1, 1, false},
        {"release and press in one frame start and stop in it", {"down", "up down"}, true, 1, 1, false},
        {"a release after a stop starts again", {"down", "up", "down", "up"}, true, 2, 1, true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // The key must be up before the new figure exists, or the first "down" of the case would
        // be no change.
        Input::SetKey(KeyCode::Space, false);
        world.StepFrame();  // also ends the figure of the case before
        starts.clear();
        stops.clear();
        auto& figure = Figure<CharacterMissionController>();
        if (c.inMission) Enter();
        for (const auto& frame : c.frames) {
            for (std::size_t at = 0; at < frame.size();) {
                const bool down = frame.compare(at, 4, "down") == 0;
                Input::SetKey(KeyCode::Space, down);
                // Skips the word and the space after it. For "down up" the position goes 0, 5, 8,
                // and 8 is past the 7 characters, so the loop ends without needing a trailing
                // space.
                at += down ? 5 : 3;
            }
            world.StepFrame();
        }
        EXPECT_EQ(starts.size(), c.starts);
        EXPECT_EQ(stops.size(), c.stops);
        EXPECT_EQ(figure.MissionStarted, c.working);
        engine::Destroy(figure.gameObject());
    }
}

// Completion must clear both flags, the pose and the rifle as soon as the channel is raised, with
// no frame in between. The later press then finds no work to stop, so the stopped channel stays
// silent.
TEST_F(MissionActions, CompletionWhileWorkingEndsTheMissionWithoutAStop) {
    auto& figure = Figure<CharacterMissionController>();
    Press();
    Enter();
    Release();
    // One second is well past the 0.5 s turn, so the pose is showing. The two assertions after it
    // make sure there is something for the completion to take away.
    world.StepSeconds(1);
    ASSERT_TRUE(Pose(figure));
    ASSERT_TRUE(rifle->activeSelf());
    completed.Raise(7);
    EXPECT_FALSE(figure.InMission);
    EXPECT_FALSE(figure.MissionStarted);
    EXPECT_FALSE(Pose(figure));
    EXPECT_FALSE(rifle->activeSelf());
    Press();
    EXPECT_EQ(starts, std::vector<int>{7});
    EXPECT_TRUE(stops.empty());
}

// The rifle appears in the frame of the release, but the pose has to wait for the end of the turn.
TEST_F(MissionActions, TheCommanderTurnsGraduallyAndShowsThePoseAfterTheTurn) {
    auto& figure = Figure<CharacterMissionController>();
    Press();
    Enter();
    Release();
    EXPECT_TRUE(rifle->activeSelf());
    // With the frame stepped by Release, about 0.22 s of the 0.5 s turn have passed, so both x and
    // z are still clearly positive.
    world.StepSeconds(0.2);
    const Vector3 halfway = Facing(figure.characterModel->transform());
    EXPECT_GT(halfway.x, 0.1f);
    EXPECT_GT(halfway.z, 0.1f);  // still turning from north to east
    // About 0.42 s have passed now, still short of 0.5 s, so the pose must not show yet. The next
    // wait brings it to about 0.57 s.
    world.StepSeconds(0.2);
    EXPECT_FALSE(Pose(figure));
    world.StepSeconds(0.15);  // with 2 turns a second the turn takes 0.5 s
    EXPECT_TRUE(Pose(figure));
    EXPECT_NEAR(Facing(figure.characterModel->transform()).x, 1.0f, 1e-4f);
    // The logged number is the turn's step for one frame: 2 turns a second times 1/60 s, printed
    // as 0.033333.
    EXPECT_TRUE(world.Logged("Reached here: " + std::to_string(2 * (1.0f / 60.0f))));
    Press();
    EXPECT_FALSE(Pose(figure));
    EXPECT_FALSE(rifle->activeSelf());
    EXPECT_EQ(figure.characterModel->transform().localRotation(), engine::Quaternion::identity());
}

// The reset hangs on the key press alone, not on InMission or on work having started. The rotation
// and the flag are set by hand because no mission is entered here.
TEST_F(MissionActions, PressingOutsideAMissionStillResetsThePoseOfTheLastType) {
    auto& figure = Figure<CharacterMissionController>();
    figure.characterModel->transform().SetLocalRotation(engine::Quaternion::Euler(0, 90, 0));
    figure.characterAnimator->SetBool("Shooting", true);
    Press();
    EXPECT_EQ(figure.characterModel->transform().localRotation(), engine::Quaternion::identity());
    EXPECT_FALSE(Pose(figure));
}

// While mission 7 is current, a second entry changes neither ID nor type, and an exit or
// completion with another ID is ignored. Leaving 7 does not fall back to the zone of 8, so that
// one has to be entered again.
TEST_F(MissionActions, TheFirstZoneEnteredWinsAndOtherMissionsChannelsAreIgnored) {
    auto& figure = Figure<CharacterMissionController>();
    Enter(7);
    Enter(8, MissionType::PLANT);
    EXPECT_EQ(figure.CurrentMissionID, 7);
    EXPECT_EQ(figure.CurrentMissionType, MissionType::SHOOTING);
    exited.Raise(8);
    completed.Raise(8);
    EXPECT_TRUE(figure.InMission);
    exited.Raise(7);
    EXPECT_FALSE(figure.InMission);
    Enter(8, MissionType::PLANT);
    EXPECT_EQ(figure.CurrentMissionID, 8);
}

TEST_F(MissionActions, TheReportingVariantOnlyStartsAndStops) {
    auto& figure = Figure<outpost::CharacterMoverMissionController>();
    Press();
    Enter();
    Release();
    // The key is already up, so this second release is no new change and must not report a second
    // start.
    Release();
    world.StepSeconds(1);
    Press();
    EXPECT_EQ(starts, std::vector<int>{7});
    EXPECT_EQ(stops, std::vector<int>{7});
    EXPECT_EQ(figure.characterModel->transform().localRotation(), engine::Quaternion::identity());
    EXPECT_FALSE(rifle->activeSelf());
    EXPECT_FALSE(Pose(figure));
}

TEST_F(MissionActions, AimingTroopsFaceTheObjectAtOnceRaiseNothingAndMarkTheAimPoint) {
    auto& troop = Figure<outpost::CharacterAimMissionController>("Troop");
    // The delay is given to another type, so the SHOOTING pose used here comes without one.
    troop.delayedMissionType = MissionType::PLANT;
    Press();
    Enter();
    Release();
    // Checked right after the release frame: the troop has no gradual turn, unlike the commander.
    // Its pose follows one frame later.
    EXPECT_NEAR(Facing(troop.characterModel->transform()).x, 1.0f, 1e-4f);
    world.StepFrame();
    EXPECT_TRUE(Pose(troop));
    EXPECT_TRUE(troop.MissionStarted);
    ASSERT_TRUE(troop.targetObject);
    EXPECT_EQ(troop.targetObject->name(), "TARGET");
    EXPECT_EQ(troop.targetObject->transform().position(), (Vector3{10, 0, 0}));
    Press();
    EXPECT_FALSE(troop.MissionStarted);
    EXPECT_TRUE(starts.empty());
    EXPECT_TRUE(stops.empty());
}

// Eight troops get the same orders in the same frames, so a difference in when they pose can come
// only from their own delays.
TEST_F(MissionActions, AimingTroopsStartADelayedPoseOutOfStepWithinTheMaximumDelay) {
    std::vector<outpost::CharacterAimMissionController*> troops;
    for (int i = 0; i < 8; ++i) {
        auto& troop = Figure<outpost::CharacterAimMissionController>("Troop " + std::to_string(i));
        troop.delayedMissionType = MissionType::SHOOTING;
        troop.maxDelayTime = 1;
        troops.push_back(&troop);
    }
    Press();
    Enter();
    Release();
    world.StepFrame();  // turned
    const std::uint64_t turned = engine::Time::frameCount();
    // Zero stands for "has not posed yet". A troop that does not pose in the loop keeps it and
    // fails the lower bound below.
    std::vector<std::uint64_t> posedAt(troops.size(), 0);
    // The pose is read before the step, so the 62 rounds cover frames turned to turned + 61. That
    // is 60 frames for the 1 s maximum and one to spare at the end.
    for (int frame = 0; frame < 62; ++frame) {
        for (std::size_t i = 0; i < troops.size(); ++i)
            if (posedAt[i] == 0 && Pose(*troops[i])) posedAt[i] = engine::Time::frameCount();
        world.StepFrame();
    }
    for (auto at : posedAt) {
        EXPECT_GE(at, turned);
        EXPECT_LE(at, turned + 61);  // within 1 s of the turn
    }
    // Had the troops posed in step, the set would hold a single frame number.
    EXPECT_GT(std::set<std::uint64_t>(posedAt.begin(), posedAt.end()).size(), 1u);
}

TEST_F(MissionActions, DestroyingWhatTurnsMidTurnEndsTheTurnAtItsNextFrame) {
    auto& commander = Figure<CharacterMissionController>();
    auto& troop = Figure<outpost::CharacterAimMissionController>("Troop");
    auto& vehicle = Figure<outpost::VehicleAimMissionController>("Vehicle");
    // The turret needs the vehicle as its parent, so it is built after Figure has returned.
    world.Build([&] { vehicle.turretObject = &engine::GameObject::Create("Turret", &vehicle.gameObject()); });
    const CharacterMissionController* const figures[] = {&commander, &troop, &vehicle};
    Press();
    Enter();
    // Destroying only marks the objects, so they still exist when the release frame starts the
    // turns. By the next frame they are gone, and the routines must notice that before touching
    // them.
    engine::Destroy(*commander.characterModel);
    engine::Destroy(*troop.characterModel);
    engine::Destroy(*vehicle.turretObject);
    Release();  // each turn starts; what it turns is freed at the end of that frame
    world.StepFrame();
    for (const auto* figure : figures) {
        EXPECT_FALSE(figure->IsRoutineRunning("RotateTowardsTarget")) << figure->gameObject().name();
        EXPECT_FALSE(Pose(*figure)) << figure->gameObject().name();
    }
    world.StepSeconds(1);
    // The vehicle's body is not turned instead of the lost turret.
    EXPECT_EQ(vehicle.characterModel->transform().localRotation(), engine::Quaternion::identity());
}

// With a turret assigned, the turret turns and the body stays as it is. A stop leaves the turret
// aimed, whereas the commander's model goes back to its resting rotation.
TEST_F(MissionActions, VehiclesTurnTheTurretGraduallyAndKeepItsAimWhenStopped) {
    auto& vehicle = Figure<outpost::VehicleAimMissionController>("Vehicle");
    engine::GameObject* turret = nullptr;
    world.Build([&] { turret = &engine::GameObject::Create("Turret", &vehicle.gameObject()); });
    vehicle.turretObject = turret;
    Press();
    Enter();
    Release();
    // About 0.27 s with the release frame, roughly half the turn. The following 0.35 s bring it
    // past the 0.5 s it needs.
    world.StepSeconds(0.25);
    EXPECT_LT(Facing(turret->transform()).x, 0.99f);
    world.StepSeconds(0.35);
    EXPECT_NEAR(Facing(turret->transform()).x, 1.0f, 1e-4f);
    EXPECT_EQ(vehicle.characterModel->transform().localRotation(), engine::Quaternion::identity());
    Press();
    EXPECT_NEAR(Facing(turret->transform()).x, 1.0f, 1e-4f);
    EXPECT_FALSE(Pose(vehicle));  // the animator is left alone
    EXPECT_EQ(starts, std::vector<int>{7});
    EXPECT_EQ(stops, std::vector<int>{7});
    // Work has already stopped here, so completion must end the mission even when nothing is in
    // progress.
    completed.Raise(7);
    EXPECT_FALSE(vehicle.InMission);
}

}  // namespace
