#pragma once

#include <cstdint>
#include <vector>

#include "engine/Color.h"
#include "engine/Component.h"
#include "engine/RandomSource.h"
#include "engine/Vector3.h"

namespace engine {

/// Emits particles from its object along its forward axis, in a cone, and moves them in world
/// space. It simulates in LateUpdate, after every Update of the frame, so what `particles()`
/// holds afterwards is what a renderer draws. Each system draws from its own generator, seeded
/// at Play from `randomSeed`, or from the engine's random source when `useAutoRandomSeed` is set,
/// so a seed replays the same particles. Renderers draw each live particle as a small ball of its
/// colour and size.
class ParticleSystem : public Component {
public:
    struct Particle {
        Vector3 position;
        Vector3 velocity;
        Color color;
        float size = 1;
        float age = 0;
        float lifetime = 1;
    };

    Color startColor;
    /// Seconds a particle lives.
    float startLifetime = 5;
    /// Units per second along the emission direction.
    float startSpeed = 5;
    float startSize = 1;
    /// Multiplies the simulation's time.
    float simulationSpeed = 1;
    /// Keeps emitting after `duration`; otherwise emission ends there.
    bool looping = true;
    float duration = 5;
    bool playOnAwake = true;
    /// The most particles one system may hold, and emit in a second.
    static constexpr int kMostParticles = 10000;
    int maxParticles = 1000;
    /// Particles per second.
    float emissionRate = 10;
    /// Half-angle of the emission cone, in degrees.
    float shapeAngle = 25;
    /// Multiplies every particle's velocity over its lifetime.
    float speedModifier = 1;
    /// Multiplies every particle's size over its lifetime.
    float sizeMultiplier = 1;
    /// Layers the particles collide with (for the physics that reads them).
    int collisionMask = -1;
    /// Gravity's pull on the particles, as a fraction of 9.81 units/s².
    float gravityModifier = 0;
    std::uint32_t randomSeed = 0;
    bool useAutoRandomSeed = true;

    /// Starts emitting (from the start of `duration`); nothing when already playing.
    void Play();
    /// Ends emission; live particles play out their lifetime unless `clear` is set.
    void Stop(bool clear = false);
    void Clear() { particles_.clear(); }
    /// From Play until Stop; a non-looping system also stops once `duration` is over and its
    /// last particle has died.
    bool isPlaying() const { return playing_; }
    bool isEmitting() const { return emitting_; }
    int particleCount() const { return static_cast<int>(particles_.size()); }
    const std::vector<Particle>& particles() const { return particles_; }

    void OnEnable() override;
    void OnDisable() override;
    void LateUpdate() override;

private:
    void Simulate(double dt);
    void Emit(double age);

    std::vector<Particle> particles_;
    RandomSource random_;
    bool playing_ = false;
    bool emitting_ = false;
    double emissionTime_ = 0;  // seconds since Play
    std::int64_t emitted_ = 0;
};

}  // namespace engine
