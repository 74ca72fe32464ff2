#pragma once

#include <functional>
#include <optional>
#include <string>
#include <string_view>

#include <nlohmann/json.hpp>

#include "framework/core/Event.h"

namespace Talvik::Data {

/// The framework's data service: named containers of typed properties, kept until saved.
class IDataService {
public:
    using SaveCallback = std::function<void(bool success)>;

    virtual ~IDataService() = default;

    /// The container the service keeps on this device; empty when not configured.
    virtual const std::string& DefaultLocalContainerKey() const = 0;
    virtual bool IsContainerInitialized(std::string_view containerKey) const = 0;
    /// Raised with the container's key once it has loaded.
    virtual Event<const std::string&>& ContainerInitialized() = 0;

    /// The stored value of a property, or none when the container or the property is absent.
    virtual std::optional<nlohmann::json> FindValue(std::string_view containerKey, std::string_view name) const = 0;
    /// Sets a property in a loaded container; false (and logged) when the container is not loaded.
    virtual bool StoreValue(std::string_view containerKey, std::string_view name, nlohmann::json value) = 0;
    /// Writes the container to storage; `done` tells whether it was written.
    virtual void SaveContainer(std::string_view containerKey, SaveCallback done) = 0;

    /// A property as T; `defaultValue` when absent or stored as another type.
    template <class T>
    T GetValue(std::string_view containerKey, std::string_view name, T defaultValue) const {
        auto value = FindValue(containerKey, name);
        if (!value) return defaultValue;
        try {
            return value->template get<T>();
        } catch (const nlohmann::json::exception&) {
            return defaultValue;
        }
    }
    template <class T>
    bool SetValue(std::string_view containerKey, std::string_view name, const T& value) {
        return StoreValue(containerKey, name, nlohmann::json(value));
    }
};

}  // namespace Talvik::Data
