/*
 * Keeps one component reachable through static calls. Each of them reads a shared static record
 * that resets itself when the engine generation changes; creation fills the record's handle, and
 * destruction sets a flag that blocks any new creation for the rest of that run.
 */
#include "sdk/host/NymSDK.h"

#include "engine/Application.h"
#include "engine/Engine.h"
#include "engine/GameObject.h"
#include "engine/Handle.h"

namespace Nym {
namespace {
// Static state belongs to one run of the engine; a new engine (a restart in tests) starts clean.
struct StaticState {
    std::uint64_t engineGeneration = 0;
    bool wasDestroyed = false;
    engine::Handle<NymSDK> instance;
};

StaticState& state() {
    static StaticState s;
    auto* engine = engine::Engine::Current();
    std::uint64_t generation = engine ? engine->generation() : 0;
    // Without an engine the generation counts as 0, so moving from an engine of generation 1 to
    // none also clears the flag and the handle.
    if (s.engineGeneration != generation) s = StaticState{generation, false, {}};
    return s;
}
}  // namespace

void NymSDK::StartNymSDK() {
    auto& s = state();
    if (s.wasDestroyed || !engine::Application::isPlaying() || s.instance) return;
    auto& object = engine::GameObject::Create("NymSDK");
    s.instance = object.AddComponent<NymSDK>();
    engine::DontDestroyOnLoad(object);
}

NymSDK* NymSDK::Instance() {
    auto& s = state();
    if (s.wasDestroyed) return nullptr;
    if (!s.instance) StartNymSDK();
    return s.instance.get();
}

bool NymSDK::WasDestroyed() { return state().wasDestroyed; }

void NymSDK::OnDestroy() { state().wasDestroyed = true; }

}  // namespace Nym
