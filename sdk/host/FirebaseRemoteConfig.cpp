/*
 * Serves fetched configuration values to static callers through the component that last woke in
 * the running engine. The handle and the two flags live in a per-engine subsystem, while the
 * values live on the component itself. Awake has to run before GetValueForKey can find anything.
 * The fetch methods write the flags first and raise their event last, so a handler that queries
 * back sees the finished state.
 */
#include "sdk/host/FirebaseRemoteConfig.h"

#include <cassert>
#include <utility>

#include "engine/Engine.h"
#include "engine/Handle.h"

namespace Nym {
namespace {
// Per engine, as the facade's own state is: a restart begins with nothing fetched.
struct RemoteConfigState {
    engine::Handle<FirebaseRemoteConfig> instance;
    bool ready = false;
    bool fetched = false;
};

RemoteConfigState* state() {
    engine::Engine* running = engine::Engine::Current();
    return running ? &running->Subsystem<RemoteConfigState>() : nullptr;
}
}  // namespace

FirebaseRemoteConfig* FirebaseRemoteConfig::instance() {
    RemoteConfigState* s = state();
    return s ? s->instance.get() : nullptr;
}

bool FirebaseRemoteConfig::firebaseConfigFetched() {
    RemoteConfigState* s = state();
    return s && s->fetched;
}

bool FirebaseRemoteConfig::FirebaseConfigReady() {
    RemoteConfigState* s = state();
    return s && s->ready;
}

std::string FirebaseRemoteConfig::GetValueForKey(const std::string& key) {
    FirebaseRemoteConfig* config = instance();
    if (!config) return {};
    auto found = config->remoteConfigs.find(key);
    return found == config->remoteConfigs.end() ? std::string() : found->second;
}

void FirebaseRemoteConfig::FetchSucceeded(std::map<std::string, std::string> values) {
    remoteConfigs = std::move(values);
    RemoteConfigState& s = *state();
    s.ready = true;
    s.fetched = true;
    FirebaseRemoteConfigFetchedSuccessfulEvent.Raise();
}

// Leaves ready alone: a first failure gives fetched true and ready false, while a failure after a
// success keeps both true.
void FirebaseRemoteConfig::FetchFailed() {
    state()->fetched = true;
    FirebaseRemoteConfigFetchedFailEvent.Raise();
}

void FirebaseRemoteConfig::Awake() { state()->instance = this; }

void FirebaseRemoteConfig::OnDestroy() {
    RemoteConfigState* s = state();
    // A component that woke later may have taken the slot, so only the current holder clears it.
    if (s && s->instance.get() == this) s->instance.reset();
}

}  // namespace Nym
