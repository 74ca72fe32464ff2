/*
 * Answers static time queries from the current engine's state on each call, with the real-time
 * query going to its clock instead.
 */
#include "engine/Time.h"

#include "engine/Engine.h"

namespace engine {
namespace {
// Needs a current engine, as the pointer is dereferenced unchecked; the reference lets
// SetTimeScale write to the engine's own state.
TimeState& state() { return Engine::Current()->time(); }
}  // namespace

float Time::time() { return static_cast<float>(state().time); }
// Keeps the precision time() loses as it grows: from 131072 s, neighbouring floats are 1/64 s
// apart.
double Time::timeAsDouble() { return state().time; }
float Time::unscaledDeltaTime() { return static_cast<float>(state().unscaledDeltaTime); }
float Time::unscaledTime() { return static_cast<float>(state().unscaledTime); }
float Time::realtimeSinceStartup() { return static_cast<float>(Engine::Current()->clock().RealSeconds()); }
float Time::fixedDeltaTime() { return static_cast<float>(state().fixedDeltaTime); }
std::uint64_t Time::frameCount() { return state().frameCount; }
float Time::timeScale() { return static_cast<float>(state().timeScale); }
// Negative scales are stored as 0 (-0.5 becomes 0, 0.5 stays); there is no upper limit.
void Time::SetTimeScale(float scale) { state().timeScale = scale < 0 ? 0 : scale; }

}  // namespace engine
