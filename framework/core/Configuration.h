#pragma once

#include <filesystem>
#include <map>
#include <memory>
#include <set>
#include <string>
#include <string_view>

#include <nlohmann/json.hpp>

#include "framework/core/ConfigNode.h"

namespace Talvik {

/// The framework configuration: one JSON object per node key, read from "<key>.json" files.
/// Typed nodes are made on first request and owned here; pointers stay valid across reloads.
class Configuration {
public:
    /// Reads every "*.json" in `folder`. A malformed file is logged as an error and its node is absent.
    void LoadFrom(const std::filesystem::path& folder);
    /// Replaces the stored object of `key` (programmatic set-up); typed nodes are re-read.
    void SetRaw(const std::string& key, nlohmann::json values);

    bool Has(std::string_view key) const { return raw_.find(key) != raw_.end(); }
    const nlohmann::json* Raw(std::string_view key) const;

    /// The node under `key` read as T, or null when absent, unreadable or of another type.
    template <class T>
    T* Get(std::string_view key) {
        if (auto it = nodes_.find(key); it != nodes_.end()) return dynamic_cast<T*>(it->second.get());
        const nlohmann::json* values = Raw(key);
        if (!values) return nullptr;
        auto node = std::make_unique<T>();
        if (!ReadNode(*node, key, *values)) return nullptr;
        T* result = node.get();
        nodes_.emplace(std::string(key), std::move(node));
        return result;
    }
    template <class T>
    T* Get() {
        return Get<T>(T::DefaultKey);
    }

private:
    bool ReadNode(ConfigNode& node, std::string_view key, const nlohmann::json& values);
    void Refresh(const std::string& key);

    std::map<std::string, nlohmann::json, std::less<>> raw_;
    std::map<std::string, std::unique_ptr<ConfigNode>, std::less<>> nodes_;
    std::set<std::string, std::less<>> reported_;
};

}  // namespace Talvik
