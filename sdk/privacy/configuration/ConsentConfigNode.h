#pragma once

#include <optional>
#include <string>
#include <vector>

#include "framework/core/ConfigNode.h"
#include "sdk/privacy/configuration/ConsentTypeViewConfiguration.h"

namespace Talvik::Privacy::Configuration {

/// The consent service's settings (key "consent").
class ConsentConfigNode : public ConfigNode {
public:
    static constexpr const char* DefaultKey = "consent";
    static constexpr const char* DefaultAssetName = "Consent Config Node";

    ConsentConfigNode() : ConfigNode(DefaultKey) {}
    void Read(const nlohmann::json& values) override;

    /// Absent when the node's file has no such list (every type is then asked for automatically).
    std::optional<std::vector<ConsentTypeViewConfiguration>> consentTypeViewConfigurations;
    std::string consentManagementViewTypeName;
    std::string consentStatusDataTypeName;
    /// Part of the node's format; nothing here reads it.
    bool maskAdvertisingIdentifierValueWhenNotRequired = true;
};

}  // namespace Talvik::Privacy::Configuration
