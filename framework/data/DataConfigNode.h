/*
 * Holds the key of the container that DataService loads at start: "local" unless Read changes it,
 * while an empty key makes the service load none.
 */
#pragma once

#include <string>

#include "framework/core/ConfigNode.h"

namespace Talvik::Data {

/// The data service's settings (key "data").
class DataConfigNode : public ConfigNode {
public:
    static constexpr const char* DefaultKey = "data";

    DataConfigNode() : ConfigNode(DefaultKey) {}
    void Read(const nlohmann::json& values) override {
        ReadField(values, "defaultLocalContainerKey", defaultLocalContainerKey);
    }

    std::string defaultLocalContainerKey = "local";
};

}  // namespace Talvik::Data
