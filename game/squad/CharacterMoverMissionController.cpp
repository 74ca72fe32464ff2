/*
 * Turns the space key into start and stop reports while the character is in a mission. Completing
 * a mission is handled as leaving it, and both reset the state that Update tests.
 */
#include "game/squad/CharacterMoverMissionController.h"

#include "engine/Input.h"
#include "engine/documents/ComponentRegistration.h"

namespace outpost {
namespace {
const auto registration = engine::RegisterComponent<CharacterMoverMissionController>("outpost::CharacterMoverMissionController")
                              .Base<CharacterMissionController>();
}  // namespace

void CharacterMoverMissionController::MissionIDCompletedEventCallback(int item) { MissionExitedEventEventCallback(item); }

void CharacterMoverMissionController::MissionExitedEventEventCallback(int item) {
    if (!InMission || item != CurrentMissionID) return;
    InMission = false;
    MissionStarted = false;
}

void CharacterMoverMissionController::Update() {
    // Work starts on a release and stops on the next press; while InMission holds, releasing that
    // press starts it again.
    if (InMission && !MissionStarted && engine::Input::GetKeyUp(engine::KeyCode::Space)) {
        MissionStarted = true;
        RaiseStarted();
    }
    if (MissionStarted && engine::Input::GetKeyDown(engine::KeyCode::Space)) {
        MissionStarted = false;
        RaiseStopped();
    }
}

}  // namespace outpost
