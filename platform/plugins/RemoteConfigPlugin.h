#pragma once

#include <filesystem>
#include <memory>
#include <optional>
#include <string>

#include "platform/android/AndroidBridge.h"
#include "platform/plugins/RemoteConfigAnswer.h"

namespace platform {

/// The desktop stand-in for the app's remote-configuration class. `getInstance()` gives the one
/// bridge object; its `initialize(minimumFetchInterval)` and `fetch()` answer with messages to
/// the scene object "FirebaseRemoteConfig", and `getRemoteConfigs()` lists the values of the last
/// good answer as items with the public fields `key` and `value`. A good answer is kept in a cache
/// file with its time; a fetch within the minimum interval of it answers from there.
class RemoteConfigPlugin {
public:
    static constexpr const char* kClassName = "dod.fernhill.sdk.firebaseremoteconfig.NativeFirebaseRemoteConfig";
    static constexpr const char* kItemClassName = "dod.fernhill.sdk.firebaseremoteconfig.RemoteConfigItem";
    static constexpr const char* kListClassName = "java.util.ArrayList";
    static constexpr const char* kReceiverObject = "FirebaseRemoteConfig";

    /// `source`: the document's http or https address, or the path of a file holding it.
    RemoteConfigPlugin(std::string source, std::filesystem::path cacheFile);
    ~RemoteConfigPlugin();
    RemoteConfigPlugin(const RemoteConfigPlugin&) = delete;
    RemoteConfigPlugin& operator=(const RemoteConfigPlugin&) = delete;

private:
    struct Cached {
        double fetchedAt = 0;  ///< UTC seconds on the engine's clock
        std::string document;
    };

    void Initialize(int minimumFetchIntervalSeconds);
    void Fetch();
    void Answered(const std::string& document, const std::string& failure, bool fromCache);
    std::optional<Cached> ReadCache() const;
    void WriteCache(const std::string& document) const;
    std::shared_ptr<JavaInstance> RemoteConfigs() const;

    std::string source_;
    std::filesystem::path cacheFile_;
    std::optional<int> minimumFetchInterval_;
    RemoteConfigAnswer::Entries values_;
    std::shared_ptr<bool> alive_ = std::make_shared<bool>(true);
    AndroidBridge::Registration registration_;
};

}  // namespace platform
