#pragma once

#include <string>
#include <vector>

#include "framework/core/ConfigNode.h"

namespace Talvik {

/// The core's own settings (key "servicesFacade").
class ServicesFacadeConfigNode : public ConfigNode {
public:
    static constexpr const char* DefaultKey = "servicesFacade";
    static constexpr const char* DefaultAssetName = "Services Facade Config Node";

    ServicesFacadeConfigNode() : ConfigNode(DefaultKey) {}
    void Read(const nlohmann::json& values) override;

    bool initializeCoreAutomatically = true;
    std::string remoteConfigHandlerTypeName;
    bool waitForRemoteConfig = false;
    nlohmann::json servicesConfig = nlohmann::json::object();  ///< "servicesFacade/servicesConfig"
    /// Full type names of services whose failure never fails the core.
    std::vector<std::string> ignoredInitializationFailureTypes;
};

}  // namespace Talvik
