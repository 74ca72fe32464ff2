#pragma once

namespace Talvik {

/// The base of configuration-node extension assets: settings that a feature adds to a node
/// without changing the node's class. Extensions are owned through this base.
class ConfigNodeExtension {
public:
    virtual ~ConfigNodeExtension() = default;
};

}  // namespace Talvik
