/*
 * Picks the guidance for the saved tutorial stage once, at start. Later changes to the preference
 * have no effect on this object until `Start` runs again.
 */
#include "game/buildings/TutorialScript.h"

#include "engine/Preferences.h"
#include "engine/documents/ComponentRegistration.h"

namespace outpost {
namespace {
using T = TutorialScript;
const auto registration = engine::RegisterComponent<T>("outpost::TutorialScript")
                              .Field("TutorialMoveItems", &T::TutorialMoveItems)
                              .Field("TutorialMission1Items", &T::TutorialMission1Items)
                              .Field("TutorialHealTentItems", &T::TutorialHealTentItems);

void Show(const engine::Handle<engine::GameObject>& items) {
    // An unset or expired handle is skipped, so a scene may leave out a stage's items.
    if (engine::GameObject* object = items.get()) object->SetActive(true);
}
}  // namespace

void TutorialScript::Start() {
    // With nothing stored the stage is 0, so a new player gets the movement guidance.
    TutorialStage = engine::Preferences::GetInt("tutorialstage", 0);
    switch (TutorialStage) {
        case 0: Show(TutorialMoveItems); break;
        case 1: Show(TutorialMission1Items); break;
        case 2: Show(TutorialHealTentItems); break;
        case 3: gameObject().SetActive(false); break;
        // Other values, such as 4 or -1, show nothing and leave this object active.
        default: break;
    }
}

}  // namespace outpost
