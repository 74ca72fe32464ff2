#include "sdk/host/NymSDK.h"

#include <cassert>

#include "engine/Application.h"
#include "engine/Engine.h"
#include "engine/GameObject.h"
#include "engine/Handle.h"

namespace Nym {
namespace {
// Belongs to one run of the engine; a new engine (a restart in tests) starts clean.
struct HostState {
    bool wasDestroyed = false;
    engine::Handle<NymSDK> instance;
};

HostState& state() {
    engine::Engine* running = engine::Engine::Current();
    assert(running && "the SDK runs inside a running engine");
    return running->Subsystem<HostState>();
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
