#pragma once

namespace Talvik {

/// A node whose stored values may be in an older format.
class IVersionedConfigNode {
public:
    virtual ~IVersionedConfigNode() = default;
    /// Brings older stored values up to date; true when something changed.
    virtual bool UpgradeVersion() = 0;
};

}  // namespace Talvik
