#pragma once

#include <map>
#include <string>

#include "engine/Component.h"
#include "framework/core/Event.h"

namespace Nym {

/// Holds the remote configuration, a flat map of text keys to text values, on the scene object
/// "FirebaseRemoteConfig" that the device side reports to.
class FirebaseRemoteConfig : public engine::Component {
public:
    /// The component of the running engine, or null while there is none.
    static FirebaseRemoteConfig* instance();
    /// A fetch has ended, with success or failure.
    static bool firebaseConfigFetched();
    /// A fetch has succeeded.
    static bool FirebaseConfigReady();
    /// The value for `key`; the empty text while there is no component or the key is absent.
    static std::string GetValueForKey(const std::string& key);

    static inline Talvik::Event<> FirebaseRemoteConfigFetchedSuccessfulEvent;
    static inline Talvik::Event<> FirebaseRemoteConfigFetchedFailEvent;

    /// A fetch brought these values; they replace the whole map.
    void FetchSucceeded(std::map<std::string, std::string> values);
    /// A fetch (or the start before it) failed; the values stay as they were.
    void FetchFailed();

    void Awake() override;
    void OnDestroy() override;

    std::map<std::string, std::string> remoteConfigs;
};

}  // namespace Nym
