#include "game/combat/BulletController.h"

#include <algorithm>

#include "engine/Debug.h"
#include "engine/GameObject.h"
#include "engine/RandomSource.h"
#include "engine/RoutineScheduler.h"
#include "engine/Time.h"
#include "engine/Transform.h"
#include "engine/documents/ComponentRegistration.h"
#include "engine/physics/Physics.h"
#include "game/combat/ObjectPool.h"

namespace outpost {
namespace {
using B = BulletController;
const auto registration = engine::RegisterComponent<B>("outpost::BulletController")
                              .Field("bulletSpeed", &B::bulletSpeed).AtLeast(0)
                              .Field("direction", &B::direction)
                              .Field("bulletDistance", &B::bulletDistance).AtLeast(0)
                              .Field("spread", &B::spread).AtLeast(0)
                              .Field("hitImpactTemplate", &B::hitImpactTemplate)
                              .Field("shouldExplode", &B::shouldExplode)
                              .Field("tagToCheck", &B::tagToCheck)
                              .Field("NotifyProjectileReachedTarget", &B::NotifyProjectileReachedTarget)
                              .Field("directFire", &B::directFire)
                              .Field("parabolicMovement", &B::parabolicMovement)
                              .Field("upwardsModifier", &B::upwardsModifier)
                              .Field("ShouldFire", &B::ShouldFire);
}  // namespace

void BulletController::Awake() { body = GetComponent<engine::Rigidbody>(); }

void BulletController::OnEnable() {
    alreadyTriggered = false;
    StartRoutine("MoveToTarget", MoveToTarget());
}

engine::Routine BulletController::MoveToTarget() {
    const engine::Vector3 start = transform().position();
    engine::Vector3 d = direction;
    if (!directFire) {
        d.x += engine::Random::Range(-spread, spread);
        d.y += engine::Random::Range(-spread, spread);
        d.z += engine::Random::Range(-spread, spread);
    }
    const engine::Vector3 end = start + d * bulletDistance;
    // A speed of zero makes the rate infinite: such a flight ends on its first step. (A negative
    // one, which documents refuse, would never end.)
    const float rate = engine::Vector3::Distance(start, end) / bulletSpeed;
    if (parabolicMovement) {
        // An activation that is not a launch (the pool making its copies) throws nothing and
        // shows nothing.
        if (!ShouldFire) co_return;
        co_await Throw(start, rate);
        if (shouldExplode) ShowImpact();
    } else {
        co_await StraightFlight(start, end, rate);
    }
}

engine::Routine BulletController::StraightFlight(engine::Vector3 start, engine::Vector3 end, float rate) {
    // Summed in double from float steps: exact over a flight, so rounding never decides which
    // step is the last.
    double t = 0;
    co_await engine::WaitFixedStep{};
    for (;;) {
        transform().SetPosition(engine::Vector3::Lerp(start, end, static_cast<float>(std::clamp(t, 0.0, 1.0))));
        t += static_cast<double>(rate) * static_cast<double>(engine::Time::fixedDeltaTime());
        if (!(t <= 1)) break;
        co_await engine::WaitFixedStep{};
    }
    NotifyOnce();
    if (shouldExplode) ShowMissImpact(start, end);
    gameObject().SetActive(false);
}

engine::Routine BulletController::Throw(engine::Vector3 start, float rate) {
    engine::Rigidbody* rb = body.get();
    if (!rb) {
        engine::Debug::LogWarning("BulletController: " + gameObject().name() + " has no Rigidbody to throw", this);
        co_return;
    }
    rb->SetVelocity({});
    rb->SetAngularVelocity({});
    transform().SetPosition(start);
    co_await engine::WaitFrame{};
    rb = body.get();  // the body may have been removed during the frame
    if (!rb) co_return;
    // Along the projectile's forward whichever way it is turned, lifted along world up: a lift
    // along its own up axis would tilt back with the pitch and send a steep throw backwards.
    engine::Vector3 push = transform().forward().normalized() * rate;
    push.y += upwardsModifier;
    rb->AddForce(push, engine::ForceMode::Impulse);
}

void BulletController::OnTriggerEnter(engine::GameObject& other) { Hit(other); }
void BulletController::OnCollisionEnter(engine::GameObject& other) { Hit(other); }

void BulletController::Hit(engine::GameObject& other) {
    if (!isActiveAndEnabled() || other.CompareTag(tagToCheck)) return;
    ShowImpact();
    NotifyOnce();
    gameObject().SetActive(false);
}

void BulletController::NotifyOnce() {
    if (alreadyTriggered) return;
    alreadyTriggered = true;
    if (NotifyProjectileReachedTarget) NotifyProjectileReachedTarget->Raise();
}

void BulletController::ShowImpact() { ShowImpactAt(transform().position()); }

void BulletController::ShowMissImpact(engine::Vector3 start, engine::Vector3 end) {
    const engine::Vector3 path = end - start;
    const float length = path.magnitude();
    if (!(length > 0)) return;
    // A path that starts inside a collider (the shooter's own body) meets it at once: not a burst.
    constexpr float kInsideDistance = 1e-3f;
    for (const auto& hit : engine::Physics::RaycastAll(start, path / length, length, engine::Physics::kAllLayers,
                                                       engine::TriggerQuery::Ignore)) {
        engine::GameObject* met = hit.gameObject();
        if (!met || met == &gameObject() || met->CompareTag(tagToCheck) || hit.distance < kInsideDistance) continue;
        ShowImpactAt(hit.point);
        return;
    }
}

void BulletController::ShowImpactAt(engine::Vector3 at) {
    ObjectPool* pool = ObjectPool::SharedInstance();
    if (!pool || !hitImpactTemplate) return;
    engine::GameObject* impact = pool->GetPooledObject(hitImpactTemplate);
    if (!impact) return;
    impact->transform().SetPosition(at);
    impact->SetActive(true);
    pool->ReturnToPoolTimed(impact, kImpactSeconds);
}

}  // namespace outpost
