#include "game/combat/VehicleAIController.h"

#include "engine/GameObject.h"
#include "engine/documents/ComponentRegistration.h"

namespace outpost {
namespace {
using V = VehicleAIController;
const auto registration = EnemyKillable::Registered(engine::RegisterComponent<V>("outpost::VehicleAIController"), [](auto& own) {
    own.Field("characterModel", &V::characterModel).Field("characterBody", &V::characterBody);
}).Field("invokeOnDeath", &V::invokeOnDeath);
}  // namespace

void VehicleAIController::KillEnemy() {
    IsDead = true;
    if (down_) return;
    down_ = true;
    gameObject().SetActive(false);
    if (objectToEnable) objectToEnable->SetActive(false);
    invokeOnDeath.Invoke();
    if (enemyUI) enemyUI->SetActive(false);
}

}  // namespace outpost
