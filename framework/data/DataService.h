#pragma once

#include <cstddef>
#include <map>
#include <memory>
#include <string>

#include "framework/core/CoreService.h"
#include "framework/core/ServiceIdentifyingTypeAttribute.h"
#include "framework/data/IDataService.h"

namespace Talvik::Data {

/// A minimal data service: containers persisted in the preference store, one JSON text per
/// container under "data_container_<key>". The default local container loads in the frame after
/// initialisation, as a container read from disk would.
class DataService : public CoreService, public IDataService {
public:
    using ServiceIdentifyingType = ServiceIdentifyingTypeAttribute<IDataService>;
    static constexpr const char* kPreferencePrefix = "data_container_";
    /// Levels of JSON lists and objects a stored container may have; deeper text starts it empty.
    static constexpr std::size_t kMaxJsonDepth = 64;

    bool Initialize() override;
    void Deinitialize() override;

    const std::string& DefaultLocalContainerKey() const override { return defaultLocalContainerKey_; }
    bool IsContainerInitialized(std::string_view containerKey) const override;
    Event<const std::string&>& ContainerInitialized() override { return containerInitialized_; }
    std::optional<nlohmann::json> FindValue(std::string_view containerKey, std::string_view name) const override;
    bool StoreValue(std::string_view containerKey, std::string_view name, nlohmann::json value) override;
    void SaveContainer(std::string_view containerKey, SaveCallback done) override;

    /// Loads a container from the preference store now; a stored text that is not a JSON object
    /// is logged and the container starts empty.
    void LoadContainer(const std::string& containerKey);

private:
    std::string defaultLocalContainerKey_;
    std::map<std::string, nlohmann::json, std::less<>> containers_;
    Event<const std::string&> containerInitialized_;
    std::shared_ptr<bool> alive_;
};

}  // namespace Talvik::Data
