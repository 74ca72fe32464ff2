/*
 * Shows pooled copies of a prefab flying to a target for a short time; the pool's timer ends each
 * flight, whether or not the copy has arrived.
 */
#include "game/missions/FlyingCurrency.h"

#include "engine/GameObject.h"
#include "engine/Quaternion.h"
#include "game/combat/ObjectPool.h"
#include "game/presentation/LerpObjectToTarget.h"
#include "game/presentation/XTweener.h"

namespace outpost {

engine::GameObject* FlyingCurrency::Launch(const engine::Prefab* prefab, const engine::Vector3& position,
                                           const engine::Handle<engine::GameObject>& target) {
    ObjectPool* pool = ObjectPool::SharedInstance();
    if (!pool || !prefab) return nullptr;
    engine::GameObject* flying = pool->GetPooledObject(prefab);
    if (!flying) return nullptr;
    flying->transform().SetPosition(position);
    flying->transform().SetRotation(engine::Quaternion::identity());
    // A reused copy plays again whatever state its last flight left its tweens in.
    for (auto* tween : flying->GetComponentsInChildren<XTweener>(true)) tween->SetEnabled(true);
    flying->SetActive(true);
    if (target) SendTo(*flying, target);
    // The pool takes the copy back after this time, so a caller must not rely on the returned
    // pointer for longer.
    pool->ReturnToPoolTimed(flying, kSecondsShown);
    return flying;
}

void FlyingCurrency::SendTo(engine::GameObject& flying, const engine::Handle<engine::GameObject>& target) {
    // The copy's own tween starts the flight once it has popped up; it only needs to know where.
    if (auto* flight = flying.GetComponentInChildren<LerpObjectToTarget>(true)) flight->Target = target;
}

}  // namespace outpost
