/*
 * Forwards the static random calls to the current engine's generator, looked up anew on each call,
 * so an engine must be current before any of them is used.
 */
#include "engine/RandomSource.h"

#include "engine/Engine.h"

namespace engine {
namespace {
RandomSource& source() { return Engine::Current()->random(); }
}  // namespace

void Random::InitState(std::uint32_t seed) { source().Seed(seed); }
float Random::value() { return source().value(); }
float Random::Range(float min, float max) { return source().Range(min, max); }
int Random::Range(int min, int maxExclusive) { return source().Range(min, maxExclusive); }
Vector3 Random::insideUnitSphere() { return source().insideUnitSphere(); }

}  // namespace engine
