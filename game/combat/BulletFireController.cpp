/*
 * Fires from a muzzle in two separate ways, both drawing copies from the shared object pool.
 * `FireOneBullet` aims a projectile and activates it, after which its BulletController flies it.
 * `FireBullet` parents a particle stream to the muzzle and keeps it in `bullet`, so that
 * `StopFiring` can halt it and the next run can put it back. In both, the copy is set up before it
 * is activated.
 */
#include "game/combat/BulletFireController.h"

#include <string>

#include "engine/Debug.h"
#include "engine/GameObject.h"
#include "engine/RoutineScheduler.h"
#include "engine/Transform.h"
#include "engine/documents/ComponentRegistration.h"
#include "game/combat/BulletController.h"
#include "game/combat/ObjectPool.h"

namespace outpost {
namespace {
using F = BulletFireController;
const auto registration = engine::RegisterComponent<F>("outpost::BulletFireController")
                              .Field("bulletTemplate", &F::bulletTemplate)
                              .Field("targetObject", &F::targetObject)
                              .Field("shouldFireOnEnable", &F::shouldFireOnEnable)
                              .Field("bulletSpeed", &F::bulletSpeed)
                              .Field("bulletSize", &F::bulletSize).AtLeast(0)
                              .Field("bulletColor", &F::bulletColor)
                              .Field("collisionLayer", &F::collisionLayer)
                              .Method("FireOneBullet", &F::FireOneBullet)
                              .Method("StopFiring", &F::StopFiring);

// Returns null when there is no pool, no template or no copy to be had. Callers only need to test
// for null, as the warning is already logged here.
engine::GameObject* TakeCopy(const engine::Prefab* prefab, const engine::Component& from) {
    ObjectPool* pool = ObjectPool::SharedInstance();
    engine::GameObject* copy = pool && prefab ? pool->GetPooledObject(prefab) : nullptr;
    if (!copy) {
        engine::Debug::LogWarning("BulletFireController: no free pooled copy of " +
                                      (prefab ? prefab->name : std::string("(no template)")),
                                  &from);
    }
    return copy;
}
}  // namespace

void BulletFireController::OnEnable() {
    if (shouldFireOnEnable) StartRoutine("FireBullet", FireBullet());
}

void BulletFireController::OnDisable() { StopFiring(); }

void BulletFireController::FireOneBullet() {
    engine::GameObject* copy = TakeCopy(bulletTemplate, *this);
    if (!copy) return;
    auto* projectile = copy->GetComponent<BulletController>();
    if (!projectile) {
        engine::Debug::LogWarning("BulletFireController: " + copy->name() + " has no BulletController", this);
        return;
    }
    projectile->SetDirection(transform().forward());
    copy->transform().SetPositionAndRotation(transform().position(), transform().rotation());
    // A parabolic projectile ends its flight at once if this is still false when it is activated.
    projectile->ShouldFire = true;
    if (engine::GameObject* marker = targetObject.get()) {
        engine::Vector3 at = marker->transform().position();
        // Levels the aim: with the muzzle at height 1.5, a marker at (4, 0, 9) moves to (4, 1.5,
        // 9), and the projectile turns without tilting.
        at.y = copy->transform().position().y;
        marker->transform().SetPosition(at);
        // This turn steers a parabolic throw, which leaves along the projectile's own forward
        // axis. A straight flight follows the direction set above.
        copy->transform().LookAt(at);
    }
    // Must stay last: activation starts the flight, which reads the direction, position and launch
    // flag set above.
    copy->SetActive(true);
}

void BulletFireController::StopFiring() {
    // The handle is kept, because `FireBullet` needs it to switch the old stream off.
    if (engine::ParticleSystem* stream = bullet.get()) stream->Stop();
}

engine::Routine BulletFireController::FireBullet() {
    co_await engine::WaitEndOfFrame{};
    // A stream left under a muzzle that was switched off counts as free in the pool: once another
    // muzzle has taken it, it is no longer this muzzle's to put back.
    if (engine::ParticleSystem* previous = bullet.get(); previous && previous->gameObject().parent() == &gameObject())
        previous->gameObject().SetActive(false);
    // Cleared before the new copy is taken, so a failed attempt below leaves no old stream for
    // `StopFiring` to act on.
    bullet.reset();
    engine::GameObject* copy = TakeCopy(bulletTemplate, *this);
    if (!copy) co_return;
    auto* stream = copy->GetComponent<engine::ParticleSystem>();
    if (!stream) {
        engine::Debug::LogWarning("BulletFireController: " + copy->name() + " has no ParticleSystem", this);
        co_return;
    }
    bullet = stream;
    copy->transform().SetParent(&transform(), false);
    // A pooled copy may still carry the offset and turn of earlier use; zeroing both lines it up
    // with the muzzle.
    copy->transform().SetLocalPosition({});
    copy->transform().SetLocalRotation(engine::Quaternion::identity());
    Configure(*stream);
    copy->SetActive(true);
    stream->Play();
}

void BulletFireController::Configure(engine::ParticleSystem& stream) const {
    stream.startColor = bulletColor;
    stream.speedModifier = bulletSpeed;
    stream.sizeMultiplier = bulletSize;
    stream.collisionMask = collisionLayer;
}

}  // namespace outpost
