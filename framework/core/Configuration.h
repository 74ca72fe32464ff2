#pragma once

#include <cstddef>
#include <filesystem>
#include <map>
#include <memory>
#include <set>
#include <string>
#include <string_view>
#include <type_traits>
#include <vector>

#include <nlohmann/json.hpp>

#include "framework/core/ConfigNode.h"

namespace Talvik {

/// The framework configuration: one JSON object per node key, read from "<key>.json" files.
/// Typed nodes are made on first request and owned here; pointers stay valid across reloads.
/// A reload gives a held node exactly what its file now says (absent members take their
/// defaults); while its file is missing or unreadable the node keeps its last values but
/// `Get` answers null.
class Configuration {
public:
    /// A configuration file larger or deeper than these is refused whole.
    static constexpr std::size_t kMaxFileBytes = 4u << 20;
    static constexpr std::size_t kMaxJsonDepth = 32;

    /// A "*.json" file that was not taken up, and why ("not valid JSON").
    struct Problem {
        std::string file;
        std::string reason;
    };
    /// Reads every "*.json" in `folder` (regular files only). A file that cannot be read as a
    /// JSON object is logged as an error, returned, and its node is absent.
    std::vector<Problem> LoadFrom(const std::filesystem::path& folder);
    /// Replaces the stored object of `key` (programmatic set-up); typed nodes are re-read.
    void SetRaw(const std::string& key, nlohmann::json values);

    bool Has(std::string_view key) const { return raw_.find(key) != raw_.end(); }
    const nlohmann::json* Raw(std::string_view key) const;

    /// The node under `key` read as T, or null when absent, unreadable or of another type.
    template <class T>
    T* Get(std::string_view key) {
        if (auto it = nodes_.find(key); it != nodes_.end())
            return it->second.current ? dynamic_cast<T*>(it->second.node.get()) : nullptr;
        const nlohmann::json* values = Raw(key);
        if (!values) return nullptr;
        auto node = std::make_unique<T>();
        if (!ReadNode(*node, key, *values)) return nullptr;
        T* result = node.get();
        nodes_.emplace(std::string(key), Held{std::move(node), &Reread<T>, true});
        return result;
    }
    template <class T>
    T* Get() {
        return Get<T>(T::DefaultKey);
    }

private:
    using RereadFn = bool (*)(Configuration&, ConfigNode&, std::string_view key, const nlohmann::json&);
    struct Held {
        std::unique_ptr<ConfigNode> node;
        RereadFn reread;
        bool current;  ///< the node holds what is stored under its key now
    };

    // Reads into a fresh node, so members absent from the file take their defaults and a failed
    // read leaves the held values whole; the held node keeps its address and its listeners.
    template <class T>
    static bool Reread(Configuration& config, ConfigNode& held, std::string_view key, const nlohmann::json& values) {
        if constexpr (!std::is_copy_assignable_v<T>) {
            return config.ReadNode(held, key, values);  // cannot be replaced; read over in place
        } else {
            T fresh;
            if (!config.ReadNode(fresh, key, values)) return false;
            T& target = static_cast<T&>(held);
            Notification updated = std::move(target.UpdatedExternally);
            Notification container = std::move(target.ContainerUpdated);
            target = std::move(fresh);
            target.UpdatedExternally = std::move(updated);
            target.ContainerUpdated = std::move(container);
            return true;
        }
    }

    bool ReadNode(ConfigNode& node, std::string_view key, const nlohmann::json& values);
    void Refresh(const std::string& key);

    std::map<std::string, nlohmann::json, std::less<>> raw_;
    std::map<std::string, Held, std::less<>> nodes_;
    std::set<std::string, std::less<>> reported_;
};

}  // namespace Talvik
