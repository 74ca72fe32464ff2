#pragma once

#include <concepts>
#include <string>

#include <nlohmann/json.hpp>

#include "engine/JsonNumber.h"
#include "framework/core/Notification.h"

namespace Talvik {

/// The base of every configuration node: a set of settings stored under a text key.
class ConfigNode {
public:
    explicit ConfigNode(std::string key) : key_(std::move(key)) {}
    virtual ~ConfigNode() = default;

    const std::string& Key() const { return key_; }
    virtual bool SupportsCache() const { return false; }
    virtual bool SupportsGoogleSheets() const { return false; }
    virtual bool IsValid() const { return true; }
    virtual bool Validate() { return IsValid(); }
    virtual bool WantsExternalUpdates() const { return false; }

    /// Reads the node's fields from its stored object; absent members keep their defaults.
    /// Throws `nlohmann::json::exception` when a member has the wrong type.
    virtual void Read(const nlohmann::json& values) = 0;

    Notification UpdatedExternally{"UpdatedExternally"};
    Notification ContainerUpdated{"ContainerUpdated"};

    /// Reads one member when present and not null (also for the records nested in a node). A
    /// number its field cannot hold throws like a member of the wrong type.
    template <class T>
    static void ReadField(const nlohmann::json& values, const char* name, T& field) {
        auto it = values.find(name);
        if (it == values.end() || it->is_null()) return;
        if constexpr ((std::integral<T> && !std::same_as<T, bool>) || std::floating_point<T>) {
            field = engine::JsonNumber::To<T>(*it, name);
        } else {
            it->get_to(field);
        }
    }

private:
    std::string key_;
};

}  // namespace Talvik
