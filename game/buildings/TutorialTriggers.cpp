/*
 * Stores the scene-set stage number in the "tutorialstage" preference whenever an object tagged
 * "Player" enters, so a later entry overwrites an earlier one, even with a lower number.
 */
#include "game/buildings/TutorialTriggers.h"

#include "engine/GameObject.h"
#include "engine/Preferences.h"
#include "engine/documents/ComponentRegistration.h"

namespace outpost {
namespace {
using T = TutorialTriggers;
const auto registration = engine::RegisterComponent<T>("outpost::TutorialTriggers")
                              .Field("Tutorial", &T::Tutorial)
                              .Field("TutorialNumber", &T::TutorialNumber)
                              .Range(0, 3);
}  // namespace

void TutorialTriggers::OnTriggerEnter(engine::GameObject& other) {
    // While this component is disabled, the stored stage stays as it was.
    if (!isActiveAndEnabled() || !other.CompareTag("Player")) return;
    engine::Preferences::SetInt("tutorialstage", TutorialNumber);
}

}  // namespace outpost
