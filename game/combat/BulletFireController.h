#pragma once

#include "engine/Color.h"
#include "engine/Component.h"
#include "engine/Handle.h"
#include "engine/Prefab.h"
#include "engine/Routine.h"
#include "engine/animation/ParticleSystem.h"

namespace outpost {

/// A muzzle whose forward axis is the firing direction. It launches single pooled projectiles
/// (`FireOneBullet`) or, while enabled, runs a pooled particle stream of bullets ("FireBullet").
class BulletFireController : public engine::Component {
public:
    /// A projectile with a BulletController, or a particle stream.
    const engine::Prefab* bulletTemplate = nullptr;
    /// Optional aim marker; it is moved to the projectile's height at each shot.
    engine::Handle<engine::GameObject> targetObject;
    bool shouldFireOnEnable = true;
    float bulletSpeed = 1;
    float bulletSize = 1;
    engine::Color bulletColor;
    /// Layer mask the stream's particles collide with.
    int collisionLayer = -1;
    /// The particle stream in use, if any.
    engine::Handle<engine::ParticleSystem> bullet;

    void OnEnable() override;
    void OnDisable() override;

    /// Places a pooled projectile at the muzzle, aims it and activates it, which starts its flight.
    void FireOneBullet();
    /// Stops the stream's emission; the stream stays out of the pool until the next "FireBullet".
    void StopFiring();
    /// Swaps in a fresh pooled stream at the end of the frame and starts it.
    virtual engine::Routine FireBullet();

private:
    void Configure(engine::ParticleSystem& stream) const;
};

}  // namespace outpost
