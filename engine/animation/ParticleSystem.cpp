/*
 * Simulates a cone-shaped particle emitter in world space. OnEnable lists the system for renderers
 * and may call Play, which seeds the generator and restarts the emission clock; LateUpdate then
 * drives Simulate with the scaled frame time. Simulate moves and removes the old particles first,
 * then calls Emit for each birth that fell due in the step, handing over the particle's age. Being
 * in play and emitting are separate states: emission can end while live particles keep the system
 * playing.
 */
#include "engine/animation/ParticleSystem.h"

#include <algorithm>
#include <cmath>
#include <numbers>

#include "engine/GameObject.h"
#include "engine/Time.h"
#include "engine/documents/ComponentRegistration.h"
#include "engine/rendering/RenderLists.h"

namespace engine {
namespace {

const auto registration = RegisterComponent<ParticleSystem>("engine::ParticleSystem")
                              .Field("startColor", &ParticleSystem::startColor)
                              .Field("startLifetime", &ParticleSystem::startLifetime).AtLeast(0)
                              .Field("startSpeed", &ParticleSystem::startSpeed)
                              .Field("startSize", &ParticleSystem::startSize).AtLeast(0)
                              .Field("simulationSpeed", &ParticleSystem::simulationSpeed).AtLeast(0)
                              .Field("looping", &ParticleSystem::looping)
                              .Field("duration", &ParticleSystem::duration).AtLeast(0)
                              .Field("playOnAwake", &ParticleSystem::playOnAwake)
                              .Field("maxParticles", &ParticleSystem::maxParticles).Range(0, ParticleSystem::kMostParticles)
                              .Field("emissionRate", &ParticleSystem::emissionRate).Range(0, ParticleSystem::kMostParticles)
                              .Field("shapeAngle", &ParticleSystem::shapeAngle).Range(0, 180)
                              .Field("speedModifier", &ParticleSystem::speedModifier)
                              .Field("sizeMultiplier", &ParticleSystem::sizeMultiplier).AtLeast(0)
                              .Field("collisionMask", &ParticleSystem::collisionMask)
                              .Field("gravityModifier", &ParticleSystem::gravityModifier)
                              .Field("randomSeed", &ParticleSystem::randomSeed)
                              .Field("useAutoRandomSeed", &ParticleSystem::useAutoRandomSeed)
                              .Method("Play", &ParticleSystem::Play)
                              .Method("Stop", &ParticleSystem::Stop)
                              .Method("Clear", &ParticleSystem::Clear);

constexpr double kTimeSlack = 1e-6;  // summed frame times fall a hair short
constexpr float kGravity = 9.81f;

}  // namespace

// The render list holds a plain pointer to this component, so this entry has to be paired with the
// removal in OnDisable.
void ParticleSystem::OnEnable() {
    RenderLists::Of(*Engine::Current()).particleSystems.push_back(this);
    if (playOnAwake) Play();
}

// Clearing the particles as well means that enabling the system again starts from an empty one,
// and since it no longer counts as playing, Play takes effect then.
void ParticleSystem::OnDisable() {
    Stop(true);
    std::erase(RenderLists::Of(*Engine::Current()).particleSystems, this);
}

void ParticleSystem::Play() {
    if (playing_) return;
    // One seed per Play makes a run repeatable. A call while playing returns above, so it neither
    // reseeds nor restarts the clock, even when emission has ended and only the last particles are
    // left.
    random_.Seed(useAutoRandomSeed ? static_cast<std::uint32_t>(Random::Range(0, 0x7fffffff)) : randomSeed);
    playing_ = true;
    emitting_ = true;
    emissionTime_ = 0;
    emitted_ = 0;
}

void ParticleSystem::Stop(bool clear) {
    playing_ = false;
    emitting_ = false;
    if (clear) particles_.clear();
}

// Goes on after Stop until the remaining particles have died.
void ParticleSystem::LateUpdate() {
    if (!playing_ && particles_.empty()) return;
    Simulate(static_cast<double>(Time::deltaTime()) * simulationSpeed);
}

void ParticleSystem::Simulate(double dt) {
    const float step = static_cast<float>(dt);
    const Vector3 pull{0, -kGravity * gravityModifier * step, 0};
    // Velocity is updated before position, so the new speed already counts in this step: with a
    // step of 0.1 and both modifiers at 1, a resting particle gets -0.981 and falls 0.0981.
    // speedModifier scales the distance moved, not the stored velocity.
    for (auto& p : particles_) {
        p.age += step;
        p.velocity += pull;
        p.position += p.velocity * (speedModifier * step);
    }
    // Done before emission, so that places freed in this step count towards maxParticles, and
    // newborns, which Emit has already moved, are not moved twice.
    std::erase_if(particles_, [](const Particle& p) { return p.age + kTimeSlack >= p.lifetime; });

    if (emitting_) {
        emissionTime_ += dt;
        // Without looping, births stop at duration even when the frame runs past it: 5 seconds at
        // rate 10 give 50 births, however long the last step is.
        double until = looping ? emissionTime_ : std::min<double>(emissionTime_, duration);
        // Particle k is due at k / rate seconds after Play, and is as old as the time since.
        auto due = static_cast<std::int64_t>(std::floor(until * emissionRate + kTimeSlack));
        // At rate 10, a first step of 0.25 makes two due, born at 0.1 and 0.2 and so aged 0.15 and
        // 0.05. At rate 0 none are due and the division is not reached.
        for (; emitted_ < due; ++emitted_) {
            double bornAt = static_cast<double>(emitted_ + 1) / emissionRate;
            // A birth that finds the system full still counts as emitted, so it is skipped for
            // good rather than made up in a burst later. The slack can make a birth due slightly
            // early, hence the floor of 0 on its age.
            if (static_cast<int>(particles_.size()) < maxParticles) Emit(std::max(0.0, emissionTime_ - bornAt));
        }
        if (!looping && emissionTime_ + kTimeSlack >= duration) emitting_ = false;
    }
    if (!emitting_ && !looping && particles_.empty()) playing_ = false;
}

void ParticleSystem::Emit(double age) {
    // A direction inside the cone around forward, then turned by the object's rotation.
    const float maxAngle = shapeAngle * std::numbers::pi_v<float> / 180.0f;
    // Drawing the height z evenly between the cone's cosine and 1, rather than drawing the angle,
    // spreads directions evenly over the cap instead of crowding them at the axis. At 60 degrees
    // the cosine is 0.5, so a draw of 0.5 gives z = 0.75; 180 degrees covers the whole sphere.
    const float cosMax = std::cos(maxAngle);
    const float z = cosMax + (1.0f - cosMax) * random_.value();
    const float around = 2.0f * std::numbers::pi_v<float> * random_.value();
    // Rounding may push z * z just above 1, and the root of a negative number would be NaN.
    const float r = std::sqrt(std::max(0.0f, 1.0f - z * z));
    const Vector3 direction = transform().rotation() * Vector3{r * std::cos(around), r * std::sin(around), z};

    Particle p;
    p.color = startColor;
    p.size = startSize * sizeMultiplier;
    p.lifetime = startLifetime;
    p.velocity = direction * startSpeed;
    // Born part-way through the frame: as old, and as far along, as the time since.
    const float a = static_cast<float>(age);
    p.age = a;
    p.velocity += Vector3{0, -kGravity * gravityModifier * a, 0};
    p.position = transform().position() + p.velocity * (speedModifier * a);
    // The reverse of the removal test in Simulate: a particle whose whole life fits between its
    // birth and the end of the step is never stored, nor is one with a lifetime of 0.
    if (p.age + kTimeSlack < p.lifetime) particles_.push_back(p);
}

}  // namespace engine
